#pragma once
// For the length of one entry call, the front end and its tree report into
// the packet's message list; the references are always taken back, since the
// list belongs to the packet.

#include "common/tree/tts_tree.h"
#include "engfe/module/english_front_end.h"

class aFrontEndHandlerLoan {
 public:
  aFrontEndHandlerLoan(anEnglishFrontEnd& frontEnd, aMessageList& messages) : frontEndField(frontEnd) {
    frontEnd.messageListField = &messages;
    if (frontEnd.tree() != nullptr) frontEnd.tree()->setMessageHandler(&messages);
  }
  ~aFrontEndHandlerLoan() {
    if (frontEndField.tree() != nullptr) frontEndField.tree()->setMessageHandler(nullptr);
    frontEndField.messageListField = nullptr;
  }
  aFrontEndHandlerLoan(const aFrontEndHandlerLoan&) = delete;
  aFrontEndHandlerLoan& operator=(const aFrontEndHandlerLoan&) = delete;

 private:
  anEnglishFrontEnd& frontEndField;
};
