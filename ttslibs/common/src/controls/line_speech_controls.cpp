/*
 * Controls that change the numbers of a voice, namely ratios, vocal tract scalings and pitch
 * lines, along with two settings kept on the tree and a pitch override. The voice controls work in
 * pairs of calls: execute() saves what revert() will write back and then stores the new number. A
 * global control saves the new number itself, so that revert() leaves it in force. Operands become
 * unsigned 16-bit fixed-point numbers through Scaled(), and the concrete classes just bind a base
 * class to a voice member, a scope and a label.
 */
#include "common/controls/line_speech_controls.h"

#include <sstream>

#include "common/controls/voice_speech_controls.h"
#include "common/tree/tts_tree.h"
#include "controls/speech_control_print.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"

namespace {

// The highest frequency a pitch line can hold: 65535, the largest 16-bit number, divided by the
// 102.4 units per hertz.
constexpr float highestLine = 639.990234375f;

std::string PercentImage(uint16_t n) {
  std::ostringstream out;
  // The number is in 1024ths, so 1536 prints as "1536 (150%)".
  out << n << " (" << n / 1024.0 * 100 << "%)";
  return out.str();
}

std::string ScalingFactorImage(uint16_t n) {
  // Zero has no reciprocal and is printed as words instead. Other numbers are thousandths of the
  // factor and show its reciprocal in brackets: 1250 prints as "1250 (0.8)".
  if (n == 0) return "0 (no vocal tract scaling)";
  std::ostringstream out;
  out << n << " (" << 1000.0 / n << ')';
  return out.str();
}

}  // namespace

// ---- ratios and scalings ------------------------------------------------------------------

aVoiceFieldControl::aVoiceFieldControl(const char* text, std::size_t length,
                                       aSpeechControlScope scope, bool isGlobal,
                                       uint16_t aVoice::*field, const char* label)
    : aSpeechControl(text, length, scope),
      isGlobalField(isGlobal),
      fieldField(field),
      labelField(label) {}

// A local control must be reverted before it is executed again: a second execute() would find its
// own value in the voice, save that, and lose the one to go back to.
void aVoiceFieldControl::execute(aTTSTree&, aVoice& voice) {
  // This has to come before the store below, which overwrites the old value. For a global control
  // the saved value equals the new one, so the later revert() does not undo the change.
  revertField = isGlobalField ? newValue() : voice.*fieldField;
  voice.*fieldField = newValue();
}

void aVoiceFieldControl::revert(aVoice& voice) { voice.*fieldField = revertField; }

// valueName(), valueImage() and newValue() come from the derived class, so one print serves the
// ratios and the scalings alike. The saved value is shown in the same unit as the new one.
void aVoiceFieldControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), labelField)
      .field(valueName(), valueImage(newValue()))
      .field("revertField", valueImage(revertField))
      .field("isGlobalField", BoolImage(isGlobalField));
}

// The operand is a plain ratio and is kept in 1024ths, rounded to the nearest: 0.75 becomes 768.
// Scaled() holds the result within 0 to 65535, so an operand of 64 or more is stored as 65535 and
// a negative one as 0.
aVoiceRatioControl::aVoiceRatioControl(const char* text, std::size_t length,
                                       aSpeechControlScope scope, float operand, bool isGlobal,
                                       uint16_t aVoice::*field, const char* label)
    : aVoiceFieldControl(text, length, scope, isGlobal, field, label),
      percentageField(Scaled(operand, 1024.0f)) {
  // Until execute() runs there is no old value, so the control's own value stands in. It is set
  // here because the base constructor runs before percentageField exists.
  revertField = percentageField;
}

std::string aVoiceRatioControl::valueImage(uint16_t value) const { return PercentImage(value); }

aVocalTractScalingControl::aVocalTractScalingControl(const char* text, std::size_t length,
                                                     float factor, bool isGlobal,
                                                     uint16_t aVoice::*field, const char* label)
    : aVoiceFieldControl(text, length, minorPhraseSpeechControlScope, isGlobal, field, label),
      scalingField(Scaled(factor, 1000.0f)) {
  // Same start value as for the ratios, here in thousandths: a factor of 1.25 is stored as 1250.
  revertField = scalingField;
}

std::string aVocalTractScalingControl::valueImage(uint16_t value) const {
  return ScalingFactorImage(value);
}

// Each use defines one constructor that ties a class to its voice member. The scope given here
// tells how far the control reaches, so a new ratio needs the right scope as well as the right
// member.
#define TTS_RATIO_CONTROL(Name, Scope, Field, Label)                                         \
  Name::Name(const char* text, std::size_t length, float operand, bool isGlobal)              \
      : aVoiceRatioControl(text, length, Scope, operand, isGlobal, &aVoice::Field, Label) {}
