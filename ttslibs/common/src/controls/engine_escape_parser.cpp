// Engine escape sequences: a back slash, an exclamation point, a selector
// and what the selector's form wants. The dispatch, the forms without an
// operand or with one plain real, the recognised forms that are not carried
// out, and the scan of everything else.
#include <cstring>

#include "common/controls/line_speech_controls.h"
#include "common/controls/tone_speech_controls.h"
#include "common/controls/voice_speech_controls.h"
#include "common/controls/word_marker_controls.h"
#include "controls/engine_escape.h"

namespace {

// Exactly 973 / 1024, so a float holds it without rounding; the bound itself is accepted.
constexpr float largestSpectralTilt = 0.9501953125f;

// Forms of a letter or two after the selector that the engine accepts and
// ignores; each must end there.
struct anUnsupportedForm {
  char selector;
  // Compared with case, so "S" and "s" can stand in separate rows with different messages.
  const char* second;  // any of these characters
  // Null means the form ends after the second character. Otherwise a third is required: "\!hat" is
  // a form, "\!ha" is not.
  const char* third;   // then any of these, or nothing
  uint16_t message;
};
// A selector may have several rows, as "u" does, since the search goes on after a row that does
// not fit.
constexpr anUnsupportedForm unsupportedForms[] = {
    {'a', "be", nullptr, 26164},       {'e', "be", nullptr, 26164},
    {'m', "be", nullptr, 26164},       {'b', "r", nullptr, 26166},
    {'p', "ben", nullptr, 26167},      {'c', "beo", nullptr, 26168},
    {'d', "etv", nullptr, 26169},      {'h', "an", "tv", 26170},
    {'n', "adfimnopt", "cor", 26172},  {'r', "be", nullptr, 26173},
    {'s', "be", nullptr, 26179},       {'u', "S", "n", 26181},
    {'u', "s", "n", 26182}};

// strchr also finds the terminator of the set, so without the first test the end of the text would
// count as a member.
bool OneOf(char character, const char* set) {
  return character != '\0' && std::strchr(set, character) != nullptr;
}

// A form of the selector alone, which must end right after it.
std::unique_ptr<aSpeechControl> SelectorAlone(anEscape& escape) {
  // The caller has checked that the sequence ends at 3, so each length here is fixed. Null leaves
  // the sequence to unknownSequence().
  switch (escape.text[2]) {
    case '(': return escape.make<aParentheticalIntonationControl>(3);
    case '-': return escape.make<aDeAccentWordControl>(3);
    case '/': return escape.make<aContinuationRiseControl>(3);
    case '<': return escape.make<aDownStepFirstAccentControl>(3);
    case '?': return escape.make<aYesNoQuestionIntonationControl>(3);
    case '@': return escape.make<aDownStepWordControl>(3);
    case '_': return escape.make<aDownStepNonInitialPitchControl>(3);
    case 'c': return escape.make<aCliticizeWordControl>(3);
    case '>': return escape.unsupported(3, 26159);
    case '^': return escape.unsupported(3, 26163);
    default: return nullptr;
  }
}

// The number is required: "\!#1.5" is read from 3 and ends at 6, and there is no default
// prominence.
std::unique_ptr<aSpeechControl> Emphasis(anEscape& escape) {
  aRealOperand prominence;
  if (auto refused = escape.readReal(3, true, 0.0f, largestProminence, 26157, prominence))
    return refused;
  return escape.make<anEmphasizeWordControl>(escape.consumed, prominence.value);
}

std::unique_ptr<aSpeechControl> PitchScaling(anEscape& escape) {
  // A second "%" makes the scaling global and moves the number from 3 to 4, as in "\!%%1.2".
  const bool isGlobal = escape.text[3] == '%';
  aRealOperand scaling;
  if (auto refused = escape.readReal(isGlobal ? 4 : 3, true, 0.0f, largestScaling, 26158, scaling))
    return refused;
  return escape.make<aPitchScalingControl>(escape.consumed, scaling.value, isGlobal);
}

// "wH" aspiration, "wS" spectral tilt: tree-wide source settings.
std::unique_ptr<aSpeechControl> SourceSetting(anEscape& escape) {
  aRealOperand value;
  switch (escape.text[3]) {
    case 'H':
      if (auto refused = escape.readReal(4, true, 0.0f, largestScaling, 26183, value)) return refused;
      return escape.make<anAdditionalAspirationControl>(escape.consumed, value.value);
    case 'S':
      if (auto refused = escape.readReal(4, true, 0.0f, largestSpectralTilt, 26184, value))
        return refused;
      return escape.make<anAdditionalSpectralTiltControl>(escape.consumed, value.value);
    default:
      return escape.unknownSequence();
  }
}

// The vertical bar and "}": a number, and nothing is done with it.
std::unique_ptr<aSpeechControl> UnsupportedWithNumber(anEscape& escape) {
  // The number is still read, so that the control covers it and a bad number gets the reader's
  // refusal instead of the unsupported message.
  aRealOperand number = ParseRealOperand(escape.context, escape.text + 3, true);
  if (number.rejection != nullptr) return escape.readerRejection(3, number);
  return escape.unsupported(3 + number.consumed, 26189);
}

}  // namespace

