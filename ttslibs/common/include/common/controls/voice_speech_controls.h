// Speech controls that change how the voice sounds from a point in the text
// on: gender, pitch lines, speech rate, pitch scaling, or all at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/controls/speech_control.h"
#include "common/tree/tree_node.h"

// A 1024 = 1.0 value with the real it stands for: "900 (0.878906)"; the
// rate's named values ("819 (fast)") and the unscaled pitch ("1024 (NoPitchScaling)").
std::string ScalingImage(uint16_t value);
std::string SpeechRateImage(uint16_t rate);
std::string PitchScalingImage(uint16_t scaling);

// Words per minute (clamped to 75 .. 310) as a duration factor (2.0 .. 0.1), and back.
double WordsPerMinuteToRateFactor(uint16_t wordsPerMinute);
uint16_t RateFactorToWordsPerMinute(float rateFactor);

// Selects a gender with its default lines.
class aGenderControl : public aSpeechControl {
 public:
  aGenderControl(const char* text, std::size_t length, aVoiceGender gender, bool isGlobal);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  aVoiceGender genderField;
  aVoiceGender revertGenderField;
  uint16_t revertBaseLineField = 0;
  uint16_t revertReferenceLineField = 0;
  uint16_t revertTopLineField = 0;
  bool isGlobalField;
};

// Sets the tree's speech rate: a factor, or words per minute (absolute,
// relative to the rate the major phrase began with, or a percentage of it).
class aSpeechRateControl : public aSpeechControl {
 public:
  aSpeechRateControl(const char* text, std::size_t length, float rateFactor, bool isGlobal);
  aSpeechRateControl(const char* text, std::size_t length, float value, bool isGlobal,
                     bool percentChange, bool relativeChange, int8_t sign);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  uint16_t speechRateField;
  uint16_t revertField;
  aTTSTree* treeField = nullptr;
  bool isGlobalField;
  float valueField = 0.0f;
  bool relativeChangeField = false;
  bool percentChangeField = false;
  int8_t signField = 1;
  bool rateSpecifiedField;
};

// Sets the tree's pitch scaling.
class aPitchScalingControl : public aSpeechControl {
 public:
  aPitchScalingControl(const char* text, std::size_t length, float scaling, bool isGlobal);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  uint16_t pitchScalingField;
  uint16_t revertField;
  aTTSTree* treeField = nullptr;
  bool isGlobalField;
};

// Sets the three pitch lines, and the gender's defaults, from one pitch.
class aPitchControl : public aSpeechControl {
 public:
  aPitchControl(const char* text, std::size_t length, float hertz);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  uint16_t baseLineField;
  uint16_t referenceLineField;
  uint16_t topLineField;
  aTTSTree* treeField = nullptr;

 private:
  void apply(aTTSTree& tree, aVoice& voice) const;
};

// Back to the starting voice, default lines, rate, scaling and source settings.
class aResetControl : public aSpeechControl {
 public:
  aResetControl(const char* text, std::size_t length);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  aTTSTree* treeField = nullptr;

 private:
  void apply(aTTSTree& tree, aVoice& voice) const;
};

// The voice's gender's default lines.
class aNormalVoiceControl : public aSpeechControl {
 public:
  aNormalVoiceControl(const char* text, std::size_t length);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  uint16_t revertBaseLineField = 0;
  uint16_t revertReferenceLineField = 0;
  uint16_t revertTopLineField = 0;
};

// Base and top line flattened onto the reference line.
class aMonotoneVoiceControl : public aSpeechControl {
 public:
  aMonotoneVoiceControl(const char* text, std::size_t length);
  void execute(aTTSTree& tree, aVoice& voice) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void revert(aVoice& voice) override;

  uint16_t revertField = 0;
};
