// The standard machine: construction, states, counts, costs and annotations.
#include <cstring>

#include "cppbase/images.h"
#include "fsm_failures.h"
#include "ovfsl/standard_fsm.h"

namespace {

anFSMOperationSet AllOperations() { return anFSMOperationSet(accessArcsFSMOperation, writeFSMOperation); }

} // namespace

// setDerivedFields runs after the base class has been given the arc view, in the same order as in
// assignArcView and installStates.
aStandardFSM::aStandardFSM(anFSMArcOrder ArcOrder, anFSMArcView ArcView, const anFSMSymbolMap *InputLabelMap,
                           const anFSMSymbolMap *OutputLabelMap, bool Debug, const char *DebugId)
    : anFSM(ArcOrder, ArcView, InputLabelMap, OutputLabelMap, Debug, DebugId, 'S', "aStandardFSM",
            AllOperations()) {
  setDerivedFields();
}

// clear checks that the machine is mutable. An immutable machine would raise an error inside the
// destructor and end the program, so the flag is set first.
aStandardFSM::~aStandardFSM() {
  isMutableField = true;
  clear();
}

// Returns the machine to its empty state but leaves arc view, arc order and label maps alone. The
// tables and region lists go together with blockChain, since they may point into its blocks.
// Nothing is stale afterwards, because zero counts and FSMNoLabel are right for a machine without
// states.
void aStandardFSM::clear() {
  checkMutable("clear");
  ++changeIdField;
  largestInputLabelField = largestOutputLabelField = FSMNoLabel;
  arcCountField = finalStateCountField = maximumArcCountField = stateCountField = 0;
  startStateField = FSMNoState;
  growBlocks = true;
  freeRegions = nullptr;
  smallRegions.fill(nullptr);
  smallRegionSizes = 0;
  largestInputLabelStale = largestOutputLabelStale = maximumArcCountStale = false;
  statesAllocated = 0;
  stateTable.reset();
  fileTable = nullptr;
  blockChain.clear();
  bodyStart = nullptr;
  bodyWords = 0;
}

// For states this is the room allocated, for arcs only the number in use.
void aStandardFSM::capacity(std::uint32_t &States, std::uint32_t &Arcs) {
  States = statesAllocated;
  Arcs = arcCountField;
}

void aStandardFSM::capacity(std::uint32_t &States) { States = statesAllocated; }

void aStandardFSM::characterize(std::uint32_t &States, std::uint32_t &FinalStates, std::uint32_t &Arcs,
                                std::uint32_t &LargestArcCount) {
  // The largest count is kept lazily; returning the field without this test could give an old
  // value.
  if (maximumArcCountStale) updateLargestArcCount();
  States = stateCountField;
  FinalStates = finalStateCountField;
  Arcs = arcCountField;
  LargestArcCount = maximumArcCountField;
}

void aStandardFSM::characterize(std::uint32_t &States, std::uint32_t &Arcs, std::uint32_t &LargestArcCount) {
  std::uint32_t finalStates;
  characterize(States, finalStates, Arcs, LargestArcCount);
}

// New states are appended and the number of the first is returned: adding 3 states to 10 returns
// 10 and creates 10 to 12.
anFSMState aStandardFSM::addEmptyStates(std::uint32_t Count) {
  checkMutable("addEmptyStates");
  if (Count < 1) RaiseFSMError(fsmUnit, zeroError, 13301, "[addEmptyStates] StateCount is not positive.");
  if (Count > FSMMaximumCount)
    RaiseFSMError(fsmUnit, capacityError, 13302, "[addEmptyStates] StateCount is %(1), but must not be greater than %(2).",
                  UnsignedImage(Count), UnsignedImage(FSMMaximumCount));
  // The sum is formed in 64 bits, so the comparison with the maximum can not be fooled by
  // wrapping.
  const std::uint64_t sum = std::uint64_t(stateCountField) + Count;
  if (sum > FSMMaximumCount)
    RaiseFSMError(fsmUnit, capacityError, 13303,
                  "[addEmptyStates] StateCount is %(1) and the current number of states is %(2); their sum is "
                  "greater than %(3).",
                  UnsignedImage(Count), UnsignedImage(stateCountField), UnsignedImage(FSMMaximumCount));
  // Room can be left over, as deleteStates lowers the state count but not statesAllocated. The
  // loop below resets the entries in either case.
  if (sum > statesAllocated) newStateTable(static_cast<std::uint32_t>(sum));
  // Zero flags and no block make a state that is not final and has no arcs.
  for (std::uint32_t s = stateCountField; s < sum; ++s) stateTable[s] = {0, nullptr};
  const anFSMState first = stateCountField;
  stateCountField = static_cast<std::uint32_t>(sum);
  ++changeIdField;
  return first;
}

