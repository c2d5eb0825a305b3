/*
 * Carries out the controls embedded in a text that change gender, speech rate, pitch and voice
 * range. For each one, execute writes new settings to the voice, the tree or both, and revert
 * settles what remains when the control's scope ends. Execute must come first, since it saves the
 * values, and often the tree's address, that revert uses. A lasting change has revert write the
 * new value again, while a local one has it write an earlier value. Rates and pitch scaling count
 * in units of 1/1024.
 */
#include "common/controls/voice_speech_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>

#include "common/tree/tts_tree.h"
#include "common/tree/voice.h"
#include "controls/speech_control_print.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"

namespace {

// The curve below meets these limits at its end factors: 75 gives 2.0 and 310 gives 0.1. Moving a
// limit without refitting the coefficients would make the conversion jump there.
constexpr int32_t slowestWordsPerMinute = 75;
constexpr int32_t fastestWordsPerMinute = 310;
constexpr double a = 0.000020869, b = 0.01611967, c = 3.091587;

uint16_t Line(double hertz) { return Scaled(hertz, 102.4f); }

void SetLines(aVoice& voice, uint16_t base, uint16_t reference, uint16_t top) {
  voice.baseLine = base;
  voice.referenceLine = reference;
  voice.topLine = top;
}

void SetDefaultLines(aTTSTree& tree, aVoiceGender gender, uint16_t base, uint16_t reference,
                     uint16_t top) {
  tree.assignDefaultBaseLine(gender, base);
  tree.assignDefaultReferenceLine(gender, reference);
  tree.assignDefaultTopLine(gender, top);
}

const char* Extent(bool isGlobal) { return isGlobal ? "global" : "local"; }

}  // namespace

std::string ScalingImage(uint16_t value) {
  std::ostringstream out;
  out << value << " (" << value / 1024.0 << ')';
  return out.str();
}

std::string SpeechRateImage(uint16_t rate) {
  switch (rate) {
    case 2048: return "2048 (slowest)";
    case 1229: return "1229 (slow)";
    case 1024: return "1024 (normal)";
    case 819: return "819 (fast)";
    case 102: return "102 (fastest)";
    default: return ScalingImage(rate);
  }
}

std::string PitchScalingImage(uint16_t scaling) {
  return scaling == 1024 ? std::string("1024 (NoPitchScaling)") : ScalingImage(scaling);
}

double WordsPerMinuteToRateFactor(uint16_t w) {
  if (w <= slowestWordsPerMinute) return 2.0;
  if (w >= fastestWordsPerMinute) return 0.1f;
  return (a * w) * w - b * w + c;
}

// Solves the same quadratic for the words per minute. Its minimum lies near 386, beyond the
// fastest rate, so the smaller root, with the minus sign, is the one in range.
uint16_t RateFactorToWordsPerMinute(float f) {
  if (f >= 2.0f) return slowestWordsPerMinute;
  if (f <= 0.1f) return fastestWordsPerMinute;
  // The cast drops the fraction: a factor of 1.0 solves to just under 165 and returns 164.
  return static_cast<uint16_t>((b - std::sqrt(b * b - 4 * a * (c - f))) / (2 * a));
}

// ---- gender -------------------------------------------------------------------------

aGenderControl::aGenderControl(const char* text, std::size_t length, aVoiceGender gender,
                               bool isGlobal)
    : aSpeechControl(text, length, minorPhraseSpeechControlScope),
      genderField(gender),
      revertGenderField(gender),
      isGlobalField(isGlobal) {}

// Takes the new lines from the tree's defaults, so a pitch control that rewrote them for this
// gender shapes the result too. The old gender and lines must be saved before SetLines overwrites
// them.
void aGenderControl::execute(aTTSTree& tree, aVoice& voice) {
  const uint16_t base = tree.defaultBaseLine(genderField);
  const uint16_t reference = tree.defaultReferenceLine(genderField);
  const uint16_t top = tree.defaultTopLine(genderField);
  // A global change stays after its phrase; a local one gives back the voice it replaced.
  revertGenderField = isGlobalField ? genderField : voice.gender;
  revertBaseLineField = isGlobalField ? base : voice.baseLine;
  revertReferenceLineField = isGlobalField ? reference : voice.referenceLine;
  revertTopLineField = isGlobalField ? top : voice.topLine;
  SetLines(voice, base, reference, top);
  voice.gender = genderField;
}

