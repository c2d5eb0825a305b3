// State iteration, concatenation, projection and partial copy.
#include "fsm/fsmstates.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "fsm/fsmbasic.h"
#include "fsm/fsmvec.h"

namespace {

// Walks a machine's states, and builds concatenation, projection and partial copy from the same
// class methods. FSMStatesOpen picks one of two walks: a plain count when the class knows its
// number of states, otherwise an exploration that raises its bound as arcs reveal higher state
// numbers. Callers open, call next until it gives -1, and then close, which releases the
// exploration's marks. The editing operations work on the caller's machine or on a copy, depending
// on inPlace, and rewrite arcs in a buffer of their own before setting them.
int32_t countingNext(FSMStates* it, FSMStatus*) { return it->position < it->bound ? it->position++ : -1; }
void countingClose(FSMStates*, FSMStatus*) {}

// Yields every number below the bound in ascending order, so numbers that no arc reaches can
// appear too. With start 2 the bound is 3; if state 0 has an arc to 5 it becomes 6, and 3 to 5
// follow. The position moves on only at the next call, when the state is found marked.
int32_t exploringNext(FSMStates* it, FSMStatus* status) {
  while (it->position < it->bound) {
    const int32_t state = it->position;
    // The vector's template keeps grown slots unmarked.
    if (state >= FSMVecCapacity(it->marks)) FSMVecExtendOf(it->marks, state + 1, status);
    if (it->marks[state] != 0) {
      ++it->position;
      continue;
    }
    it->marks[state] = 1;
    const FSMArc* arcs = nullptr;
    const int32_t count = it->fsm->cls->arcs(it->fsm, state, &arcs, status);
    // The largest int32_t is left out because adding 1 to it would overflow the bound.
    for (int32_t a = 0; a < count; ++a)
      if (arcs[a].nextstate >= it->bound && arcs[a].nextstate < std::numeric_limits<int32_t>::max())
        it->bound = arcs[a].nextstate + 1;
    return state;
  }
  return -1;
}

void exploringClose(FSMStates* it, FSMStatus*) {
  FSMVecFree(it->marks);
  it->marks = nullptr;
}

// Decides between the two walks, and tells FSMPartialCopy whether numstates may be called.
bool canCountStates(const FSM* fsm) { return FSMClassCapabilities(fsm->cls, FSMHasNumStates) != 0; }

constexpr uint32_t concatNeeds = FSMHasNumStates | FSMHasSetStart | FSMHasSetFinal | FSMHasSetStateLabel |
                                 FSMHasAddStates | FSMHasDeleteStates | FSMHasSetArcs | FSMHasAddArcs;

// The machine itself when its class has every method asked for, else its
// conversion (consuming it) to "basic".
FSM* workingForm(FSM* fsm, uint32_t needs, int32_t inPlace, FSMStatus* status) {
  if (inPlace == 1) {
    // All the bits in needs must be present; a class lacking even one forces the conversion.
    if (FSMClassCapabilities(fsm->cls, needs) == needs) return fsm;
    return FSMConvert(fsm, &FSMBasicClass, status);
  }
  return FSMBasicClass.copy(fsm, &FSMBasicClass, status);
}

}  // namespace

FSMStates* FSMStatesOpen(FSM* fsm, FSMStates* it, FSMStatus* status) {
  it->fsm = fsm;
  it->position = 0;
  it->marks = nullptr;
  if (canCountStates(fsm)) {
    it->next = countingNext;
    it->close = countingClose;
    it->bound = fsm->cls->numstates(fsm, status);
    return it;
  }
  const unsigned char unmarked = 0;
  try {
    it->marks = FSMVecCreateOf<unsigned char>(8, &unmarked, status);
  } catch (...) {
    FSMSetError(status, 9, "FSMStatesOpen: Can't allocate states");
    return nullptr;
  }
  it->next = exploringNext;
  it->close = exploringClose;
  // A machine without a start reports -1, which gives a bound of 0 and an empty walk.
  it->bound = fsm->cls->start(fsm, status) + 1;
  return it;
}

// Without a counting class this walks the whole machine and reads every state's arcs, so it is not
// cheap. It gives 0 if the walk cannot be opened.
int32_t FSMNumStates(FSM* fsm, FSMStatus* status) {
  if (canCountStates(fsm)) return fsm->cls->numstates(fsm, status);
  FSMStates it;
  if (FSMStatesOpen(fsm, &it, status) == nullptr) return 0;
  int32_t count = 0;
  while (FSMStatesNext(&it, status) != -1) ++count;
  FSMStatesClose(&it, status);
  return count;
}

