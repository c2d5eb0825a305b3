// Machines that once made composition slow, shared by the tests (small
// sizes, results pinned) and the benchmarks (large sizes).
#pragma once

#include <cstdint>

#include "ovfsl/arcs.h"
#include "ovfsl/standard_fsm.h"

// A start state with n empty-label arcs to n states of one arc each, all
// leading to one final state: state 0, states 1 to n, final state n + 1.
// Costs are on a 1/1024 grid.
inline void BuildEmptyArcStar(aStandardFSM &Machine, std::uint32_t N) {
  Machine.reserve(N + 2, 2 * N);
  Machine.addEmptyStates(N + 2);
  anArcsWorkSpace space(Machine.arcView(), N);
  for (std::uint32_t i = 1; i <= N; ++i) {
    const std::uint32_t k = space.newArc();
    space.setArc(k, FSMNoAnnotation, i, FSMEpsilon);
    space.outputLabels[k] = FSMEpsilon;
    space.costs[k] = static_cast<anFSMCost>(i % 3) / 1024.0F;
  }
  Machine.assignState(0, space, FSMNoAnnotation, FSMWorstCost);
  for (std::uint32_t i = 1; i <= N; ++i) {
    space.count = 0;
    const std::uint32_t k = space.newArc();
    const anFSMLabel letter = static_cast<anFSMLabel>(i % 26 + 1);
    space.setArc(k, FSMNoAnnotation, N + 1, letter);
    space.outputLabels[k] = letter;
    space.costs[k] = static_cast<anFSMCost>(i % 7) / 1024.0F;
    Machine.assignState(i, space, FSMNoAnnotation, FSMWorstCost);
  }
  Machine.assignFinalState(N + 1, 0.5F);
  Machine.assignStartState(0);
}

// One final state with a loop x:x for each label from First to Last, each
// costing its label's number / 1024.
inline void BuildIdentity(aStandardFSM &Machine, anFSMLabel First, anFSMLabel Last) {
  Machine.addEmptyStates(1);
  anArcsWorkSpace space(Machine.arcView(), Last - First + 1);
  for (anFSMLabel label = First; label <= Last; ++label) {
    const std::uint32_t k = space.newArc();
    space.setArc(k, FSMNoAnnotation, 0, label);
    space.outputLabels[k] = label;
    space.costs[k] = static_cast<anFSMCost>(label) / 1024.0F;
  }
  Machine.assignState(0, space, FSMNoAnnotation, 0.0F);
  Machine.assignStartState(0);
}
