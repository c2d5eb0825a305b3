// The weighted finite-state machine interface: value types and constants,
// arc orders and views, the operation set, the common state of every machine,
// its virtual operations, and the reporting and writing helpers all classes share.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>

#include "cppbase/astring.h"
#include "cppbase/flag_set.h"
#include "ovfsl/symbol_map.h"

using anFSMCost = float;
using anFSMLabel = std::uint16_t;
using anFSMState = std::uint32_t;
using anFSMAnnotation = std::int32_t;

inline constexpr anFSMLabel FSMEpsilon = 0;
// The top value of the 16-bit label type, so real labels end at 65534. The largest-label fields
// start with it.
inline constexpr anFSMLabel FSMNoLabel = 65535;
// Equal to FSMMaximumCount, 2^24 - 1. A full machine numbers its states 0 to 16777214, so this
// value never names a real state, and a state number fits in 24 bits.
inline constexpr anFSMState FSMNoState = 16777215;
inline constexpr anFSMAnnotation FSMNoAnnotation = -1;
// Any finite cost compares less than infinity, so a search for the cheapest can start from it.
inline constexpr anFSMCost FSMWorstCost = std::numeric_limits<float>::infinity();
// Most states a machine holds; also the most arcs of one state.
inline constexpr std::uint32_t FSMMaximumCount = 16777215;

// Numbering starts at 1, so a zeroed byte is none of the orders, not even noFSMArcOrder.
enum anFSMArcOrder : std::uint8_t {
  noFSMArcOrder = 1,
  inputLabelFSMArcOrder = 2,
  outputLabelFSMArcOrder = 3,
};

// A component's value is its bit number in an arc view. The view is a byte set bounded by the last
// enumerator, so a component added at the end must also become the bound in anFSMArcView, and its
// value can't exceed 7.
enum anFSMArcComponent : std::uint8_t {
  annotationFSMArcComponent = 1,
  costFSMArcComponent = 2,
  targetStateFSMArcComponent = 3,
  inputLabelFSMArcComponent = 4,
  outputLabelFSMArcComponent = 5,
};

using anFSMArcView = aByteFlagSet<anFSMArcComponent, outputLabelFSMArcComponent>;

// All five components: the view wherever no machine dictates one.
inline anFSMArcView DefaultFSMArcView() {
  anFSMArcView view;
  // 0x3E is binary 111110: bits 1 to 5, one for each component. Bit 0 stands for no component and
  // stays clear.
  view.import(0x3E);
  return view;
}

// Values run on from 1 to 58, too many for one 32-bit word, hence the wide set. Inserting a name
// in the middle renumbers those after it, and a new last name must also replace writeFSMOperation
// as the bound of anFSMOperationSet. Overloads share one value: both forms of accessArcs are
// operation 1.
enum aSupportedFSMOperation : std::uint32_t {
  accessArcsFSMOperation = 1,
  accessStateFSMOperation,
  addArcsFSMOperation,
  addEmptyStatesFSMOperation,
  addStateFSMOperation,
  appendFSMOperation,
  arcOrderFSMOperation,
  arcViewFSMOperation,
  assignArcOrderFSMOperation,
  assignArcsFSMOperation,
  assignArcViewFSMOperation,
  assignFinalStateFSMOperation,
  assignInputLabelMapFSMOperation,
  assignNonFinalStateFSMOperation,
  assignOutputLabelMapFSMOperation,
  assignStartStateFSMOperation,
  assignStateFSMOperation,
  assignStateAnnotationFSMOperation,
  capacityFSMOperation,
  changeIdFSMOperation,
  characterizeFSMOperation,
  classCodeFSMOperation,
  classNameFSMOperation,
  clearFSMOperation,
  copyFSMOperation,
  debugIdFSMOperation,
  debugIsEnabledFSMOperation,
  deleteStateFSMOperation,
  deleteStatesFSMOperation,
  enableDebugFSMOperation,
  inputLabelMapFSMOperation,
  isAcceptorFSMOperation,
  isEmptyFSMOperation,
  isFinalStateFSMOperation,
  isMutableFSMOperation,
  isProperEpsilonMachineFSMOperation,
  isProperPhiMachineFSMOperation,
  isTransducerFSMOperation,
  isValidArcFSMOperation,
  isWellFormedMachineFSMOperation,
  largestInputLabelFSMOperation,
  largestOutputLabelFSMOperation,
  makeImmutableFSMOperation,
  makeMutableFSMOperation,
  numberOfArcsFSMOperation,
  numberOfFinalStatesFSMOperation,
  numberOfInputEpsilonsFSMOperation,
  numberOfOutputEpsilonsFSMOperation,
  numberOfStatesFSMOperation,
  outputLabelMapFSMOperation,
  readFSMOperation,
  reserveFSMOperation,
  startStateFSMOperation,
  stateAnnotationFSMOperation,
  stateCostFSMOperation,
  supportedFSMOperationsFSMOperation,
  supportsFSMOperation,
  writeFSMOperation,
};

