// The standard machine's arc lists: checking, merging, replacing, sorting and
// handing arcs out to access objects and work spaces.
#include <cstring>

#include "arc_sort.h"
#include "cppbase/images.h"
#include "fsm_failures.h"
#include "ovfsl/standard_fsm.h"

// Adds, replaces and hands out the arcs of a machine's states. Incoming work spaces and access
// objects become one borrowed view of arrays, and checkArcs goes over the whole of it before the
// state's list is touched. A change then works on a layout of the state: room is made, arcs are
// appended and sorted, and writeBack puts the layout back. Totals and largest labels are updated
// on the way or marked stale, and the change number moves on so that access objects can tell that
// what they hold is out of date.
aStandardFSM::anIncomingArcs aStandardFSM::incoming(const anArcsWorkSpace &Arcs) {
  return {Arcs.count, Arcs.annotations, Arcs.costs, Arcs.nextStates, Arcs.inputLabels, Arcs.outputLabels, true};
}

aStandardFSM::anIncomingArcs aStandardFSM::incoming(const anFSMArcsAccess &Arcs) {
  // An access object that holds nothing may still carry old pointers and an old count, so it is
  // turned into an empty list.
  if (!Arcs.holding) return {0, nullptr, nullptr, nullptr, nullptr, nullptr, false};
  return {Arcs.count, Arcs.annotations, Arcs.costs, Arcs.nextStates, Arcs.inputLabels, Arcs.outputLabels, false};
}

// Tests count, costs, targets and labels in that order and changes nothing in the machine. The
// label loops also gather the largest labels and whether an epsilon occurs, which saves the
// callers a second pass.
aStandardFSM::aCheckResult aStandardFSM::checkArcs(const char *Operation, anFSMState State,
                                                   const anIncomingArcs &Arcs, std::uint32_t StateLimit) const {
  const std::uint32_t n = Arcs.count;
  if (n > FSMMaximumCount) {
    if (std::strcmp(Operation, "mergeArcs") == 0)
      RaiseFSMError(fsmUnit, rangeError, 13307,
                    "[mergeArcs] The number of incoming arcs is %(1), but must be less than or equal to %(2).",
                    UnsignedImage(n), UnsignedImage(FSMMaximumCount));
    RaiseFSMError(fsmUnit, rangeError, 13359,
                  "[replaceArcs] The number of incoming arcs is %(1), but must be less than or equal to %(2).",
                  UnsignedImage(n), UnsignedImage(FSMMaximumCount));
  }
  // Incoming costs are tested just when the machine's view has costs; otherwise appendArcs has no
  // column to put them in.
  if (Arcs.costs != nullptr && arcViewField.contains(costFSMArcComponent))
    for (std::uint32_t i = 0; i < n; ++i)
      if (Arcs.costs[i] == FSMWorstCost) reportInvalidArc(Operation, State, Arcs.workSpace, i);
  // StateLimit is one above the highest target allowed. It is a parameter because addState must
  // allow the state it is about to create.
  for (std::uint32_t i = 0; i < n; ++i)
    if (Arcs.nextStates[i] >= StateLimit) reportInvalidArc(Operation, State, Arcs.workSpace, i);
  aCheckResult result;
  // Without a map the limit is 0xFFFD. A map's largest value could lie higher, so the loop tests
  // for 0xFFFE and 0xFFFF on its own.
  const anFSMLabel inputLimit = inputLabelMapField ? inputLabelMapField->largestSymbolValue() : 0xFFFD;
  for (std::uint32_t i = 0; i < n; ++i) {
    const anFSMLabel label = Arcs.inputLabels[i];
    if (label >= 0xFFFE || label > inputLimit) reportInvalidArc(Operation, State, Arcs.workSpace, i);
    if (label == FSMEpsilon) result.inputEpsilon = true;
    if (label > result.largestInput) result.largestInput = label;
  }
  // An acceptor's output labels are not looked at, so the output fields of the result keep their
  // initial values.
  if (isTransducer()) {
    const anFSMLabel outputLimit = outputLabelMapField ? outputLabelMapField->largestSymbolValue() : 0xFFFD;
    for (std::uint32_t i = 0; i < n; ++i) {
      const anFSMLabel label = Arcs.outputLabels[i];
      if (label >= 0xFFFE || label > outputLimit) reportInvalidArc(Operation, State, Arcs.workSpace, i);
      if (label == FSMEpsilon) result.outputEpsilon = true;
      if (label > result.largestOutput) result.largestOutput = label;
    }
  }
  return result;
}

