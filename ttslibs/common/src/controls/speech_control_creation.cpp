// The entry of both control languages, and the report of a control a front
// end will not use.
#include "common/controls/speech_control_creation.h"

#include "common/controls/error_speech_controls.h"
#include "controls/control_parsing.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"

// The text must start with exactly one backslash; null, other text or a doubled backslash raises
// an exception. The next character picks the language: "!" the engine escapes, a letter the SAPI
// tags. The caller owns the control it gets, and control is not assigned if something raises on
// the way.
void CreateSpeechControl(const char* text, uint32_t& consumed, aSpeechControl*& control,
                         const std::string& endUserPath, uint32_t endUserLine,
                         uint32_t endUserColumn) {
  const aControlContext context{endUserPath, endUserLine, endUserColumn};
  if (text == nullptr || text[0] != '\\')
    anException(valueError, context.message(26153, text == nullptr ? "" : text)).raise();
  if (text[1] == '\\') anException(valueError, context.message(26152, text)).raise();
  std::unique_ptr<aSpeechControl> result;
  if (text[1] == '!') {
    result = ParseEngineEscape(context, text, consumed);
  } else if (IsAsciiLetter(text[1])) {
    result = ParseSAPIControlTag(context, text, consumed);
  } else {
    // Just the backslash is taken, so the caller can go on with the character behind it. A
    // backslash at the very end of the text also lands here.
    consumed = 1;
    result = context.reject<aMalformedControl>(text, 1, 26154);
  }
  control = result.release();
}

// The control stays with the caller, which must still delete it. Scopes other than the four error
// scopes return without a report.
void ReportRejectedSpeechControl(aSpeechControl* control, aSpeechControlScope scope,
                                 const char* text, aMessageList& messages) {
  if (control == nullptr) return;
  uint16_t number = 0;
  switch (scope) {
    case invalidSpeechControlScope: number = 26197; break;
    case malformedSpeechControlScope: number = 26198; break;
    case unknownSpeechControlScope: number = 26199; break;
    case unsupportedSpeechControlScope: number = 26200; break;
    default: return;
  }
  // A control character of the user's text would reach the message stream
  // raw: the report names the escape with it made visible instead.
  const std::string escape = text == nullptr ? "" : text;
  std::string visible;
  // NUL can mark "none found yet" because a string built from a C string contains none.
  char first = '\0';
  for (const char c : escape) {
    // Without the cast, bytes above 0x7F could be negative and would be taken for control
    // characters.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      visible += c;
      continue;
    }
    if (first == '\0') first = c;
    visible += CharacterImage(c);
  }
  // This report replaces the one by scope and names the first control character found.
  if (first != '\0') {
    messages.addMessage(SpeechControlMessage(26188, visible, CharacterImage(first), std::string(), __LINE__));
    return;
  }
  messages.addMessage(SpeechControlMessage(number, escape, SpeechControlScopeImage(scope),
                                           control->message(messages, false), __LINE__));
}