void aStandardFSM::assignArcView(anFSMArcView ArcView) {
  checkMutable("assignArcView");
  // The layout of a block depends on the arc view, so existing blocks would be misread under a new
  // one.
  if (stateCountField > 0) reportNotEmpty("assignArcView");
  if (!ArcView.contains(targetStateFSMArcComponent) || !ArcView.contains(inputLabelFSMArcComponent))
    reportInvalidArcView("assignArcView", ArcView);
  arcViewField = ArcView;
  setDerivedFields();
  ++changeIdField;
}

void aStandardFSM::assignFinalState(anFSMState State, anFSMCost Cost) {
  checkMutable("assignFinalState");
  checkState("assignFinalState", State);
  // stateCost returns this value for states that are not final, so a final state can not carry it.
  if (Cost == FSMWorstCost)
    RaiseFSMError(fsmUnit, valueError, 13305,
                  "[assignFinalState] Cost is FSMWorstCost, which is not allowed as the state cost of a non-final "
                  "state.");
  aStateLayout layout = layoutOf(State);
  // The count rises only when the state was not final yet; a second call just changes the cost.
  if (!(layout.flags & finalStateFlag)) {
    layout.flags |= finalStateFlag;
    ++finalStateCountField;
  }
  layout.cost = Cost;
  // Without costs in the arc view the cost is not stored, and stateCost gives 0 for the final
  // state.
  if (arcViewField.contains(costFSMArcComponent)) {
    // Such a block is written in place. The annotation, if there is one, takes word 0 and moves
    // the cost to word 1. Other blocks are laid out again to hold the cost.
    if (layout.flags & arcCapacityFlag)
      std::memcpy(layout.block + ((layout.flags & stateAnnotationFlag) ? 1 : 0), &Cost, 4);
    else
      relayoutState(layout, layout.count);
  }
  writeBack(layout);
  ++changeIdField;
}

void aStandardFSM::assignNonFinalState(anFSMState State) {
  checkMutable("assignNonFinalState");
  checkState("assignNonFinalState", State);
  aStateLayout layout = layoutOf(State);
  if (layout.flags & finalStateFlag) {
    layout.flags &= ~finalStateFlag;
    --finalStateCountField;
  }
  // The cost word keeps its place in the block and is only overwritten, so the block needs no new
  // layout.
  if (arcViewField.contains(costFSMArcComponent) && (layout.flags & stateCostFlag))
    std::memcpy(layout.block + ((layout.flags & stateAnnotationFlag) ? 1 : 0), &FSMWorstCost, 4);
  writeBack(layout);
  ++changeIdField;
}

void aStandardFSM::assignStateAnnotation(anFSMState State, anFSMAnnotation Annotation) {
  checkMutable("assignStateAnnotation");
  checkState("assignStateAnnotation", State);
  // If the view has no annotations the value is dropped without an error, yet the change id still
  // advances.
  if (arcViewField.contains(annotationFSMArcComponent)) {
    aStateLayout layout = layoutOf(State);
    // An existing word is overwritten even with FSMNoAnnotation; it is not removed.
    if (layout.flags & stateAnnotationFlag) {
      std::memcpy(layout.block, &Annotation, 4);
    } else if (Annotation != FSMNoAnnotation) {
      // Only a real annotation is worth a new layout, since stateAnnotation already answers
      // FSMNoAnnotation for a state without the word.
      layout.annotation = Annotation;
      relayoutState(layout, layout.count);
    }
  }
  ++changeIdField;
}

bool aStandardFSM::isFinalState(anFSMState State) const {
  checkState("isFinalState", State);
  return (entryFlags(State) & finalStateFlag) != 0;
}

bool aStandardFSM::isNonFinalState(anFSMState State) const {
  checkState("isNonFinalState", State);
  return (entryFlags(State) & finalStateFlag) == 0;
}

// True for the machine that accepts only the empty string: one state, both start and final, with
// no arcs.
bool aStandardFSM::isProperEpsilonMachine() const {
  return stateCountField == 1 && startStateField != FSMNoState && (entryFlags(0) & finalStateFlag) &&
         (entryFlags(0) & arcCountMask) == 0;
}

// Differs from the test above only in that the single state is not final, so nothing is accepted.
bool aStandardFSM::isProperPhiMachine() const {
  return stateCountField == 1 && startStateField != FSMNoState && !(entryFlags(0) & finalStateFlag) &&
         (entryFlags(0) & arcCountMask) == 0;
}

// Recomputes only when marked stale, which is why this query is not const. One pass refreshes both
// labels, so asking for the other one next costs nothing more.
anFSMLabel aStandardFSM::largestInputLabel() {
  if (largestInputLabelStale) updateLargestLabels();
  return largestInputLabelField;
}

