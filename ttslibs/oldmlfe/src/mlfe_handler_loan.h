#pragma once
// For the length of one entry call, the front end and its tree report into
// the packet's message list; the references are always taken back.

#include "common/tree/tts_tree.h"
#include "oldmlfe/multilingual_front_end.h"

class aMultiLingualHandlerLoan {
 public:
  aMultiLingualHandlerLoan(aMultiLingualFrontEnd& frontEnd, aMessageList& messages) : frontEndField(frontEnd) {
    frontEnd.messageListField = &messages;
    if (frontEnd.tree() != nullptr) frontEnd.tree()->setMessageHandler(&messages);
  }
  ~aMultiLingualHandlerLoan() {
    if (frontEndField.tree() != nullptr) frontEndField.tree()->setMessageHandler(nullptr);
    frontEndField.messageListField = nullptr;
  }
  aMultiLingualHandlerLoan(const aMultiLingualHandlerLoan&) = delete;
  aMultiLingualHandlerLoan& operator=(const aMultiLingualHandlerLoan&) = delete;

 private:
  aMultiLingualFrontEnd& frontEndField;
};
