// C-string copies, case-blind comparison, tokens of command and set-up
// lines, trimming, and 8-bit / 16-bit text conversion. 8-bit text is
// Latin-1; 16-bit text is UTF-16 code units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A copy of text. Null fails with 15001 (NULLError); an empty text fails
// with 15002 (emptyStringError) when rejectEmptyString is set.
std::unique_ptr<char[]> NewCString(const char* text, bool rejectEmptyString);
// a + b + c; a null part counts as empty.
std::unique_ptr<char[]> ConcatenateCStrings(const char* a, const char* b, const char* c);

// -1, 0 or 1, by unsigned characters, upper-case letters taken as lower case.
// A null text sorts as empty.
int CompareIgnoringCase(const char* a, const char* b);
// The same over at most n characters; n <= 0 gives 0.
int CompareIgnoringCaseN(const char* a, const char* b, long n);

// Drops leading blanks and tabs from line, returns the text before the first
// delimiter and removes it and the delimiter from line; without a delimiter
// returns the rest of line and empties it.
std::string NextToken(std::string& line, const std::string& delimiters);
// A token in double quotes (up to the closing quote, or the rest of the line)
// or else up to the next blank or tab. An empty line gives an empty token.
std::string NextQuotedToken(std::string& line);

// Removes from the front every character that occurs in set.
void TrimLeading(std::string& text, const std::string& set);
// Removes leading and trailing white space.
void TrimWhiteSpace(std::string& text);
// Lower-case letters to upper case, in place (C locale).
void ToUpperCase(std::string& text);

// A NUL-terminated 16-bit copy of at most length characters of text; count
// receives the number of characters. Null text gives null and count 0.
std::unique_ptr<char16_t[]> MultiByteToWide(const char* text, size_t length, size_t& count);
// NUL-terminated 8-bit text from byteCount bytes of wide text: 16-bit units
// when none of them is 0, else 32-bit units (their low 16 bits) when none of
// them is 0, else null. A character above 0xFF becomes its nearest Latin-1
// text (curly quotes straight, dashes '-', the euro " EUR ", a letter with
// a mark the letter without it), else a blank.
std::unique_ptr<char[]> WideToMultiByte(const void* data, size_t byteCount, size_t& length);
