#pragma once
// Turning a synthesized float into a stored sample. Values beyond the
// 16-bit range saturate (NaN gives 0) instead of wrapping.

#include <cmath>
#include <cstdint>

// Truncation toward zero (a float converts exactly).
inline int16_t TruncatedSample(double value) {
  if (!(value > -32768.0)) return value != value ? 0 : -32768;
  if (value >= 32767.0) return 32767;
  return static_cast<int16_t>(value);
}

// Rounding half away from zero.
inline int16_t RoundedSample(float value) {
  if (!(value > -32768.0f)) return value != value ? 0 : -32768;
  if (value >= 32767.0f) return 32767;
  return static_cast<int16_t>(std::round(value));
}
