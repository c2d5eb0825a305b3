#pragma once
// For the length of one entry call, the front end and its tree report into
// the packet's message list; both references are taken back afterwards,
// since the list belongs to the packet.

#include "common/tree/tts_tree.h"
#include "fslmlfe/fsl_front_end.h"

class anFSLMLFEHandlerLoan {
 public:
  anFSLMLFEHandlerLoan(anFSLBasedMLFrontEnd& FrontEnd, aMessageList& Messages) : frontEndField(FrontEnd) {
    FrontEnd.messageListField = &Messages;
    if (FrontEnd.tree() != nullptr) FrontEnd.tree()->setMessageHandler(&Messages);
  }
  ~anFSLMLFEHandlerLoan() {
    if (frontEndField.tree() != nullptr) frontEndField.tree()->setMessageHandler(nullptr);
    frontEndField.messageListField = nullptr;
  }
  anFSLMLFEHandlerLoan(const anFSLMLFEHandlerLoan&) = delete;
  anFSLMLFEHandlerLoan& operator=(const anFSLMLFEHandlerLoan&) = delete;

 private:
  anFSLBasedMLFrontEnd& frontEndField;
};
