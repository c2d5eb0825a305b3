// Deleting states with every arc that leads to them, renumbering the rest.
#include <iostream>
#include <vector>

#include "fsm_failures.h"
#include "ovfsl/standard_fsm.h"

// Works in two passes over one lookup table: renumbered first marks the deleted states, then gives
// each survivor its new number, and the arcs are filtered and redirected through it. Deleting 1
// and 3 of five states gives 0, none, 1, none, 2. A state listed twice is only marked twice.
// Returns the number of states left.
std::uint32_t aStandardFSM::deleteStates(std::uint32_t Count, const anFSMState *StateList) {
  checkMutable("deleteStates");
  if (Count < 1) RaiseFSMError(fsmUnit, zeroError, 13306, "[deleteStates] StateCount is zero; it must be positive.");
  std::vector<anFSMState> renumbered(stateCountField, 0);
  for (std::uint32_t i = 0; i < Count; ++i) {
    const anFSMState s = StateList[i];
    if (s >= stateCountField) reportInvalidState("deleteStates", s, i);
    renumbered[s] = FSMNoState;
  }
  anFSMState next = 0;
  for (anFSMState &s : renumbered)
    if (s != FSMNoState) s = next++;
  if (next == 0) {
    clear();
    ++changeIdField;
    if (debugEnabledField)
      std::cerr << "[deleteStates] Ended for standard FSM " << debugIdField.text() << ";\n   no states remain."
                << std::endl;
    return 0;
  }
  const std::uint32_t oldCount = stateCountField;
  // read can leave the states in fileTable with stateTable empty, so this call has to come before
  // the direct writes to stateTable below.
  ownStateTable();
  // A new number is never above the old one, so going upwards no entry is overwritten before it
  // has been moved.
  for (anFSMState s = 0; s < oldCount; ++s)
    if (renumbered[s] != FSMNoState && renumbered[s] != s) stateTable[renumbered[s]] = stateTable[s];
  for (anFSMState s = next; s < oldCount; ++s) stateTable[s] = {0, nullptr};
  stateCountField = next;
  std::uint32_t finals = 0;
  std::uint32_t arcs = 0;
  std::uint32_t largestCount = 0;
  bool anyArc = false;
  anFSMLabel largestInput = 0;
  anFSMLabel largestOutput = 0;
  for (anFSMState s = 0; s < next; ++s) {
    aStateLayout l = layoutOf(s);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < l.count; ++i) {
      // Targets still hold old numbers here, so each arc must pass through the table exactly once.
      // Kept arcs stay in their order, and renumbering keeps the order of the targets too.
      const anFSMState target = renumbered[l.nextStates[i]];
      if (target == FSMNoState) continue;
      if (kept != i) {
        if (l.arcAnnotations) l.arcAnnotations[kept] = l.arcAnnotations[i];
        if (l.arcCosts) l.arcCosts[kept] = l.arcCosts[i];
        l.inputLabels[kept] = l.inputLabels[i];
        if (isTransducer()) l.outputLabels[kept] = l.outputLabels[i];
      }
      l.nextStates[kept++] = target;
    }
    // A dropped arc may have been the last epsilon, so both flags are worked out again. If nothing
    // was dropped, the targets were already rewritten in place.
    if (kept != l.count) {
      l.flags &= ~(inputEpsilonsFlag | outputEpsilonsFlag);
      for (std::uint32_t i = 0; i < kept; ++i) {
        if (l.inputLabels[i] == FSMEpsilon) l.flags |= inputEpsilonsFlag;
        if (isTransducer() && l.outputLabels[i] == FSMEpsilon) l.flags |= outputEpsilonsFlag;
      }
      // A block with spare capacity keeps its arrays where they are, so a smaller count is enough.
      if (l.flags & arcCapacityFlag) {
        l.count = kept;
        writeBack(l);
      } else {
        // The block's arrays are laid out for the old count: copy the kept arcs out.
        aStateLayout moved = l;
        moved.count = kept;
        relayoutState(moved, kept);
        l = moved;
      }
    }
    if (l.flags & finalStateFlag) ++finals;
    arcs += l.count;
    if (l.count > largestCount) largestCount = l.count;
    for (std::uint32_t i = 0; i < l.count; ++i) {
      anyArc = true;
      if (l.inputLabels[i] > largestInput) largestInput = l.inputLabels[i];
      if (l.outputLabels[i] > largestOutput) largestOutput = l.outputLabels[i];
    }
  }
  finalStateCountField = finals;
  arcCountField = arcs;
  maximumArcCountField = largestCount;
  // Without arcs the maximum would be 0, which could be taken for a real label.
  largestInputLabelField = anyArc ? largestInput : FSMNoLabel;
  largestOutputLabelField = anyArc && isTransducer() ? largestOutput : FSMNoLabel;
  largestInputLabelStale = largestOutputLabelStale = maximumArcCountStale = false;
  // If the start state was deleted, the table yields FSMNoState and the machine is left without
  // one.
  if (startStateField != FSMNoState)
    startStateField = startStateField < oldCount ? renumbered[startStateField] : FSMNoState;
  ++changeIdField;
  if (debugEnabledField)
    std::cerr << "[deleteStates] Ended for indexed FSM " << debugIdField.text() << ";\n   states remaining = "
              << stateCountField << "; arcs remaining = " << arcCountField << "; max arcs = " << maximumArcCountField
              << "; change id = " << changeIdField << "." << std::endl;
  return stateCountField;
}
