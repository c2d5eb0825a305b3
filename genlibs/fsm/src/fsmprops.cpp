// The property test and structural verification.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmstates.h"
#include "fsm/fsmvec.h"
#include "fsmconnect.h"

namespace {

// Answers which of the wanted properties a machine has, and checks that its start state, labels
// and arcs are well formed. FSMTest first takes what the machine's class already knows, then
// settles the open bits by separate means: trimness by marking useful states, acyclicity by
// topological ordering, and the bits in scanned by a walk over states and arcs. That walk starts
// with its bits set and clears each at a counter-example. FSMVerify stands apart: it stops at the
// first bad item and reports it through the status.
constexpr uint32_t scanned = FSMInputSorted | FSMOutputSorted | FSMCostSorted | FSMTopSorted |
                             FSMInputEpsilonTopSorted | FSMEpsilonTopSorted | FSMNoInputEpsilons |
                             FSMNoInputEpsilonsToo | FSMNoOutputEpsilons | FSMCostless | FSMNonNegative |
                             FSMDeterministic;

// An empty machine counts as trim. A negative bound from markUseful means the marking failed, and
// the answer is then false.
bool isTrim(FSM* fsm, FSMStatus* status) {
  if (FSMClassCapabilities(fsm->cls, FSMHasNumStates) != 0 && fsm->cls->numstates(fsm, status) == 0) return true;
  std::vector<char> useful;
  const int32_t bound = fsmconnect::markUseful(fsm, useful, status);
  if (bound < 0) return false;
  for (int32_t s = 0; s < bound; ++s)
    if (!useful[static_cast<size_t>(s)]) return false;
  return true;
}

// An infinite cost leaves FSMCostless alone, since an infinite final cost only says that the state
// is not final. NaN needs its own test because NaN < 0 is false.
void clearForCost(uint32_t& bits, double cost) {
  if (std::isfinite(cost) && cost != 0) bits &= ~FSMCostless;
  if (cost < 0 || std::isnan(cost)) bits &= ~FSMNonNegative;
}

// The cost bits alone (best path asks only for these): no order checks, and
// done at the first arc that clears all that are wanted.
bool scanCosts(FSM* fsm, uint32_t wanted, uint32_t& bits, FSMStatus* status) {
  FSMStates states;
  if (FSMStatesOpen(fsm, &states, status) == nullptr) return false;
  // Bits outside wanted may still be set when the loop ends early, so the caller must mask the
  // result, as FSMTest does with found & open.
  for (int32_t s = FSMStatesNext(&states, status); s != -1 && (bits & wanted) != 0;
       s = FSMStatesNext(&states, status)) {
    clearForCost(bits, fsm->cls->final(fsm, s, status));
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
    for (int32_t a = 0; a < count; ++a) clearForCost(bits, arcs[a].cost);
  }
  FSMStatesClose(&states, status);
  return true;
}

// Clears the scanned bits at their first counter-example; false when the
// label list could not be made.
bool scan(FSM* fsm, uint32_t wanted, uint32_t& bits, FSMStatus* status) {
  // The cheaper walk serves only when nothing but the two cost bits is wanted; one further bit
  // brings in the full scan.
  if ((wanted & ~(FSMCostless | FSMNonNegative)) == 0) return scanCosts(fsm, wanted, bits, status);
  // Input labels of the current state, sorted to find repeats: labels are any
  // 32-bit value, so no table indexed by label.
  std::vector<int32_t> labels;
  const bool determinism = (wanted & FSMDeterministic) != 0;
  if (determinism) {
    try {
      labels.reserve(256);
    } catch (...) {
      FSMSetError(status, 9, "FSMTest: Can't make label vector");
      return false;
    }
  }
  FSMStates states;
  if (FSMStatesOpen(fsm, &states, status) == nullptr) return false;
  for (int32_t s = FSMStatesNext(&states, status); s != -1; s = FSMStatesNext(&states, status)) {
    clearForCost(bits, fsm->cls->final(fsm, s, status));
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
    for (int32_t a = 0; a < count; ++a) {
      const FSMArc& arc = arcs[a];
      // Comparing neighbours is enough, because a list is sorted exactly when no arc precedes a
      // smaller one next to it.
      if (a > 0) {
        const FSMArc& prev = arcs[a - 1];
        if (FSMCompareInputFirst(&prev, &arc) > 0) bits &= ~FSMInputSorted;
        if (FSMCompareOutputFirst(&prev, &arc) > 0) bits &= ~FSMOutputSorted;
        if (prev.cost > arc.cost) bits &= ~FSMCostSorted;
      }
      // A self-loop also breaks topological order: an arc from 3 to 3 clears the bit just as one
      // from 3 to 2 does. The two epsilon variants fall only when the offending arc is itself such
      // an epsilon.
      if (arc.nextstate <= s) {
        bits &= ~FSMTopSorted;
        if (arc.ilabel == 0) bits &= ~FSMInputEpsilonTopSorted;
        if (arc.ilabel == 0 && arc.olabel == 0) bits &= ~FSMEpsilonTopSorted;
      }
      if (arc.ilabel == 0) bits &= ~(FSMNoInputEpsilons | FSMNoInputEpsilonsToo);
      if (arc.olabel == 0) bits &= ~FSMNoOutputEpsilons;
      clearForCost(bits, arc.cost);
    }
    // Skipped once one state has been found nondeterministic. Labels 5, 3, 5 sort to 3, 5, 5, and
    // the equal neighbours clear the bit; label 0 is treated like other labels here, so two input
    // epsilons also count as a repeat.
    if (determinism && count > 1 && (bits & FSMDeterministic)) {
      labels.clear();
      for (int32_t a = 0; a < count; ++a) labels.push_back(arcs[a].ilabel);
      std::sort(labels.begin(), labels.end());
      if (std::adjacent_find(labels.begin(), labels.end()) != labels.end()) bits &= ~FSMDeterministic;
    }
  }
  FSMStatesClose(&states, status);
  return true;
}

}  // namespace

