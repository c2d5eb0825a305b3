#pragma once
// The per-pitchmark arithmetic of placement: the target period from the
// F0 contour and the filter coefficients from line spectral frequency codes.

#include <cstdint>

// Line spectral frequency code units per radian step (pi / 65535).
constexpr float lineSpectralAngleFactor = 0.000047937632f;

// Samples per period at a residual rate of RateWord Hz for a contour value
// in hundredths of a hertz: values are held to 40 Hz below and 249 Hz above
// 250 Hz.
inline uint32_t TargetPeriod(uint32_t RateWord, int32_t ContourValue) {
  const uint32_t hertz = ContourValue > 25000 ? 249u
                         : static_cast<uint32_t>(float(ContourValue < 4000 ? 4000 : ContourValue) * 0.01f);
  return RateWord / hertz;
}

// a1 .. aN of the all-pole filter 1 / (1 + a1 z^-1 + ... + aN z^-N) from N
// codes: the sum polynomial's product of the first N / 2 angles with
// (1 - z^-1) and the difference polynomial's of the last N / 2 with
// (1 + z^-1), averaged. N is even, 4 to 64.
void LineSpectralToCoefficients(const int32_t* Codes, unsigned N, float* Coefficients);