void aStandardFSM::takeLargestLabels(const aCheckResult &Check, std::uint32_t Count) {
  if (Count == 0) return;
  // A stale largest label is still an upper bound, so meeting it is enough to make it exact again.
  // With 40 stored as stale, an incoming 40 clears the mark, while an incoming 30 leaves both
  // value and mark alone.
  if (largestInputLabelField == FSMNoLabel || Check.largestInput >= largestInputLabelField) {
    largestInputLabelField = Check.largestInput;
    largestInputLabelStale = false;
  }
  if (isTransducer() && (largestOutputLabelField == FSMNoLabel || Check.largestOutput >= largestOutputLabelField)) {
    largestOutputLabelField = Check.largestOutput;
    largestOutputLabelStale = false;
  }
}

// The layout must already have room behind its present arcs for all the incoming ones. Its own
// columns decide what is stored: a missing annotation or cost column is filled with the neutral
// value, and an incoming column the layout lacks is dropped.
void aStandardFSM::appendArcs(const anIncomingArcs &Arcs, aStateLayout &Layout) {
  const std::uint32_t at = Layout.count;
  const std::uint32_t n = Arcs.count;
  if (Layout.arcAnnotations) {
    if (Arcs.annotations)
      std::memcpy(Layout.arcAnnotations + at, Arcs.annotations, n * 4);
    else
      for (std::uint32_t i = 0; i < n; ++i) Layout.arcAnnotations[at + i] = FSMNoAnnotation;
  }
  if (Layout.arcCosts) {
    if (Arcs.costs)
      std::memcpy(Layout.arcCosts + at, Arcs.costs, n * 4);
    else
      for (std::uint32_t i = 0; i < n; ++i) Layout.arcCosts[at + i] = 0.0F;
  }
  std::memcpy(Layout.nextStates + at, Arcs.nextStates, n * 4);
  std::memcpy(Layout.inputLabels + at, Arcs.inputLabels, n * 2);
  if (isTransducer()) std::memcpy(Layout.outputLabels + at, Arcs.outputLabels, n * 2);
  Layout.count = at + n;
}

void aStandardFSM::sortLayout(aStateLayout &Layout, anFSMArcOrder Order) {
  if (Layout.count < 2 || Order == noFSMArcOrder) return;
  // SortArcs may hand back fewer arcs than it was given, so its result becomes the count. Lists
  // that skip the sort keep all their arcs.
  Layout.count = SortArcs({Layout.arcAnnotations, Layout.arcCosts, Layout.nextStates, Layout.inputLabels,
                           Layout.outputLabels},
                          Layout.count, Order);
}

