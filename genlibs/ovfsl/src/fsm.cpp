// The common part of every machine: construction checks, the operations
// every class shares, the reporting helpers and the cost image.
#include "ovfsl/fsm.h"

#include <cmath>
#include <cstdio>

#include "cppbase/images.h"
#include "fsm_failures.h"

namespace {

// The position of a name ties it to its operation: slot 0 is null and 58 names follow, so the
// table has 59 slots. A name inserted or moved out of step shifts the image of each operation
// after it.
const char *const operationNames[] = {
    nullptr,
    "accessArcsFSMOperation", "accessStateFSMOperation", "addArcsFSMOperation", "addEmptyStatesFSMOperation",
    "addStateFSMOperation", "appendFSMOperation", "arcOrderFSMOperation", "arcViewFSMOperation",
    "assignArcOrderFSMOperation", "assignArcsFSMOperation", "assignArcViewFSMOperation",
    "assignFinalStateFSMOperation", "assignInputLabelMapFSMOperation", "assignNonFinalStateFSMOperation",
    "assignOutputLabelMapFSMOperation", "assignStartStateFSMOperation", "assignStateFSMOperation",
    "assignStateAnnotationFSMOperation", "capacityFSMOperation", "changeIdFSMOperation", "characterizeFSMOperation",
    "classCodeFSMOperation", "classNameFSMOperation", "clearFSMOperation", "copyFSMOperation", "debugIdFSMOperation",
    "debugIsEnabledFSMOperation", "deleteStateFSMOperation", "deleteStatesFSMOperation", "enableDebugFSMOperation",
    "inputLabelMapFSMOperation", "isAcceptorFSMOperation", "isEmptyFSMOperation", "isFinalStateFSMOperation",
    "isMutableFSMOperation", "isProperEpsilonMachineFSMOperation", "isProperPhiMachineFSMOperation",
    "isTransducerFSMOperation", "isValidArcFSMOperation", "isWellFormedMachineFSMOperation",
    "largestInputLabelFSMOperation", "largestOutputLabelFSMOperation", "makeImmutableFSMOperation",
    "makeMutableFSMOperation", "numberOfArcsFSMOperation", "numberOfFinalStatesFSMOperation",
    "numberOfInputEpsilonsFSMOperation", "numberOfOutputEpsilonsFSMOperation", "numberOfStatesFSMOperation",
    "outputLabelMapFSMOperation", "readFSMOperation", "reserveFSMOperation", "startStateFSMOperation",
    "stateAnnotationFSMOperation", "stateCostFSMOperation", "supportedFSMOperationsFSMOperation",
    "supportsFSMOperation", "writeFSMOperation",
};

// The result may still hold placeholders: Bracketed("%(1)", "This ...") gives "[%(1)] This ...",
// and RaiseFSMError fills in the operation name later.
std::string Bracketed(const char *Operation, const char *Rest) { return std::string("[") + Operation + "] " + Rest; }

} // namespace

// The set is built on the first call and kept in a function-local static, so later calls return a
// reference to the same object. The constructor tests each machine's Supports against it.
const anFSMOperationSet &RequiredFSMOperations() {
  static const anFSMOperationSet required = [] {
    anFSMOperationSet set;
    // Ranges are given by enumerator, so they depend on the numbering of the operations. A new
    // operation numbered inside a range becomes required of every class, and a class that does not
    // list it then fails in the constructor.
    set.insertRange(accessArcsFSMOperation, accessStateFSMOperation);
    set.insertRange(arcOrderFSMOperation, arcViewFSMOperation);
    set.insertRange(changeIdFSMOperation, classNameFSMOperation);
    set.insertRange(debugIdFSMOperation, debugIsEnabledFSMOperation);
    set.insertRange(enableDebugFSMOperation, isTransducerFSMOperation);
    set.insertRange(isWellFormedMachineFSMOperation, largestOutputLabelFSMOperation);
    // Going by the name table, makeImmutable and makeMutable fall in the gap before this range and
    // reserve in the gap after it, so a class may leave them out.
    set.insertRange(numberOfArcsFSMOperation, readFSMOperation);
    set.insertRange(startStateFSMOperation, supportsFSMOperation);
    return set;
  }();
  return required;
}

std::string SupportedFSMOperationImage(std::uint32_t Operation) {
  // The count covers the null slot 0 as well as the 58 names, and must change together with the
  // table.
  return EnumerationImage("aSupportedFSMOperation", operationNames, 59, Operation);
}

