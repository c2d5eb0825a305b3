#pragma once
// The message handler that data readers report into, over the message list
// the front end reports into during one call.

#include "cppbase/message_handler.h"
#include "cppbase/message_list.h"

class aMessageListSink : public aMessageHandler {
 public:
  explicit aMessageListSink(aMessageList& List) : listField(List) {}
  aMessageSeverity maximumSeverity() const override { return listField.highestSeverity(); }
  void handleMessage(const aMessage& Message) override { listField.addMessage(Message); }

 private:
  aMessageList& listField;
};
