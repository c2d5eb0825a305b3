#pragma once
// Per-frame synthesis shared by the synthesizers that run frame states: the
// three excitations (noise, stored residual, glottal pulses with aspiration),
// the lattice filter, coefficient and gain interpolation toward the next
// state, and the queueing of samples. How a float becomes a stored sample
// is a compile-time choice (rounding or truncation), so no call is virtual.

#include <algorithm>
#include <cstdint>

#include "wavesynt/noise_table.h"
#include "wavesynt/sample_conversion.h"
#include "wavesynt/sample_output.h"
#include "wavesynt/voice_params.h"
#include "wavesynt/ws_frame.h"

struct aRoundingConversion {
  static int16_t convert(float value) { return RoundedSample(value); }
};
struct aTruncatingConversion {
  static int16_t convert(float value) { return TruncatedSample(value); }
};

// Overruns of voiced frames could otherwise push the excess past 16 bits.
inline int16_t ClampedExcess(int32_t excess) {
  return static_cast<int16_t>(std::clamp<int32_t>(excess, -32768, 32767));
}

// high when x > high, else low when x < low, else x.
inline float Clamp(float x, float low, float high) { return x > high ? high : (x < low ? low : x); }

template <class Conversion>
class aFrameSynthesizer : public aSampleOutput {
 public:
  static constexpr float unvoicedGainThreshold = 12.1f;

  // The four voice-source values of the running period.
  class aVoiceParams : public anIVoiceParams {
   public:
    float& openQuotient() override { return openQuotientField; }
    float& aspiration() override { return aspirationField; }
    float& spectralTilt() override { return spectralTiltField; }
    float& damping() override { return dampingField; }

   private:
    float openQuotientField = 0.0f;
    float aspirationField = 0.0f;
    float spectralTiltField = 0.0f;
    float dampingField = 0.0f;
  };

  aSynthesisSettings& settings() { return settingsField; }
  const aSynthesisSettings& settings() const { return settingsField; }
  aVoiceParams& voiceParams() { return voiceParamsField; }
  int16_t excess() const { return excessField; }
  // Samples produced beyond (or short of) the nominal lengths.
  void addToExcess(int32_t samples) { excessField = ClampedExcess(excessField + samples); }

  // Period, excess, filter memory and steps back to zero: a new synthesis.
  void restart() {
    positionField = 0;
    periodLengthField = 0;
    excessField = 0;
    std::fill(std::begin(bField), std::end(bField), 0.0f);
    std::fill(std::begin(dkField), std::end(dkField), 0.0f);
  }

  // Samples the current state is to produce: a use-residual state its own
  // length, any other its length less the excess so far; always 1 .. 800.
  uint16_t frameLength(const aWSFrame& current) const {
    int32_t n = current.length;
    if (current.type != aDotRFrame::useResidualFrameType) n -= excessField;
    return static_cast<uint16_t>(std::clamp<int32_t>(n, 1, aWSFrame::maximumLength));
  }

  // Countdown and step fraction for a frame of n samples.
  void setInterpolation(uint16_t n) {
    const uint16_t steps = std::min(settingsField.interpolationInterval, n);
    countdownField = steps;
    fractionField = static_cast<float>(steps) / static_cast<float>(n);
  }

  // Coefficient and gain steps from the current state toward the next.
  void setTargets(const aWSFrame& current, const aWSFrame& next) {
    for (unsigned i = 0; i < order(); ++i) dkField[i] = (next.k[i] - current.k[i]) * fractionField;
    nextGainField = next.amplitude + settingsField.gainOffset;
    const bool intoResidual =
        current.type != aDotRFrame::useResidualFrameType && next.type == aDotRFrame::useResidualFrameType;
    gainStepField = intoResidual ? 0.0f : (nextGainField - currentGainField) * fractionField;
  }

  void setCurrentGain(float gain) { currentGainField = gain; }
  float currentGain() const { return currentGainField; }
  float nextGain() const { return nextGainField; }

  // The noise index starts over when n more reads would pass the table's end.
  void checkNoiseRoom(uint16_t n) {
    if (noiseIndexField > 1998 - n) noiseIndexField = 0;
  }

  uint16_t synthesizeUnvoiced(aWSFrame& current, uint16_t n) {
    positionField = 0;
    periodLengthField = 0;
    for (uint16_t i = 0; i < n; ++i) {
      if (currentGainField > unvoicedGainThreshold) {
        excitationField = 0.75f * NoiseAt(noiseIndexField) + NoiseAt(noiseIndexField + 1u);
        ++noiseIndexField;
        latticeStep(current, excitationField, currentGainField);
      } else {
        excitationField = 0.0f;
        outputField = 0.0f;
      }
      appendSample();
      if (countDown()) interpolationStep(current);
    }
    return n;
  }

  uint16_t synthesizeResidual(aWSFrame& current, const aWSFrame& next, uint16_t n) {
    positionField = 0;
    periodLengthField = 0;
    float scale = current.inverseGain + settingsField.residualAmplitudeOffset;
    const float scaleStep =
        (next.inverseGain + settingsField.residualAmplitudeOffset - scale) * fractionField;
    for (uint16_t i = 0; i < n; ++i) {
      excitationField = static_cast<float>(current.residual[i]) * scale;
      latticeStep(current, excitationField, currentGainField);
      appendSample();
      if (countDown()) {
        interpolationStep(current);
        scale += scaleStep;
      }
    }
    return n;
  }

