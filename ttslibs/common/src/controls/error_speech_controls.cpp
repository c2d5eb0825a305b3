/*
 * Speech controls that stand for escapes which could not be used. Each carries the message that
 * tells why, and that message leaves by one of two ways: record() posts it to the tree's message
 * handler when the control reaches a word, and message() returns it as text for a report such as
 * ReportRejectedSpeechControl(). The four concrete classes add no behaviour; they fix the scope,
 * which selects the number of that report, and the labels to print.
 */
#include "common/controls/error_speech_controls.h"

#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/message_list.h"

anErrorCarryingControl::anErrorCarryingControl(const char* text, std::size_t length,
                                               aSpeechControlScope scope, const aMessage& message,
                                               const char* heading, const char* closing)
    : aSpeechControl(text, length, scope),
      messageField(message),
      headingField(heading),
      closingField(closing) {}

std::string anErrorCarryingControl::message(aMessageList& messages, bool wrap) {
  // The number follows the text so that a report which embeds this string in a message of its own
  // still shows the inner id.
  return messages.formatMessage(messageField, wrap) + " (message id " +
         messageField.messageNumberImage() + ")";
}

void anErrorCarryingControl::print(std::ostream& stream, const std::string& indentation,
                                   bool) const {
  // Scope, text and queues are left out here, unlike in the base class: the message is printed in
  // their place, three blanks deeper.
  stream << indentation << headingField << addressSuffix() << " {\n";
  messageField.print(stream, indentation + "   ");
  stream << indentation << closingField << addressSuffix() << '\n';
}

void anErrorCarryingControl::record(aWord& word) {
  // The base class adds the refused text to the word first; posting the message then needs
  // word.treeField, so the word must already belong to a tree.
  aSpeechControl::record(word);
  word.treeField->messageHandler().addMessage(messageField);
}

aMalformedControl::aMalformedControl(const char* text, std::size_t length,
                                     const aMessage& message)
    : anErrorCarryingControl(text, length, malformedSpeechControlScope, message,
                             "Malformed speech control object",
                             "} // end malformed speech control object") {}

anInvalidControl::anInvalidControl(const char* text, std::size_t length, const aMessage& message)
    : anErrorCarryingControl(text, length, invalidSpeechControlScope, message,
                             "Invalid speech control object",
                             "} // end invalid speech control object") {}

anUnknownControl::anUnknownControl(const char* text, std::size_t length, const aMessage& message)
    : anErrorCarryingControl(text, length, unknownSpeechControlScope, message,
                             "Unknown speech control object",
                             "} // end unknown speech control object") {}

anUnsupportedControl::anUnsupportedControl(const char* text, std::size_t length,
                                           const aMessage& message)
    : anErrorCarryingControl(text, length, unsupportedSpeechControlScope, message,
                             "Unsupported speech control object",
                             "} // end unsupported speech control object") {}
