/*
 * Supplies the changing voice values for synthesis: control points interpolated over time, presets
 * by gender and sampling rate, and filter coefficients moved from one frame to the next. For
 * coefficients, setUp must come before interpolate on an interpolated frame, and convert then
 * turns the current values into filter output through a lookup table. Coefficient steps and warp
 * positions are integers with 16 fraction bits.
 */
#include "cataie/voice_source.h"

#include <array>
#include <cmath>

#include "cppbase/linear_interpolation.h"

template <class Point>
float aSourcePointCursor<Point>::valueAt(int64_t Time) {
  if (pointsField == nullptr || pointsField->empty()) return 0.0f;
  const std::vector<Point>& points = *pointsField;
  const size_t last = points.size() - 1;
  if (last == 0) {
    cacheField = 0;
    return points[0].value;
  }
  // The search resumes at the cached point when time moves forward and restarts at 0 when it goes
  // back. With points at 0, 100 and 200, time 150 stops at index 2 and caches 1.
  size_t found = (cacheField < last && int64_t(points[cacheField].time) <= Time) ? cacheField : 0;
  while (found < last && int64_t(points[found].time) < Time) ++found;
  cacheField = found == 0 ? 0 : found - 1;
  const Point& after = points[found];
  const Point& before = points[cacheField];
  if (Time >= int64_t(after.time)) return after.value;
  if (Time <= int64_t(before.time)) return before.value;
  return float(LinearInterpolation(double(Time), before.time, after.time, before.value, after.value));
}

template class aSourcePointCursor<aSourcePoint>;

void aVoiceParametersController::setGenderPresets(aVoiceGender Gender) {
  if (Gender == femaleVoice) {
    openQuotientField = 60, aspirationField = 40, spectralTiltField = 40, dampingField = 5;
  } else if (Gender == maleVoice) {
    openQuotientField = 50, aspirationField = 60, spectralTiltField = 30, dampingField = 5;
  }
}

void aVoiceParametersController::setSamplingRate(float Rate) {
  // 9512.5 is midway between 8000 and 11025, so a rate goes with the nearer of the two: 9600 gets
  // 14 coefficients, 9500 gets 12.
  const bool wide = Rate >= 11025.0f || (Rate > 8000.0f && Rate >= 9512.5f);
  coefficientCountField = wide ? 14 : 12;
  companionField = wide ? 60 : 80;
}

const int16_t* LPCConversionTable() {
  static const std::array<int16_t, 2048> table = [] {
    std::array<int16_t, 2048> t{};
    for (unsigned i = 0; i < t.size(); ++i) {
      // (e^2x - 1) / (e^2x + 1) in single precision: the filter's table.
      const float e = std::exp(2.0f * (float(i) / 512.0f));
      // Index 512 stands for 1.0 and gives 0.76159 * 16384, cut to 12477.
      t[i] = static_cast<int16_t>(16384.0f * ((e - 1.0f) / (e + 1.0f)));
    }
    return t;
  }();
  return table.data();
}

void anLPCInterpolator::setUp(const anIAIEFrame& A, const anIAIEFrame& B, uint32_t N) {
  startPositionField = A.position();
  for (unsigned i = 0; i < coefficientCount; ++i) {
    const int16_t a = A.lpcCoef(i);
    startField[i] = a;
    const int64_t difference = int64_t(B.lpcCoef(i)) - a;
    // From 100 to 200 over N = 50, the step is 131072, or 2.0 per position; 10 positions on,
    // interpolate gives 120.
    stepField[i] = N == 0 ? 0 : int32_t(difference * 65536 / int64_t(N));
  }
}

void anLPCInterpolator::interpolate(anIAIEFrame& F, uint16_t Position) {
  if ((F.flags() & anIAIEFrame::interpolatedFlag) != 0) {
    const int64_t elapsed = int64_t(Position) - int64_t(startPositionField);
    for (unsigned i = 0; i < coefficientCount; ++i)
      currentField[i] = static_cast<int16_t>(startField[i] + ((int64_t(stepField[i]) * elapsed) >> 16));
  } else {
    for (unsigned i = 0; i < coefficientCount; ++i) currentField[i] = F.lpcCoef(i);
  }
}

void anLPCInterpolator::convert() {
  int32_t v[coefficientCount];
  if (lowerWarpField == unitWarp && upperWarpField == unitWarp) {
    for (unsigned i = 0; i < coefficientCount; ++i) v[i] = currentField[i];
  } else {
    int32_t sums[coefficientCount + 1];
    sums[coefficientCount] = 0;
    for (int k = coefficientCount - 1; k >= 0; --k) sums[k] = currentField[k] + sums[k + 1];
    int32_t w[coefficientCount + 1];
    uint64_t x = 0;
    for (unsigned i = 0; i <= coefficientCount; ++i) {
      const uint64_t k = x >> 16;
      const int64_t f = int64_t(x & 0xFFFF);
      // sums[k] is the total from k upward. Subtracting the fraction f of coefficient k gives the
      // total at the fractional position x, and differences of neighbouring totals are the warped
      // coefficients. Past the end the total is 0.
      w[i] = k < coefficientCount ? sums[k] + int16_t((-int64_t(currentField[k]) * f) >> 16) : 0;
      x += i < 8 ? lowerWarpField : upperWarpField;
    }
    for (unsigned i = 0; i < coefficientCount; ++i) v[i] = w[i] - w[i + 1];
  }
  const int16_t* table = LPCConversionTable();
  for (unsigned i = 0; i < coefficientCount; ++i) {
    const int32_t magnitude = v[i] < 0 ? -v[i] : v[i];
    // The table covers magnitudes, so larger ones use the last entry and the sign is put back
    // afterwards.
    const int16_t entry = table[magnitude > 2047 ? 2047 : magnitude];
    outputField[i] = static_cast<int16_t>(v[i] > 0 ? entry : -entry);
  }
}
