// Epsilon removal: each state takes the non-epsilon arcs of the states its
// epsilon paths reach, raised by the path's cost, merged per (input,
// output, next state) at the least cost.
#include <cmath>
#include <limits>
#include <vector>

#include "cdt_wrap.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"

namespace {

// Removes epsilon arcs without changing the least cost of what a machine accepts. FSMRmEpsilon
// makes a sorted working copy, has epsclosure list for each state the useful states its epsilon
// paths reach with their least distances, and then builds each result state by merging the sorted
// arc lists of that state and its closure. The merge queue holds at most one arc per source list;
// taking one out brings in its successor. Arcs must be input-sorted before either step, since the
// closure relies on epsilons coming first and the merge on ascending lists.
constexpr float infinity = std::numeric_limits<float>::infinity();

bool isEpsilon(const FSMArc& arc) { return arc.ilabel == 0 && arc.olabel == 0; }

// One list's current head in the merge. The source and index tell where to resume, and epsilonCost
// is added again to each later arc of the same list.
struct Candidate {
  Dtlink_t link;  // first: the queue's link
  FSMArc arc;
  int32_t source;
  int32_t index;
  float epsilonCost;
};

// Descending by input, output, next state: the queue's last item is the smallest.
int compareCandidates(const void* a, const void* b) {
  return -FSMCompareInputFirst(&static_cast<const Candidate*>(a)->arc, &static_cast<const Candidate*>(b)->arc);
}

using aClosure = std::vector<std::vector<std::pair<int32_t, float>>>;  // per state: (useful state, distance)

// The epsilon closures, or false on an epsilon cycle (status set).
bool epsclosure(FSM* fsm, int32_t n, aClosure& closure, FSMStatus* status) {
  // Must come first: the ordering below never reaches the states of an epsilon cycle, because
  // their pending counts never fall to 0.
  if (FSMTest(fsm, FSMEpsilonAcyclic, status) == 0) {
    FSMSetError(status, 7, "cyclic epsilon closure not supported -- epsclosure");
    return false;
  }
  // A state is useful if it has something to hand over: a finite final cost or a non-epsilon arc.
  // It is kept if it is the start or the target of a non-epsilon arc, and so can still be reached
  // once the epsilons are gone.
  std::vector<char> useful(static_cast<size_t>(n), 0), kept(static_cast<size_t>(n), 0);
  std::vector<int32_t> incoming(static_cast<size_t>(n), 0);
  const int32_t start = fsm->cls->start(fsm, status);
  if (start >= 0 && start < n) kept[static_cast<size_t>(start)] = 1;
  for (int32_t s = 0; s < n; ++s) {
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
    if (std::isfinite(fsm->cls->final(fsm, s, status))) useful[static_cast<size_t>(s)] = 1;
    for (int32_t a = 0; a < count; ++a) {
      if (isEpsilon(arcs[a])) {
        ++incoming[static_cast<size_t>(arcs[a].nextstate)];
      } else {
        useful[static_cast<size_t>(s)] = 1;
        kept[static_cast<size_t>(arcs[a].nextstate)] = 1;
      }
    }
  }
  // A topological order of the epsilon arcs over every state (Kahn), to
  // be walked backwards.
  std::vector<int32_t> byPosition, pending(incoming);
  byPosition.reserve(static_cast<size_t>(n));
  for (int32_t s = 0; s < n; ++s)
    if (pending[static_cast<size_t>(s)] == 0) byPosition.push_back(s);
  for (size_t next = 0; next < byPosition.size(); ++next) {
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, byPosition[next], &arcs, status);
    for (int32_t a = 0; a < count; ++a)
      if (isEpsilon(arcs[a]) && --pending[static_cast<size_t>(arcs[a].nextstate)] == 0)
        byPosition.push_back(arcs[a].nextstate);
  }
  closure.assign(static_cast<size_t>(n), {});
  std::vector<float> distance(static_cast<size_t>(n), infinity);
  std::vector<int32_t> touched;
  // Walking backwards means every epsilon target has its closure complete before a source reads
  // it.
  for (size_t p = byPosition.size(); p-- > 0;) {
    const int32_t d = byPosition[p];
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, d, &arcs, status);
    touched.clear();
    // Keeps the least distance per state. Say d has an epsilon of cost 1 to t, whose closure holds
    // v at 2, and another of cost 4 to a useful v: v is joined at 3 and at 4, and 3 stays.
    const auto join = [&](int32_t v, float w) {
      float& current = distance[static_cast<size_t>(v)];
      if (current == infinity) touched.push_back(v);
      if (w < current) current = w;
    };
    // Stops at the first non-epsilon arc, which is right only because sorting puts the 0:0 arcs
    // first.
    for (int32_t a = 0; a < count && isEpsilon(arcs[a]); ++a) {
      const int32_t target = arcs[a].nextstate;
      if (useful[static_cast<size_t>(target)]) join(target, arcs[a].cost);
      for (const auto& [v, w] : closure[static_cast<size_t>(target)]) join(v, arcs[a].cost + w);
      // The closure is released after its last incoming epsilon arc has been used, which bounds
      // memory. Parallel arcs are counted one by one, so it is not cleared between them.
      if (--incoming[static_cast<size_t>(target)] == 0 && !kept[static_cast<size_t>(target)])
        closure[static_cast<size_t>(target)].clear();
    }
    for (int32_t v : touched) {
      closure[static_cast<size_t>(d)].emplace_back(v, distance[static_cast<size_t>(v)]);
      // Resetting only the touched entries leaves the table all infinity for the next state
      // without a pass over all n.
      distance[static_cast<size_t>(v)] = infinity;
    }
  }
  return true;
}

