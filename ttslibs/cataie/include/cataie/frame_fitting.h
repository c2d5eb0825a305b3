#pragma once
// Fitting a phoneme's inventory frames to its target duration: stretching
// or dropping a range, inserting interpolated frames, and splitting a stop
// into closure and burst.

#include <cstdint>

#include "cataie/frame_reader.h"
#include "cataie/voice_source.h"

class anAbstractPhoneme;

class aFrameFitter {
 public:
  using aNode = aFramePool::aNode;

  aFrameFitter(aFramePool& Pool, anInventoryFrameReader& Reader, anLPCInterpolator& Interpolator)
      : poolField(Pool), readerField(Reader), interpolatorField(Interpolator) {}

  // Scales the lengths of the frames from First up to Last (excluded) to
  // Target samples, or drops them when the target or range is too small.
  void stretchRange(aNode* First, aNode* Last, uint32_t Target, bool Ramp);
  // Interpolated frames between the reader's first frame and the next, to
  // cover Amount samples; the length covered, 0 unless both are voiced.
  // Throws std::runtime_error("cannot stretch") without frames.
  uint32_t insertFrames(uint32_t Amount);
  // The start of the burst range; Closure and Burst are adjusted.
  aNode* splitStop(const anAbstractPhoneme& Phoneme, uint32_t& Closure, uint32_t& Burst);
  // Positions from Frame on continue from the frame before it.
  void renumberFrom(aNode* Frame);
  // Gives the first used frames of a ramp the gains from the previous one.
  void applyGainRamp();

  // Position of a frame; the end of the used list lies after the last one.
  uint32_t positionOf(const aNode* Frame) const;
  uint16_t previousGain() const { return previousGainField; }
  bool rampPending() const { return rampField; }
  void setRamp(bool Ramp, uint16_t PreviousGain) {
    rampField = Ramp;
    previousGainField = PreviousGain;
  }

 private:
  aFramePool& poolField;
  anInventoryFrameReader& readerField;
  anLPCInterpolator& interpolatorField;
  uint16_t previousGainField = 0;
  bool rampField = false;
};

// (closure, main) target samples of a phoneme at Rate Hz.
struct aPhonemeTargets {
  uint32_t closure = 0;
  uint32_t main = 0;
};
aPhonemeTargets TargetSamples(const anAbstractPhoneme& Phoneme, int FrameClass, uint32_t Rate);
