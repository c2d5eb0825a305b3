/*
 * Converts between linear samples and mu-law bytes, which hold sign, exponent and mantissa with
 * all their bits inverted.
 */
#pragma once
// G.711 mu-law bytes and 16-bit linear samples.

#include <cstdint>

inline int16_t MuLawToLinear(uint8_t Byte) {
  const uint8_t u = static_cast<uint8_t>(~Byte);
  const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 0x07)) - 0x84;
  return static_cast<int16_t>((u & 0x80) != 0 ? -magnitude : magnitude);
}

inline uint8_t LinearToMuLaw(int16_t Sample) {
  constexpr int bias = 0x84, clip = 32635;
  int value = Sample;
  const uint8_t sign = value < 0 ? 0x80 : 0x00;
  if (value < 0) value = -value;
  // The clip keeps value plus bias within 32767, so bit 14 is the highest to test; sample 0
  // becomes 132, exponent 0, byte 0xFF.
  if (value > clip) value = clip;
  value += bias;
  int exponent = 7;
  for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
  const int mantissa = (value >> (exponent + 3)) & 0x0F;
  return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
}
