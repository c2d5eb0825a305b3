#pragma once
// Reading the lines of the American main dictionary: a spelling of lower-case
// letters and apostrophes, an optional two-byte ending code, then after a
// blank the pronunciation entries.

#include <cstdint>

// The first byte of an ending code: "0" to the grave accent.
inline bool IsEndingCodeStart(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 48 && byte <= 96;
}

// The ending number of the code at p (two bytes): (first - 49) x 64 +
// second; "00" and values outside the endings table are no ending.
inline uint16_t EndingCodeValue(const char* p) {
  if (p[0] == '0' && p[1] == '0') return 0;
  const int value = (static_cast<unsigned char>(p[0]) - 49) * 64 + static_cast<unsigned char>(p[1]);
  return value >= 1 && value <= 2603 ? static_cast<uint16_t>(value) : 0;
}

// Bytes of value 10 or less end a line.
inline bool IsLineEnd(char c) { return static_cast<unsigned char>(c) <= 10; }
