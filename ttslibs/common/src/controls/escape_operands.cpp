/*
 * Reads the number or keyword at the start of an escape's text, using integers throughout.
 * parseThousandths() turns a decimal into thousandths, thousandthsToRatio() turns those into
 * 1024ths, and parseScaled() runs both after checking that a number is there.
 */
#include "common/controls/escape_operands.h"

#include <cstring>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// "-12.5" gives -12500. Digits after the third decimal are dropped, and null or text without a
// number gives 0.
int32_t parseThousandths(const char* text) {
  if (text == nullptr) return 0;
  const bool negative = *text == '-';
  if (negative) ++text;
  int64_t value = 0;
  // Past the limit, digits are still skipped but no longer added, so a long number cannot overflow
  // before it is cut to the limit.
  for (; isDigit(*text); ++text)
    if (value <= escapeOperandLimit) value = value * 10 + (*text - '0');
  if (*text == '.') ++text;
  for (int place = 0; place < 3; ++place) {
    value = value * 10 + (isDigit(*text) ? *text - '0' : 0);
    if (isDigit(*text)) ++text;
  }
  if (value > escapeOperandLimit) value = escapeOperandLimit;
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t thousandthsToRatio(int32_t thousandths) {
  // 1500 thousandths give 1536. The product needs 64 bits, and the division cuts toward zero.
  int64_t ratio = static_cast<int64_t>(thousandths) * 1024 / 1000;
  if (ratio > INT32_MAX) ratio = INT32_MAX;
  if (ratio < INT32_MIN) ratio = INT32_MIN;
  return static_cast<int32_t>(ratio);
}

int32_t parseScaled(const char* text) {
  return startsEscapeNumber(text) ? thousandthsToRatio(parseThousandths(text)) : noEscapeValue;
}

const char* matchKeywordPrefix(const char* text, const char* const* keywords) {
  if (text == nullptr || keywords == nullptr) return nullptr;
  // The first match wins, so a keyword that begins another one must stand after it in the table.
  for (; *keywords != nullptr; ++keywords)
    if (std::strncmp(text, *keywords, std::strlen(*keywords)) == 0) return *keywords;
  return nullptr;
}
