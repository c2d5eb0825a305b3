#pragma once
// A value's decimal number as the client wrote it, compared and converted
// exactly: a bound of 0.01 is 0.01, not the nearest binary fraction, and a
// format word spelled "+303054464" or "3.03054464E8" is that word. Every
// spelling of the grammar below is a number, however long its digits or
// large its exponent: whether it is in a value's range is for the bounds
// to say, not for the binary types.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// 0.digits x 10^point, the digits without leading or trailing zeros (none
// for zero, which is never negative).
struct aDecimalNumber {
  bool negative = false;
  std::string digits;
  int64_t point = 0;
  bool operator==(const aDecimalNumber &) const = default;
};

// [+-]digits[.digits][(e|E)[+-]digits] with at least one digit before the
// exponent, and nothing else (no blank, no hexadecimal, no infinity).
std::optional<aDecimalNumber> ReadDecimal(std::string_view text);

// -1, 0 or 1 as a is below, at or above b.
int CompareDecimal(const aDecimalNumber &a, const aDecimalNumber &b);
// The same of two spellings; nullopt when either is no number.
std::optional<int> CompareDecimal(std::string_view number, std::string_view bound);

// The double nearest the number, infinite past the double range; a number
// that is not 0 never becomes 0 (it becomes the least double of its sign),
// so that no bound of 0 is met by rounding.
double NearestDouble(const aDecimalNumber &number);

// How a decimal spelling stands to a 32-bit word.
enum aWordVerdict : int { wordTaken = 0, wordNoNumber = 1, wordOutOfRange = 2 };
struct aDecimalWord {
  aWordVerdict verdict = wordNoNumber;
  uint32_t value = 0;
};
// A whole number from 0 to 4294967295 is taken; another number (a fraction,
// a negative, one past 32 bits) is out of range.
aDecimalWord DecimalWord(const aDecimalNumber &number);
aDecimalWord DecimalWord(std::string_view text);