void aGenderControl::revert(aVoice& voice) {
  voice.gender = revertGenderField;
  SetLines(voice, revertBaseLineField, revertReferenceLineField, revertTopLineField);
}

void aGenderControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Gender speech control object")
      .field("genderField", VoiceGenderImage(genderField))
      .field("revertGenderField", VoiceGenderImage(revertGenderField))
      .field("revertBaseLineField", LineImage(revertBaseLineField))
      .field("revertReferenceLineField", LineImage(revertReferenceLineField))
      .field("revertTopLineField", LineImage(revertTopLineField))
      .field("isGlobalField", BoolImage(isGlobalField));
}

// ---- speech rate ------------------------------------------------------------------------

aSpeechRateControl::aSpeechRateControl(const char* text, std::size_t length, float rateFactor,
                                       bool isGlobal)
    : aSpeechControl(text, length, nonBreakingMajorPhraseSpeechControlScope),
      speechRateField(Scaled(rateFactor, 1024.0f)),
      revertField(speechRateField),
      isGlobalField(isGlobal),
      rateSpecifiedField(true) {}

// A relative or percentage change needs the major phrase's initial rate, which execute reads from
// the tree. Until then both rate fields hold 1024, and the false rateSpecifiedField tells execute
// to calculate.
aSpeechRateControl::aSpeechRateControl(const char* text, std::size_t length, float value,
                                       bool isGlobal, bool percentChange, bool relativeChange,
                                       int8_t sign)
    : aSpeechControl(text, length, nonBreakingMajorPhraseSpeechControlScope),
      speechRateField(1024),
      revertField(1024),
      isGlobalField(isGlobal),
      valueField(value),
      relativeChangeField(relativeChange),
      percentChangeField(percentChange),
      signField(sign),
      rateSpecifiedField(false) {}

// A factor goes to the tree as it stands, while words per minute are first resolved, checked and
// converted. The result isn't stored in speechRateField, so a second execute calculates afresh.
void aSpeechRateControl::execute(aTTSTree& tree, aVoice&) {
  treeField = &tree;
  uint16_t rate = speechRateField;
  if (!rateSpecifiedField) {
    const int32_t w0 = RateFactorToWordsPerMinute(tree.majorPhraseInitialSpeechRate() / 1024.0f);
    const double value = valueField, sign = signField, percent = 0.01f;
    // Kept wide until checked, so the message shows the true result; an
    // operand beyond any rate saturates instead of overflowing the integer.
    double wide;
    // With an initial rate of 1024 the base w0 is 164. A value of 10 with sign 1 then gives 180 as
    // a relative percentage (16.4 is cut to 16), 174 as a relative change, and 10 as plain words
    // per minute, which is refused.
    if (relativeChangeField && percentChangeField)
      wide = w0 + std::trunc(sign * value * percent * w0);
    else if (relativeChangeField)
      wide = w0 + std::trunc(sign * value);
    else if (percentChangeField)
      wide = std::trunc(value * percent * w0);
    else
      wide = std::trunc(value);
    // NaN is caught first because clamp would pass it through and converting it to an integer is
    // undefined. INT32_MAX then fails the limit check.
    const int32_t w = std::isnan(wide) ? INT32_MAX : static_cast<int32_t>(std::clamp(wide, -2e9, 2e9));
    if (w < slowestWordsPerMinute || w > fastestWordsPerMinute) {
      tree.messageHandler().addMessage(aMessage(
          26401, errorSeverity,
          "The resulting speech rate of %(1) words per minute is outside the allowed limits of "
          "%(2) and %(3).  It has therefore been ignored.",
          TTS_HERE, RealImage(w, 6, false), RealImage(slowestWordsPerMinute, 6, false),
          RealImage(fastestWordsPerMinute, 6, false)));
      // The tree's rate is left alone here, but revert assigns revertField whatever happened, so
      // even a refused global control needs the initial rate in it.
      revertField = tree.majorPhraseInitialSpeechRate();
      return;
    }
    rate = static_cast<uint16_t>(
        std::floor(WordsPerMinuteToRateFactor(static_cast<uint16_t>(w)) * 1024 + 0.5));
  }
  // A global control has revert assign this same rate again; a local one returns to the rate the
  // major phrase began with.
  revertField = isGlobalField ? rate : tree.majorPhraseInitialSpeechRate();
  tree.assignRateScalar(rate);
  if (tree.debugSpeechControls())
    std::cerr << "[spcsprat.execute]  The speech rate speech control is " << Extent(isGlobalField)
              << "; newSpeechRate is " << rate << "; revertField is " << revertField
              << "; majorPhraseInitialSpeechRate () is " << tree.majorPhraseInitialSpeechRate()
              << "." << std::endl;
}

