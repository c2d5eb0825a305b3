// The engine escape forms with operands: accents and tones with a
// prominence, comments, book marks, rates, silences, gender and vocal tract,
// pitch lines and ratios, and the pitch override.
#include <cfloat>

#include "common/controls/line_speech_controls.h"
#include "common/controls/tone_speech_controls.h"
#include "common/controls/voice_speech_controls.h"
#include "common/controls/word_marker_controls.h"
#include "controls/engine_escape.h"

namespace {

// Limits absolute values only; signed and percent changes are not held against it.
constexpr float largestLineHertz = 639.990234375f;     // 65535 / 102.4
// Zero lies below this bound but is accepted separately in VocalTract.
constexpr float smallestVocalTractFactor = 0.04f;
// In thousandths the factor must fit 16 bits.
constexpr float largestVocalTractFactor = 65.535f;
// Lies far outside 0 to largestProminence, so no written prominence can be mistaken for it.
constexpr float noProminence = FLT_MAX;

// After a tone at `position`: a prominence number, or the end of the
// sequence (no prominence); null when neither follows.
template <class Kind>
std::unique_ptr<aSpeechControl> WithProminence(anEscape& escape, uint32_t position,
                                               anAccentProfile profile, uint16_t outOfRange) {
  // A successful read leaves the end of the number in escape.consumed, which then serves as the
  // control's length. No end test follows the number here.
  if (IsNumberCharacter(escape.text[position])) {
    aRealOperand prominence;
    if (auto refused =
            escape.readReal(position, true, 0.0f, largestProminence, outOfRange, prominence))
      return refused;
    return escape.make<Kind>(escape.consumed, profile, prominence.value);
  }
  if (escape.endsAt(position)) return escape.make<Kind>(position, profile, noProminence);
  // Null means "not this form", not a failure: the callers answer it with unknownSequence(), which
  // still finds the forms that are recognised but not carried out.
  return nullptr;
}

// An optional sign, a number that a "%" may follow, then the end. The
// reader's or the malformed control when that is not what follows.
struct aChange {
  // Holds the number as read after any sign; the direction is kept in sign.
  float value = 0.0f;
  // Set by a written sign, plus as well as minus, so "+5" is a change of 5 while "5" is an
  // absolute value.
  bool isRelative = false;
  bool isPercent = false;
  int8_t sign = 1;
};
// Returns null on success, with the end of the operand in escape.consumed for the caller to use as
// length. For "-5%" the change holds value 5, isRelative, isPercent and sign -1, and the end lies
// three characters after position.
std::unique_ptr<aSpeechControl> ReadChange(anEscape& escape, uint32_t position,
                                           uint16_t malformed, aChange& change) {
  const char signCharacter = escape.text[position];
  if (signCharacter == '+' || signCharacter == '-') {
    change.isRelative = true;
    change.sign = signCharacter == '-' ? -1 : 1;
    ++position;
  }
  // Read with strict off, unlike the other real operands in these forms, because a "%" may come
  // directly after the digits.
  aRealOperand number = ParseRealOperand(escape.context, escape.text + position, false);
  if (number.rejection != nullptr) return escape.readerRejection(position, number);
  change.value = number.value;
  position += number.consumed;
  change.isPercent = escape.text[position] == '%';
  if (change.isPercent) ++position;
  if (!escape.endsAt(position)) {
    // Extending to the end of the token makes the refused control cover the stray characters too,
    // and the insert shows them.
    const uint32_t end = escape.tokenEnd(position);
    return escape.reject<aMalformedControl>(end, malformed, escape.sequence(end));
  }
  escape.consumed = position;
  return nullptr;
}

// In "\!{!T+10%" the operand starts at 5 and the end is 9: a global top line with value 10,
// percent, relative and sign 1.
template <class Kind>
std::unique_ptr<aSpeechControl> Line(anEscape& escape, uint32_t position, bool isGlobal) {
  aChange change;
  if (auto refused = ReadChange(escape, position, 26185, change)) return refused;
  // The limit is in hertz, so it has meaning only for a value with neither sign nor "%". Changes
  // go to the control without a range test here.
  if (!change.isRelative && !change.isPercent && change.value > largestLineHertz)
    return escape.reject<anInvalidControl>(escape.consumed, 26186, anEscape::RealText(change.value),
                                           anEscape::RealText(0.0), anEscape::RealText(largestLineHertz));
  return escape.make<Kind>(escape.consumed, change.value, isGlobal, change.isPercent,
                           change.isRelative, change.sign);
}

// The value goes to the control just as it was read; no sign or "%" is handled in this form.
template <class Kind>
std::unique_ptr<aSpeechControl> Ratio(anEscape& escape, uint32_t position, bool isGlobal) {
  aRealOperand percentage;
  if (auto refused = escape.readReal(position, true, 0.0f, largestScaling, 26187, percentage))
    return refused;
  return escape.make<Kind>(escape.consumed, percentage.value, isGlobal);
}

// The operand starts at 4, after the selector and the kind letter. readReal() does not fit because
// the accepted values are not one range: 0 passes, 0.03 is refused, and 0.04 to 65.535 passes.
template <class Kind>
std::unique_ptr<aSpeechControl> VocalTract(anEscape& escape, bool isGlobal) {
  aRealOperand factor = ParseRealOperand(escape.context, escape.text + 4, true);
  if (factor.rejection != nullptr) return escape.readerRejection(4, factor);
  const uint32_t end = 4 + factor.consumed;
  const float value = factor.value;
  if (value != 0.0f && (value < smallestVocalTractFactor || value > largestVocalTractFactor))
    return escape.reject<anInvalidControl>(end, 26180, anEscape::RealText(value),
                                           anEscape::RealText(smallestVocalTractFactor),
                                           anEscape::RealText(largestVocalTractFactor));
  return escape.make<Kind>(end, value, isGlobal);
}

}  // namespace

