#ifndef CHANPACK_WIRE_BYTES_H
#define CHANPACK_WIRE_BYTES_H

// Unaligned native-order access to fields of a package body, and in-place
// byte reversal of such fields.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

inline uint16_t loadU16(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

inline uint32_t loadU32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

inline float loadF32(const uint8_t* at) {
  float value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

inline void storeU16(uint8_t* at, uint16_t value) { std::memcpy(at, &value, sizeof value); }
inline void storeU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }
inline void storeF32(uint8_t* at, float value) { std::memcpy(at, &value, sizeof value); }

inline void reverse16At(uint8_t* at) { std::swap(at[0], at[1]); }

inline void reverse32At(uint8_t* at) {
  std::swap(at[0], at[3]);
  std::swap(at[1], at[2]);
}

// Reverses every whole unit of unitSize (2 or 4) bytes within length bytes;
// a trailing partial unit stays as it is.
inline void reverseUnits(uint8_t* data, std::size_t length, std::size_t unitSize) {
  const std::size_t whole = length - length % unitSize;
  for (std::size_t at = 0; at < whole; at += unitSize) {
    if (unitSize == 2) {
      reverse16At(data + at);
    } else {
      reverse32At(data + at);
    }
  }
}

#endif
