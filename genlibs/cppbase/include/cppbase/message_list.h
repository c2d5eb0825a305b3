// The receiver of a component's messages: keeps a copy of each (collect
// mode) or prints each at once to the standard error stream, and counts
// them and their highest severity. No lock: one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message.h"

// A message in the printed banner form: the banner line (flushed), the
// end-user location when there is one, the formatted text and a line of 54
// equals signs. False when the stream has failed.
bool PrintMessageBanner(std::ostream& stream, const aMessage& message, const std::string& text);

class aMessageList {
 public:
  static constexpr uint32_t validMark = 0x76737972;

  explicit aMessageList(bool collect = true, uint8_t lineWidth = 80, uint8_t continuationIndent = 3);
  ~aMessageList();
  aMessageList(const aMessageList&) = delete;
  aMessageList& operator=(const aMessageList&) = delete;

  // Highest severity and exception kind back to 0, kept messages deleted.
  void clear();

  // Keeps a copy or prints the banner form to std::cerr; returns the new count.
  uint32_t addMessage(const aMessage& message);

  // The message's final text: codes replaced and, with wrap set, wrapped to
  // the line width. Messages numbered 0-9999, 40000 and 60000 have no text.
  // Problems in the raw text are added to this list as 27201 to 27204.
  std::string formatMessage(const aMessage& message, bool wrap);

  // Visits the kept messages in order with their text (formatted and wrapped
  // when format is set, else empty); stops when the callback answers false.
  // The callback must not clear the list; clear it after the walk.
  using aMessageCallback = bool (*)(const aMessage& message, const std::string& text, void* context);
  void forEachMessage(bool format, void* context, aMessageCallback callback);
  void forEachMessage(bool format, const std::function<bool(const aMessage&, const std::string&)>& visit);

  bool isValid() const { return validityMarkField == validMark; }
  bool isCollecting() const { return collectField; }
  aMessageSeverity highestSeverity() const { return highestSeverityField; }
  anExceptionKind exceptionKind() const { return exceptionKindField; }
  void setExceptionKind(anExceptionKind kind) { exceptionKindField = kind; }
  uint32_t messageCount() const { return messageCountField; }
  const aMessage* firstMessage() const { return firstMessageField; }
  const aMessage* lastMessage() const { return lastMessageField; }
  uint8_t lineWidth() const { return lineWidthField; }
  uint8_t continuationIndent() const { return continuationIndentField; }

 private:
  void printMessage(const aMessage& message);

  uint32_t validityMarkField = validMark;
  bool collectField;
  aMessageSeverity highestSeverityField = informationSeverity;
  anExceptionKind exceptionKindField = noException;
  uint32_t messageCountField = 0;
  aMessage* firstMessageField = nullptr;
  aMessage* lastMessageField = nullptr;
  uint8_t lineWidthField;
  uint8_t continuationIndentField;
};
