// Values to text (images) and text to values (parsers). Images feed message
// inserts, debug prints and the XML writer; parsers read whole option
// arguments, set-up lines and data-file fields.
//
// Every failure raises anException with a Fatal Error message:
//   16101 valueError      HexadecimalImage: Width not 2, 4, 6 or 8
//   16102 stringError     HexadecimalImage: Value needs more than Width digits
//   16106 rangeError      RealImage: Digits above 40
//   16107, 16108 formatError, 16109 underflowError, 16110 overflowError    RealValue
//   16114, 16115, 16116 formatError, 16117 overflowError                    UnsignedValue
//   16118, 16119 formatError, 16120 overflowError                           UnsignedNumberValue
//   16121, 16122 formatError, 16123 overflowError                           HexadecimalValue
// The parser messages quote the whole input text as insert 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string UnsignedImage(uint32_t value);
std::string SignedImage(int32_t value);
// A system error code and the system's reason, for an "errno is" insert:
// 24 ("Too many open files"); 0 alone.
std::string ErrorNumberImage(int error);
// Exactly width lower-case digits, "0x" in front when prefix is set.
std::string HexadecimalImage(uint32_t value, unsigned width, bool prefix);
// "0x" and 16 lower-case digits; a null pointer gives "NULL".
std::string AddressImage(const void* address);
// "%#.*g" with precision digits (at most 40); trimmed: 2.000000 -> 2.0, 12.500000 -> 12.5.
std::string RealImage(double value, uint8_t digits, bool trimTrailingZeros);
// C escape form of one character; high characters escaped unless kept.
std::string CharacterImage(char character, bool keepHighCharacters = false);
// The text in double quotes, escaped; ends at the first NUL. High
// characters kept unless escapeHighCharacters is set. Null gives "NULL".
std::string StringImage(const char* text, bool escapeHighCharacters = false);
std::string StringImage(std::string_view text, bool escapeHighCharacters = false);
// "true" or "false".
std::string BoolImage(bool value);

// Image of an enumeration value that has no name: "??? anInsertionPosition = 0 ???".
std::string UnnamedEnumerationImage(std::string_view typeName, uint32_t value);
// names[value] when value < count and that entry is not null, else the unnamed form.
std::string EnumerationImage(std::string_view typeName, const char* const* names, uint32_t count,
                             uint32_t value);

// Parsers of a whole text: after the number only blanks and tabs may follow.
// A null text counts as empty.
double RealValue(const char* text);                // empty or all blank gives 0.0
uint32_t UnsignedValue(const char* text);          // decimal digits only, no sign
uint32_t UnsignedNumberValue(const char* text);    // base 0: 10, 010, 0x10; empty gives 0
uint32_t HexadecimalValue(const char* text);       // base 16; empty gives 0
inline double RealValue(const std::string& text) { return RealValue(text.c_str()); }
inline uint32_t UnsignedValue(const std::string& text) { return UnsignedValue(text.c_str()); }
inline uint32_t UnsignedNumberValue(const std::string& text) { return UnsignedNumberValue(text.c_str()); }
inline uint32_t HexadecimalValue(const std::string& text) { return HexadecimalValue(text.c_str()); }

// True when every character is a decimal digit, and for the empty string.
bool IsDecimalDigits(const std::string& text);
