// The parsers behind CreateSpeechControl and the operand readers they share.
// A reader either accepts its operand or makes the rejected control that the
// parser hands back unchanged; every position counts from the first
// character of the text the reader is given, and no reader looks past the
// text's NUL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "common/controls/error_speech_controls.h"
#include "common/controls/speech_control.h"
#include "common/tree/tree_node.h"
#include "cppbase/message.h"

// The end-user place of one CreateSpeechControl call: every message the call
// builds names it. Handed down instead of kept anywhere, so that channels
// parse at the same time.
struct aControlContext {
  std::string path;
  uint32_t line = 0;
  uint32_t column = 0;

  // Message `number` of the speech-control block with the place and inserts.
  aMessage message(uint16_t number, std::string insert1 = {}, std::string insert2 = {},
                   std::string insert3 = {}, std::string insert4 = {},
                   uint32_t sourceLine = __builtin_LINE()) const;

  // A new rejected control of kind `Kind` over `length` characters of
  // `text`, carrying message `number`.
  template <class Kind>
  std::unique_ptr<aSpeechControl> reject(const char* text, uint32_t length, uint16_t number,
                                         std::string insert1 = {}, std::string insert2 = {},
                                         std::string insert3 = {}, std::string insert4 = {},
                                         uint32_t sourceLine = __builtin_LINE()) const {
    return std::make_unique<Kind>(text, length,
                                  message(number, std::move(insert1), std::move(insert2),
                                          std::move(insert3), std::move(insert4), sourceLine));
  }
};

// The message of the speech-control block without an end-user place (the
// rejection report's).
aMessage SpeechControlMessage(uint16_t number, std::string insert1, std::string insert2,
                              std::string insert3, uint32_t sourceLine);

// A sequence and each of its operands end before one of these: white space,
// any control character (the NUL included) and the back slash.
inline bool IsControlTextEnd(char character) {
  const auto c = static_cast<unsigned char>(character);
  return c <= ' ' || c == 127 || c == '\\';
}
inline bool IsNumberCharacter(char character) {
  return (character >= '0' && character <= '9') || character == '.';
}
inline bool IsAsciiLetter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// What a reader gives back: the characters it consumed and, when it refused
// the operand, the rejected control over them.
struct anOperand {
  uint32_t consumed = 0;
  std::unique_ptr<aSpeechControl> rejection;
};
struct anUnsignedOperand : anOperand {
  uint32_t value = 0;
};
struct aRealOperand : anOperand {
  float value = 0.0f;
};
struct anAccentProfileOperand {
  uint32_t consumed = 0;
  anAccentProfile profile = accentNone;
};
struct aControlTagForm : anOperand {
  uint32_t attributePosition = 0;
  uint32_t operandPosition = 0;
  uint32_t value = 0;
  bool isList = false;
};

// The length of the quoted string at `text`, whose opening character is not
// examined: through the closing quote (stop '"'), or up to the tab-less
// control character or back slash that ends it early (stop that character).
uint32_t QuotedStringLength(const char* text, char& stop);
anUnsignedOperand ParseUnsignedOperand(const aControlContext& context, const char* text);
// Digits with at most one point; strict: an end character must follow.
aRealOperand ParseRealOperand(const aControlContext& context, const char* text, bool strict);
// `text` at the opening quote, which is not examined; consumed includes both quotes.
anOperand ParseQuotedStringOperand(const aControlContext& context, const char* text);
// Characters up to the end of the token; a quoted string counts whole.
uint32_t SkipControlToken(const char* text);
anAccentProfileOperand ParseAccentProfileOperand(const char* text);
// "normal", "fast", "slow", "fastest" or "slowest" as a duration factor.
aRealOperand ParseSpeechRateWord(const aControlContext& context, const char* text);
// `text` at the back slash of a tag whose second character is a letter.
aControlTagForm ParseControlTagForm(const aControlContext& context, const char* text);

// The two control languages; both set consumed and give one control.
std::unique_ptr<aSpeechControl> ParseEngineEscape(const aControlContext& context,
                                                  const char* text, uint32_t& consumed);
std::unique_ptr<aSpeechControl> ParseSAPIControlTag(const aControlContext& context,
                                                    const char* text, uint32_t& consumed);
