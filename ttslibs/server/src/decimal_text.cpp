#include "server/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent past this says no more than that the number is huge or tiny;
// it keeps the point within 64 bits whatever the digits.
constexpr int64_t exponentCap = int64_t{1} << 40;

// Past these points a double is infinite or 0 whatever the digits.
constexpr int64_t overflowPoint = 310, underflowPoint = -330;

// Enough digits to round any double correctly (a halfway point between two
// doubles has at most 767 significant digits); the digits past them are
// kept as one more digit 1, which sits on the same side of every halfway
// point as the digits it stands for.
constexpr size_t roundingDigits = 800;

int Sign(int64_t difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

// Magnitudes: the longer whole part is larger, then digit by digit.
int CompareMagnitude(const aDecimalNumber &a, const aDecimalNumber &b) {
  if (a.digits.empty() || b.digits.empty())
    return Sign(static_cast<int64_t>(a.digits.size()) - static_cast<int64_t>(b.digits.size()));
  if (a.point != b.point)
    return Sign(a.point - b.point);
  return Sign(a.digits.compare(b.digits));
}

} // namespace

std::optional<aDecimalNumber> ReadDecimal(std::string_view text) {
  aDecimalNumber number;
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
      exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), exponentCap);
    point += below ? -exponent : exponent;
  }
  if (at != text.size())
    return std::nullopt;
  const size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
  number.digits = digits.substr(lead, digits.find_last_not_of('0') + 1 - lead);
  number.point = point - static_cast<int64_t>(lead);
  if (number.digits.empty()) {
    number.negative = false;
    number.point = 0;
  }
  return number;
}

int CompareDecimal(const aDecimalNumber &a, const aDecimalNumber &b) {
  if (a.negative != b.negative)
    return a.negative ? -1 : 1;
  const int magnitude = CompareMagnitude(a, b);
  return a.negative ? -magnitude : magnitude;
}

std::optional<int> CompareDecimal(std::string_view number, std::string_view bound) {
  const std::optional<aDecimalNumber> a = ReadDecimal(number), b = ReadDecimal(bound);
  if (!a || !b)
    return std::nullopt;
  return CompareDecimal(*a, *b);
}

double NearestDouble(const aDecimalNumber &number) {
  if (number.digits.empty())
    return 0.0;
  constexpr double huge = std::numeric_limits<double>::infinity();
  constexpr double least = std::numeric_limits<double>::denorm_min();
  double magnitude = number.point > overflowPoint ? huge : least;
  if (number.point <= overflowPoint && number.point >= underflowPoint) {
    std::string spelled = "0." + number.digits.substr(0, roundingDigits);
    if (number.digits.size() > roundingDigits)
      spelled += '1';
    spelled += 'e' + std::to_string(number.point);
    double read = 0.0;
    const auto [end, error] = std::from_chars(spelled.data(), spelled.data() + spelled.size(), read);
    if (error == std::errc() && read != 0.0)
      magnitude = read;
    else if (error == std::errc::result_out_of_range && number.point > 0)
      magnitude = huge;
  }
  return number.negative ? -magnitude : magnitude;
}

aDecimalWord DecimalWord(const aDecimalNumber &number) {
  // Whole: no digit below the point; 32 bits: at most ten digits above it.
  const int64_t size = static_cast<int64_t>(number.digits.size());
  if (number.digits.empty())
    return {wordTaken, 0};
  if (number.negative || size > number.point || number.point > 10)
    return {wordOutOfRange, 0};
  uint64_t value = 0;
  for (int64_t i = 0; i < number.point; ++i)
    value = value * 10 + static_cast<uint64_t>(i < size ? number.digits[static_cast<size_t>(i)] - '0' : 0);
  if (value > UINT32_MAX)
    return {wordOutOfRange, 0};
  return {wordTaken, static_cast<uint32_t>(value)};
}

aDecimalWord DecimalWord(std::string_view text) {
  const std::optional<aDecimalNumber> number = ReadDecimal(text);
  return number ? DecimalWord(*number) : aDecimalWord{};
}