using anFSMOperationSet = aWideFlagSet<aSupportedFSMOperation, writeFSMOperation>;

// Every operation that only reads a machine, and read.
const anFSMOperationSet &RequiredFSMOperations();
// Member name, or "??? aSupportedFSMOperation = N ???".
std::string SupportedFSMOperationImage(std::uint32_t Operation);

// The text image of a cost; a negative cost or a NaN fails with 14101.
std::string CostImage(anFSMCost Cost);

// Declared only by name because arcs.h, which defines both holders, includes this header.
// References and pointers to them need no more.
class anArcsWorkSpace;
class anFSMArcsAccess;

// Splits a machine in two: the fields every class has, read here by plain inline accessors, and
// virtual operations that work on the storage of the concrete class. The accessors do no checking
// or recomputing, so a derived class must keep fields such as stateCountField current in each
// operation that changes them.
class anFSM {
public:
  // Virtual because FSMCreate and FSMRead hand machines out as unique_ptr<anFSM>, which deletes
  // them through this base.
  virtual ~anFSM() = default;
  anFSM(const anFSM &) = delete;
  anFSM &operator=(const anFSM &) = delete;

  // This form fills arrays that belong to the caller's work space, so the arcs can be edited there
  // and passed back to addArcs or assignArcs.
  virtual void accessArcs(anFSMState State, anArcsWorkSpace &Arcs, anFSMArcOrder ArcOrder) = 0;
  // This form may give a view straight into the machine's storage. Finish with it before changing
  // the machine, since a change can move a state's block.
  virtual void accessArcs(anFSMState State, anFSMArcsAccess &Arcs, anFSMArcOrder ArcOrder) = 0;
  virtual void accessState(anFSMState State, anArcsWorkSpace &Arcs, anFSMAnnotation &Annotation, anFSMCost &Cost,
                           anFSMArcOrder ArcOrder) = 0;
  virtual void accessState(anFSMState State, anFSMArcsAccess &Arcs, anFSMAnnotation &Annotation, anFSMCost &Cost,
                           anFSMArcOrder ArcOrder) = 0;
  virtual void addArcs(anFSMState State, const anArcsWorkSpace &Arcs) = 0;
  virtual void addArcs(anFSMState State, const anFSMArcsAccess &Arcs) = 0;
  virtual anFSMState addEmptyStates(std::uint32_t Count) = 0;
  virtual anFSMState addState(const anFSMArcsAccess &Arcs, anFSMAnnotation Annotation, anFSMCost Cost) = 0;
  virtual void assignArcs(anFSMState State, const anArcsWorkSpace &Arcs) = 0;
  virtual void assignArcs(anFSMState State, const anFSMArcsAccess &Arcs) = 0;
  virtual void assignArcView(anFSMArcView ArcView) = 0;
  virtual void assignFinalState(anFSMState State, anFSMCost Cost) = 0;
  virtual void assignNonFinalState(anFSMState State) = 0;
  virtual void assignState(anFSMState State, const anArcsWorkSpace &Arcs, anFSMAnnotation Annotation,
                           anFSMCost Cost) = 0;
  virtual void assignState(anFSMState State, const anFSMArcsAccess &Arcs, anFSMAnnotation Annotation,
                           anFSMCost Cost) = 0;
  virtual void assignStateAnnotation(anFSMState State, anFSMAnnotation Annotation) = 0;
  virtual void capacity(std::uint32_t &States, std::uint32_t &Arcs) = 0;
  virtual void capacity(std::uint32_t &States) = 0;
  virtual void characterize(std::uint32_t &States, std::uint32_t &FinalStates, std::uint32_t &Arcs,
                            std::uint32_t &LargestArcCount) = 0;
  virtual void characterize(std::uint32_t &States, std::uint32_t &Arcs, std::uint32_t &LargestArcCount) = 0;
  virtual void clear() = 0;
  // StateList points to Count state numbers; a single state is passed by its address with a Count
  // of 1.
  virtual std::uint32_t deleteStates(std::uint32_t Count, const anFSMState *StateList) = 0;
  virtual bool isFinalState(anFSMState State) const = 0;
  virtual bool isNonFinalState(anFSMState State) const = 0;
  virtual bool isProperEpsilonMachine() const = 0;
  virtual bool isProperPhiMachine() const = 0;
  // Not const, as a concrete class may put off the work and recompute a stale largest label on
  // this call.
  virtual anFSMLabel largestInputLabel() = 0;
  virtual anFSMLabel largestOutputLabel() = 0;
  virtual void makeMutable() = 0;
  virtual std::uint32_t numberOfArcs(anFSMState State) const = 0;
  virtual std::uint32_t numberOfInputEpsilons(anFSMState State) const = 0;
  virtual std::uint32_t numberOfOutputEpsilons(anFSMState State) const = 0;
  virtual void read(std::istream &In) = 0;
  virtual void reserve(std::uint32_t StateCount, std::uint32_t ArcCount) = 0;
  virtual anFSMAnnotation stateAnnotation(anFSMState State) const = 0;
  virtual anFSMCost stateCost(anFSMState State) const = 0;
  virtual void write(std::ostream &Out) = 0;
  virtual void updateLargestArcCount() = 0;
  // Called by anFSMArcsAccess::release for a holder that owns a sorted copy, also from its
  // destructor, so the machine must outlive such a holder.
  virtual void releaseArcs(anFSMArcsAccess &Arcs) = 0;