// Relies on the tree saved by execute, which sets treeField ahead of the limit check so that a
// refused control can be reverted too.
void aSpeechRateControl::revert(aVoice&) {
  treeField->assignRateScalar(revertField);
  if (treeField->debugSpeechControls())
    std::cerr << "[spcsprat.revert]  The speech rate speech control is " << Extent(isGlobalField)
              << "; the speech rate default has been set to " << revertField << "." << std::endl;
}

void aSpeechRateControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Speech rate speech control object")
      .field("speechRateField", SpeechRateImage(speechRateField))
      .field("revertField", SpeechRateImage(revertField))
      .field("treeField", AddressImage(treeField))
      .field("isGlobalField", BoolImage(isGlobalField))
      .field("valueField", RealText(valueField))
      .field("relativeChangeField", BoolImage(relativeChangeField))
      .field("percentChangeField", BoolImage(percentChangeField))
      .field("signField", SignedImage(signField))
      .field("rateSpecifiedField", BoolImage(rateSpecifiedField));
}

// ---- pitch scaling ------------------------------------------------------------------------

aPitchScalingControl::aPitchScalingControl(const char* text, std::size_t length, float scaling,
                                           bool isGlobal)
    : aSpeechControl(text, length, nonBreakingMajorPhraseSpeechControlScope),
      pitchScalingField(Scaled(scaling, 1024.0f)),
      revertField(pitchScalingField),
      isGlobalField(isGlobal) {}

// Works like the rate control: a global change reverts to its own scaling, a local one to the
// major phrase's initial scaling.
void aPitchScalingControl::execute(aTTSTree& tree, aVoice&) {
  treeField = &tree;
  revertField = isGlobalField ? pitchScalingField : tree.majorPhraseInitialPitchScaling();
  tree.assignPitchScaling(pitchScalingField);
}

void aPitchScalingControl::revert(aVoice&) { treeField->assignPitchScaling(revertField); }

void aPitchScalingControl::print(std::ostream& stream, const std::string& indentation,
                                 bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Pitch scaling speech control object")
      .field("pitchScalingField", PitchScalingImage(pitchScalingField))
      .field("revertField", PitchScalingImage(revertField))
      .field("treeField", AddressImage(treeField))
      .field("isGlobalField", BoolImage(isGlobalField));
}

// ---- pitch ----------------------------------------------------------------------------------

aPitchControl::aPitchControl(const char* text, std::size_t length, float hertz)
    : aSpeechControl(text, length, minorPhraseSpeechControlScope),
      baseLineField(Line(hertz * 0.8)),
      referenceLineField(Line(hertz)),
      topLineField(Line(hertz * 1.2)) {}

// Shared by execute and revert. Besides the voice, it rewrites the tree's defaults for the gender
// the voice has at that moment, so later gender and normal voice controls pick up this pitch. A
// request for 100 Hz gives lines for 80, 100 and 120 Hz.
void aPitchControl::apply(aTTSTree& tree, aVoice& voice) const {
  SetLines(voice, baseLineField, referenceLineField, topLineField);
  SetDefaultLines(tree, voice.gender, baseLineField, referenceLineField, topLineField);
  tree.assignPitchScaling(1024);
}

