// Speech controls that change one number of the tree's current voice (a
// ratio, a pitch line, a vocal-tract scaling) and give the old number back
// when their phrase ends, the two tree-wide source settings, and the pitch
// override that only marks its word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/controls/speech_control.h"
#include "common/tree/voice.h"

class aTTSTree;

// One field of the voice: a ratio (1/1024) or a vocal-tract scaling (1/1000,
// 0 = not scaled). A global change stays; a local one gives back what it saw.
class aVoiceFieldControl : public aSpeechControl {
 public:
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  uint16_t revertField = 0;
  bool isGlobalField;

 protected:
  aVoiceFieldControl(const char* text, std::size_t length, aSpeechControlScope scope,
                     bool isGlobal, uint16_t aVoice::*field, const char* label);
  virtual uint16_t newValue() const = 0;
  virtual const char* valueName() const = 0;
  virtual std::string valueImage(uint16_t value) const = 0;

 private:
  uint16_t aVoice::*fieldField;
  const char* labelField;
};

class aVoiceRatioControl : public aVoiceFieldControl {
 public:
  uint16_t percentageField;

 protected:
  aVoiceRatioControl(const char* text, std::size_t length, aSpeechControlScope scope,
                     float operand, bool isGlobal, uint16_t aVoice::*field, const char* label);
  uint16_t newValue() const override { return percentageField; }
  const char* valueName() const override { return "percentageField"; }
  std::string valueImage(uint16_t value) const override;
};

class aVocalTractScalingControl : public aVoiceFieldControl {
 public:
  uint16_t scalingField;

 protected:
  aVocalTractScalingControl(const char* text, std::size_t length, float factor, bool isGlobal,
                            uint16_t aVoice::*field, const char* label);
  uint16_t newValue() const override { return scalingField; }
  const char* valueName() const override { return "scalingField"; }
  std::string valueImage(uint16_t value) const override;
};

#define TTS_RATIO_CONTROL(Name, Base)                                             \
  class Name : public Base {                                                      \
   public:                                                                        \
    Name(const char* text, std::size_t length, float operand, bool isGlobal);     \
  };
TTS_RATIO_CONTROL(anHMinusTimeFractionControl, aVoiceRatioControl)
TTS_RATIO_CONTROL(aRateScalarControl, aVoiceRatioControl)
TTS_RATIO_CONTROL(anHStarLegsRatioControl, aVoiceRatioControl)
TTS_RATIO_CONTROL(aFinalRaisingRatioControl, aVoiceRatioControl)
TTS_RATIO_CONTROL(aFinalLoweringRatioControl, aVoiceRatioControl)
TTS_RATIO_CONTROL(anEndEffectTimeControl, aVoiceRatioControl)
TTS_RATIO_CONTROL(aDownStepRatioControl, aVoiceRatioControl)
TTS_RATIO_CONTROL(anAlternatingWordProminence1Control, aVoiceRatioControl)
TTS_RATIO_CONTROL(anAlternatingWordProminence2Control, aVoiceRatioControl)
// Operand: the factor, 0 for an unscaled tract.
TTS_RATIO_CONTROL(aBackVocalTractScalingControl, aVocalTractScalingControl)
TTS_RATIO_CONTROL(aFrontVocalTractScalingControl, aVocalTractScalingControl)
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