// Moves the second machine's states behind the first's n states. It returns 1 after freeing
// second, and 0 with second still owned by the caller.
int32_t append(FSM* first, FSM* second, FSMStatus* status) {
  if (first->type != second->type) {
    first->cls->settype(first, FSMTrans, status);
    second->cls->settype(second, FSMTrans, status);
  }
  if (first == second) {
    FSMSetError(status, 7, "FSM1 and FSM2 must be distinct -- append");
    return 0;
  }
  const int32_t n = FSMNumStates(first, status);
  std::vector<FSMArc> shifted;
  FSMStates it;
  if (FSMStatesOpen(second, &it, status) == nullptr) return 0;
  for (int32_t s = FSMStatesNext(&it, status); s != -1; s = FSMStatesNext(&it, status)) {
    const int32_t target = n + s;
    const int32_t have = first->cls->numstates(first, status);
    // Fills up to and including target: with 4 states present and target 6, three are added.
    if (target >= have) first->cls->addstates(first, target - have + 1, status);
    first->cls->setfinal(first, target, static_cast<float>(second->cls->final(second, s, status)), status);
    first->cls->setstatelabel(first, target, second->cls->statelabel(second, s, status), status);
    const FSMArc* arcs = nullptr;
    const int32_t count = second->cls->arcs(second, s, &arcs, status);
    if (count == 0) continue;
    shifted.assign(arcs, arcs + count);
    // Every number of the second machine shifts by the same n, so its arcs still lead to the right
    // states. The arcs are edited in a copy because the class hands them out as const.
    for (FSMArc& arc : shifted) arc.nextstate += n;
    first->cls->setarcs(first, target, shifted.data(), count, status);
  }
  FSMStatesClose(&it, status);
  second->cls->free(second, status);
  return 1;
}

FSM* FSMConcat(FSM* first, FSM* second, int32_t inPlace, FSMStatus* status) {
  // Start and type are read before workingForm runs, because an in-place conversion consumes its
  // argument.
  const int32_t secondStart = second->cls->start(second, status);
  const int32_t type = first->type;
  FSM* a = workingForm(first, concatNeeds, inPlace, status);
  if (a == nullptr) {
    // In place, the call owns both machines, so the second must not outlive a failure on the
    // first.
    if (inPlace == 1) FSMFree(second, status);
    return nullptr;
  }
  FSM* b = workingForm(second, concatNeeds, inPlace, status);
  if (b == nullptr) {
    FSMFree(a, status);
    return nullptr;
  }
  const int32_t n = FSMNumStates(a, status);
  // A machine without states accepts nothing, so the concatenation accepts nothing either, and an
  // empty machine is returned.
  if (n == 0 || FSMNumStates(b, status) == 0) {
    FSMFree(a, status);
    FSMFree(b, status);
    return FSMNew(type, &FSMBasicClass, status);
  }
  if (append(a, b, status) == 0) {
    FSMFree(a, status);
    FSMFree(b, status);
    return nullptr;
  }
  for (int32_t i = 0; i < n; ++i) {
    const double cost = a->cls->final(a, i, status);
    if (!std::isfinite(cost)) continue;
    // Each final state of the first part gets an epsilon to the second's shifted start, carrying
    // its final cost. With n = 3 and a second start of 1, a state of final cost 0.5 gets an arc of
    // cost 0.5 to state 4 and then stops being final. The loop ends at n, so the second part keeps
    // its final states.
    const FSMArc arc{0, 0, static_cast<float>(cost), secondStart + n};
    a->cls->addarcs(a, i, &arc, 1, status);
    a->cls->setfinal(a, i, std::numeric_limits<float>::infinity(), status);
  }
  return a;
}