// Works on a layout taken by the caller and writes it back itself, unlike replaceArcs, which
// leaves that to its callers.
void aStandardFSM::mergeArcs(aStateLayout &Layout, const anIncomingArcs &Arcs) {
  const std::uint32_t n = Arcs.count;
  if (n == 0) {
    // Even an empty merge moves the change number, so access objects fetch their arcs again.
    ++changeIdField;
    return;
  }
  const aCheckResult check = checkArcs("mergeArcs", Layout.state, Arcs, stateCountField);
  const std::uint32_t m = Layout.count;
  // Added in 64 bits, so that a sum too large for 32 bits cannot wrap round and slip under the
  // limit.
  if (std::uint64_t(m) + n > FSMMaximumCount)
    RaiseFSMError(fsmUnit, capacityError, 13308,
                  "[mergeArcs] The number of existing arcs is %(1) and the number of incoming arcs is %(2), so the "
                  "merged arc list must hold %(3) arcs, which exceeds %(4), the maximum number of arcs allowed in "
                  "any single arc list.",
                  UnsignedImage(m), UnsignedImage(n), std::to_string(std::uint64_t(m) + n),
                  UnsignedImage(FSMMaximumCount));
  // Room is made for all m + n arcs, since the sort that may shorten the list runs after they have
  // been written. The epsilon flags are added to and not reset, as the old arcs stay.
  relayoutState(Layout, m + n);
  if (check.inputEpsilon) Layout.flags |= inputEpsilonsFlag;
  if (isTransducer() && check.outputEpsilon) Layout.flags |= outputEpsilonsFlag;
  takeLargestLabels(check, n);
  appendArcs(Arcs, Layout);
  sortLayout(Layout, arcOrderField);
  writeBack(Layout);
  // The total grows by what the list gained after sorting and not by n: 5 arcs merged with 3 that
  // sort down to 7 add 2.
  arcCountField += Layout.count - m;
  // A list longer than the known maximum makes it exact. If the list that stood at the maximum
  // came out of the sort shorter than before, the maximum can no longer be relied on and is marked
  // stale.
  if (Layout.count > maximumArcCountField) {
    maximumArcCountField = Layout.count;
    maximumArcCountStale = false;
  } else if (m == maximumArcCountField && Layout.count < m) {
    maximumArcCountStale = true;
  }
  ++changeIdField;
}

// Check must come from checkArcs on the same arcs, as nothing is tested again here. The totals are
// first relieved of the old list and then credited with the new one.
void aStandardFSM::replaceArcs(aStateLayout &Layout, const anIncomingArcs &Arcs, const aCheckResult &Check) {
  const std::uint32_t m = Layout.count;
  if (m > 0) {
    // In a list sorted by one label, the last arc has the largest of that label. Comparing it with
    // the machine's largest shows whether that value may be leaving; the other label is in no
    // known order, so its largest is marked stale without a look.
    const anFSMLabel lastInput = Layout.inputLabels[m - 1];
    const anFSMLabel lastOutput = Layout.outputLabels[m - 1];
    switch (arcOrderField) {
    case inputLabelFSMArcOrder:
      largestOutputLabelStale = true;
      if (lastInput == largestInputLabelField) largestInputLabelStale = true;
      break;
    case outputLabelFSMArcOrder:
      largestInputLabelStale = true;
      if (lastOutput == largestOutputLabelField) largestOutputLabelStale = true;
      break;
    default:
      largestInputLabelStale = largestOutputLabelStale = true;
      break;
    }
    arcCountField -= m;
    // Another state may have a list just as long, so the maximum is doubted and not lowered; the
    // test after the sort can settle it again.
    if (m == maximumArcCountField) maximumArcCountStale = true;
  }
  // With the count at zero, appendArcs writes from the front and the old arcs are gone. The
  // epsilon flags described those arcs and must be cleared with them.
  Layout.count = 0;
  Layout.flags &= ~(inputEpsilonsFlag | outputEpsilonsFlag);
  const std::uint32_t n = Arcs.count;
  if (n == 0) {
    ++changeIdField;
    return;
  }
  relayoutState(Layout, n);
  if (Check.inputEpsilon) Layout.flags |= inputEpsilonsFlag;
  if (isTransducer() && Check.outputEpsilon) Layout.flags |= outputEpsilonsFlag;
  takeLargestLabels(Check, n);
  appendArcs(Arcs, Layout);
  sortLayout(Layout, arcOrderField);
  arcCountField += Layout.count;
  // Equality counts too: a list as long as a stale maximum proves that maximum right again.
  if (Layout.count >= maximumArcCountField) {
    maximumArcCountField = Layout.count;
    maximumArcCountStale = false;
  }
  ++changeIdField;
}

void aStandardFSM::addArcsFrom(anFSMState State, const anIncomingArcs &Arcs) {
  checkMutable("addArcs");
  checkState("addArcs", State);
  aStateLayout layout = layoutOf(State);
  mergeArcs(layout, Arcs);
}

void aStandardFSM::assignArcsFrom(anFSMState State, const anIncomingArcs &Arcs) {
  checkMutable("assignArcs");
  checkState("assignArcs", State);
  // The check comes before the layout is taken, so a refused list ends the call with the state's
  // arcs unchanged.
  const aCheckResult check = checkArcs("replaceArcs", State, Arcs, stateCountField);
  aStateLayout layout = layoutOf(State);
  replaceArcs(layout, Arcs, check);
  writeBack(layout);
  // The number has already moved in replaceArcs. Access objects compare it for equality, so the
  // size of the step does not matter.
  ++changeIdField;
}

