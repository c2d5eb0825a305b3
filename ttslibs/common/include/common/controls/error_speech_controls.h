// The four controls a parser returns for text that cannot become a working
// control. Each carries the message that says why; its scope says what kind
// of rejection it is. Front ends report and delete them; should one reach a
// word, it reports its message there.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "common/controls/speech_control.h"
#include "cppbase/message.h"

// What the four kinds share: the carried message and one body for each operation.
class anErrorCarryingControl : public aSpeechControl {
 public:
  // The carried message as one line: its text (wrapped when asked) and
  // " (message id N)".
  std::string message(aMessageList& messages, bool wrap) override;
  // The carried message's print inside the kind's frame.
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  // The base record, then a copy of the message to the tree's list.
  void record(aWord& word) override;

  const aMessage& carriedMessage() const { return messageField; }

 protected:
  anErrorCarryingControl(const char* text, std::size_t length, aSpeechControlScope scope,
                         const aMessage& message, const char* heading, const char* closing);

 private:
  aMessage messageField;
  const char* headingField;
  const char* closingField;
};

// The text does not have the form its sequence requires (Error).
class aMalformedControl : public anErrorCarryingControl {
 public:
  aMalformedControl(const char* text, std::size_t length, const aMessage& message);
};

// The form is right but a value is not admitted (Error).
class anInvalidControl : public anErrorCarryingControl {
 public:
  anInvalidControl(const char* text, std::size_t length, const aMessage& message);
};

// Well formed, but no defined control has this name (Warning).
class anUnknownControl : public anErrorCarryingControl {
 public:
  anUnknownControl(const char* text, std::size_t length, const aMessage& message);
};

// A defined control the engine accepts and does not carry out (Information).
class anUnsupportedControl : public anErrorCarryingControl {
 public:
  anUnsupportedControl(const char* text, std::size_t length, const aMessage& message);
};
