// Operand readers shared by the front ends' escape passes. Escape text is
// outside input, so every number saturates instead of overflowing.
#pragma once

#include <cstdint>

// The largest magnitude a thousandths value takes.
inline constexpr int32_t escapeOperandLimit = 2000000000;

// An optional "-", decimal digits, an optional ".", then exactly three
// fraction positions (a non-digit counts as 0, further digits are ignored);
// the value times 1000, saturated at +-2 000 000 000. "1.5" gives 1500.
int32_t parseThousandths(const char* text);

// A thousandths value in 1024ths (times 1024 / 1000, truncated), computed in
// 64 bits and saturated to 32.
int32_t thousandthsToRatio(int32_t thousandths);

// The value of an operand that gives no number.
inline constexpr int32_t noEscapeValue = -99000;

// Whether an operand gives a number: it begins with a digit or a point.
inline bool startsEscapeNumber(const char* text) { return (*text >= '0' && *text <= '9') || *text == '.'; }

// The operand in 1024ths, or noEscapeValue unless it starts a number.
// "0.6" gives 614.
int32_t parseScaled(const char* text);

// The first keyword of the null-ended list that is a prefix of the text
// (exact case), or null.
const char* matchKeywordPrefix(const char* text, const char* const* keywords);