TTS_RATIO_CONTROL(anHMinusTimeFractionControl, majorPhraseSpeechControlScope, hMinusTimeFraction,
                  "H- time fraction speech control object")
TTS_RATIO_CONTROL(aRateScalarControl, majorPhraseSpeechControlScope, rateScalar,
                  "Rate scalar speech control object")
TTS_RATIO_CONTROL(anHStarLegsRatioControl, majorPhraseSpeechControlScope, hStarLegsRatio,
                  "H* legs ratio speech control object")
TTS_RATIO_CONTROL(aFinalRaisingRatioControl, majorPhraseSpeechControlScope, finalRaisingRatio,
                  "Final raising ratio speech control object")
TTS_RATIO_CONTROL(aFinalLoweringRatioControl, majorPhraseSpeechControlScope, finalLoweringRatio,
                  "Final lowering ratio speech control object")
TTS_RATIO_CONTROL(anEndEffectTimeControl, majorPhraseSpeechControlScope, endEffectTime,
                  "End effect time speech control object")
TTS_RATIO_CONTROL(aDownStepRatioControl, majorPhraseSpeechControlScope, downStepRatio,
                  "Down-step ratio speech control object")
TTS_RATIO_CONTROL(anAlternatingWordProminence1Control, minorPhraseSpeechControlScope,
                  alternatingWordProminence1, "Alternating word prominence 1 speech control object")
TTS_RATIO_CONTROL(anAlternatingWordProminence2Control, minorPhraseSpeechControlScope,
                  alternatingWordProminence2, "Alternating word prominence 2 speech control object")
#undef TTS_RATIO_CONTROL

aBackVocalTractScalingControl::aBackVocalTractScalingControl(const char* text, std::size_t length,
                                                             float operand, bool isGlobal)
    : aVocalTractScalingControl(text, length, operand, isGlobal, &aVoice::backTractScaling,
                                "Back vocal tract scaling speech control object") {}

aFrontVocalTractScalingControl::aFrontVocalTractScalingControl(const char* text,
                                                               std::size_t length,
                                                               float operand, bool isGlobal)
    : aVocalTractScalingControl(text, length, operand, isGlobal, &aVoice::frontTractScaling,
                                "Front vocal tract scaling speech control object") {}

// ---- pitch lines ----------------------------------------------------------------------------

aPitchLineControl::aPitchLineControl(const char* text, std::size_t length, float operand,
                                     bool isGlobal, bool percentChange, bool relativeChange,
                                     int8_t sign, const aLineKind& kind)
    : aSpeechControl(text, length, minorPhraseSpeechControlScope),
      valueField(operand),
      relativeChangeField(relativeChange),
      percentChangeField(percentChange),
      signField(sign),
      isGlobalField(isGlobal),
      kindField(kind) {}

// Works out the wanted frequency in hertz, checks it, and stores it in units of 1/102.4 Hz. Both
// the line in force and the operand can enter the result, so a relative control gives a different
// line when the voice has changed before it.
void aPitchLineControl::execute(aTTSTree& tree, aVoice& voice) {
  uint16_t& line = voice.*kindField.field;
  // A stored line of 10240 is 100 Hz.
  const float current = line / 102.4f;
  const double value = valueField, sign = signField, percent = 0.01f;
  float frequency;
  // With the line at 100 Hz, a relative 10 percent with sign 1 gives 110 Hz, a relative 5 with
  // sign -1 gives 95 Hz, a plain 80 percent gives 80 Hz, and a plain 120 gives 120 Hz. The sign
  // counts in the two relative forms and is ignored in the others.
  if (relativeChangeField && percentChangeField)
    frequency = static_cast<float>(current + current * sign * value * percent);
  else if (relativeChangeField)
    frequency = static_cast<float>(current + sign * value);
  else if (percentChangeField)
    frequency = static_cast<float>(value * percent * current);
  else
    frequency = valueField;
  // The check is made in hertz, before Scaled(), which would otherwise quietly pull a bad
  // frequency to 0 or 65535 instead of letting it be reported.
  if (frequency < 0.0f || frequency > highestLine) {
    tree.messageHandler().addMessage(aMessage(
        kindField.messageNumber, errorSeverity, kindField.messageText, TTS_HERE,
        RealImage(frequency, 6, false), RealImage(0, 6, false), RealImage(highestLine, 6, false)));
    // The line stays as it was, but a revert() may still follow, so it is given the present value
    // to write back. A global control that ends here leaves the tree's default alone too.
    revertField = line;
    return;
  }
  // 110 Hz becomes 11264; the range check above makes sure the number fits.
  const uint16_t n = Scaled(frequency, 102.4f);
  // A global change must also become the tree's default for the voice's gender. The saved value is
  // the new one, so revert() keeps the line where it is.
  if (isGlobalField) {
    revertField = n;
    (tree.*kindField.assignDefault)(voice.gender, n);
  } else {
    revertField = line;
  }
  line = n;
}