  anFSMArcOrder arcOrder() const { return arcOrderField; }
  anFSMArcView arcView() const { return arcViewField; }
  std::uint32_t changeId() const { return changeIdField; }
  char classCode() const { return classCodeField; }
  const char *className() const { return classNameField; }
  const aString &debugId() const { return debugIdField; }
  bool debugIsEnabled() const { return debugEnabledField; }
  const anFSMSymbolMap *inputLabelMap() const { return inputLabelMapField; }
  // An acceptor has one label per arc for both sides, so its input map answers here and
  // outputLabelMapField is ignored, even when it is set.
  const anFSMSymbolMap *outputLabelMap() const { return isTransducer() ? outputLabelMapField : inputLabelMapField; }
  anFSMState startState() const { return startStateField; }
  std::uint32_t numberOfStates() const { return stateCountField; }
  std::uint32_t numberOfFinalStates() const { return finalStateCountField; }
  bool isAcceptor() const { return !isTransducer(); }
  // Decided by the arc view, not by the labels: a machine that keeps output labels is a transducer
  // even if each one equals its input label.
  bool isTransducer() const { return arcViewField.contains(outputLabelFSMArcComponent); }
  bool isEmpty() const { return stateCountField == 0; }
  bool isMutable() const { return isMutableField; }
  // Only clears the flag. Each changing operation has to test it for itself, as aStandardFSM does
  // with checkMutable.
  void makeImmutable() { isMutableField = false; }
  // Answers from the set given at construction, so a caller can test for an operation before it
  // starts work, as composition does with its result machine.
  bool supports(aSupportedFSMOperation Operation) const { return supportedOperationsField.contains(Operation); }
  anFSMOperationSet supportedFSMOperations() const { return supportedOperationsField; }
  void enableDebug(bool Enable) { debugEnabledField = Enable; }
  void assignArcOrder(std::uint32_t ArcOrder);
  void assignInputLabelMap(const anFSMSymbolMap *Map);
  void assignStartState(anFSMState State);

