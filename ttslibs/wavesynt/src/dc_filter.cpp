/*
 * Removes the constant offset from 16-bit samples in place with a one-pole high-pass filter. Its
 * last input and output are kept between calls, so a signal cut into blocks comes out as if
 * filtered whole.
 */
#include "wavesynt/dc_filter.h"

#include <cmath>
#include <numbers>

#include "wavesynt/sample_conversion.h"

void aDCFilter::setCorner(float CornerHertz, float SamplingRate) {
  poleField = 0.0f;
  // Written as negated comparisons so that a NaN corner or rate also returns here, with the pole
  // left at 0.
  if (!(CornerHertz > 0.0f) || !(SamplingRate > 0.0f) || !(CornerHertz < SamplingRate / 2.0f)) return;
  poleField = static_cast<float>(std::exp(-2.0 * std::numbers::pi * double(CornerHertz) / double(SamplingRate)));
}

void aDCFilter::apply(int16_t* Samples, std::size_t Count) {
  if (!on()) return;
  const float p = poleField;
  float x1 = lastInputField, y1 = lastOutputField;
  for (std::size_t n = 0; n < Count; ++n) {
    const float x = Samples[n];
    y1 = x - x1 + p * y1;
    x1 = x;
    // Rounding is symmetric: it adds no offset of its own.
    Samples[n] = RoundedSample(y1);
  }
  lastInputField = x1;
  lastOutputField = y1;
}
