#pragma once
// Whether a word written in capitals is said as a word or letter by letter.

// True when capitals the lexicon lacks are shaped as an English word is
// ("WHEREOF", "FIFA", "GOPRO"): vowels between consonant runs that open and
// close English syllables. "HTTPS", "NAACP", "JPEG" are not.
bool SayableCapitals(const char* text);
