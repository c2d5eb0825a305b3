// Topological order and arc sorting.
#include <cstdlib>
#include <vector>

#include "fsm/fsmbasic.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmvec.h"

bool FSMEveryArc(const FSMArc&) { return true; }
// Label 0 is epsilon. Only the input side is tested, so an arc 0:5 passes here but not in
// FSMEpsilonArc.
bool FSMInputEpsilonArc(const FSMArc& arc) { return arc.ilabel == 0; }
bool FSMEpsilonArc(const FSMArc& arc) { return arc.ilabel == 0 && arc.olabel == 0; }

namespace {

// Carried through the search as its untyped data pointer; the visitor fills it and fsmtoporder
// reads it afterwards.
struct TopOrder {
  FSMArcFilter filter;
  int32_t* finishing;  // machine vector, -1 until finished
  int32_t finished;
  bool cycle;
};

int32_t topOrderVisitor(int32_t event, int32_t, const FSMArc* arc, void* data, FSMStatus* status) {
  auto* order = static_cast<TopOrder*>(data);
  // The pseudo-arc of a root passes every filter.
  const bool passes = order->filter(*arc) || event == FSMVisitFinish;
  switch (event) {
    case FSMVisitWhite:
      return passes ? 1 : 2;
    case FSMVisitGrey:
      // A grey target is still on the search path, so an arc to it that passes the filter closes a
      // cycle.
      if (passes) {
        order->cycle = true;
        return 0;
      }
      return 1;
    case FSMVisitFinish:
      // The first size may be only a guess. Extending fills new entries with -1, so unfinished
      // states stay recognisable.
      if (arc->nextstate >= FSMVecCapacity(order->finishing)) FSMVecExtendOf(order->finishing, arc->nextstate + 1, status);
      order->finishing[arc->nextstate] = order->finished++;
      return 1;
    default:
      return 1;
  }
}

}  // namespace

// Returns 1 when no cycle is found or there is no start state, 0 on a cycle or when the time
// vector can't be allocated. Without a cycle a state finishes after those it leads to, so reversed
// finishing times give the order. The caller owns the vector left in *order.
int32_t fsmtoporder(FSM* fsm, FSMArcFilter filter, int32_t** order, int32_t* count, FSMStatus* status) {
  if (order != nullptr) *order = nullptr;
  if (count != nullptr) *count = 0;
  if (fsm->cls->start(fsm, status) < 0) return 1;
  const bool counts = FSMClassCapabilities(fsm->cls, FSMHasNumStates) != 0;
  // Never zero, since FSMVecCreate raises an exception for a count of zero.
  const int32_t size = counts && fsm->cls->numstates(fsm, status) > 0 ? fsm->cls->numstates(fsm, status) : 8;
  const int32_t unfinished = -1;
  TopOrder top{filter, nullptr, 0, false};
  try {
    top.finishing = FSMVecCreateOf<int32_t>(size, &unfinished, status);
  } catch (...) {
    FSMSetErrorf(status, 9, "fsmtoporder: Can't allocate %ld time vector", static_cast<long>(size));
    return 0;
  }
  const int32_t bound = FSMDepthFirstSearch(fsm, topOrderVisitor, &top, status);
  if (order != nullptr && bound > 0) {
    int32_t* positions = FSMVecCreateOf<int32_t>(bound, nullptr, status);
    for (int32_t i = 0; i < bound; ++i) {
      const int32_t f = i < FSMVecCapacity(top.finishing) ? top.finishing[i] : -1;
      // The last state to finish comes first: for a chain 0, 1, 2 the times are 2, 1, 0, and state
      // 0 gets 3 - 2 - 1 = 0. After a cycle, or for an unfinished state, the state's own number is
      // used.
      positions[i] = top.cycle || f < 0 ? i : bound - f - 1;
    }
    *order = positions;
  }
  if (count != nullptr) *count = bound;
  FSMVecFree(top.finishing);
  return top.cycle ? 0 : 1;
}

// Comparing rather than subtracting keeps extreme labels from overflowing.
int FSMCompareInputFirst(const void* a, const void* b) {
  const auto* x = static_cast<const FSMArc*>(a);
  const auto* y = static_cast<const FSMArc*>(b);
  if (x->ilabel != y->ilabel) return x->ilabel < y->ilabel ? -1 : 1;
  if (x->olabel != y->olabel) return x->olabel < y->olabel ? -1 : 1;
  if (x->nextstate != y->nextstate) return x->nextstate < y->nextstate ? -1 : 1;
  return 0;
}

int FSMCompareOutputFirst(const void* a, const void* b) {
  const auto* x = static_cast<const FSMArc*>(a);
  const auto* y = static_cast<const FSMArc*>(b);
  if (x->olabel != y->olabel) return x->olabel < y->olabel ? -1 : 1;
  if (x->ilabel != y->ilabel) return x->ilabel < y->ilabel ? -1 : 1;
  if (x->nextstate != y->nextstate) return x->nextstate < y->nextstate ? -1 : 1;
  return 0;
}

// Callers must go on with the returned machine. It is the one passed in only if inPlace is 1 and
// its class has both needed capabilities but not FSMOwnArcOrder; otherwise it is a basic copy.
FSM* FSMArcSort(FSM* fsm, FSMArcComparison comparison, int32_t inPlace, FSMStatus* status) {
  const uint32_t needs = FSMHasSetArcs | FSMHasNumStates;
  const bool own = inPlace == 1 && FSMClassCapabilities(fsm->cls, needs | FSMOwnArcOrder) == needs;
  FSM* work = own ? fsm : FSMBasicClass.copy(fsm, &FSMBasicClass, status);
  if (work == nullptr) return nullptr;
  std::vector<FSMArc> sorted;
  const int32_t n = work->cls->numstates(work, status);
  for (int32_t s = 0; s < n; ++s) {
    const FSMArc* arcs = nullptr;
    const int32_t count = work->cls->arcs(work, s, &arcs, status);
    if (count <= 1) continue;
    sorted.assign(arcs, arcs + count);
    std::qsort(sorted.data(), sorted.size(), sizeof(FSMArc), comparison);
    work->cls->setarcs(work, s, sorted.data(), count, status);
  }
  return work;
}
