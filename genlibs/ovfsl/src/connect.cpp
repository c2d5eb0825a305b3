// Connection: keep the states reachable from the start state from which a
// final state is reachable. Useful states are found by reverse reachability
// from the final states over the reachable part, so a state on a cycle that
// leads to a final state is always kept.
#include "ovfsl/connect.h"

#include <algorithm>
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
  // One depth-first search finds the strongly connected parts of the
  // reachable states (Tarjan); a part is useful when one of its states is
  // final or has an arc into a useful part finished before it. No reverse
  // arc lists, so the memory is a few words a state.
  constexpr std::uint8_t onStack = 1;
  constexpr std::uint8_t useful = 2;
  std::vector<std::uint32_t> number(n, 0);  // order of discovery from 1; 0 not reached
  std::vector<std::uint32_t> low(n, 0);
  std::vector<std::uint8_t> marks(n, 0);
  std::vector<anFSMState> part;  // states of the parts not yet finished
  struct aFrame {
    anFSMState state;
    std::uint32_t next;  // its next arc to follow
  };
  std::vector<aFrame> frames;
  anFSMArcsAccess arcs;
  std::uint32_t counter = 0;
  auto enter = [&](anFSMState s) {
    number[s] = low[s] = ++counter;
    marks[s] = onStack | (Machine.isFinalState(s) ? useful : 0);
    part.push_back(s);
    frames.push_back({s, 0});
  };
  enter(start);
  while (!frames.empty()) {
    aFrame &frame = frames.back();
    const anFSMState v = frame.state;
    Machine.accessArcs(v, arcs, noFSMArcOrder);
    bool descended = false;
    while (frame.next < arcs.count) {
      const anFSMState w = arcs.nextState(frame.next++);
      if (number[w] == 0) {
        enter(w);  // may move frames: frame is not used past this
        descended = true;
        break;
      }
      if (marks[w] & onStack)
        low[v] = std::min(low[v], number[w]);
      else
        marks[v] |= marks[w] & useful;
    }
    if (descended) continue;
    frames.pop_back();
    if (low[v] == number[v]) {
      // v roots a part: its states share one verdict.
      std::size_t first = part.size();
      std::uint8_t verdict = 0;
      do verdict |= marks[part[--first]] & useful;
      while (part[first] != v);
      for (std::size_t k = first; k < part.size(); ++k) marks[part[k]] = verdict;
      part.resize(first);
    }
    if (!frames.empty()) {
      const anFSMState parent = frames.back().state;
      low[parent] = std::min(low[parent], low[v]);
      marks[parent] |= marks[v] & useful;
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
