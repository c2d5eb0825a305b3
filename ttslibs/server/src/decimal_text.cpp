#include "server/decimal_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

// 0.digits x 10^point, the digits without leading or trailing zeros (none
// for zero).
struct aDecimal {
  bool negative = false;
  std::string digits;
  int64_t point = 0;
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::optional<aDecimal> Parse(std::string_view text) {
  aDecimal number;
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    number.negative = text[at++] == '-';
  std::string digits;
  int64_t point = 0;
  bool seen = false, fraction = false;
  for (; at < text.size() && (IsDigit(text[at]) || (text[at] == '.' && !fraction)); ++at) {
    if (text[at] == '.') {
      fraction = true;
      continue;
    }
    seen = true;
    digits += text[at];
    point += fraction ? 0 : 1;
  }
  if (!seen)
    return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool below = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      below = text[at++] == '-';
    if (at == text.size())
      return std::nullopt;
    int64_t exponent = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at)
      exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), int64_t{1} << 40);
    point += below ? -exponent : exponent;
  }
  if (at != text.size())
    return std::nullopt;
  const size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
  number.digits = digits.substr(lead, digits.find_last_not_of('0') + 1 - lead);
  number.point = point - static_cast<int64_t>(lead);
  if (number.digits.empty())
    number.negative = false;
  return number;
}

int Sign(int64_t difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

// Magnitudes: the longer whole part is larger, then digit by digit.
int CompareMagnitude(const aDecimal &a, const aDecimal &b) {
  if (a.digits.empty() || b.digits.empty())
    return Sign(static_cast<int64_t>(a.digits.size()) - static_cast<int64_t>(b.digits.size()));
  if (a.point != b.point)
    return Sign(a.point - b.point);
  return Sign(a.digits.compare(b.digits));
}

} // namespace

std::optional<int> CompareDecimal(std::string_view number, std::string_view bound) {
  const std::optional<aDecimal> a = Parse(number), b = Parse(bound);
  if (!a || !b)
    return std::nullopt;
  if (a->negative != b->negative)
    return a->negative ? -1 : 1;
  const int magnitude = CompareMagnitude(*a, *b);
  return a->negative ? -magnitude : magnitude;
}

aDecimalWord DecimalWord(std::string_view text) {
  const std::optional<aDecimal> number = Parse(text);
  if (!number)
    return {};
  // Whole: no digit below the point; 32 bits: at most ten digits above it.
  const int64_t size = static_cast<int64_t>(number->digits.size());
  if (number->negative || size > number->point || number->point > 10)
    return {number->digits.empty() ? wordTaken : wordOutOfRange, 0};
  uint64_t value = 0;
  for (int64_t i = 0; i < number->point; ++i)
    value = value * 10 + static_cast<uint64_t>(i < size ? number->digits[static_cast<size_t>(i)] - '0' : 0);
  if (value > UINT32_MAX)
    return {wordOutOfRange, 0};
  return {wordTaken, static_cast<uint32_t>(value)};
}
