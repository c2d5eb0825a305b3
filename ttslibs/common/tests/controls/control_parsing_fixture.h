// Parsing one control sequence through CreateSpeechControl, and checking a
// rejected control's kind, length, text, message and inserts in one go.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/controls/error_speech_controls.h"
#include "common/controls/speech_control_creation.h"

struct aParsedControl {
  std::unique_ptr<aSpeechControl> control;
  uint32_t consumed = 0;

  template <class Kind>
  const Kind* as() const {
    return dynamic_cast<const Kind*>(control.get());
  }
  std::string text() const { return control->text().text(); }
};

inline aParsedControl Parse(const std::string& text, const std::string& path = std::string(),
                            uint32_t line = 0, uint32_t column = 0) {
  aParsedControl parsed;
  aSpeechControl* control = nullptr;
  CreateSpeechControl(text.c_str(), parsed.consumed, control, path, line, column);
  parsed.control.reset(control);
  return parsed;
}

// One rejected sequence: what follows the text, the kind, and the message.
struct aRejection {
  std::string text;
  uint32_t consumed;
  aSpeechControlScope scope;
  uint16_t number;
  std::vector<std::string> inserts;
  // The control's text when it is not the first `consumed` characters (an
  // operand reader's control holds the operand alone).
  const char* controlText = nullptr;
};

inline aMessageSeverity SeverityOf(aSpeechControlScope scope) {
  switch (scope) {
    case unknownSpeechControlScope: return warningSeverity;
    case unsupportedSpeechControlScope: return informationSeverity;
    default: return errorSeverity;
  }
}

inline void ExpectRejection(const aRejection& expected) {
  SCOPED_TRACE(expected.text);
  const aParsedControl parsed = Parse(expected.text);
  ASSERT_NE(parsed.control, nullptr);
  EXPECT_EQ(parsed.consumed, expected.consumed);
  EXPECT_EQ(parsed.control->scope(), expected.scope);
  EXPECT_EQ(parsed.text(), expected.controlText != nullptr
                               ? std::string(expected.controlText)
                               : expected.text.substr(0, expected.consumed));
  const auto* carrier = parsed.as<anErrorCarryingControl>();
  ASSERT_NE(carrier, nullptr);
  const aMessage& message = carrier->carriedMessage();
  EXPECT_EQ(message.messageNumber(), expected.number);
  // Every message's severity goes with the kind of rejection that carries it.
  EXPECT_EQ(message.severity(), SeverityOf(expected.scope));
  for (unsigned i = 0; i < 5; ++i)
    EXPECT_EQ(message.insertImage(i + 1),
              i < expected.inserts.size() ? expected.inserts[i] : std::string())
        << "insert " << i + 1;
}