// Restores the voice alone; a default that execute() assigned on the tree is not touched.
void aPitchLineControl::revert(aVoice& voice) { voice.*kindField.field = revertField; }

void aPitchLineControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), kindField.label)
      .field("valueField", RealText(valueField))
      .field("relativeChangeField", BoolImage(relativeChangeField))
      .field("percentChangeField", BoolImage(percentChangeField))
      .field("signField", SignedImage(signField))
      .field("isGlobalField", BoolImage(isGlobalField))
      .field("revertField", LineImage(revertField));
}

namespace {

// Each table ties one pitch line to its voice member, the tree's setter for its default, and the
// message for a result out of range. The member and the setter must name the same line, or a
// global control would change one line in the voice and another in the defaults. In the text, %(1)
// is the refused frequency, %(2) the lowest and %(3) the highest allowed.
const aPitchLineControl::aLineKind baseLine = {
    &aVoice::baseLine, &aTTSTree::assignDefaultBaseLine, 25701,
    "The resulting base line frequency of %(1) is outside the allowed limits of %(2) and %(3). "
    "It has therefore been ignored.",
    "Base line speech control object"};
const aPitchLineControl::aLineKind referenceLine = {
    &aVoice::referenceLine, &aTTSTree::assignDefaultReferenceLine, 26301,
    "The resulting reference line frequency of %(1) is outside the allowed limits of %(2) and "
    "%(3).  It has therefore been ignored.",
    "Reference line speech control object"};
const aPitchLineControl::aLineKind topLine = {
    &aVoice::topLine, &aTTSTree::assignDefaultTopLine, 26501,
    "The resulting top line frequency of %(1) is outside the allowed limits of %(2) and %(3).  "
    "It has therefore been ignored.",
    "Top line speech control object"};

}  // namespace

#define TTS_LINE_CONTROL(Name, Kind)                                                      \
  Name::Name(const char* text, std::size_t length, float operand, bool isGlobal,          \
             bool percentChange, bool relativeChange, int8_t sign)                        \
      : aPitchLineControl(text, length, operand, isGlobal, percentChange, relativeChange, \
                          sign, Kind) {}
TTS_LINE_CONTROL(aBaseLineControl, baseLine)
TTS_LINE_CONTROL(aReferenceLineControl, referenceLine)
TTS_LINE_CONTROL(aTopLineControl, topLine)
#undef TTS_LINE_CONTROL

// ---- tree-wide source settings and the pitch override -----------------------------------------

anAdditionalSpectralTiltControl::anAdditionalSpectralTiltControl(const char* text,
                                                                 std::size_t length,
                                                                 float operand)
    : aSpeechControl(text, length, permanentSpeechControlScope),
      spectralTiltField(Scaled(operand, 1024.0f)) {}

// The setting goes to the tree and not to the voice, and no old value is saved: with its permanent
// scope it is meant to stay. An operand of 0.5 arrives as 512.
void anAdditionalSpectralTiltControl::execute(aTTSTree& tree, aVoice&) {
  tree.assignAdditionalSpectralTilt(spectralTiltField);
}

void anAdditionalSpectralTiltControl::print(std::ostream& stream, const std::string& indentation,
                                            bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(),
                "Add spectral tilt speech control object")
      .field("spectralTiltField", ScalingImage(spectralTiltField));
}

anAdditionalAspirationControl::anAdditionalAspirationControl(const char* text,
                                                             std::size_t length, float operand)
    : aSpeechControl(text, length, permanentSpeechControlScope),
      aspirationField(Scaled(operand, 1024.0f)) {}

// Handled like the spectral tilt: stored on the tree in 1024ths, with nothing kept to go back to.
void anAdditionalAspirationControl::execute(aTTSTree& tree, aVoice&) {
  tree.assignAdditionalAspiration(aspirationField);
}

void anAdditionalAspirationControl::print(std::ostream& stream, const std::string& indentation,
                                          bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Add aspiration speech control object")
      .field("aspirationField", ScalingImage(aspirationField));
}

// There is no operand to store; the word scope and the text in the base class are all it is given.
aPitchOverrideControl::aPitchOverrideControl(const char* text, std::size_t length)
    : aSpeechControl(text, length, wordSpeechControlScope) {}

void aPitchOverrideControl::print(std::ostream& stream, const std::string& indentation,
                                  bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Pitch override speech control object");
}
