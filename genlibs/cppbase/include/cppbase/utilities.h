#pragma once
// Small services: byte reversal for data written in the other byte order,
// hash-table sizes, rounding up to a multiple, and the insertion-position
// enumeration with its image.

#include <cstdint>
#include <string>

// Reverses the bytes of a value in place.
inline void SwapBytes16(std::uint16_t *value) {
  *value = static_cast<std::uint16_t>((*value >> 8) | (*value << 8));
}
inline void SwapBytes32(std::uint32_t *value) {
  std::uint32_t v = *value;
  *value = (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}
inline void SwapBytes16(std::uint16_t &value) { SwapBytes16(&value); }
inline void SwapBytes32(std::uint32_t &value) { SwapBytes32(&value); }

// The smallest hash-table size of the fixed size list above N; the largest
// entry, 805306457, for any N from there on.
std::uint32_t NextPrimeSize(std::uint32_t n);

// Value when it is a multiple of To, else the next larger multiple.
// Raises 18201 (zeroDivideError) for To 0 and 18202 (overflowError) when
// the result does not fit in 32 bits.
std::uint32_t RoundUpToMultiple(std::uint32_t value, std::uint32_t to);

// Where a new element goes relative to its base element.
enum anInsertionPosition : std::uint32_t {
  noInsertionPosition = 0,
  beforeInsertionPosition = 1,
  afterInsertionPosition = 2,
};

// "before", "after"; any other value as "??? anInsertionPosition = N ???".
std::string InsertionPositionImage(anInsertionPosition position);