// Picks between fixed and exponent form by size: 1.5 gives "1.500", while 0.00025 gives
// "2.500000e-04".
std::string CostImage(anFSMCost Cost) {
  // The test is negated on purpose: any comparison with a NaN is false, so a plain Cost < 0.0F
  // would let a NaN through.
  if (!(Cost >= 0.0F))
    RaiseFSMError("fslcstdt", valueError, 14101,
                  "[CostImage] The test \"Cost >= 0.0F\" failed; Cost is either negative or a NaN, but in either "
                  "case is not a valid value of type anFSMCost.");
  // Zero has to be handled before the size test below, which would print it in exponent form.
  // Negative zero compares equal to zero and also gives "0.0".
  if (Cost == 0.0F) return "0.0";
  const double value = Cost;
  char text[64];
  // Values under 0.0005 would lose all their digits with three decimals, so they take the exponent
  // form. The upper bound limits the fixed form to ten digits before the point, 14 characters in
  // all, well within the buffer.
  std::snprintf(text, sizeof text, value < 0.0005 || value > 9999999999.999 ? "%.6e" : "%.3f", value);
  return text;
}

// The fields are set first and the arguments checked afterwards in the body; the first check that
// fails raises its error and no machine comes into being. The label maps are kept as the pointers
// passed in, so they must stay valid while the machine uses them.
anFSM::anFSM(anFSMArcOrder ArcOrder, anFSMArcView ArcView, const anFSMSymbolMap *InputLabelMap,
             const anFSMSymbolMap *OutputLabelMap, bool Debug, const char *DebugId, char ClassCode,
             const char *ClassName, const anFSMOperationSet &Supports)
    : arcOrderField(ArcOrder), arcViewField(ArcView), classCodeField(ClassCode), classNameField(ClassName),
      debugEnabledField(Debug), inputLabelMapField(InputLabelMap), outputLabelMapField(OutputLabelMap),
      supportedOperationsField(Supports) {
  if (!ArcView.contains(targetStateFSMArcComponent) || !ArcView.contains(inputLabelFSMArcComponent))
    reportInvalidArcView("constructor", ArcView);
  // Arcs without an output label component have nothing to be sorted on in this order.
  if (ArcOrder == outputLabelFSMArcOrder && !ArcView.contains(outputLabelFSMArcComponent))
    RaiseFSMError(fsmUnit, valueError, 13201,
                  "[constructor] The normal arc order for an acceptor can not be output label arc order.");
  // A null map is accepted and means that the machine has none. Error 13202 is shared with
  // assignInputLabelMap, which applies the same rule.
  if (InputLabelMap != nullptr && !InputLabelMap->isFrozen())
    RaiseFSMError(fsmUnit, valueError, 13202,
                  "[constructor] The input label map object has not been frozen and can not therefore be used to "
                  "construct a finite state machine object.");
  if (OutputLabelMap != nullptr && !OutputLabelMap->isFrozen())
    RaiseFSMError(fsmUnit, valueError, 13203,
                  "[constructor] The output label map object has not been frozen and can not therefore be used to "
                  "construct a finite state machine object.");
  // Where char is signed, codes from 0x80 up are negative and would fail the test against '!'. As
  // unsigned, '\x80' is 128 and passes, while a space, 32, is refused.
  const auto code = static_cast<unsigned char>(ClassCode);
  if (code < '!' || code == 127)
    RaiseFSMError(fsmUnit, valueError, 13204,
                  "[constructor] ClassCode is \"%(1)\", but must be a graphic character, i.e., one in the range "
                  "'!' .. '~' or one in the range '\x80' .. '\xff'.",
                  CharacterImage(ClassCode, false));
  if (ClassName == nullptr) RaiseFSMError(fsmUnit, NULLError, 13205, "[constructor] ClassName is NULL.");
  if (*ClassName == '\0') RaiseFSMError(fsmUnit, emptyStringError, 13206, "[constructor] ClassName is the empty string.");
  // Supports may hold more than the required set, but not less.
  if (!Supports.includes(RequiredFSMOperations()))
    RaiseFSMError(fsmUnit, valueError, 13207,
                  "[constructor] Supports is \"%(1)\", which does not include one or more members of the set "
                  "\"%(2)\", all of which this finite state machine object is required to support.",
                  Supports.image(), RequiredFSMOperations().image());
  if (DebugId != nullptr) debugIdField = DebugId;
}

// The machine must be empty because the order is a statement about arcs already stored:
// composition, for one, searches labels by halves on the strength of arcOrder().
void anFSM::assignArcOrder(std::uint32_t ArcOrder) {
  if (!supports(assignArcOrderFSMOperation)) reportUnsupported("assignArcOrder");
  if (!isMutableField) reportImmutable("assignArcOrder");
  if (stateCountField != 0) reportNotEmpty("assignArcOrder");
  // ArcOrder arrives as a plain integer, so it is checked before the cast. The test relies on
  // noFSMArcOrder being the lowest of the three values and outputLabelFSMArcOrder the highest.
  if (ArcOrder < noFSMArcOrder || ArcOrder > outputLabelFSMArcOrder)
    RaiseFSMError(fsmUnit, valueError, 13208,
                  "[assignArcOrder] ArcOrder is specified as the value \"%(1)\", but must be one of the values "
                  "\"inputLabelFSMArcOrder\", \"outputLabelFSMArcOrder\", or \"noFSMArcOrder\".",
                  UnsignedImage(ArcOrder));
  arcOrderField = static_cast<anFSMArcOrder>(ArcOrder);
  // Reached only after every check has passed, so a refused call leaves both the order and the
  // change number as they were.
  ++changeIdField;
}

