#pragma once
// A rule matcher: one shared rule machine with the switches and the thread
// bookkeeping its walks need. Matching composes a text (as a linear
// acceptor) or a machine with the rule and keeps the output side.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fsm/fsm.h"

class aMessageList;
class aTokenizeDataBlock;

// Frees a machine of a machine operation through the status it reported to.
struct aMachineRelease {
  FSMStatus* status;
  void operator()(FSM* machine) const { FSMFree(machine, status); }
};
using anOwnedMachine = std::unique_ptr<FSM, aMachineRelease>;

// A linear acceptor of the text's bytes (label = byte value, 1 to 255), or
// null.
FSM* TextAcceptor(std::string_view text, FSMStatus* status);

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
  bool debugAll() const { return debugAllField; }
  bool verbose() const { return verboseField; }
  aMessageList* messages() const { return messagesField; }

  // The rule applied to machine, or when that is null to text: the output
  // side, compacted; the caller frees it. Null when there is no result
  // (no text, no rule, or a failed operation).
  FSM* match(const char* text, FSM* machine) const;
  // match, then epsilon removal and the best path; true with the path's
  // text in out when there is one.
  bool bestText(const char* text, FSM* machine, std::string& out) const;

 private:
  FSM* machineField;
  bool debugAllField;
  bool verboseField;
  uint32_t* threadIdField;
  bool cacheField;
  aMessageList* messagesField;
  aTokenizeDataBlock* workBlockField;
};

// Frees matched (a match's result) after taking its best path's text;
// false when there is no path text.
bool BestPathText(FSM* matched, FSMStatus* status, std::string& out);

// One character per state along a single-path machine: the output label of
// the state's arc ('/' for labels from 256 on); the text ends at a state
// without arcs or an epsilon. False for a null machine or one without states.
bool PathText(FSM* machine, FSMStatus* status, std::string& out);
