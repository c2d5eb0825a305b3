#pragma once
// File words of the selection tables, taken field by field in the table's
// byte order.

#include <cstdint>
#include <cstring>

#include "wavesynt/byte_ordered.h"

inline uint32_t TableLong(const uint8_t* Address, bool Native) {
  aByteOrderedLong word(Native);
  std::memcpy(&word.raw(), Address, sizeof(uint32_t));
  return word.toHostOrder();
}

inline uint16_t TableShort(const uint8_t* Address, bool Native) {
  aByteOrderedShort word(Native);
  std::memcpy(&word.raw(), Address, sizeof(uint16_t));
  return word.toHostOrder();
}
