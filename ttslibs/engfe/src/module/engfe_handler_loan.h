#pragma once
// For the length of one entry call, the front end and its tree report into
// the packet's message list and the front end asks the packet's step control
// whether to stop; the references are always taken back, since they belong to
// the packet.

#include "common/tree/tts_tree.h"
#include "engfe/module/english_front_end.h"

class aFrontEndHandlerLoan {
 public:
  aFrontEndHandlerLoan(anEnglishFrontEnd& frontEnd, aMessageList& messages,
                       const aModuleStepControl* control = nullptr)
      : frontEndField(frontEnd) {
    frontEnd.messageListField = &messages;
    frontEnd.setStepControl(control);
    if (frontEnd.tree() != nullptr) frontEnd.tree()->setMessageHandler(&messages);
  }
  ~aFrontEndHandlerLoan() {
    if (frontEndField.tree() != nullptr) frontEndField.tree()->setMessageHandler(nullptr);
    frontEndField.messageListField = nullptr;
    frontEndField.setStepControl(nullptr);
  }
  aFrontEndHandlerLoan(const aFrontEndHandlerLoan&) = delete;
  aFrontEndHandlerLoan& operator=(const aFrontEndHandlerLoan&) = delete;

 private:
  anEnglishFrontEnd& frontEndField;
};
