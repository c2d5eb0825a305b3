// Connection: keep the states reachable from the start state from which a
// final state is reachable. Useful states are found by reverse reachability
// from the final states over the reachable part, so a state on a cycle that
// leads to a final state is always kept.
#include "ovfsl/connect.h"

#include <vector>

#include "fsm_failures.h"
#include "ovfsl/arcs.h"

void FSMConnect(anFSM &Machine, bool) {
  if (!Machine.isMutable()) RaiseFSMError("fsmcnnct", mutabilityError, 13601, "[FSMConnect] FSM is not mutable.");
  if (!Machine.supports(deleteStatesFSMOperation))
    RaiseFSMError("fsmcnnct", operationError, 13602,
                  "[FSMConnect] FSM does not support all of the mutable operations FSMConnect requires.");
  const anFSMState start = Machine.startState();
  if (start == FSMNoState) return;
  if (Machine.numberOfFinalStates() == 0) {
    Machine.clear();
    return;
  }
  const std::uint32_t n = Machine.numberOfStates();
  constexpr std::uint8_t entered = 1;
  constexpr std::uint8_t useful = 2;
  std::vector<std::uint8_t> marks(n, 0);
  // Forward: the reachable states, and for each the offsets of its
  // predecessors among the reachable arcs (a reverse adjacency list).
  std::vector<anFSMState> order;
  order.reserve(n);
  std::vector<std::uint32_t> inDegree(n + 1, 0);
  anFSMArcsAccess arcs;
  marks[start] = entered;
  order.push_back(start);
  for (std::size_t i = 0; i < order.size(); ++i) {
    Machine.accessArcs(order[i], arcs, noFSMArcOrder);
    for (std::uint32_t a = 0; a < arcs.count; ++a) {
      const anFSMState t = arcs.nextState(a);
      ++inDegree[t];
      if (!(marks[t] & entered)) {
        marks[t] |= entered;
        order.push_back(t);
      }
    }
  }
  std::vector<std::uint32_t> first(n + 1, 0);
  for (std::uint32_t s = 0; s < n; ++s) first[s + 1] = first[s] + inDegree[s];
  std::vector<anFSMState> predecessors(first[n]);
  std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
  for (anFSMState s : order) {
    Machine.accessArcs(s, arcs, noFSMArcOrder);
    for (std::uint32_t a = 0; a < arcs.count; ++a) predecessors[fill[arcs.nextState(a)]++] = s;
  }
  // Backward from the reachable final states.
  std::vector<anFSMState> stack;
  for (anFSMState s : order)
    if (Machine.isFinalState(s)) {
      marks[s] |= useful;
      stack.push_back(s);
    }
  while (!stack.empty()) {
    const anFSMState s = stack.back();
    stack.pop_back();
    for (std::uint32_t p = first[s]; p < first[s + 1]; ++p) {
      const anFSMState q = predecessors[p];
      if (!(marks[q] & useful)) {
        marks[q] |= useful;
        stack.push_back(q);
      }
    }
  }
  arcs.release();
  std::vector<anFSMState> useless;
  for (anFSMState s = 0; s < n; ++s)
    if (!(marks[s] & useful)) useless.push_back(s);
  if (useless.empty()) return;
  if (useless.size() == n) {
    Machine.clear();
    return;
  }
  Machine.deleteStates(static_cast<std::uint32_t>(useless.size()), useless.data());
}
