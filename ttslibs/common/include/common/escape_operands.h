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

// The first keyword of the null-ended list that is a prefix of the text
// (exact case), or null.
const char* matchKeywordPrefix(const char* text, const char* const* keywords);