// Sets consumed on every path, also on success, where callers take it as the length of the control
// they make. Both bounds are inclusive.
std::unique_ptr<aSpeechControl> anEscape::readReal(uint32_t start, bool strict, float low,
                                                   float high, uint16_t outOfRange,
                                                   aRealOperand& operand) {
  operand = ParseRealOperand(context, text + start, strict);
  if (operand.rejection != nullptr) return readerRejection(start, operand);
  const uint32_t end = start + operand.consumed;
  if (operand.value < low || operand.value > high)
    return reject<anInvalidControl>(end, outOfRange, RealText(operand.value), RealText(low),
                                    RealText(high));
  consumed = end;
  return nullptr;
}

// On null nothing has been changed, so a caller can try this first and go on parsing. Each further
// character is read only after the one before it has matched, which keeps the reads inside the
// text.
std::unique_ptr<aSpeechControl> anEscape::unsupportedForm() {
  for (const anUnsupportedForm& form : unsupportedForms) {
    if (form.selector != text[2] || !OneOf(text[3], form.second)) continue;
    if (form.third == nullptr) {
      if (endsAt(4)) return unsupported(4, form.message);
    } else if (OneOf(text[4], form.third) && endsAt(5)) {
      return unsupported(5, form.message);
    }
  }
  return nullptr;
}

// The last resort of the parsers, so it returns a control in every case. In "\!xyz5.5" the scan
// passes the letters, reads the number at 5 and reports the eight characters as unknown.
std::unique_ptr<aSpeechControl> anEscape::unknownSequence() {
  if (auto control = unsupportedForm()) return control;
  uint32_t i = 2;
  bool malformed = false;
  for (;; ++i) {
    const char c = text[i];
    // The first number or quoted string ends the scan, and only these two can make the sequence
    // malformed.
    if (IsNumberCharacter(c)) {
      const aRealOperand number = ParseRealOperand(context, text + i, true);
      i += number.consumed;
      malformed = number.rejection != nullptr;
      break;
    }
    if (c == '"') {
      char stop = '\0';
      i += QuotedStringLength(text + i, stop);
      // Malformed if the string has no closing quote or if text follows it directly. This is
      // judged before i moves to the end of the token, where the second test would no longer see
      // that text.
      malformed = stop != '"' || !endsAt(i);
      if (stop == '"') i = tokenEnd(i);
      break;
    }
    // The loop has no length limit, so it depends on this test accepting the terminator.
    if (IsControlTextEnd(c)) break;
  }
  if (malformed) return reject<aMalformedControl>(i, 26196, sequence(i));
  return reject<anUnknownControl>(i, 26195, sequence(i));
}

// Dispatches on the selector alone and always returns a control, with consumed set by whichever
// way the form ended. The back slash and exclamation point are taken as already recognised by the
// caller.
std::unique_ptr<aSpeechControl> ParseEngineEscape(const aControlContext& context,
                                                  const char* text, uint32_t& consumed) {
  anEscape escape(context, text, consumed);
  const char selector = text[2];
  // Also ensures that the selector is not the terminator, so the forms may read the character at
  // 3.
  if (IsControlTextEnd(selector)) return escape.reject<aMalformedControl>(2, 26194);
  switch (selector) {
    case '!':
    case '*': return ParseAccentEscape(escape);
    case '"': return ParseCommentEscape(escape, 2, 26156);
    case 'C': return ParseCommentEscape(escape, 3, 26160);
    case '#': return Emphasis(escape);
    case '%': return PitchScaling(escape);
    case 'M': return ParseBookMarkEscape(escape);
    case 'b':
    case 'f':
    case 'i':
    case 'p': return ParseToneEscape(escape);
    case 'R':
    case 'r': return ParseRateEscape(escape);
    case 's': return ParseSilenceEscape(escape);
    case 'u': return ParseVoiceEscape(escape);
    case 'w': return SourceSetting(escape);
    case '{': return ParseLineOrRatioEscape(escape);
    case '[': return ParsePitchOverrideEscape(escape);
    case '|':
    case '}': return UnsupportedWithNumber(escape);
    case 'l':
      // Unlike the forms in the table, this one need not end after its letters: the rest of the
      // token is taken in as well.
      if (text[3] == 't') return escape.unsupported(escape.tokenEnd(4), 26171);
      break;
    default: break;
  }
  // The selector must stand alone: "\!c" is a working control, while "\!cb" goes on to the
  // unsupported forms.
  if (escape.endsAt(3))
    if (auto control = SelectorAlone(escape)) return control;
  return escape.unknownSequence();
}
