#pragma once
// A value's decimal number as the client wrote it, compared and converted
// exactly: a bound of 0.01 is 0.01, not the nearest binary fraction, and a
// format word spelled "+303054464" or "3.03054464e8" is that word.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// -1, 0 or 1 as number is below, at or above bound; both decimal spellings
// ([+-]digits[.digits][e[+-]digits], at least one digit before the
// exponent), else nullopt.
std::optional<int> CompareDecimal(std::string_view number, std::string_view bound);

// How a decimal spelling stands to a 32-bit word.
enum aWordVerdict : int { wordTaken = 0, wordNoNumber = 1, wordOutOfRange = 2 };
struct aDecimalWord {
  aWordVerdict verdict = wordNoNumber;
  uint32_t value = 0;
};
// A whole number from 0 to 4294967295 is taken; another number (a fraction,
// a negative, one past 32 bits) is out of range.
aDecimalWord DecimalWord(std::string_view text);
