// One engine escape sequence being parsed: its text from the back slash, the
// consumed length it sets, and the ways a form ends. Positions count from the
// back slash: 1 is the exclamation point, 2 the selector.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/controls/error_speech_controls.h"
#include "controls/control_parsing.h"
#include "cppbase/images.h"

// The bounds of prominences and of the 1024 = 1.0 values.
constexpr float largestProminence = 63.998046875f;  // 65534 / 1024
constexpr float largestScaling = 63.9990234375f;    // 65535 / 1024

class anEscape {
 public:
  anEscape(const aControlContext& context, const char* text, uint32_t& consumed)
      : context(context), text(text), consumed(consumed) {}

  bool endsAt(uint32_t position) const { return IsControlTextEnd(text[position]); }
  // The sequence's first `length` characters: the text of every control made here.
  std::string sequence(uint32_t length) const { return std::string(text, length); }
  // From `position` to the end of its token.
  uint32_t tokenEnd(uint32_t position) const { return position + SkipControlToken(text + position); }

  // A working control over the first `length` characters.
  template <class Kind, class... Arguments>
  std::unique_ptr<aSpeechControl> make(uint32_t length, Arguments... arguments) {
    consumed = length;
    return std::make_unique<Kind>(text, length, arguments...);
  }
  // A rejected control over the first `length` characters.
  template <class Kind>
  std::unique_ptr<aSpeechControl> reject(uint32_t length, uint16_t number, std::string insert1 = {},
                                         std::string insert2 = {}, std::string insert3 = {},
                                         std::string insert4 = {},
                                         uint32_t sourceLine = __builtin_LINE()) {
    consumed = length;
    return context.reject<Kind>(text, length, number, std::move(insert1), std::move(insert2),
                                std::move(insert3), std::move(insert4), sourceLine);
  }
  // Recognised, not carried out: the sequence is the insert.
  std::unique_ptr<aSpeechControl> unsupported(uint32_t length, uint16_t number,
                                              uint32_t sourceLine = __builtin_LINE()) {
    return reject<anUnsupportedControl>(length, number, sequence(length), {}, {}, {}, sourceLine);
  }
  // The control of a reader that refused the operand at `start`, unchanged.
  std::unique_ptr<aSpeechControl> readerRejection(uint32_t start, anOperand& operand) {
    consumed = start + operand.consumed;
    return std::move(operand.rejection);
  }

  // A real read at `start` (strict or not): the reader's refusal, or a value
  // outside low .. high refused with `outOfRange`; null when accepted.
  std::unique_ptr<aSpeechControl> readReal(uint32_t start, bool strict, float low, float high,
                                           uint16_t outOfRange, aRealOperand& operand);
  // Inserts of a range refusal: the value, and the bounds, as six-digit reals.
  static std::string RealText(double value) { return RealImage(value, 6, false); }

  // The recognised forms of a letter or two that the engine does not carry
  // out, when the sequence is one of them; else null.
  std::unique_ptr<aSpeechControl> unsupportedForm();
  // Everything not recognised (after the forms above): scanned from the selector to the end of a
  // number, a quoted string or the token; unknown or malformed.
  std::unique_ptr<aSpeechControl> unknownSequence();

  const aControlContext& context;
  const char* const text;
  uint32_t& consumed;
};

// The forms with operands, each given the escape at its selector.
std::unique_ptr<aSpeechControl> ParseAccentEscape(anEscape& escape);
std::unique_ptr<aSpeechControl> ParseToneEscape(anEscape& escape);
std::unique_ptr<aSpeechControl> ParseCommentEscape(anEscape& escape, uint32_t stringStart,
                                                   uint16_t followedByText);
std::unique_ptr<aSpeechControl> ParseBookMarkEscape(anEscape& escape);
std::unique_ptr<aSpeechControl> ParseRateEscape(anEscape& escape);
std::unique_ptr<aSpeechControl> ParseSilenceEscape(anEscape& escape);
std::unique_ptr<aSpeechControl> ParseVoiceEscape(anEscape& escape);
std::unique_ptr<aSpeechControl> ParseLineOrRatioEscape(anEscape& escape);
std::unique_ptr<aSpeechControl> ParsePitchOverrideEscape(anEscape& escape);
