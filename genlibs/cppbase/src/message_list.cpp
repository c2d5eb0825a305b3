/*
 * Takes in messages and either keeps copies in a linked list or formats and prints them to
 * standard error at once, as collectField decides. Both ways raise the highest severity and the
 * count. Formatting is handed the list itself, so it can add messages while another one is being
 * printed or visited.
 */
#include "cppbase/message_list.h"

#include <iostream>

#include "ttsmsgfl.h"

aMessageList::aMessageList(bool collect, uint8_t lineWidth, uint8_t continuationIndent)
    : collectField(collect), lineWidthField(lineWidth), continuationIndentField(continuationIndent) {}

aMessageList::~aMessageList() {
  if (validityMarkField == validMark) clear();
  // Through a volatile access: an optimizer may otherwise drop a store into
  // an object whose life ends here, and a second destruction reads it.
  *static_cast<volatile uint32_t*>(&validityMarkField) = 0;
}

void aMessageList::clear() {
  highestSeverityField = informationSeverity;
  exceptionKindField = noException;
  while (firstMessageField != nullptr) {
    // The link lives inside the message, so it is read before the delete.
    aMessage* next = firstMessageField->next();
    delete firstMessageField;
    firstMessageField = next;
  }
  // addMessage appends behind this pointer whenever it is set, so it must not keep pointing at a
  // deleted message.
  lastMessageField = nullptr;
  messageCountField = 0;
}

uint32_t aMessageList::addMessage(const aMessage& message) {
  if (collectField) {
    aMessage* copy = new aMessage(message);
    // The list ends at a null link, so the copy must not keep one from the chain its source may
    // belong to.
    copy->setNext(nullptr);
    if (lastMessageField == nullptr)
      firstMessageField = copy;
    else
      lastMessageField->setNext(copy);
    lastMessageField = copy;
  } else {
    printMessage(message);
  }
  if (message.severity() > highestSeverityField) highestSeverityField = message.severity();
  // Printed messages count too, so without collecting the count is not the length of the list.
  return ++messageCountField;
}

bool PrintMessageBanner(std::ostream& stream, const aMessage& message, const std::string& text) {
  stream << ">>>>>>>>>   [TTS" << message.messageNumberImage() << "]   " << message.severityImage()
         << "   <<<<<<<<<\n"
         << std::flush;
  if (!message.endUserPathName().empty()) {
    stream << "File " << message.endUserPathName();
    if (message.endUserLineNumber() != 0) {
      stream << "; Line " << message.endUserLineNumberImage();
      if (message.endUserColumnNumber() != 0) stream << "; Column " << message.endUserColumnNumberImage();
    }
    stream << ":\n";
  }
  stream << text << "\n"
         << "======================================================\n"
         << std::flush;
  return static_cast<bool>(stream);
}

void aMessageList::printMessage(const aMessage& message) {
  // Formatting first: messages about a bad raw text are printed before the
  // message that holds it, not inside it.
  const std::string text = formatMessage(message, true);
  PrintMessageBanner(std::cerr, message, text);
}

std::string aMessageList::formatMessage(const aMessage& message, bool wrap) {
  const uint16_t number = message.messageNumber();
  // Messages with these numbers get no text, so a printed one has a banner with an empty body.
  if (number < 10000 || number == 40000 || number == 60000) return std::string();
  return FormatMessageText(message, lineWidthField, wrap, *this);
}

void aMessageList::forEachMessage(bool format, void* context, aMessageCallback callback) {
  forEachMessage(format, [&](const aMessage& m, const std::string& text) { return callback(m, text, context); });
}

void aMessageList::forEachMessage(bool format,
                                  const std::function<bool(const aMessage&, const std::string&)>& visit) {
  // Formatting may append messages about raw texts; they are visited too.
  for (const aMessage* m = firstMessageField; m != nullptr; m = m->next()) {
    const std::string text = format ? formatMessage(*m, true) : std::string();
    if (!visit(*m, text)) return;
  }
}
