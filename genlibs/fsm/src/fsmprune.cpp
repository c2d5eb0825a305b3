// Pruning of acyclic machines and the language-model sequence.
#include <cmath>
#include <limits>
#include <vector>

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmstates.h"

namespace {

// Drops the arcs of an acyclic machine that lie on no path close enough to the best one, and uses
// that to filter a lattice through groups of language models. FSMPrune runs a depth-first search
// to get each state's least cost to a final state, then walks the states in topological order,
// adding the least cost from the start and copying the arcs that stay under the limit.
// ApplyLanguageModels prunes a projection of the lattice, narrows it group by group through
// compositions, and finally composes the lattice with what is left.
constexpr float infinity = std::numeric_limits<float>::infinity();

// Shared by the search and by FSMPrune. States are appended to finished when the search leaves
// them, so in an acyclic machine a state comes after all its successors.
struct Distances {
  FSM* fsm;
  std::vector<float> beta;  // least cost to a final state
  std::vector<int32_t> finished;
  bool cyclic = false;

  // Grows the table on demand, so the number of states need not be known; a state not yet met
  // reads as infinity. Growth can move the storage and invalidate references taken earlier.
  float& at(int32_t state) {
    if (static_cast<size_t>(state) >= beta.size()) beta.resize(static_cast<size_t>(state) + 1, infinity);
    return beta[static_cast<size_t>(state)];
  }
};

// Returning 0 stops the search and 1 continues it. A new state starts from its own final cost, and
// each arc then lowers its source once the target's value is complete: at once for a black target,
// on finishing for a tree arc.
int32_t distanceVisitor(int32_t event, int32_t source, const FSMArc* arc, void* data, FSMStatus* status) {
  auto* d = static_cast<Distances*>(data);
  const int32_t target = arc->nextstate;
  switch (event) {
    case FSMVisitWhite:
      d->at(target) = static_cast<float>(d->fsm->cls->final(d->fsm, target, status));
      return 1;
    case FSMVisitGrey:
      // A grey target is still open on the search path, so this arc closes a cycle and least costs
      // could not be settled in one pass.
      d->cyclic = true;
      return 0;
    case FSMVisitBlack:
      d->at(source) = std::min(d->at(source), arc->cost + d->at(target));
      return 1;
    default:  // finished
      d->finished.push_back(target);
      if (source < 0) return 0;  // only the start's tree
      d->at(source) = std::min(d->at(source), arc->cost + d->at(target));
      return 1;
  }
}

}  // namespace

FSM* FSMPrune(FSM* fsm, float threshold, FSMStatus* status) {
  FSM* result = FSMNew(fsm->type, &FSMBasicClass, status);
  const int32_t start = fsm->cls->start(fsm, status);
  if (result == nullptr || start < 0) return result;
  Distances d{fsm, {}, {}, false};
  FSMDepthFirstSearch(fsm, distanceVisitor, &d, status);
  if (d.cyclic) {
    FSMSetError(status, 7, "FSM is cyclic -- FSMPrune");
    FSMFree(result, status);
    return nullptr;
  }
  // If no final state can be reached this is infinity, and the strict test below then drops all
  // arcs.
  const float limit = threshold + d.at(start);
  std::vector<float> alpha(d.beta.size(), infinity);
  std::vector<int32_t> made(d.beta.size(), -1);
  // Makes the result's state for s on first use, so only the start and targets of kept arcs are
  // copied and numbered.
  const auto resultState = [&](int32_t s) {
    if (made[static_cast<size_t>(s)] < 0) {
      made[static_cast<size_t>(s)] = result->cls->addstates(result, 1, status);
      result->cls->setfinal(result, made[static_cast<size_t>(s)], static_cast<float>(fsm->cls->final(fsm, s, status)),
                            status);
      result->cls->setstatelabel(result, made[static_cast<size_t>(s)], fsm->cls->statelabel(fsm, s, status), status);
    }
    return made[static_cast<size_t>(s)];
  };
  alpha[static_cast<size_t>(start)] = 0.0f;
  resultState(start);
  std::vector<FSMArc> kept;
  // Reverse finishing order puts a state after all its predecessors, so its alpha is settled
  // before its own arcs are weighed.
  for (auto s = d.finished.rbegin(); s != d.finished.rend(); ++s) {  // topological order
    if (made[static_cast<size_t>(*s)] < 0) continue;
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, *s, &arcs, status);
    kept.clear();
    for (int32_t a = 0; a < count; ++a) {
      const int32_t t = arcs[a].nextstate;
      const float through = alpha[static_cast<size_t>(*s)] + arcs[a].cost;
      // Cost from the start, arc cost and cost to the end together give the best path through this
      // arc. With limit 2.5, alpha 1.0 and cost 0.5, a beta of 0.75 gives 2.25 and stays, while
      // 1.0 gives 2.5 and goes. The negated form drops NaN too.
      if (!(through + d.at(t) < limit)) continue;
      if (through < alpha[static_cast<size_t>(t)]) alpha[static_cast<size_t>(t)] = through;
      kept.push_back(FSMArc{arcs[a].ilabel, arcs[a].olabel, arcs[a].cost, resultState(t)});
    }
    if (!kept.empty()) result->cls->setarcs(result, made[static_cast<size_t>(*s)], kept.data(),
                                            static_cast<int32_t>(kept.size()), status);
  }
  return result;
}