void aStandardFSM::addArcs(anFSMState State, const anArcsWorkSpace &Arcs) { addArcsFrom(State, incoming(Arcs)); }
void aStandardFSM::addArcs(anFSMState State, const anFSMArcsAccess &Arcs) { addArcsFrom(State, incoming(Arcs)); }
void aStandardFSM::assignArcs(anFSMState State, const anArcsWorkSpace &Arcs) {
  assignArcsFrom(State, incoming(Arcs));
}
void aStandardFSM::assignArcs(anFSMState State, const anFSMArcsAccess &Arcs) {
  assignArcsFrom(State, incoming(Arcs));
}

// Annotation and cost go where the state's flags give them words; a state
// without a growable block gets one that stores them.
void aStandardFSM::recordStateValues(aStateLayout &Layout, anFSMAnnotation Annotation, anFSMCost Cost) {
  Layout.annotation = Annotation;
  Layout.cost = Cost;
  if (headerWords <= 1) return;
  if (Layout.flags & arcCapacityFlag) {
    std::uint32_t *p = Layout.block;
    // The annotation word comes first and the pointer moves past it just when it exists, so the
    // cost lies in word 1 behind an annotation and in word 0 without one.
    if (Layout.flags & stateAnnotationFlag) std::memcpy(p++, &Annotation, 4);
    if (Layout.flags & stateCostFlag) std::memcpy(p, &Cost, 4);
  } else {
    // The arc count stays the same; the relayout is there to give the state a block with room for
    // its values.
    relayoutState(Layout, Layout.count);
  }
}

// Sets arcs, annotation, cost and finality together. Callers have already run checkMutable and
// checkState.
void aStandardFSM::assignStateFrom(anFSMState State, const anIncomingArcs &Arcs, anFSMAnnotation Annotation,
                                   anFSMCost Cost) {
  const aCheckResult check = checkArcs("replaceArcs", State, Arcs, stateCountField);
  aStateLayout layout = layoutOf(State);
  const bool wasFinal = (layout.flags & finalStateFlag) != 0;
  // The worst cost stands for a state that is not final. The counter moves just when finality
  // really changes: a final state given the worst cost lowers it by one, and one that was not
  // final leaves it alone.
  if (Cost == FSMWorstCost) {
    layout.flags &= ~finalStateFlag;
    if (wasFinal) --finalStateCountField;
  } else {
    layout.flags |= finalStateFlag;
    if (!wasFinal) ++finalStateCountField;
  }
  // replaceArcs may lay the state out anew from this layout, so the new values go in first;
  // recordStateValues then stores them in whichever block the state ends up with.
  layout.annotation = Annotation;
  layout.cost = Cost;
  replaceArcs(layout, Arcs, check);
  recordStateValues(layout, Annotation, Cost);
  writeBack(layout);
  ++changeIdField;
}

void aStandardFSM::assignState(anFSMState State, const anArcsWorkSpace &Arcs, anFSMAnnotation Annotation,
                               anFSMCost Cost) {
  checkMutable("assignState");
  checkState("assignState", State);
  assignStateFrom(State, incoming(Arcs), Annotation, Cost);
}

void aStandardFSM::assignState(anFSMState State, const anFSMArcsAccess &Arcs, anFSMAnnotation Annotation,
                               anFSMCost Cost) {
  checkMutable("assignState");
  checkState("assignState", State);
  assignStateFrom(State, incoming(Arcs), Annotation, Cost);
}