// The profile is read from 3 and the prominence from wherever the profile ends. Both selectors
// share message 26155 and differ only in the kind of control made.
std::unique_ptr<aSpeechControl> ParseAccentEscape(anEscape& escape) {
  const anAccentProfileOperand tone = ParseAccentProfileOperand(escape.text + 3);
  const uint32_t position = 3 + tone.consumed;
  auto control = escape.text[2] == '!'
                     ? WithProminence<aFocusWordControl>(escape, position, tone.profile, 26155)
                     : WithProminence<anAccentWordControl>(escape, position, tone.profile, 26155);
  // Both arms must yield a temporary unique_ptr, hence the explicit move of the local.
  return control != nullptr ? std::move(control) : escape.unknownSequence();
}

// The tone letter is optional. "\!pH1.5" gives accentH with prominence 1.5 read from 4, while
// "\!p" gives accentNone without a prominence. "\!br" fits neither pattern and ends in
// unknownSequence(), which reports it as unsupported.
std::unique_ptr<aSpeechControl> ParseToneEscape(anEscape& escape) {
  uint32_t position = 3;
  anAccentProfile profile = accentNone;
  if (escape.text[3] == 'H' || escape.text[3] == 'L') {
    profile = escape.text[3] == 'H' ? accentH : accentL;
    position = 4;
  }
  std::unique_ptr<aSpeechControl> control;
  switch (escape.text[2]) {
    case 'b': control = WithProminence<aFinalBoundaryToneControl>(escape, position, profile, 26165); break;
    case 'f': control = WithProminence<aFloatingPhraseAccentControl>(escape, position, profile, 26165); break;
    case 'i': control = WithProminence<anInitialBoundaryToneControl>(escape, position, profile, 26165); break;
    // Stands for "p", the one other selector the dispatch sends here.
    default: control = WithProminence<aPhraseAccentControl>(escape, position, profile, 26165); break;
  }
  return control != nullptr ? std::move(control) : escape.unknownSequence();
}

// stringStart is 2 when the selector is itself the opening quote and 3 after "C".
std::unique_ptr<aSpeechControl> ParseCommentEscape(anEscape& escape, uint32_t stringStart,
                                                   uint16_t followedByText) {
  anOperand string = ParseQuotedStringOperand(escape.context, escape.text + stringStart);
  if (string.rejection != nullptr) return escape.readerRejection(stringStart, string);
  const uint32_t stringEnd = stringStart + string.consumed;
  if (escape.endsAt(stringEnd)) return escape.make<aCommentControl>(stringEnd);
  const uint32_t end = escape.tokenEnd(stringEnd);
  // The string and the text stuck to it become separate inserts: for \!"note"xy the string spans 2
  // to 7 and "xy" is the second insert.
  return escape.reject<aMalformedControl>(
      end, followedByText, std::string(escape.text + stringStart, string.consumed),
      std::string(escape.text + stringEnd, end - stringEnd));
}

