#pragma once
// UTF-8 text made into the engine's Latin-1: the usual typographic
// characters spelled in Latin-1, invisible ones dropped, the rest left out
// and counted so that the caller can warn.

#include <cstddef>
#include <string>
#include <string_view>

// A Latin letter with a mark that Latin-1 lacks (0x100 to 0x17F, and the
// comma-below s and t) as the nearest Latin-1 letters: "\u010d" as "c",
// "\u0151" as "\xf6", "\u0153" as "oe"; empty for any other character.
std::string_view NearestLatin1Letters(char32_t code);

// The Latin-1 spelling of a character beyond Latin-1, shared by 16-bit and
// UTF-8 text: typographic marks plainly ("\u2019" as "'", "\u2014" as "-"),
// invisible ones as nothing, Greek letters of formulas by name ("\u0394" as
// " delta "), a marked letter as its nearest Latin-1 letters. False when it
// has none.
bool Latin1SpellingOf(char32_t code, std::string_view& spelling);

// The micro sign (U+00B5) and the Greek mu (U+03BC) as a reader says them:
// before the letters of a unit the front end reads after the micro sign, a
// unit's prefix ("\u00B5s", "\u03BCmol": the micro sign, which the engine
// reads as "micro"), else the letter by name (" mu ", as the other Greek
// letters of formulas: "\u03BCk" mu k). After: the text after it, of which
// the ASCII letters up to microLettersDecide + 1 decide.
bool IsMicroOrMu(char32_t code);
bool IsAsciiLetter(char c);
constexpr size_t microLettersDecide = 3;  // no unit after the sign has more
bool IsMicroUnit(std::string_view letters);
std::string_view MicroOrMuSpelling(std::string_view after);

// UTF-8 to Latin-1: characters beyond Latin-1 get their plain spelling
// (quotes, dashes, ellipsis, ..., a marked letter its nearest Latin-1
// letter), invisible ones vanish, others are left out and counted in
// dropped, as are invalid sequences.
std::string Utf8ToLatin1(const std::string& utf8, size_t& dropped);

// utf8 in Latin-1 character for character; false when it is not valid UTF-8
// or holds a character beyond Latin-1 (a name must not change).
bool Utf8ToLatin1Exactly(const std::string& utf8, std::string& latin1);

// True when text is valid UTF-8 throughout (no overlong forms, no surrogates).
bool IsUtf8(const std::string& text);

// True when text holds a byte above 127 and is valid UTF-8 throughout.
bool IsUtf8WithNonAscii(const std::string& text);

// One code point appended to utf8 in UTF-8.
void AppendUtf8(std::string& utf8, char32_t code);