// Passing null detaches the current map. Otherwise the map must already be frozen, and it is kept
// by pointer.
void anFSM::assignInputLabelMap(const anFSMSymbolMap *Map) {
  if (!supports(assignInputLabelMapFSMOperation)) reportUnsupported("assignInputLabelMap");
  if (!isMutableField) reportImmutable("assignInputLabelMap");
  if (stateCountField != 0) reportNotEmpty("assignInputLabelMap");
  if (Map != nullptr && !Map->isFrozen())
    RaiseFSMError(fsmUnit, valueError, 13202,
                  "[assignInputLabelMap] The input label map object has not been frozen and can not therefore be "
                  "associated with a finite state machine object.");
  inputLabelMapField = Map;
  ++changeIdField;
}

// The state must already exist, so states are added before the start state is set, as composition
// does. On an empty machine every value is refused.
void anFSM::assignStartState(anFSMState State) {
  if (!isMutableField) reportImmutable("assignStartState");
  if (State >= stateCountField) reportInvalidState("assignStartState", State);
  startStateField = State;
  ++changeIdField;
}

// Called once the state is known to be bad; it only chooses the most fitting message. A ListIndex
// of FSMNoState means a single State argument, any other value a place in StateList. With 3
// states, a 7 at index 2 reports "StateList[2] is 7, but must be in the range 0 .. 2."
void anFSM::reportInvalidState(const char *Operation, anFSMState State, std::uint32_t ListIndex) const {
  const bool listed = ListIndex != FSMNoState;
  // This case comes first because the range messages print stateCountField - 1, which would wrap
  // round for a count of zero.
  if (stateCountField == 0)
    RaiseFSMError(fsmUnit, operationError, 13212,
                  Bracketed("%(1)", "This finite state machine object has no defined states."), Operation);
  if (State == FSMNoState) {
    if (!listed) RaiseFSMError(fsmUnit, valueError, 13213, "[%(1)] State is FSMNoState.", Operation);
    RaiseFSMError(fsmUnit, valueError, 13214, "[%(1)] StateList[%(2)] is FSMNoState.", Operation,
                  UnsignedImage(ListIndex));
  }
  // The branches have no return or else: each relies on RaiseFSMError not coming back.
  if (!listed)
    RaiseFSMError(fsmUnit, rangeError, 13215, "[%(1)] State is %(2), but must be in the range 0 .. %(3).", Operation,
                  UnsignedImage(State), UnsignedImage(stateCountField - 1));
  RaiseFSMError(fsmUnit, rangeError, 13216, "[%(1)] StateList[%(2)] is %(3), but must be in the range 0 .. %(4).",
                Operation, UnsignedImage(ListIndex), UnsignedImage(State), UnsignedImage(stateCountField - 1));
}

// Like the other report helpers, this tests nothing itself. Callers use it as the body of a guard
// and go on as if the condition held, so it must never return.
void anFSM::reportImmutable(const char *Operation) const {
  RaiseFSMError(fsmUnit, mutabilityError, 13217,
                "[%(1)] This finite state machine object has been marked as immutable and can not therefore be "
                "modified.",
                Operation);
}

void anFSM::reportNotEmpty(const char *Operation) const {
  RaiseFSMError(fsmUnit, operationError, 13218,
                "[%(1)] This operation requires that this finite state machine object be empty, i.e., have no "
                "defined states.  However, it currently has %(2) defined state(s).",
                Operation, UnsignedImage(stateCountField));
}

void anFSM::reportUnsupported(const char *Operation) const {
  RaiseFSMError(fsmUnit, unsupportedOperationError, 13219,
                "[%(1)] This operation is not supported for finite state machine objects belonging to the class "
                "\"%(2)\".",
                Operation, classNameField);
}

// WorkSpace selects the wording and code for an arcs work space (13209) or an arcs access object
// (13210). The message takes Index before State, the reverse of the parameter order.
void anFSM::reportInvalidArc(const char *Operation, anFSMState State, bool WorkSpace, std::uint32_t Index) {
  if (WorkSpace)
    RaiseFSMError(fsmUnit, valueError, 13209,
                  "[%(1)] The arc with index %(2) in the arcs work space object passed to this operation for state "
                  "%(3) is invalid.",
                  Operation, UnsignedImage(Index), UnsignedImage(State));
  RaiseFSMError(fsmUnit, valueError, 13210,
                "[%(1)] The arc with index %(2) in the arcs access object passed to this operation for state %(3) "
                "is invalid.",
                Operation, UnsignedImage(Index), UnsignedImage(State));
}

void anFSM::reportInvalidArcView(const char *Operation, anFSMArcView ArcView) {
  RaiseFSMError(fsmUnit, valueError, 13211,
                "[%(1)] ArcView is specified as \"%(2)\", but must include both target state and input label arc "
                "components.",
                Operation, ArcView.image());
}
