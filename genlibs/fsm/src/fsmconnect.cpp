// Trimming: one depth-first search from the start state with Tarjan's
// strongly connected components marks the states that are both reached and
// able to reach a final state.
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmstates.h"
#include "fsmconnect.h"

namespace {

// Finds the states worth keeping in a machine and removes or leaves out the rest. The search
// reports its steps to tarjanVisitor, which keeps order numbers, low links and the two
// reachability flags in Tarjan's marks, indexed by state. markUseful reduces the marks to one flag
// per state; FSMConnect splits the states by it, then deletes the dropped ones in place or copies
// the kept ones into a basic machine.
struct StateMarks {
  int32_t number = -1;
  int32_t low = 0;
  bool accessible = false;
  bool coaccessible = false;
  bool onStack = false;
};

struct Tarjan {
  explicit Tarjan(FSM* machine) : fsm(machine) {}
  FSM* fsm;
  std::vector<StateMarks> marks;
  std::vector<int32_t> stack;
  std::vector<int32_t> component;  // reused for every component
  int32_t counter = 0;
  bool failed = false;

  // Growing may move the marks, so a reference can be held across another call only when that call
  // names a state already entered.
  StateMarks& at(int32_t state) {
    if (static_cast<size_t>(state) >= marks.size()) marks.resize(static_cast<size_t>(state) + 1);
    return marks[static_cast<size_t>(state)];
  }
};

int32_t tarjanVisitor(int32_t event, int32_t source, const FSMArc* arc, void* data, FSMStatus* status) {
  auto* t = static_cast<Tarjan*>(data);
  const int32_t target = arc->nextstate;
  switch (event) {
    case FSMVisitWhite: {
      StateMarks& m = t->at(target);
      m.number = m.low = t->counter++;
      m.accessible = true;
      m.coaccessible = std::isfinite(t->fsm->cls->final(t->fsm, target, status));
      try {
        t->stack.push_back(target);
      } catch (const std::bad_alloc&) {
        FSMSetError(status, 9, "connected: Can't push stack");
        t->failed = true;
        return 0;
      }
      m.onStack = true;
      return 1;
    }
    case FSMVisitGrey:
    case FSMVisitBlack: {
      const StateMarks tm = t->at(target);
      StateMarks& sm = t->at(source);
      // A black target off the stack lies in a component already closed, with no path back to the
      // source, so its number must not lower the source's low.
      if (event == FSMVisitGrey || tm.onStack) {
        if (tm.number < sm.low) sm.low = tm.number;
      }
      if (tm.coaccessible) sm.coaccessible = true;
      return 1;
    }
    case FSMVisitFinish: {
      StateMarks& m = t->at(target);
      if (m.low == m.number) {
        // The states above it on the stack and itself form one component.
        bool any = false;
        std::vector<int32_t>& component = t->component;
        component.clear();
        for (;;) {
          const int32_t s = t->stack.back();
          t->stack.pop_back();
          component.push_back(s);
          t->at(s).onStack = false;
          any = any || t->at(s).coaccessible;
          if (s == target) break;
        }
        // With arcs 0 to 1, 1 to 2, 2 to 1 and 1 to 3, where 3 is final, state 2 finishes unmarked
        // with low 1. When 1 finishes, 2 and 1 are popped; 1 has the flag from 3, and 2 gets it
        // only here.
        if (any)
          for (int32_t s : component) t->at(s).coaccessible = true;
      }
      if (source >= 0) {
        StateMarks& sm = t->at(source);
        const StateMarks& tm = t->at(target);
        if (tm.low < sm.low) sm.low = tm.low;
        if (tm.coaccessible) sm.coaccessible = true;
        return 1;
      }
      return 0;  // only the start's tree is searched
    }
    default:
      return 1;
  }
}

}  // namespace

namespace fsmconnect {

int32_t markUseful(FSM* fsm, std::vector<char>& useful, FSMStatus* status) {
  Tarjan t(fsm);
  const int32_t bound = FSMDepthFirstSearch(fsm, tarjanVisitor, &t, status);
  if (t.failed) return -1;
  useful.assign(static_cast<size_t>(bound > 0 ? bound : 0), 0);
  for (int32_t s = 0; s < bound; ++s)
    if (static_cast<size_t>(s) < t.marks.size()) useful[static_cast<size_t>(s)] = t.marks[static_cast<size_t>(s)].accessible && t.marks[static_cast<size_t>(s)].coaccessible;
  return bound;
}

}  // namespace fsmconnect

// Mode 1 takes over the input: it is trimmed in place where its class can delete states, otherwise
// freed after the copy. Any other mode leaves it alone and returns a new machine.
FSM* FSMConnect(FSM* fsm, int32_t mode, FSMStatus* status) {
  const bool counts = FSMClassCapabilities(fsm->cls, FSMHasNumStates) != 0;
  if (counts && fsm->cls->numstates(fsm, status) == 0)
    return mode == 1 ? fsm : FSMBasicClass.copy(fsm, &FSMBasicClass, status);
  std::vector<char> useful;
  const int32_t bound = fsmconnect::markUseful(fsm, useful, status);
  if (bound < 0) return nullptr;
  const int32_t n = counts ? fsm->cls->numstates(fsm, status) : bound;
  std::vector<int32_t> kept, dropped;
  // Without a start state the bound is 0 while n may be 3; testing the bound first drops all three
  // without reading the empty vector.
  for (int32_t s = 0; s < n; ++s) (s < bound && useful[static_cast<size_t>(s)] ? kept : dropped).push_back(s);
  if (mode == 1 && FSMClassCapabilities(fsm->cls, FSMHasDeleteStates) != 0) {
    if (!dropped.empty()) fsm->cls->deletestates(fsm, dropped.data(), static_cast<int32_t>(dropped.size()), status);
    return fsm;
  }
  FSM* copy = FSMPartialCopy(fsm, &FSMBasicClass, kept.data(), static_cast<int32_t>(kept.size()), status);
  if (mode == 1) FSMFree(fsm, status);
  return copy;
}