void aPitchControl::execute(aTTSTree& tree, aVoice& voice) {
  treeField = &tree;
  apply(tree, voice);
}

// The pitch stays in force after its phrase, over line changes made inside it.
void aPitchControl::revert(aVoice& voice) { apply(*treeField, voice); }

void aPitchControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Pitch speech control object")
      .field("baseLineField", LineImage(baseLineField))
      .field("referenceLineField", LineImage(referenceLineField))
      .field("topLineField", LineImage(topLineField))
      .field("treeField", AddressImage(treeField));
}

// ---- reset ----------------------------------------------------------------------------------

aResetControl::aResetControl(const char* text, std::size_t length)
    : aSpeechControl(text, length, majorPhraseSpeechControlScope) {}

void aResetControl::apply(aTTSTree& tree, aVoice& voice) const {
  tree.assignAdditionalAspiration(0);
  tree.assignAdditionalSpectralTilt(0);
  tree.assignPitchScaling(1024);
  tree.assignRateScalar(1024);
  voice = tree.voice();
  for (aVoiceGender gender : {femaleVoice, maleVoice, neutralVoice}) {
    const aVoice defaults = DefaultVoice(gender);
    SetDefaultLines(tree, gender, defaults.baseLine, defaults.referenceLine, defaults.topLine);
  }
  // Has to follow the loop, which gives each listed gender its built-in lines: the tree's own
  // voice may have different ones, and those must win for its gender.
  SetDefaultLines(tree, voice.gender, voice.baseLine, voice.referenceLine, voice.topLine);
}

void aResetControl::execute(aTTSTree& tree, aVoice& voice) {
  treeField = &tree;
  apply(tree, voice);
}

// Resets again instead of restoring, so these settings also lose whatever was changed between
// execute and revert.
void aResetControl::revert(aVoice& voice) { apply(*treeField, voice); }

void aResetControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Reset speech control object")
      .field("treeField", AddressImage(treeField));
}

// ---- normal and monotone voice ------------------------------------------------------------------

aNormalVoiceControl::aNormalVoiceControl(const char* text, std::size_t length)
    : aSpeechControl(text, length, majorPhraseSpeechControlScope) {}

// Gives the voice the default lines of its current gender, leaving gender and tree as they are.
// The revert fields keep these new lines, not the old ones, so the normal range outlasts the
// phrase.
void aNormalVoiceControl::execute(aTTSTree& tree, aVoice& voice) {
  revertBaseLineField = tree.defaultBaseLine(voice.gender);
  revertReferenceLineField = tree.defaultReferenceLine(voice.gender);
  revertTopLineField = tree.defaultTopLine(voice.gender);
  SetLines(voice, revertBaseLineField, revertReferenceLineField, revertTopLineField);
}

void aNormalVoiceControl::revert(aVoice& voice) {
  SetLines(voice, revertBaseLineField, revertReferenceLineField, revertTopLineField);
}

void aNormalVoiceControl::print(std::ostream& stream, const std::string& indentation,
                                bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Normal voice speech control object")
      .field("revertBaseLineField", LineImage(revertBaseLineField))
      .field("revertReferenceLineField", LineImage(revertReferenceLineField))
      .field("revertTopLineField", LineImage(revertTopLineField));
}

aMonotoneVoiceControl::aMonotoneVoiceControl(const char* text, std::size_t length)
    : aSpeechControl(text, length, majorPhraseSpeechControlScope) {}

// Pulls base and top onto the reference line, leaving no range around it: lines for 80, 100 and
// 120 Hz all end at 100.
void aMonotoneVoiceControl::execute(aTTSTree&, aVoice& voice) {
  revertField = voice.referenceLine;
  voice.baseLine = voice.topLine = voice.referenceLine;
}

// Flattens the voice again rather than giving back the old base and top, which execute doesn't
// save; a later normal voice or reset control can widen the range.
void aMonotoneVoiceControl::revert(aVoice& voice) { voice.baseLine = voice.topLine = revertField; }

void aMonotoneVoiceControl::print(std::ostream& stream, const std::string& indentation,
                                  bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(),
                "Monotone voice speech control object")
      .field("revertField", LineImage(revertField));
}
