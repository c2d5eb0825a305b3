#pragma once
// The engine's message sink: forwards every message to an aMessageList it
// does not own. With a lock given, each report and each severity query
// holds it, so a list that several threads reach stays consistent.

#include "cppbase/message_handler.h"
#include "cppbase/message_list.h"
#include "server/locks.h"

class aTTSMessageHandler : public aMessageHandler {
public:
  explicit aTTSMessageHandler(aMessageList &list, aLockableInterface *lock = nullptr)
      : listField(list), lockField(lock) {}

  aMessageSeverity maximumSeverity() const override;
  void handleMessage(const aMessage &message) override;

private:
  aMessageList &listField;
  aLockableInterface *lockField;
};
