// Unit timing: a phoneme's inventory frames are fitted to the duration the
// tree gives it, with running totals that keep a major phrase's produced
// samples at its target, and handed to the frame ring with pitch,
// amplitude, filter and voice-source values.

#include <algorithm>
#include <cmath>
#include <iostream>

#include "catsynth/cat_synth_data_block.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/abstract_phoneme.h"
#include "wavesynt/dotr_frame.h"

namespace {

constexpr int32_t lowestF0 = 4000;   // hundredths of a hertz
constexpr int32_t highestF0 = 25000;
constexpr int16_t unvoicedPitchWord = 2000;  // tenths of a hertz
// Close to 1/16384, so a stored filter value of 8192 becomes about 0.5.
constexpr float filterValueScale = 6.10351e-05f;

// Index, limited to the contour's last frame.
uint32_t Limited(const aFrameContourCursor& contour, uint32_t index) {
  // With an empty contour the index passes through unchanged, because frameCount() - 1 would wrap
  // around.
  return contour.frameCount() > 0 ? std::min(index, contour.frameCount() - 1) : index;
}

}  // namespace

uint32_t aCatSynthDataBlock::samplesPerMillisecond() const {
  const aCatAIEInventory* inventory = poolField.inventory();
  // Whole samples only: 11025 Hz gives 11. Sample targets and contour indexes both use this
  // rounded value, so they stay in step with each other.
  return inventory != nullptr ? inventory->samplingRate() / 1000u : 0;
}

uint32_t aCatSynthDataBlock::contourIndex(uint32_t sample) const {
  const uint32_t spms = samplesPerMillisecond();
  // A contour frame lasts 5 ms. At 11 samples per millisecond, sample 5500 lies in frame 5500 / 5
  // / 11 = 100. Without an inventory the index stays 0 and the division is avoided.
  return spms == 0 ? 0 : sample / 5 / spms;
}

// Reads the phoneme's frames, works out how many samples they should fill, fits their positions to
// that and hands them to the ring. The frame class chooses the fitting: inserting frames,
// stretching, splitting a stop, or leaving the frames as they are.
bool aCatSynthDataBlock::processPhonemeUnits(const anAbstractPhoneme& phoneme) {
  const int frameClass = readerField.readPhonemeFrames(phoneme);
  aPhonemeTargets targets = TargetSamples(phoneme, frameClass, samplesPerMillisecond() * 1000);
  targetField += targets.closure + targets.main;
  fitterField.applyGainRamp();
  const aPhonemeDefinition* synthesis = phoneme.synthesisDefinition();
  const bool isStopPhoneme = synthesis != nullptr && synthesis->hasFeature(isStop);
  // Drift correction: what earlier phonemes overran comes off this one.
  if (!isStopPhoneme && frameClass != 3) {
    if (targetField > producedField) {
      targets.main = targetField - producedField;
    } else {
      targets.main = 0;
      producedField = targetField;
    }
  }
  aNode* listEnd = poolField.usedEnd();
  // Asks the reader anew at each use instead of keeping one node; without a boundary frame the
  // phoneme runs to the end of the used list.
  const auto phonemeEnd = [&] {
    return readerField.boundaryFrame() != nullptr ? readerField.boundaryFrame() : listEnd;
  };
  bool fitted = false;
  switch (frameClass) {
    case 1: {
      // Signed 64-bit, so frames that are already long enough give a negative gap and not a huge
      // one. If there is no gap or nothing gets inserted, `fitted` stays false and the range is
      // stretched below.
      const auto gap = static_cast<int64_t>(controllerField.companionSetting()) + targets.main -
                       fitterField.positionOf(phonemeEnd());
      fitted = gap > 0 && fitterField.insertFrames(static_cast<uint32_t>(gap)) != 0;
      break;
    }
    case 3: {
      // The stop is split first, because the two stretches need the release frame it returns: the
      // closure is fitted to one target and the release to the other.
      aNode* release = fitterField.splitStop(phoneme, targets.closure, targets.main);
      aNode* releaseStart = readerField.markFrame() != nullptr ? readerField.markFrame() : phonemeEnd();
      fitterField.stretchRange(poolField.usedBegin(), releaseStart, targets.closure, false);
      fitterField.stretchRange(release, phonemeEnd(), targets.main, true);
      fitted = true;
      break;
    }
    case 2:
      break;
    default:
      fitted = true;
      break;
  }
  if (!fitted) fitterField.stretchRange(poolField.usedBegin(), phonemeEnd(), targets.main, false);
  // Nothing to speak: the produced total and the contour positions stay as they are.
  if (fitterField.positionOf(phonemeEnd()) == 0) return true;
  producedField += synthesizePhonemeFrames(phoneme);
  // The contour positions are taken from the phrase's total and not added up per phoneme, so
  // rounding errors don't pile up.
  const uint32_t base = contourIndex(producedField);
  f0Field.index = Limited(f0Field, base);
  amplitudeField.index = Limited(amplitudeField, base);
  return true;
}