  // A voiced state followed by a voiced one stops after n samples; followed
  // by anything else it runs on to the end of its pitch period.
  uint16_t synthesizeVoiced(aWSFrame& current, const aWSFrame& next, uint16_t n) {
    const bool nextVoiced = next.type == aDotRFrame::voicedFrameType;
    const float damping = nextVoiced ? settingsField.damping : settingsField.damping * 4.0f;
    voiceParamsField.damping() = damping;
    const unsigned m = order();
    uint16_t i = 0;
    int16_t r = static_cast<int16_t>(n);
    for (;; ++i, ++positionField) {
      if (i >= n && (nextVoiced || positionField >= periodLengthField)) break;
      --r;
      if (r == -1 && noiseIndexField > 1998 - (periodLengthField - positionField)) noiseIndexField = 0;
      if (positionField >= periodLengthField) {
        startPeriod(current);
        excitationField = tiltField * tiltMemoryField;
        tiltMemoryField = excitationField;
        latticeStep(current, excitationField, currentGainField);
      } else if (positionField < openPhaseField) {
        s1Field += s2Field;
        s3Field += s1Field;
        t1Field += t2Field;
        t5Field += t1Field;
        t3Field += t4Field;
        t6Field += t3Field + t5Field;
        excitationField = tiltField * tiltMemoryField + (1.0f - tiltField) * s3Field;
        tiltMemoryField = excitationField;
        const float noise = NoiseAt(noiseIndexField + 2u) -
                            (0.25f * NoiseAt(noiseIndexField + 1u) + 0.75f * NoiseAt(noiseIndexField));
        ++noiseIndexField;
        excitationField += aspirationField * t6Field * noise;
        latticeStep(current, excitationField, currentGainField);
        const float decay = 1.0f - damping * t6Field;
        for (unsigned j = 0; j < m; ++j) bField[j] *= decay;
      } else {
        tiltMemoryField = tiltField * tiltMemoryField;
        excitationField = tiltMemoryField;
        latticeStep(current, excitationField, currentGainField);
      }
      appendSample();
      if (countDown() && r >= 0) interpolationStep(current);
    }
    return i;
  }

  // volume scale times the last output, converted and queued.
  void appendSample() { samples().push_back(Conversion::convert(settingsField.volumeScale * outputField)); }

 protected:
  unsigned order() const {
    return std::clamp<unsigned>(settingsField.filterOrder, 1, aSynthesisSettings::maximumFilterOrder);
  }

  aSynthesisSettings settingsField;
  int16_t excessField = 0;
  float currentGainField = 0.0f;
  float nextGainField = 0.0f;

 private:
  void latticeStep(const aWSFrame& current, float excitation, float gain) {
    const unsigned m = order();
    const float* k = current.k;
    float f = excitation - k[m - 1] * bField[m - 1];
    for (int j = static_cast<int>(m) - 2; j >= 0; --j) {
      f -= k[j] * bField[j];
      bField[j + 1] = k[j] * f + bField[j];
    }
    bField[0] = f;
    outputField = f * gain;
  }

  // After each sample: true when the countdown has just run down.
  bool countDown() {
    if (countdownField == 0) return false;
    return --countdownField == 0;
  }

  void interpolationStep(aWSFrame& current) {
    countdownField = settingsField.interpolationInterval;
    for (unsigned i = 0; i < order(); ++i) current.k[i] += dkField[i];
    currentGainField += gainStepField;
  }

  void startPeriod(const aWSFrame& current) {
    positionField = 0;
    periodLengthField = current.period;
    const float openQuotient = Clamp(current.openQuotient + settingsField.openQuotientOffset, 0.1f, 0.95f);
    openPhaseField = static_cast<uint16_t>(static_cast<float>(periodLengthField) * openQuotient);
    tiltField = Clamp(current.spectralTilt + settingsField.spectralTiltOffset, 0.0f, 0.95f);
    aspirationField = (current.aspiration + settingsField.aspirationOffset) * 3.0f;
    voiceParamsField.openQuotient() = openQuotient;
    voiceParamsField.spectralTilt() = tiltField;
    voiceParamsField.aspiration() = aspirationField;
    const int32_t n = openPhaseField;
    const int32_t divisor = n * (n - 3) + 2;
    // An open phase of 1 or 2 samples makes the divisor 0: no pulse then.
    const float a0 = divisor == 0 ? 0.0f
                                  : (settingsField.voiceAmplitudeOffset + current.voicing) * 8.0f /
                                        static_cast<float>(divisor);
    const float u = static_cast<float>(2 * n + 1);
    s1Field = a0 * (u + 1.0f);
    s2Field = -6.0f * a0;
    s3Field = 0.0f;
    const float w = 54.0f / (u * u * u);
    t1Field = (u + 1.0f) * w;
    t2Field = -6.0f * w;
    t3Field = -0.5f * u * w;
    t4Field = 3.0f * w;
    t5Field = 0.0f;
    t6Field = 0.0f;
  }

  float bField[aSynthesisSettings::maximumFilterOrder] = {};
  float dkField[aSynthesisSettings::maximumFilterOrder] = {};
  float excitationField = 0.0f;
  float outputField = 0.0f;
  float tiltMemoryField = 0.0f;
  int16_t positionField = 0;
  uint16_t periodLengthField = 0;
  uint16_t openPhaseField = 0;
  float tiltField = 0.0f;
  float aspirationField = 0.0f;
  float s1Field = 0.0f, s2Field = 0.0f, s3Field = 0.0f;
  float t1Field = 0.0f, t2Field = 0.0f, t3Field = 0.0f, t4Field = 0.0f, t5Field = 0.0f, t6Field = 0.0f;
  aVoiceParams voiceParamsField;
  float gainStepField = 0.0f;
  float fractionField = 0.0f;
  uint16_t countdownField = 0;
  uint16_t noiseIndexField = 0;
};
