// Matching a text or a machine against one rule machine.

#include "emupp/fsm_matcher.h"

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmstates.h"
#include "tokenize/tokenize_data_block.h"

// Composes the rule machine with a given machine or, when there is none, with an acceptor built
// from the text, and returns the compacted output side, or nullptr when a step fails. bestText
// goes on from there: BestPathText picks the best path and PathText reads its output labels as
// characters.
FSM* anFsmMatcher::match(const char* text, FSM* machine) const {
  if (machineField == nullptr || workBlockField == nullptr) return nullptr;
  FSMStatus* status = &workBlockField->status;
  FSM* composed = nullptr;
  if (machine != nullptr) {
    composed = FSMCompose(machine, machineField, 0, status);
  } else {
    if (text == nullptr) return nullptr;
    anOwnedMachine acceptor(TextAcceptor(text, status), {status});
    if (acceptor == nullptr) return nullptr;
    composed = FSMCompose(acceptor.get(), machineField, 0, status);
  }
  if (composed == nullptr) return nullptr;
  // An acceptor is its own output side. Projection in place consumes the
  // machine even when it fails.
  if (composed->type == FSMTrans) composed = FSMProject(composed, 2, 1, status);
  if (composed == nullptr) return nullptr;
  return FSMCompact(composed, 1, status);
}

bool anFsmMatcher::bestText(const char* text, FSM* machine, std::string& out) const {
  FSM* matched = match(text, machine);
  // A null work block already makes match return nullptr, so its status is not touched then. In
  // that case out keeps its old content.
  return matched != nullptr && BestPathText(matched, &workBlockField->status, out);
}

bool BestPathText(FSM* matched, FSMStatus* status, std::string& out) {
  out.clear();
  if (matched == nullptr) return false;
  anOwnedMachine plain(FSMRmEpsilon(matched, 1, status), {status});
  if (plain == nullptr) return false;
  anOwnedMachine best(FSMBestPath(plain.get(), status), {status});
  return PathText(best.get(), status, out);
}

bool PathText(FSM* machine, FSMStatus* status, std::string& out) {
  out.clear();
  if (machine == nullptr) return false;
  const int32_t states = FSMNumStates(machine, status);
  if (states <= 0) return false;
  int32_t state = machine->cls->start(machine, status);
  // Follows the first arc of each state. The step limit ends the walk even if the machine has a
  // cycle, since a simple path has no more steps than states.
  for (int32_t step = 0; step < states && state >= 0 && state < states; ++step) {
    const FSMArc* arcs = nullptr;
    if (machine->cls->arcs(machine, state, &arcs, status) <= 0 || arcs[0].olabel == 0) break;
    // Labels from 256 up do not fit a byte and are written as a slash.
    out += arcs[0].olabel >= 256 ? '/' : static_cast<char>(arcs[0].olabel);
    state = arcs[0].nextstate;
  }
  return true;
}