anFSMState aStandardFSM::addState(const anFSMArcsAccess &Arcs, anFSMAnnotation Annotation, anFSMCost Cost) {
  checkMutable("addState");
  if (stateCountField == FSMMaximumCount)
    RaiseFSMError(fsmUnit, capacityError, 13304,
                  "[addState] This standard finite state machine object already has %(1) states, the maximum "
                  "number of states allowed.",
                  UnsignedImage(FSMMaximumCount));
  const anIncomingArcs arcs = incoming(Arcs);
  const anFSMState state = stateCountField;
  // The limit is one higher so that the new state may point to itself: with 4 states the new one
  // is number 4, and target 4 is accepted. The check runs before the table grows, so a refused
  // list leaves no half-made state behind.
  checkArcs("replaceArcs", state, arcs, stateCountField + 1);
  if (stateCountField == statesAllocated) newStateTable(statesAllocated + 1);
  // The entry must be empty before assignStateFrom reads it through layoutOf; leftover flags would
  // pass for an existing final state or for arcs.
  stateTable[state] = {0, nullptr};
  ++stateCountField;
  assignStateFrom(state, arcs, Annotation, Cost);
  return state;
}

// An acceptor has one label per arc, so a list in input order is in output order as well and needs
// no sort.
bool aStandardFSM::sortIsDue(anFSMArcOrder ArcOrder, std::uint32_t Count) const {
  return ArcOrder != noFSMArcOrder && Count > 1 && ArcOrder != arcOrderField &&
         !(isAcceptor() && arcOrderField == inputLabelFSMArcOrder);
}

void aStandardFSM::accessArcs(anFSMState State, anFSMArcsAccess &Arcs, anFSMArcOrder ArcOrder) {
  checkState("accessArcs", State);
  // What is held may be kept if machine, state and change number all match and the order fits; a
  // caller that asks for no order accepts the one held.
  if (Arcs.holding && Arcs.machine == this && Arcs.state == State && Arcs.changeId == changeIdField &&
      (Arcs.arcOrder == ArcOrder || ArcOrder == noFSMArcOrder))
    return;
  Arcs.release();
  const aStateLayout l = layoutOf(State);
  bool sortDue = sortIsDue(ArcOrder, l.count);
  // Arcs that already stand in the order asked for are shown as they are.
  const bool inOrder = sortDue && StrictlyInArcOrder({l.arcAnnotations, l.arcCosts, l.nextStates, l.inputLabels,
                                                      l.outputLabels},
                                                     l.count, ArcOrder);
  if (inOrder) sortDue = false;
  if (sortDue) {
    const std::uint32_t n = l.count;
    // Targets take a word per arc and a label half a word. A transducer's 3 arcs with costs need 3
    // * 3 = 9 words; an acceptor's 3 bare arcs need 6 - 1 = 5, which covers their 12 bytes of
    // targets and 6 of labels.
    const std::uint32_t words = n * (2 + (l.arcAnnotations ? 1 : 0) + (l.arcCosts ? 1 : 0)) -
                                (isTransducer() ? 0 : n / 2);
    // Sorting is done on a copy, because the machine's own list must stay in its own order. The
    // word-sized columns come first, which keeps them aligned ahead of the two-byte labels.
    std::uint32_t *block = Arcs.copyRoom(words);
    std::uint32_t *p = block;
    anArcArrays copy{};
    if (l.arcAnnotations) {
      copy.annotations = reinterpret_cast<anFSMAnnotation *>(p);
      std::memcpy(p, l.arcAnnotations, n * 4);
      p += n;
    }
    if (l.arcCosts) {
      copy.costs = reinterpret_cast<anFSMCost *>(p);
      std::memcpy(p, l.arcCosts, n * 4);
      p += n;
    }
    copy.nextStates = p;
    std::memcpy(p, l.nextStates, n * 4);
    copy.inputLabels = reinterpret_cast<anFSMLabel *>(p + n);
    std::memcpy(copy.inputLabels, l.inputLabels, n * 2);
    // In an acceptor both label pointers lead to the same array, so readers of output labels need
    // no special case.
    copy.outputLabels = copy.inputLabels;
    if (isTransducer()) {
      copy.outputLabels = copy.inputLabels + n;
      std::memcpy(copy.outputLabels, l.outputLabels, n * 2);
    }
    Arcs.count = SortArcs(copy, n, ArcOrder);
    Arcs.arcOrder = ArcOrder;
    Arcs.ownsCopy = true;
    Arcs.annotations = copy.annotations;
    Arcs.costs = copy.costs;
    Arcs.nextStates = copy.nextStates;
    Arcs.inputLabels = copy.inputLabels;
    Arcs.outputLabels = copy.outputLabels;
  } else {
    // Nothing is copied here: the pointers lead into the machine's own storage and are good just
    // until the machine changes. The change number stored below is what reveals that.
    Arcs.count = l.count;
    // If the stored arcs already stand in the order asked for, that order is noted, so asking
    // again for the same one is answered by the early return.
    Arcs.arcOrder = inOrder ? ArcOrder : arcOrderField;
    Arcs.ownsCopy = false;
    Arcs.annotations = l.arcAnnotations;
    Arcs.costs = l.arcCosts;
    Arcs.nextStates = l.nextStates;
    Arcs.inputLabels = l.inputLabels;
    Arcs.outputLabels = l.outputLabels;
  }
  Arcs.arcView = arcViewField;
  Arcs.changeId = changeIdField;
  Arcs.machine = this;
  Arcs.state = State;
  Arcs.holding = true;
}