FSM* ApplyLanguageModels(FSM* lattice, const FSMLanguageModelSet* models, FSMStatus* status) {
  if (models == nullptr || models->on == 0) return lattice;
  FSM* projected = FSMProject(lattice, 2, 0, status);
  if (projected == nullptr) return nullptr;
  // The test in FSMPrune is strict, so a threshold of 0 would lose even the best path; this small
  // margin keeps it.
  FSM* f = FSMPrune(projected, 0.001f, status);
  FSMFree(projected, status);
  if (f == nullptr) return nullptr;
  FSMZeroCosts(f, status);
  for (int32_t g = 0; g < models->groupCount && f != nullptr; ++g) {
    const FSMLanguageModelGroup& group = models->groups[g];
    FSM* p = FSMBasicClass.copy(f, &FSMBasicClass, status);
    for (int32_t m = 0; m < group.modelCount && p != nullptr; ++m) {
      FSM* next = FSMCompose(p, group.models[m], 0, status);
      FSMFree(p, status);
      p = next;
    }
    if (p != nullptr) p = FSMConnect(p, 1, status);
    if (p == nullptr) {
      FSMFree(f, status);
      return nullptr;
    }
    // A group whose composed machine contains the marker label is passed over, leaving f as it was
    // for the next group.
    if (FSMHasLabel(p, models->markerLabel, 0, status) != 0) {
      FSMFree(p, status);
      continue;
    }
    FSM* c1 = FSMCompose(p, models->first, 2, status);
    FSM* c2 = c1 != nullptr ? FSMCompose(c1, group.groupMachine, 2, status) : nullptr;
    FSM* c3 = c2 != nullptr ? FSMCompose(c2, models->second, 2, status) : nullptr;
    FSM* c4 = c3 != nullptr ? FSMCompose(c3, models->third, 2, status) : nullptr;
    FSM* narrowed = c4 != nullptr ? FSMPrune(c4, 0.9f, status) : nullptr;
    if (narrowed != nullptr) {
      FSMZeroCosts(narrowed, status);
      narrowed = FSMProject(narrowed, 1, 1, status);
    }
    FSM* composed = narrowed != nullptr ? FSMCompose(f, narrowed, 1, status) : nullptr;
    // The composition with mode 1 takes over f and narrowed, so f is freed here only when that
    // call was not made.
    if (narrowed == nullptr) FSMFree(f, status);
    f = composed != nullptr ? FSMCompact(composed, 1, status) : nullptr;
    FSMFree(c4, status);
    FSMFree(c3, status);
    FSMFree(c2, status);
    FSMFree(c1, status);
    FSMFree(p, status);
  }
  if (f == nullptr) {
    FSMFree(lattice, status);
    return nullptr;
  }
  // With its costs zeroed, f acts only as a filter on label sequences, and the costs in the result
  // come from the lattice.
  FSMZeroCosts(f, status);
  FSM* result = FSMCompose(lattice, f, 0, status);
  FSMFree(f, status);
  FSMFree(lattice, status);
  return result != nullptr ? FSMCompact(result, 1, status) : nullptr;
}