// Queues the first non-epsilon arc at or after index of the source's list.
bool queueFrom(fsmcdt::aRecordDictionary& queue, FSM* fsm, int32_t source, int32_t index, float w,
               FSMStatus* status) {
  const FSMArc* arcs = nullptr;
  const int32_t count = fsm->cls->arcs(fsm, source, &arcs, status);
  while (index < count && isEpsilon(arcs[index])) ++index;
  // An exhausted list is a normal end, not an error, so the merge simply goes on with one source
  // fewer.
  if (index >= count) return true;
  Candidate c{{}, arcs[index], source, index, w};
  c.arc.cost += w;
  if (queue.insert(&c) != nullptr) return true;
  FSMSetError(status, 9, "FSMRmEpsilon: Can't queue arc");
  return false;
}

}  // namespace

FSM* FSMRmEpsilon(FSM* fsm, int32_t mode, FSMStatus* status) {
  // Mode 1 converts the caller's machine and consumes it; other modes work on a copy and leave the
  // argument alone.
  FSM* work = mode == 1 ? FSMConvert(fsm, &FSMBasicClass, status) : FSMBasicClass.copy(fsm, &FSMBasicClass, status);
  if (work == nullptr) return nullptr;
  const int32_t n = work->cls->numstates(work, status);
  if (FSMTest(work, FSMInputSorted, status) == 0) FSMArcSort(work, FSMCompareInputFirst, 1, status);
  aClosure closure;
  if (!epsclosure(work, n, closure, status)) {
    FSMFree(work, status);
    return nullptr;
  }
  FSM* result = FSMNew(work->type, &FSMBasicClass, status);
  // Result states keep the numbers of the working copy, so nextstate values can be copied
  // unchanged.
  if (n > 0) result->cls->addstates(result, n, status);
  result->cls->setstart(result, work->cls->start(work, status), status);
  fsmcdt::aRecordDictionary queue(sizeof(Candidate), true, compareCandidates);
  std::vector<FSMArc> merged;
  bool ok = queue.isOpen();
  if (!ok) FSMSetError(status, 9, "FSMRmEpsilon: Can't create merge queue");
  for (int32_t i = 0; ok && i < n; ++i) {
    float final = static_cast<float>(work->cls->final(work, i, status));
    for (const auto& [v, w] : closure[static_cast<size_t>(i)]) {
      const double fv = work->cls->final(work, v, status);
      // A state becomes final if an epsilon path leads to a final one: with own cost infinity, a
      // final cost of 1.5 at distance 0.5 gives 2.0.
      if (std::isfinite(fv) && static_cast<float>(fv) + w < final) final = static_cast<float>(fv) + w;
    }
    result->cls->setstatelabel(result, i, work->cls->statelabel(work, i, status), status);
    result->cls->setfinal(result, i, final, status);
    ok = queueFrom(queue, work, i, 0, 0.0f, status);
    for (const auto& [v, w] : closure[static_cast<size_t>(i)]) ok = ok && queueFrom(queue, work, v, 0, w, status);
    merged.clear();
    bool assembling = false;
    FSMArc assembled{};
    while (ok) {
      auto* c = static_cast<Candidate*>(queue.last());
      if (c == nullptr) break;
      // Equal keys arrive one after another, so a single pending arc is enough. If state i has a:a
      // at cost 5 to state 7, and reaches at distance 2 a state with a:a at cost 1 to 7, costs 5
      // and 3 become one arc of cost 3.
      if (assembling && FSMCompareInputFirst(&c->arc, &assembled) == 0) {
        if (c->arc.cost < assembled.cost) assembled.cost = c->arc.cost;
      } else {
        if (assembling && std::isfinite(assembled.cost)) merged.push_back(assembled);
        assembled = c->arc;
        assembling = true;
      }
      // Copied before removal because c points at the queue's own record, and its source, index
      // and cost are needed to queue the next arc.
      const Candidate taken = *c;
      queue.remove(c);
      ok = queueFrom(queue, work, taken.source, taken.index + 1, taken.epsilonCost, status);
    }
    // The last group has no different key after it to push it out, so it is flushed here.
    if (assembling && std::isfinite(assembled.cost)) merged.push_back(assembled);
    if (!merged.empty()) result->cls->setarcs(result, i, merged.data(), static_cast<int32_t>(merged.size()), status);
  }
  FSMFree(work, status);
  if (!ok) {
    FSMFree(result, status);
    return nullptr;
  }
  // Mode 2 returns all n states, including those left unreachable by the removed epsilons; other
  // modes pass the result through FSMConnect.
  return mode == 2 ? result : FSMConnect(result, 1, status);
}