// Fills arrays that belong to the work space, so the result does not depend on later changes to
// the machine.
void aStandardFSM::accessArcs(anFSMState State, anArcsWorkSpace &Arcs, anFSMArcOrder ArcOrder) {
  checkState("accessArcs", State);
  const aStateLayout l = layoutOf(State);
  const std::uint32_t n = l.count;
  if (n == 0) {
    Arcs.count = 0;
    return;
  }
  // Room is made before the array pointers are used, since reserve may have to replace the arrays.
  Arcs.reserve(n);
  Arcs.count = n;
  // The work space's columns decide here, not the machine's: an annotation or cost the state does
  // not store is filled in with its neutral value.
  if (Arcs.annotations) {
    if (l.arcAnnotations)
      std::memcpy(Arcs.annotations, l.arcAnnotations, n * 4);
    else
      for (std::uint32_t i = 0; i < n; ++i) Arcs.annotations[i] = FSMNoAnnotation;
  }
  if (Arcs.costs) {
    if (l.arcCosts)
      std::memcpy(Arcs.costs, l.arcCosts, n * 4);
    else
      for (std::uint32_t i = 0; i < n; ++i) Arcs.costs[i] = 0.0F;
  }
  std::memcpy(Arcs.nextStates, l.nextStates, n * 4);
  std::memcpy(Arcs.inputLabels, l.inputLabels, n * 2);
  if (Arcs.hasOwnOutputLabels()) std::memcpy(Arcs.outputLabels, l.outputLabels, n * 2);
  // The arrays are already a copy, so they are sorted in place, and the count drops if the sort
  // leaves fewer arcs.
  if (sortIsDue(ArcOrder, n))
    Arcs.count = SortArcs({Arcs.annotations, Arcs.costs, Arcs.nextStates, Arcs.inputLabels, Arcs.outputLabels}, n,
                          ArcOrder);
}

void aStandardFSM::accessState(anFSMState State, anFSMArcsAccess &Arcs, anFSMAnnotation &Annotation,
                               anFSMCost &Cost, anFSMArcOrder ArcOrder) {
  checkState("accessState", State);
  // Releasing first rules out the early return in accessArcs, so the arcs are fetched again even
  // if the ones held were current.
  Arcs.release();
  accessArcs(State, Arcs, ArcOrder);
  Annotation = stateAnnotation(State);
  Cost = stateCost(State);
}

void aStandardFSM::accessState(anFSMState State, anArcsWorkSpace &Arcs, anFSMAnnotation &Annotation,
                               anFSMCost &Cost, anFSMArcOrder ArcOrder) {
  // accessArcs checks the state number, so it has to come before the annotation and cost are read.
  accessArcs(State, Arcs, ArcOrder);
  Annotation = stateAnnotation(State);
  Cost = stateCost(State);
}

// Clears two marks and leaves count and pointers standing. They must not be read while holding is
// false; incoming then treats the object as empty, and accessArcs fills it anew.
void aStandardFSM::releaseArcs(anFSMArcsAccess &Arcs) {
  // The copy's room stays with the access object for its next copy.
  Arcs.ownsCopy = false;
  Arcs.holding = false;
}
