#pragma once
// Whether a word written in capitals is said as a word or letter by letter.

// True when capitals the lexicon lacks are shaped as an English word is
// ("WHEREOF", "FIFA", "GOPRO"): vowels between consonant runs that open and
// close English syllables. "HTTPS", "NAACP", "JPEG" are not.
bool SayableCapitals(const char* text);

// True when a lower-case word of three letters the lexicons lack is shaped
// as initials ("api", "afk", "sdk", "fyi"), not as a syllable ("meh",
// "end") or a drawn-out sound with a doubled letter ("hmm", "aww").
bool InitialsShapedShortWord(const char* text);

// True when a word of three letters has a capital on each side of a
// lower-case one ("IoT", "QoS", "PoE"): initials, one of them a short word's.
// The same capital twice is a rate ("MoM", "YoY": the rules read them).
bool CapitalsAroundLowerCase(const char* text);