  // Reporting helpers: each throws its numbered Fatal Error.
  [[noreturn]] void reportInvalidState(const char *Operation, anFSMState State,
                                       std::uint32_t ListIndex = FSMNoState) const;
  [[noreturn]] void reportImmutable(const char *Operation) const;
  [[noreturn]] void reportNotEmpty(const char *Operation) const;
  [[noreturn]] void reportUnsupported(const char *Operation) const;
  [[noreturn]] static void reportInvalidArc(const char *Operation, anFSMState State, bool WorkSpace,
                                            std::uint32_t Index);
  [[noreturn]] static void reportInvalidArcView(const char *Operation, anFSMArcView ArcView);

  // Writing helpers of the binary machine file: host byte order.
  static void writeCharacter(char Character, std::ostream &Out);
  static void writeCost(anFSMCost Cost, std::ostream &Out);
  static void writeCostArray(const anFSMCost *Costs, std::uint32_t Count, std::ostream &Out);
  static void writeUnsigned8(std::uint8_t Value, std::ostream &Out);
  static void writeUnsigned16(std::uint16_t Value, std::ostream &Out);
  static void writeUnsigned16Array(const std::uint16_t *Values, std::uint32_t Count, std::ostream &Out);
  static void writeUnsigned32(std::uint32_t Value, std::ostream &Out);
  static void writeUnsigned32Array(const std::uint32_t *Values, std::uint32_t Count, std::ostream &Out);

protected:
  // Protected, since a machine exists only as part of a concrete class, which passes in its own
  // class code, class name and operation set. The machine starts empty and mutable, with no start
  // state.
  anFSM(anFSMArcOrder ArcOrder, anFSMArcView ArcView, const anFSMSymbolMap *InputLabelMap,
        const anFSMSymbolMap *OutputLabelMap, bool Debug, const char *DebugId, char ClassCode, const char *ClassName,
        const anFSMOperationSet &Supports);

  std::uint32_t arcCountField = 0;
  anFSMArcOrder arcOrderField;
  anFSMArcView arcViewField;
  std::uint32_t changeIdField = 0;
  char classCodeField;
  const char *classNameField;
  bool debugEnabledField;
  aString debugIdField;
  std::uint32_t finalStateCountField = 0;
  // May be null, which leaves labels as bare numbers. The pointer is to const: a machine never
  // changes symbols through it.
  const anFSMSymbolMap *inputLabelMapField;
  bool isMutableField = true;
  // FSMNoLabel here means no largest label yet. It is also the greatest 16-bit value, so test for
  // it before taking a maximum: max(65535, 7) would stay 65535 instead of becoming 7.
  anFSMLabel largestInputLabelField = FSMNoLabel;
  anFSMLabel largestOutputLabelField = FSMNoLabel;
  // Can lag behind the arcs: aStandardFSM marks it stale and updateLargestArcCount brings it up to
  // date, so derived code should not read it without that step.
  std::uint32_t maximumArcCountField = 0;
  const anFSMSymbolMap *outputLabelMapField;
  // FSMNoState until a start state is assigned; adding state 0 does not by itself imply a start.
  anFSMState startStateField = FSMNoState;
  // Valid state numbers are exactly those below this count, which is the test checkState makes.
  // With 3 states, 2 is valid and 3 is reported; an empty machine has no valid state.
  std::uint32_t stateCountField = 0;
  anFSMOperationSet supportedOperationsField;
};
