// Loading a frame state from a data record.

#include "wavesynt/ws_frame.h"

#include <algorithm>
#include <cmath>

// Converts one data record into the values the synthesizer interpolates between: period, length,
// voice parameters, filter coefficients and gain. The version in the common info decides whether
// the voice parameters come from commands or from the record itself. pitchCarry passes the
// rounding remainder from one load to the next, so records must be loaded in stream order.
void aWSFrame::load(aDotRFrame& frame, aDotRFrameCommonInfo& info, float& pitchCarry) {
  type = aDotRFrame::checkFrameType(frame.typeWord());
  aDataFrameInterface<aDotRFrame>* record = frame.dataInterface(static_cast<uint16_t>(type));
  if (record == nullptr) {
    type = 0;
    return;
  }
  // A pitch word of 0 or less would divide by zero or give a negative period.
  const int16_t pitch = record->pitch() > 0 ? record->pitch() : static_cast<int16_t>(maximumPeriod);
  // At 11025 Hz a pitch word of 1000 gives 110.25 samples. Four loads from a carry of 0 make
  // periods of 110, 111, 110 and 110, together the exact 441.
  const float x = info.samplingRate * 10.0f / static_cast<float>(pitch) + pitchCarry;
  const float rounded = std::round(x);
  if (rounded >= 1.0f && rounded <= maximumPeriod) {
    period = static_cast<uint16_t>(rounded);
    pitchCarry = x - rounded;
  } else {
    period = rounded < 1.0f ? 1 : maximumPeriod;
    pitchCarry = 0.0f;
  }
  length = std::min<uint16_t>(record->length(), maximumLength);

  if (info.version != aDotRFrameCommonInfo::version2) {
    info.version = aDotRFrameCommonInfo::version1;
    openQuotient = (static_cast<float>(pitch) + info.openQuotient - 1600.0f) * 0.00017f;
    spectralTilt = info.spectralTilt;
    aspiration = info.aspiration;
    voicing = 1.0f;
  } else {
    openQuotient = record->openQuotient() * info.openQuotientScale;
    spectralTilt = record->spectralTilt() * info.spectralTiltScale;
    const float a = record->aspiration() * info.aspirationScale;
    aspiration = 2.0f * a;
    voicing = (1.0f - a) * 1.2f;
  }

  const unsigned order = settings != nullptr ? settings->filterOrder : aSynthesisSettings::maximumFilterOrder;
  float product = 1.0f;
  for (unsigned i = 0; i < order; ++i) {
    k[i] = static_cast<float>(record->coefficient(i)) * info.inverse16384;
    product *= 1.0f - k[i] * k[i];
  }
  const float gain = record->gain();
  // A coefficient beyond 1 in size can turn the product negative, which has no real square root.
  amplitude = product < 0.0f ? 0.0f : 2.0f * gain * std::sqrt(product);
  inverseGain = gain > 0.0f ? 1.0f / gain : 0.0f;

  if (type == aDotRFrame::useResidualFrameType) {
    const int16_t* words = reinterpret_cast<const int16_t*>(frame.residualWords());
    std::copy(words, words + std::min<unsigned>(record->length(), aDotRFrame::residualWordCount), residual);
  }
}
