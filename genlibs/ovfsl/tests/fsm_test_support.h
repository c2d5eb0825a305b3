// Building small standard machines from arc lists in tests.
#pragma once

#include <algorithm>
#include <tuple>
#include <vector>

#include "ovfsl/arcs.h"
#include "ovfsl/standard_fsm.h"

struct aTestArc {
  anFSMState from;
  anFSMLabel input;
  anFSMLabel output;
  anFSMState to;
  anFSMCost cost = 0.0F;
  anFSMAnnotation annotation = FSMNoAnnotation;
  bool operator==(const aTestArc &) const = default;
};

inline anFSMArcView ViewOf(std::initializer_list<anFSMArcComponent> Members) {
  anFSMArcView view;
  for (anFSMArcComponent m : Members) view.insert(m);
  return view;
}

inline anFSMArcView TransducerView() { return DefaultFSMArcView(); }
inline anFSMArcView AcceptorView() {
  return ViewOf({annotationFSMArcComponent, costFSMArcComponent, targetStateFSMArcComponent,
                 inputLabelFSMArcComponent});
}

// Adds States states and the arcs (through one work space per state), the
// final states with their costs, and the start state 0 when there are states.
inline void Build(anFSM &Machine, std::uint32_t States, const std::vector<aTestArc> &Arcs,
                  const std::vector<std::pair<anFSMState, anFSMCost>> &Finals) {
  if (States == 0) return;
  Machine.addEmptyStates(States);
  anArcsWorkSpace space(Machine.arcView(), 0);
  for (anFSMState s = 0; s < States; ++s) {
    space.count = 0;
    for (const aTestArc &a : Arcs) {
      if (a.from != s) continue;
      const std::uint32_t i = space.newArc();
      space.setArc(i, a.annotation, a.to, a.input);
      if (space.outputLabels != space.inputLabels) space.outputLabels[i] = a.output;
      if (space.costs) space.costs[i] = a.cost;
    }
    if (space.count) Machine.addArcs(s, space);
  }
  for (const auto &[state, cost] : Finals) Machine.assignFinalState(state, cost);
  Machine.assignStartState(0);
}

// Every arc of the machine in stored order, state by state.
inline std::vector<aTestArc> ArcsOf(anFSM &Machine, anFSMArcOrder Order = noFSMArcOrder) {
  std::vector<aTestArc> arcs;
  anFSMArcsAccess access;
  for (anFSMState s = 0; s < Machine.numberOfStates(); ++s) {
    Machine.accessArcs(s, access, Order);
    for (std::uint32_t i = 0; i < access.count; ++i)
      arcs.push_back({s, access.inputLabel(i), access.outputLabel(i), access.nextState(i), access.cost(i),
                      access.annotation(i)});
  }
  return arcs;
}