uint32_t aCatSynthDataBlock::synthesizePhonemeFrames(const anAbstractPhoneme& phoneme) {
  const bool trace = debugField.contains(catSynthPhonemeTimingDebug);
  if (trace) {
    std::cerr << "Phoneme - " << phoneme.symbol() << "     Start time - " << phoneme.startTime()
              << "     End   time - " << phoneme.endTime()
              << "     Durtation  - " << phoneme.duration() << std::endl;
  }
  aNode* listEnd = poolField.usedEnd();
  aNode* phonemeEnd = readerField.boundaryFrame() != nullptr ? readerField.boundaryFrame() : listEnd;
  uint32_t c = 0;
  aNode* node = poolField.usedBegin();
  // A frame is taken again until the count reaches its position: with length 100 and position 300
  // it sounds at samples 0, 100 and 200 and is then released. Even a frame whose position has
  // already been passed sounds once. Frames from the boundary on stay in the pool.
  while (node != phonemeEnd && node != listEnd) {
    anAIEFrame::anIAIEFrameImpl& frame = node->frame;
    takeFrame(frame, c);
    // A length of 0 would never reach the frame's position.
    c += std::max<uint16_t>(frame.length(), 1);
    if (frame.position() <= c) {
      // The successor is saved first, since a released node may no longer be read.
      aNode* next = node->next;
      poolField.releaseNode(node);
      node = next;
    }
    synthesizerField.commitFrame();
  }
  if (trace) std::cerr << std::endl;
  return c;
}

void aCatSynthDataBlock::takeFrame(anAIEFrame::anIAIEFrameImpl& frame, uint32_t sample) {
  const uint32_t f0Index = Limited(f0Field, contourIndex(sample) + f0Field.index);
  // Past the amplitude contour's end the gain becomes 0.
  const int32_t amplitude = amplitudeField.valueAt(contourIndex(sample) + amplitudeField.index);
  frame.setGain(static_cast<uint16_t>((int64_t(static_cast<int16_t>(frame.gain())) * amplitude) >> 12));
  interpolatorField.interpolate(frame, static_cast<uint16_t>(sample));
  interpolatorField.convert();
  // Contour index to milliseconds. Because the index is limited, the voice-source values hold
  // still past the end of the pitch contour.
  const int64_t time = int64_t(f0Index) * 5;
  controllerField.openQuotient() = controllerField.openQuotientCursor.valueAt(time);
  controllerField.spectralTilt() = controllerField.spectralTiltCursor.valueAt(time);
  controllerField.aspiration() = controllerField.aspirationCursor.valueAt(time);

  const uint32_t type = frame.type();
  const auto gain = static_cast<int16_t>(frame.gain());
  int16_t pitch = unvoicedPitchWord;
  if (type == aDotRFrame::voicedFrameType) {
    // Hundredths of a hertz become tenths: 12000 gives 1200. The limits keep a voiced pitch
    // between 400 and 2500, so it can't be 0 in the division below.
    pitch = static_cast<int16_t>(std::lround(clampToRange(f0Field.valueAt(f0Index), lowestF0, highestF0) * 0.1));
  } else if (type == aDotRFrame::useResidualFrameType && frame.residualCount() > 1) {
    // Word 0 of the residual is the gain it was stored with, and the samples start at word 1. With
    // gain 500 and stored gain 1000 the scale is 2048, where 4096 means 1, and a sample of 300
    // becomes 150. The lower limit of 1 prevents a division by zero.
    const int32_t stored = frame.residual(0) >= 1 ? frame.residual(0) : 1;
    const auto scale = static_cast<int16_t>((int32_t(gain) * 4096) / stored);
    const uint32_t count = std::min<uint32_t>(frame.residualCount() - 1u, residualBufferWords);
    for (uint32_t i = 1; i <= count; ++i)
      residualField[i - 1] = static_cast<int16_t>((int32_t(frame.residual(i)) * scale) >> 12);
  }

  aWSFrame* state = synthesizerField.beginFrame();
  if (state == nullptr) return;
  state->type = type;
  // Periods are whole samples, and the rounding error is carried to the next one. At 11025 Hz and
  // pitch 1200, 91.875 becomes 92 with a carry of -0.125, so the next period starts from 91.75.
  // The average pitch thus stays true.
  const float x = static_cast<float>(SamplingRateOf(audioFormatField)) * 10.0f / pitch + pitchCarryField;
  const float period = std::round(x);
  pitchCarryField = x - period;
  state->period = static_cast<uint16_t>(std::clamp(period, 0.0f, 65535.0f));
  state->length = std::min<uint16_t>(frame.length(), aWSFrame::maximumLength);
  const unsigned order = synthesizerField.settings().filterOrder;
  const int16_t* values = interpolatorField.output();
  float product = 1.0f;
  for (unsigned i = 0; i < order; ++i) {
    state->k[i] = values[i] * filterValueScale;
    product *= 1.0f - state->k[i] * state->k[i];
  }
  // The product of the 1 - k * k terms scales the gain to the filter: a single k of 0.6 gives
  // 0.64, whose root is 0.8, so gain 500 yields 800. A negative product would have no real root
  // and gives silence.
  state->amplitude = product < 0.0f ? 0.0f : 2.0f * gain * std::sqrt(product);
  state->inverseGain = gain > 0 ? 1.0f / gain : 0.0f;
  if (type == aDotRFrame::useResidualFrameType)
    std::copy(residualField, residualField + std::min<uint32_t>(state->length, residualBufferWords), state->residual);
  state->openQuotient = controllerField.openQuotient();
  state->spectralTilt = controllerField.spectralTilt();
  // Aspiration and voicing share the source: an aspiration of 0.25 is stored as 0.5 and leaves a
  // voicing of 0.75 * 1.2 = 0.9.
  state->aspiration = 2.0f * controllerField.aspiration();
  state->voicing = (1.0f - controllerField.aspiration()) * 1.2f;
}
