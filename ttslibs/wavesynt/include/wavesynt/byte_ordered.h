#pragma once
// File and stream words in a writer's byte order, turned into host words.
// A reader builds the wrapper with the table's (or stream's) native flag,
// reads the raw bytes into it and converts it; with the flag false every
// value is reversed.

#include <cstdint>
#include <istream>

// The process-wide host order words.
constexpr uint32_t theHostLongOrder = 1;
constexpr uint32_t theHostShortOrder = 1;

inline uint16_t SwapBytes16(uint16_t value) { return static_cast<uint16_t>((value << 8) | (value >> 8)); }

// Reverses the four bytes of the word in place.
inline void swapBytes32(uint32_t& word) { word = __builtin_bswap32(word); }

class aByteOrderedLong {
 public:
  explicit aByteOrderedLong(bool inHostOrder, uint32_t raw = 0)
      : valueField(raw), orderField(inHostOrder ? theHostLongOrder : 1 - theHostLongOrder) {}

  // The raw bytes, to read into.
  uint32_t& raw() { return valueField; }
  // Reverses the value when its order is not the host's; the value is in
  // host order afterwards.
  uint32_t toHostOrder() {
    if (orderField != theHostLongOrder) {
      swapBytes32(valueField);
      orderField = theHostLongOrder;
    }
    return valueField;
  }

 private:
  uint32_t valueField;
  uint32_t orderField;
};

class aByteOrderedShort {
 public:
  explicit aByteOrderedShort(bool inHostOrder, uint16_t raw = 0)
      : valueField(raw), orderField(inHostOrder ? theHostShortOrder : 1 - theHostShortOrder) {}

  uint16_t& raw() { return valueField; }
  // Two raw bytes from the stream; false at its end.
  bool read(std::istream& stream) {
    return static_cast<bool>(stream.read(reinterpret_cast<char*>(&valueField), sizeof valueField));
  }
  uint16_t toHostOrder() {
    if (orderField != theHostShortOrder) {
      valueField = SwapBytes16(static_cast<uint16_t>(valueField));  // a value: cppbase also has a by-reference form
      orderField = theHostShortOrder;
    }
    return valueField;
  }

 private:
  uint16_t valueField;
  uint32_t orderField;
};
