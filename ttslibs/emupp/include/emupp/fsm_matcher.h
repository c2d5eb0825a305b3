#pragma once
// A rule matcher: one shared rule machine with the switches and the thread
// bookkeeping its walks need. The matching itself comes with body analysis.

#include <cstdint>

#include "fsm/fsm.h"

class aMessageList;
class aTokenizeDataBlock;

class anFsmMatcher {
 public:
  // machine may be null (a rule file that held no valid machine).
  anFsmMatcher(FSM* machine, bool debugAll, bool verbose, uint32_t* threadId, bool cache,
               aMessageList* messages, aTokenizeDataBlock* workBlock)
      : machineField(machine), debugAllField(debugAll), verboseField(verbose),
        threadIdField(threadId), cacheField(cache), messagesField(messages),
        workBlockField(workBlock) {}

  FSM* machine() const { return machineField; }
  // Records the thread the block's row-indexed machines serve.
  void setThreadId(uint32_t id) {
    if (threadIdField != nullptr) *threadIdField = id;
  }
  bool cache() const { return cacheField; }

 private:
  FSM* machineField;
  bool debugAllField;
  bool verboseField;
  uint32_t* threadIdField;
  bool cacheField;
  aMessageList* messagesField;
  aTokenizeDataBlock* workBlockField;
};