std::unique_ptr<aSpeechControl> ParseBookMarkEscape(anEscape& escape) {
  if (escape.text[3] != 'w') return escape.unknownSequence();
  anUnsignedOperand number = ParseUnsignedOperand(escape.context, escape.text + 4);
  const uint32_t position = 4 + number.consumed;
  // This test comes before the reader's own refusal, so a number with stray text after it, as in
  // "\!Mw12x", is reported as one malformed sequence even when the reader objected as well.
  if (!escape.endsAt(position)) {
    const uint32_t end = escape.tokenEnd(position);
    return escape.reject<aMalformedControl>(end, 26162, escape.sequence(end), "1", "4294967295");
  }
  if (number.rejection != nullptr) return escape.readerRejection(4, number);
  // Tested last, when the number is known to be readable and to end the sequence.
  if (number.value == 0)
    return escape.reject<anInvalidControl>(position, 26161, escape.sequence(position), "1",
                                           "4294967295");
  return escape.make<aBookMarkControl>(position, number.value);
}

std::unique_ptr<aSpeechControl> ParseRateEscape(anEscape& escape) {
  const bool isGlobal = escape.text[2] == 'R';
  if (!isGlobal)
    if (auto control = escape.unsupportedForm()) return control;
  const char next = escape.text[3];
  // "w" is a letter too, so it has to be tested ahead of the rate words. The change is passed on
  // without a range test, together with its percent, relative and sign parts.
  if (next == 'w') {
    aChange change;
    if (auto refused = ReadChange(escape, 4, 26174, change)) return refused;
    return escape.make<aSpeechRateControl>(escape.consumed, change.value, isGlobal,
                                           change.isPercent, change.isRelative, change.sign);
  }
  if (IsAsciiLetter(next)) {
    aRealOperand word = ParseSpeechRateWord(escape.context, escape.text + 3);
    if (word.rejection != nullptr) return escape.readerRejection(3, word);
    return escape.make<aSpeechRateControl>(3 + word.consumed, word.value, isGlobal);
  }
  if (IsNumberCharacter(next)) {
    aRealOperand factor;
    // Both bounds are accepted: "\!R0.1" and "\!R2.0" are valid, "\!R2.5" is refused.
    if (auto refused = escape.readReal(3, true, 0.1f, 2.0f, 26175, factor)) return refused;
    return escape.make<aSpeechRateControl>(escape.consumed, factor.value, isGlobal);
  }
  // A selector with nothing after it gets its own message; any other character that starts no
  // operand gets the next one.
  if (escape.endsAt(3)) return escape.reject<aMalformedControl>(3, 26176, escape.sequence(3));
  const uint32_t end = escape.tokenEnd(3);
  return escape.reject<aMalformedControl>(end, 26177, escape.sequence(end));
}

std::unique_ptr<aSpeechControl> ParseSilenceEscape(anEscape& escape) {
  const char which = escape.text[3];
  // Other letters are not errors yet: "\!sb" and "\!se" are found by unknownSequence() among the
  // unsupported forms.
  if (which != 'f' && which != 'i') return escape.unknownSequence();
  anUnsignedOperand milliseconds = ParseUnsignedOperand(escape.context, escape.text + 4);
  const uint32_t position = 4 + milliseconds.consumed;
  // The largest value stands for an undefined time: not a length.
  const bool undefined = milliseconds.rejection == nullptr && milliseconds.value == UndefinedTiming;
  // An undefined time is refused here even if the sequence ends properly, which is why the upper
  // bound shown is one below the largest 32-bit value. Zero is accepted.
  if (!escape.endsAt(position) || undefined) {
    const uint32_t end = escape.tokenEnd(position);
    return escape.reject<aMalformedControl>(end, 26178, escape.sequence(end), "0", "4294967294",
                                            std::string(1, which));
  }
  if (milliseconds.rejection != nullptr) return escape.readerRejection(4, milliseconds);
  if (which == 'f') return escape.make<aFinalSilenceControl>(position, milliseconds.value);
  return escape.make<anInitialSilenceControl>(position, milliseconds.value);
}

