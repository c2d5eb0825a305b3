// The fixed-formant resonators and their post-filter.

#include "wavesynt/fixed_formant.h"

#include <cmath>

#include "wavesynt/sample_conversion.h"

void aFixedFormant::compute(uint32_t newFrequency, uint32_t newBandwidth, float samplingRate) {
  // A rate of 0 would leave NaN coefficients in every later packet.
  if (!(samplingRate > 0.0f)) return;
  frequency = newFrequency;
  bandwidth = newBandwidth;
  const long double pi = 3.1415927f;
  const long double rate = samplingRate;
  // The bandwidth sets the pole radius r and the frequency its angle. At rate 8000 a frequency of
  // 2000 is a quarter turn, so the cosine and c1 are close to 0.
  const long double r = std::exp(-pi * static_cast<long double>(bandwidth) / rate);
  c2 = static_cast<float>(r * r);
  c1 = static_cast<float>(-2.0L * r * std::cos(2.0L * pi * static_cast<long double>(frequency) / rate));
}

void aFixedFormantList::add(uint32_t frequency, uint32_t bandwidth, float samplingRate) {
  aFixedFormant formant;
  formant.compute(frequency, bandwidth, samplingRate);
  formantsField.push_back(formant);
}

void aFixedFormantList::addDefaultFixedFormants() {
  for (const uint32_t frequency : defaultFrequencies) add(frequency, defaultBandwidth, defaultSamplingRate);
}

// Existing resonators are retuned to the new rate. An empty list gets the defaults only at the
// default rate, since they are computed for it; at other rates it stays empty.
void aFixedFormantList::updateFixedFormants(bool noFixedFormants, float samplingRate) {
  if (noFixedFormants) {
    formantsField.clear();
  } else if (!formantsField.empty()) {
    for (aFixedFormant& formant : formantsField)
      formant.compute(formant.frequency, formant.bandwidth, samplingRate);
  } else if (samplingRate == defaultSamplingRate) {
    addDefaultFixedFormants();
  }
}

void aFixedFormantList::apply(int16_t* samples, std::size_t count) const {
  aFixedFormantState fresh;
  apply(samples, count, fresh);
}

void aFixedFormantList::apply(int16_t* samples, std::size_t count, aFixedFormantState& state) const {
  std::size_t first = 0;
  if (!state.started) {
    // Too short a first stretch passes unfiltered and leaves the state unstarted, so the next
    // stretch supplies the two starting samples.
    if (count < 3) return;
    // Every resonator starts from the first two samples, which pass unchanged.
    state.lastOutputs.clear();
    for (std::size_t k = 0; k < formantsField.size(); ++k) {
      // Newest first, matching the y1, y2 order in which the loop below loads them.
      state.lastOutputs.push_back(samples[1]);
      state.lastOutputs.push_back(samples[0]);
    }
    state.started = true;
    first = 2;
  }
  // Resonators added since the last stretch start from zero outputs.
  state.lastOutputs.resize(2 * formantsField.size(), 0.0f);
  for (std::size_t k = 0; k < formantsField.size(); ++k) {
    const float c1 = formantsField[k].c1;
    const float c2 = formantsField[k].c2;
    // This gain lets a constant level through unchanged: with c1 = -1 and c2 = 0.5, g is 0.5, and
    // a steady 100 gives 50 + 100 - 50 = 100.
    const float g = 1.0f + c1 + c2;
    float y1 = state.lastOutputs[2 * k];
    float y2 = state.lastOutputs[2 * k + 1];
    for (std::size_t n = first; n < count; ++n) {
      const float y = g * static_cast<float>(samples[n]) - c1 * y1 - c2 * y2;
      y2 = y1;
      y1 = y;
      // The next resonator reads this truncated sample, but the feedback keeps the unrounded y, so
      // truncation does not build up within one resonator.
      samples[n] = TruncatedSample(y);
    }
    state.lastOutputs[2 * k] = y1;
    state.lastOutputs[2 * k + 1] = y2;
  }
}
