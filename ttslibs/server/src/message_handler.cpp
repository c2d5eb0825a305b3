/*
 * Adds messages to a list and reads back its highest severity, under the lock when one is set;
 * without one, callers must serialize access themselves.
 */
#include "server/message_handler.h"

aMessageSeverity aTTSMessageHandler::maximumSeverity() const {
  if (lockField == nullptr)
    return listField.highestSeverity();
  aLockGuard guard(*lockField);
  return listField.highestSeverity();
}

void aTTSMessageHandler::handleMessage(const aMessage &message) {
  if (lockField == nullptr) {
    listField.addMessage(message);
    return;
  }
  aLockGuard guard(*lockField);
  listField.addMessage(message);
}