std::unique_ptr<aSpeechControl> ParseVoiceEscape(anEscape& escape) {
  const char kind = escape.text[3];
  // When the text stops at 3 there is no character at 4 to read, so the terminator is used in its
  // place.
  const char gender = kind == '\0' ? '\0' : escape.text[4];
  const bool isGender = gender == 'f' || gender == 'm';
  // Holds maleVoice for every letter but "f", so it may be used only where isGender is true.
  const aVoiceGender voiceGender = gender == 'f' ? femaleVoice : maleVoice;
  switch (kind) {
    case 'S':
      // "\!uSn" fails this test and goes on to unknownSequence(), which has it as an unsupported
      // form.
      if (isGender && escape.endsAt(5)) return escape.make<aGenderControl>(5, voiceGender, true);
      break;
    case 's':  // what follows the gender letter is not examined
      if (isGender) return escape.make<aGenderControl>(5, voiceGender, false);
      break;
    case 'B':
    // As with "S" and "s", the capital letter selects the global setting.
    case 'b': return VocalTract<aBackVocalTractScalingControl>(escape, kind == 'B');
    case 'F':
    case 'f': return VocalTract<aFrontVocalTractScalingControl>(escape, kind == 'F');
    default: break;
  }
  return escape.unknownSequence();
}

std::unique_ptr<aSpeechControl> ParseLineOrRatioEscape(anEscape& escape) {
  // A "!" after the brace makes the setting global and moves the letter and its operand one place
  // on: "\!{B120" has its number at 4, "\!{!B120" at 5.
  const bool isGlobal = escape.text[3] == '!';
  const uint32_t position = isGlobal ? 4 : 3;
  switch (escape.text[position]) {
    case 'B': return Line<aBaseLineControl>(escape, position + 1, isGlobal);
    case 'R': return Line<aReferenceLineControl>(escape, position + 1, isGlobal);
    case 'T': return Line<aTopLineControl>(escape, position + 1, isGlobal);
    case 'C': return Ratio<aRateScalarControl>(escape, position + 1, isGlobal);
    case 'D': return Ratio<anHStarLegsRatioControl>(escape, position + 1, isGlobal);
    case 'E': return Ratio<aFinalRaisingRatioControl>(escape, position + 1, isGlobal);
    case 'F': return Ratio<aFinalLoweringRatioControl>(escape, position + 1, isGlobal);
    case 'G': return Ratio<anEndEffectTimeControl>(escape, position + 1, isGlobal);
    case 'K': return Ratio<aDownStepRatioControl>(escape, position + 1, isGlobal);
    case 'P': return Ratio<anAlternatingWordProminence1Control>(escape, position + 1, isGlobal);
    case 'Q': return Ratio<anAlternatingWordProminence2Control>(escape, position + 1, isGlobal);
    case 'U': return Ratio<anHMinusTimeFractionControl>(escape, position + 1, isGlobal);
    default: return escape.unknownSequence();
  }
}

// Expects minimum, colon, maximum, colon, values. In "\![80:200:" the first colon is at 5, the
// second at 9, and the values start at 10.
std::unique_ptr<aSpeechControl> ParsePitchOverrideEscape(anEscape& escape) {
  anUnsignedOperand minimum = ParseUnsignedOperand(escape.context, escape.text + 3);
  if (minimum.rejection != nullptr) return escape.readerRejection(3, minimum);
  const uint32_t colon = 3 + minimum.consumed;
  if (escape.text[colon] != ':')
    return escape.reject<aMalformedControl>(escape.tokenEnd(colon), 26193);
  anUnsignedOperand maximum = ParseUnsignedOperand(escape.context, escape.text + colon + 1);
  if (maximum.rejection != nullptr) return escape.readerRejection(colon + 1, maximum);
  const uint32_t secondColon = colon + 1 + maximum.consumed;
  // Compared before the second colon is looked for, so a reversed range is reported first. Equal
  // bounds are allowed.
  if (maximum.value < minimum.value)
    return escape.reject<anInvalidControl>(escape.tokenEnd(secondColon), 26192,
                                           UnsignedImage(maximum.value), UnsignedImage(minimum.value));
  if (escape.text[secondColon] != ':')
    return escape.reject<aMalformedControl>(escape.tokenEnd(secondColon), 26191);
  // The values are only measured, and at least one character is required. The control gets the
  // text and its length, not the two numbers read here.
  const uint32_t values = SkipControlToken(escape.text + secondColon + 1);
  if (values == 0) return escape.reject<aMalformedControl>(secondColon + 1, 26190);
  return escape.make<aPitchOverrideControl>(secondColon + 1 + values);
}
