// Speech controls that change one number of the tree's current voice (a
// ratio, a pitch line, a vocal-tract scaling) and give the old number back
// when their phrase ends, the two tree-wide source settings, and the pitch
// override that only marks its word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/speech_control.h"
#include "common/voice.h"

class aTTSTree;

// A ratio (1/1024) or a vocal-tract scaling (1/1000, 0 = not scaled) of the voice.
class aVoiceRatioControl : public aSpeechControl {
 public:
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  // percentageField for a ratio, scalingField for a scaling.
  uint16_t valueField;
  uint16_t revertField;
  bool isGlobalField;

 protected:
  aVoiceRatioControl(const char* text, std::size_t length, aSpeechControlScope scope,
                     float operand, bool isGlobal, uint16_t aVoice::*field, bool isScaling,
                     const char* label);

 private:
  uint16_t aVoice::*fieldField;
  bool isScalingField;
  const char* labelField;
};

#define TTS_RATIO_CONTROL(Name)                                                   \
  class Name : public aVoiceRatioControl {                                        \
   public:                                                                        \
    Name(const char* text, std::size_t length, float operand, bool isGlobal);     \
  };
TTS_RATIO_CONTROL(anHMinusTimeFractionControl)
TTS_RATIO_CONTROL(aRateScalarControl)
TTS_RATIO_CONTROL(anHStarLegsRatioControl)
TTS_RATIO_CONTROL(aFinalRaisingRatioControl)
TTS_RATIO_CONTROL(aFinalLoweringRatioControl)
TTS_RATIO_CONTROL(anEndEffectTimeControl)
TTS_RATIO_CONTROL(aDownStepRatioControl)
TTS_RATIO_CONTROL(anAlternatingWordProminence1Control)
TTS_RATIO_CONTROL(anAlternatingWordProminence2Control)
// Operand: the factor, 0 for an unscaled tract.
TTS_RATIO_CONTROL(aBackVocalTractScalingControl)
TTS_RATIO_CONTROL(aFrontVocalTractScalingControl)
#undef TTS_RATIO_CONTROL

// A pitch line of the voice, in hertz or as a percentage, absolute or
// relative to the present line; a global change also becomes the tree's
// default line for the voice's gender.
class aPitchLineControl : public aSpeechControl {
 public:
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  // What tells the three lines apart.
  struct aLineKind {
    uint16_t aVoice::*field;
    void (aTTSTree::*assignDefault)(aVoiceGender, uint16_t);
    uint16_t messageNumber;
    const char* messageText;
    const char* label;
  };

  float valueField;
  bool relativeChangeField;
  bool percentChangeField;
  int8_t signField;
  bool isGlobalField;
  uint16_t revertField = 0;

 protected:
  aPitchLineControl(const char* text, std::size_t length, float operand, bool isGlobal,
                    bool percentChange, bool relativeChange, int8_t sign, const aLineKind& kind);

 private:
  const aLineKind& kindField;
};

#define TTS_LINE_CONTROL(Name)                                                              \
  class Name : public aPitchLineControl {                                                   \
   public:                                                                                  \
    Name(const char* text, std::size_t length, float operand, bool isGlobal,                \
         bool percentChange, bool relativeChange, int8_t sign);                             \
  };
TTS_LINE_CONTROL(aBaseLineControl)
TTS_LINE_CONTROL(aReferenceLineControl)
TTS_LINE_CONTROL(aTopLineControl)
#undef TTS_LINE_CONTROL

// The tree's additional spectral tilt, at once and for good.
class anAdditionalSpectralTiltControl : public aSpeechControl {
 public:
  anAdditionalSpectralTiltControl(const char* text, std::size_t length, float operand);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  uint16_t spectralTiltField;
};

// The tree's additional aspiration, at once and for good.
class anAdditionalAspirationControl : public aSpeechControl {
 public:
  anAdditionalAspirationControl(const char* text, std::size_t length, float operand);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  uint16_t aspirationField;
};

// Changes nothing: only its text reaches the next word.
class aPitchOverrideControl : public aSpeechControl {
 public:
  aPitchOverrideControl(const char* text, std::size_t length);
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
};
