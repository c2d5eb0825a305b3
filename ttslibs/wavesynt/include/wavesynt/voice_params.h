#pragma once
// The four voice-source values a frame writer or synthesizer works with.

class anIVoiceParams {
 public:
  virtual ~anIVoiceParams() = default;
  virtual float& openQuotient() = 0;
  virtual float& aspiration() = 0;
  virtual float& spectralTilt() = 0;
  virtual float& damping() = 0;
};
