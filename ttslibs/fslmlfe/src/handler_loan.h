#pragma once
// For the length of one entry call, the front end and its tree report into
// the packet's message list and the front end asks the packet's step
// control whether to stop; the references are taken back afterwards, since
// they belong to the packet.

#include "common/tree/tts_tree.h"
#include "fslmlfe/fsl_front_end.h"

class anFSLMLFEHandlerLoan {
 public:
  anFSLMLFEHandlerLoan(anFSLBasedMLFrontEnd& FrontEnd, aMessageList& Messages,
                       const aModuleStepControl* Control = nullptr)
      : frontEndField(FrontEnd) {
    FrontEnd.messageListField = &Messages;
    FrontEnd.setStepControl(Control);
    if (FrontEnd.tree() != nullptr) FrontEnd.tree()->setMessageHandler(&Messages);
  }
  ~anFSLMLFEHandlerLoan() {
    if (frontEndField.tree() != nullptr) frontEndField.tree()->setMessageHandler(nullptr);
    frontEndField.messageListField = nullptr;
    frontEndField.setStepControl(nullptr);
  }
  anFSLMLFEHandlerLoan(const anFSLMLFEHandlerLoan&) = delete;
  anFSLMLFEHandlerLoan& operator=(const anFSLMLFEHandlerLoan&) = delete;

 private:
  anFSLBasedMLFrontEnd& frontEndField;
};
