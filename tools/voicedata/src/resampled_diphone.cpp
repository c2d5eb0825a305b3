#include "voicedata/resampled_diphone.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

#include "voicedata/line_spectral.h"
#include "voicedata/linear_prediction.h"

namespace {

// Widens the analysed resonances a little, as usual for pitch-synchronous
// analysis; keeps a frame's filter from ringing at one harmonic.
constexpr double lagWindowHertz = 60.0;
// The residual's largest sample; the gain codes carry the level, so a loud
// diphone is scaled down rather than clipped.
constexpr float mostResidual = 32000.0f;
// A unit record counts its residual samples in 16 bits.
constexpr size_t mostResidualSamples = 65535;
// The rates a diphone voice is recorded at.
constexpr uint32_t lowestRate = 4000, highestRate = 96000;
// Pitch periods assumed where a frame has no neighbour: 2.5 to 20 ms.
constexpr double shortestPeriod = 0.0025, longestPeriod = 0.02;

// The samples of each pitchmark at Rate, clipped to Count; false when they
// go backwards.
bool Marks(const aGroupDiphone& Diphone, uint32_t Rate, size_t Count, std::vector<uint32_t>& Marks) {
  Marks.resize(Diphone.frameCount());
  for (size_t i = 0; i < Marks.size(); ++i) {
    const double sample = std::round(double(Diphone.times[i]) * Rate);
    Marks[i] = static_cast<uint32_t>(std::clamp(std::isfinite(sample) ? sample : 0.0, 0.0, double(Count)));
    if (i > 0 && Marks[i] < Marks[i - 1]) return false;
  }
  return true;
}

// The stretch analysed for frame I: two pitch periods centred on the
// samples the frame governs, at least Least samples, inside [0, Count).
void AnalysisSpan(const std::vector<uint32_t>& Marks, size_t I, size_t Count, uint32_t Rate, size_t Least,
                  size_t& From, size_t& To) {
  double period;
  if (I + 1 < Marks.size())
    period = double(Marks[I + 1]) - Marks[I];
  else if (I > 0)
    period = double(Marks[I]) - Marks[I - 1];
  else
    period = longestPeriod * Rate;
  period = std::clamp(period, shortestPeriod * Rate, longestPeriod * Rate);
  const double half = std::max(period, 0.5 * double(Least));
  const double centre = Marks[I] + 0.5 * period;
  From = static_cast<size_t>(std::clamp(std::round(centre - half), 0.0, double(Count)));
  To = static_cast<size_t>(std::clamp(std::round(centre + half), 0.0, double(Count)));
  // At an edge the stretch moves inward rather than shrinking (Count is
  // at least Least).
  if (To - From < Least) {
    From = std::min(From, Count - Least);
    To = std::max(To, From + Least);
  }
}

}  // namespace

uint16_t AnalysisOrder(uint32_t Rate) {
  const uint32_t poles = (Rate + 999) / 1000 + 2;
  return static_cast<uint16_t>(poles + poles % 2);
}

aDiphoneResampler::aDiphoneResampler(uint32_t Rate) : rateField(Rate), orderField(AnalysisOrder(Rate)) {}

bool aDiphoneResampler::resample(const aGroupDiphone& In, aGroupDiphone& Out, std::string& Error) {
  const size_t count = In.residual.size();
  if (In.samplingRate < lowestRate || In.samplingRate > highestRate) {
    Error = "a sampling rate of " + std::to_string(In.samplingRate) + " Hz";
    return false;
  }
  if (In.frameCount() == 0 || !Marks(In, In.samplingRate, count, marksField)) {
    Error = "pitchmarks do not fit the residual";
    return false;
  }
  // An unstable frame would fill the rebuilt speech with overflow.
  workField.resize(In.order);
  for (size_t i = 0; i < In.frameCount(); ++i) {
    PredictorsToCoefficients(In.frame(i), In.order, workField.data());
    if (!IsStableFilter(workField.data(), In.order)) {
      Error = "frame " + std::to_string(i) + " has an unstable filter";
      return false;
    }
  }
  SynthesizeSpeech(In.residual.data(), count, aFrameSpans(marksField.data(), marksField.size()), In.predictors.data(),
                   In.order, speechField);

  const size_t resampledCount = static_cast<size_t>(std::llround(double(count) * rateField / In.samplingRate));
  if (resampledCount > mostResidualSamples) {
    Error = "too long for a unit at " + std::to_string(rateField) + " Hz";
    return false;
  }
  resampledField.assign(resampledCount, 0.0f);
  size_t done = 0;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  if (const soxr_error_t failed = soxr_oneshot(In.samplingRate, rateField, 1, speechField.data(), count, nullptr,
                                               resampledField.data(), resampledCount, &done, &io, &quality, nullptr)) {
    Error = std::string("resampling failed: ") + failed;
    return false;
  }

  Out = aGroupDiphone();
  Out.name = In.name;
  Out.midFrame = In.midFrame;
  Out.samplingRate = rateField;
  Out.order = orderField;
  Out.times = In.times;
  if (!Marks(Out, rateField, resampledCount, marksField)) {
    Error = "pitchmarks do not fit the residual";
    return false;
  }
  const size_t least = 2 * size_t(orderField) + 2;
  if (resampledCount < least) {
    Error = "too short to analyse at " + std::to_string(rateField) + " Hz";
    return false;
  }
  Out.predictors.resize(Out.frameCount() * orderField);
  for (size_t i = 0; i < Out.frameCount(); ++i) {
    size_t from, to;
    AnalysisSpan(marksField, i, resampledCount, rateField, least, from, to);
    AnalyseFrame(resampledField.data(), from, to, orderField, lagWindowHertz, rateField, workField,
                 Out.predictors.data() + i * orderField);
  }
  InverseFilter(resampledField.data(), resampledCount, aFrameSpans(marksField.data(), marksField.size()),
                Out.predictors.data(), orderField, residualField);

  float peak = 0.0f;
  for (float v : residualField) {
    // A filter at the edge of stability can still overflow the speech.
    if (!std::isfinite(v)) {
      Error = "the rebuilt speech overflows";
      return false;
    }
    peak = std::max(peak, std::fabs(v));
  }
  const float scale = peak > mostResidual ? mostResidual / peak : 1.0f;
  Out.residual.resize(resampledCount);
  for (size_t n = 0; n < resampledCount; ++n)
    Out.residual[n] = static_cast<int16_t>(std::lround(residualField[n] * scale));
  return true;
}