anFSMLabel aStandardFSM::largestOutputLabel() {
  if (largestOutputLabelStale) updateLargestLabels();
  return largestOutputLabelField;
}

std::uint32_t aStandardFSM::numberOfArcs(anFSMState State) const {
  checkState("numberOfArcs", State);
  return entryFlags(State) & arcCountMask;
}

std::uint32_t aStandardFSM::stateFlags(anFSMState State) const {
  checkState("stateFlags", State);
  return entryFlags(State);
}

// The flag spares the scan for states without an input epsilon.
std::uint32_t aStandardFSM::numberOfInputEpsilons(anFSMState State) const {
  checkState("numberOfInputEpsilons", State);
  return (entryFlags(State) & inputEpsilonsFlag) ? countInputEpsilons(State) : 0;
}

std::uint32_t aStandardFSM::numberOfOutputEpsilons(anFSMState State) const {
  checkState("numberOfOutputEpsilons", State);
  const std::uint32_t flags = entryFlags(State);
  if (flags & outputEpsilonsFlag) return countOutputEpsilons(State);
  // In an acceptor the one label serves both sides, and its epsilons are recorded under the input
  // flag, so the input labels are counted instead.
  if ((flags & inputEpsilonsFlag) && isAcceptor()) return countInputEpsilons(State);
  return 0;
}

std::uint32_t aStandardFSM::countInputEpsilons(anFSMState State) const {
  const aStateLayout l = layoutOf(State);
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < l.count; ++i) {
    if (l.inputLabels[i] == FSMEpsilon)
      ++n;
    else if (arcOrderField == inputLabelFSMArcOrder)
      break;
  }
  return n;
}

std::uint32_t aStandardFSM::countOutputEpsilons(anFSMState State) const {
  const aStateLayout l = layoutOf(State);
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < l.count; ++i) {
    if (l.outputLabels[i] == FSMEpsilon)
      ++n;
    else if (arcOrderField == outputLabelFSMArcOrder)
      break;
  }
  return n;
}

anFSMAnnotation aStandardFSM::stateAnnotation(anFSMState State) const {
  checkState("stateAnnotation", State);
  const std::uint32_t flags = entryFlags(State);
  const std::uint32_t *block = entryBlock(State);
  if (block == nullptr || !(flags & stateAnnotationFlag)) return FSMNoAnnotation;
  anFSMAnnotation annotation;
  std::memcpy(&annotation, block, 4);
  return annotation;
}

// Three cases: a state that is not final costs FSMWorstCost, a final state with no stored cost
// costs 0, and otherwise the cost is read from word 0, or word 1 behind an annotation.
anFSMCost aStandardFSM::stateCost(anFSMState State) const {
  checkState("stateCost", State);
  const std::uint32_t flags = entryFlags(State);
  const std::uint32_t *block = entryBlock(State);
  if (!(flags & finalStateFlag)) return FSMWorstCost;
  if (block == nullptr || !(flags & stateCostFlag)) return 0.0F;
  anFSMCost cost;
  std::memcpy(&cost, block + ((flags & stateAnnotationFlag) ? 1 : 0), 4);
  return cost;
}

// Needs only the flag words, so it is cheaper than updateLargestLabels, which visits the arcs as
// well.
void aStandardFSM::updateLargestArcCount() {
  std::uint32_t largest = 0;
  for (anFSMState s = 0; s < stateCountField; ++s) {
    const std::uint32_t n = entryFlags(s) & arcCountMask;
    if (n > largest) largest = n;
  }
  maximumArcCountField = largest;
  maximumArcCountStale = false;
}

void aStandardFSM::updateLargestLabels() {
  anFSMLabel input = 0;
  anFSMLabel output = 0;
  bool any = false;
  std::uint32_t largestCount = 0;
  for (anFSMState s = 0; s < stateCountField; ++s) {
    const aStateLayout l = layoutOf(s);
    if (l.count > largestCount) largestCount = l.count;
    for (std::uint32_t i = 0; i < l.count; ++i) {
      any = true;
      if (l.inputLabels[i] > input) input = l.inputLabels[i];
      if (l.outputLabels[i] > output) output = l.outputLabels[i];
    }
  }
  largestInputLabelField = any ? input : FSMNoLabel;
  largestOutputLabelField = any ? output : FSMNoLabel;
  largestInputLabelStale = largestOutputLabelStale = false;
  // The arc counts were seen on the way, so a stale maximum is settled here too and saves a later
  // pass.
  if (maximumArcCountStale) {
    maximumArcCountField = largestCount;
    maximumArcCountStale = false;
  }
}