uint32_t FSMTest(FSM* fsm, uint32_t wanted, FSMStatus* status) {
  uint32_t bits = 0;
  uint32_t known = 0;
  if (FSMClassCapabilities(fsm->cls, FSMHasProps) != 0) {
    // The mask drops values that the class reports without vouching for them; only bits in known
    // are settled.
    bits = fsm->cls->props(fsm, &known, status) & known;
  }
  const uint32_t open = wanted & ~known;
  if ((open & FSMTrim) && isTrim(fsm, status)) bits |= FSMTrim;
  if (open & (FSMAcyclic | FSMInputEpsilonAcyclic | FSMEpsilonAcyclic)) {
    // Tried from the strongest property to the weakest. A machine without cycles has no epsilon
    // cycles either, so one success settles the weaker bits and the later searches are skipped.
    if ((open & FSMAcyclic) && fsmtoporder(fsm, FSMEveryArc, nullptr, nullptr, status) == 1)
      bits |= FSMAcyclic | FSMInputEpsilonAcyclic | FSMEpsilonAcyclic;
    else if ((open & (FSMInputEpsilonAcyclic)) && fsmtoporder(fsm, FSMInputEpsilonArc, nullptr, nullptr, status) == 1)
      bits |= FSMInputEpsilonAcyclic | FSMEpsilonAcyclic;
    else if ((open & FSMEpsilonAcyclic) && fsmtoporder(fsm, FSMEpsilonArc, nullptr, nullptr, status) == 1)
      bits |= FSMEpsilonAcyclic;
  }
  if (open & scanned) {
    uint32_t found = scanned;
    // A failed scan makes the whole answer 0, including bits already settled above.
    if (!scan(fsm, open, found, status)) return 0;
    bits |= found & open;
  }
  return wanted & bits;
}

void FSMVerify(FSM* fsm, const char* name, FSMStatus* status) {
  if (fsm->type != FSMAccep && fsm->type != FSMTrans) {
    FSMSetErrorf(status, 7, "FSMVerify: bad FSM type, %d -- %s", fsm->type, name);
    return;
  }
  const int32_t start = fsm->cls->start(fsm, status);
  // Held in 64 bits and compared against 32-bit destinations. When the class cannot count its
  // states, only negative numbers and the largest int32_t are refused as destinations.
  int64_t limit;  // destinations must lie below it
  if (FSMClassCapabilities(fsm->cls, FSMHasNumStates) != 0) {
    const int32_t n = fsm->cls->numstates(fsm, status);
    if (n < 0) {
      FSMSetErrorf(status, 2, "FSMVerify: bad # of states, %d -- %s", n, name);
      return;
    }
    // A machine with states must have a start among them, and one without states must report -1.
    // With n = 3, starts 0 to 2 pass.
    if ((n > 0 && (start < 0 || start >= n)) || (n == 0 && start != -1)) {
      FSMSetErrorf(status, 2, "FSMVerify: bad start state, %d -- %s", start, name);
      return;
    }
    limit = n;
  } else {
    limit = start >= 0 ? std::numeric_limits<int32_t>::max() : 0;
  }
  FSMStates states;
  if (FSMStatesOpen(fsm, &states, status) == nullptr) return;
  for (int32_t s = FSMStatesNext(&states, status); s != -1; s = FSMStatesNext(&states, status)) {
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
    // Appends name after the other values, so each format must end with its %s. It also closes the
    // iterator, which lets each check below return straight away.
    const auto fault = [&](const char* format, auto... values) {
      FSMSetErrorf(status, 2, format, values..., name);
      FSMStatesClose(&states, status);
    };
    if (count < 0) return fault("FSMVerify: bad # of arcs, %d, from source state %d -- %s", count, s);
    for (int32_t a = 0; a < count; ++a) {
      const FSMArc& arc = arcs[a];
      if (arc.ilabel < 0) return fault("FSMVerify: bad input arc label %d from source state %d -- %s", arc.ilabel, s);
      if (arc.olabel < 0) return fault("FSMVerify: bad output arc label %d from source state %d -- %s", arc.olabel, s);
      // An acceptor stores its one label on both sides of the arc, so the two must be equal.
      if (fsm->type == FSMAccep && arc.ilabel != arc.olabel)
        return fault(
            "FSMVerify: acceptor input arc label %d and output arc label %d do not match from source state %d -- %s",
            arc.ilabel, arc.olabel, s);
      if (arc.nextstate < 0 || arc.nextstate >= limit)
        return fault("FSMVerify: bad destination state %d from source state %d -- %s", arc.nextstate, s);
    }
  }
  FSMStatesClose(&states, status);
}