FSM* FSMProject(FSM* fsm, int32_t side, int32_t inPlace, FSMStatus* status) {
  // On this refusal the argument is neither changed nor freed, even when inPlace is 1.
  if (fsm->type != FSMTrans) {
    FSMSetError(status, 7, "FSM must be a transducer -- FSMProject");
    return nullptr;
  }
  FSM* work = workingForm(fsm, FSMHasNumStates | FSMHasSetType | FSMHasSetArcs, inPlace, status);
  if (work == nullptr) return nullptr;
  std::vector<FSMArc> rewritten;
  const int32_t n = work->cls->numstates(work, status);
  for (int32_t s = 0; s < n; ++s) {
    const FSMArc* arcs = nullptr;
    const int32_t count = work->cls->arcs(work, s, &arcs, status);
    if (count == 0) continue;
    rewritten.assign(arcs, arcs + count);
    for (FSMArc& arc : rewritten) {
      if (side == 1)
        arc.olabel = arc.ilabel;
      else if (side == 2)
        arc.ilabel = arc.olabel;
    }
    work->cls->setarcs(work, s, rewritten.data(), count, status);
  }
  // The type changes only after the arcs are rewritten, since an acceptor must have equal labels
  // on both sides.
  work->cls->settype(work, FSMAccep, status);
  return work;
}

FSM* FSMPartialCopy(FSM* fsm, const FSMClass* cls, const int32_t* states, int32_t count, FSMStatus* status) {
  const bool counts = canCountStates(fsm);
  int32_t n = counts ? fsm->cls->numstates(fsm, status) : 0;
  // When count equals the number of states the list is not read, and the class's own copy is
  // returned with its numbering. Only this path uses cls; the others build an FSMBasicClass
  // machine.
  if (counts && count == n) return cls->copy(fsm, cls, status);
  FSM* copy = FSMNew(fsm->type, &FSMBasicClass, status);
  if (copy == nullptr) return nullptr;
  if (!counts)
    for (int32_t i = 0; i < count; ++i)
      if (states[i] >= n) n = states[i] + 1;
  if (count <= 0) return copy;
  // At least one element is requested, because malloc(0) may return null, which would be taken for
  // a failure below.
  int32_t* map = static_cast<int32_t*>(std::malloc(static_cast<size_t>(n > 0 ? n : 1) * sizeof(int32_t)));
  FSMArc* buffer = static_cast<FSMArc*>(std::malloc(8 * sizeof(FSMArc)));
  int32_t capacity = 8;
  const auto refused = [&]() -> FSM* {
    std::free(map);
    std::free(buffer);
    copy->cls->free(copy, status);
    FSMSetErrorf(status, 9, "FSMPartialCopy: Can't initialize: %ld", static_cast<long>(n));
    return nullptr;
  };
  if (map == nullptr || buffer == nullptr) return refused();
  for (int32_t i = 0; i < n; ++i) map[i] = -1;
  // Gives each listed state its index in the list as new number: for {4, 1}, state 4 becomes 0 and
  // 1 stays 1. If a state is listed twice, arcs to it lead to the later copy.
  for (int32_t i = 0; i < count; ++i)
    if (states[i] >= 0 && states[i] < n) map[states[i]] = i;
  copy->cls->addstates(copy, count, status);
  const int32_t start = fsm->cls->start(fsm, status);
  // If the old start was not selected, the copy has no start.
  copy->cls->setstart(copy, start >= 0 && start < n ? map[start] : -1, status);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t s = states[i];
    copy->cls->setfinal(copy, i, static_cast<float>(fsm->cls->final(fsm, s, status)), status);
    copy->cls->setstatelabel(copy, i, fsm->cls->statelabel(fsm, s, status), status);
    const FSMArc* arcs = nullptr;
    const int32_t numarcs = fsm->cls->arcs(fsm, s, &arcs, status);
    if (numarcs > capacity) {
      // The result goes to a separate pointer because a failed realloc leaves the old buffer
      // allocated, and refused must still free it.
      void* larger = std::realloc(buffer, static_cast<size_t>(numarcs) * sizeof(FSMArc));
      if (larger == nullptr) return refused();
      buffer = static_cast<FSMArc*>(larger);
      capacity = numarcs;
    }
    int32_t kept = 0;
    for (int32_t a = 0; a < numarcs; ++a) {
      const int32_t target = arcs[a].nextstate;
      // Arcs to unlisted states are dropped. The range test comes before the lookup, since a
      // target may lie beyond the map when n was taken from the list.
      if (target < 0 || target >= n || map[target] == -1) continue;
      buffer[kept] = arcs[a];
      buffer[kept++].nextstate = map[target];
    }
    if (kept > 0) copy->cls->setarcs(copy, i, buffer, kept, status);
  }
  std::free(map);
  std::free(buffer);
  return copy;
}
