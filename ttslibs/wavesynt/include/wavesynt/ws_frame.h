#pragma once
// The synthesizer's parameter set of one frame, and the settings the
// per-frame synthesis reads.

#include <cstdint>

#include "wavesynt/dotr_frame.h"

// Module settings for one packet, some changed by stream commands.
struct aSynthesisSettings {
  static constexpr uint16_t maximumFilterOrder = 16;

  uint16_t filterOrder = 14;  // 1 .. 16
  uint16_t interpolationInterval = 1;
  float damping = 0.0f;
  float voiceAmplitudeOffset = 0.0f;
  float openQuotientOffset = 0.0f;
  float spectralTiltOffset = 0.0f;
  float aspirationOffset = 0.0f;
  float residualAmplitudeOffset = 0.0f;
  float gainOffset = 0.0f;
  float volumeScale = 1.0f;
};

class aWSFrame {
 public:
  static constexpr uint16_t maximumLength = 800;
  static constexpr uint16_t maximumPeriod = 2000;

  // Fills the state from the data record in the frame. pitchCarry is the
  // channel's rounding carry of the pitch period.
  void load(aDotRFrame& frame, aDotRFrameCommonInfo& info, float& pitchCarry);

  uint32_t type = 0;  // 1 unvoiced, 2 use-residual, 3 voiced, 0 invalid
  uint16_t period = 0;
  uint16_t length = 0;
  float voicing = 0.0f;
  float openQuotient = 0.0f;
  float spectralTilt = 0.0f;
  float aspiration = 0.0f;
  float inverseGain = 0.0f;
  float amplitude = 0.0f;
  float k[aSynthesisSettings::maximumFilterOrder] = {};
  int16_t residual[aDotRFrame::residualWordCount] = {};
  const aSynthesisSettings* settings = nullptr;
};
