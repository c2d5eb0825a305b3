#pragma once
// The abstract message sink that option processing, data-file readers and
// modules report into. The engine's own handler forwards to an aMessageList.

#include "cppbase/message.h"

class aMessageHandler {
public:
  virtual ~aMessageHandler() = default;
  // The highest severity received so far.
  virtual aMessageSeverity maximumSeverity() const = 0;
  // Receives one message; the message belongs to the caller, so a sink that
  // keeps it keeps a copy.
  virtual void handleMessage(const aMessage &message) = 0;
};
