/*
 * Implements the phoneme node, which ties a symbol's inventory definition to a syllable, timings
 * and an accent. Three definitions are kept side by side: the current one, the original one and
 * the one for synthesis, and the assign methods change them selectively. Timings start as
 * UndefinedTiming unless a constructor is given values; a stop gets its duration from closure and
 * burst, other phonemes get it directly. Position queries climb from syllable to word to minor
 * phrase, so they need those links in place. Neighbour queries treat the phrase's two silences as
 * the phonemes before its first and after its last.
 */
#include "common/tree/phoneme.h"

#include <ostream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// The inventory's definition of a symbol (28401 also for a tree without an
// inventory).
const aPhonemeDefinition* DefinitionOf(const aTTSTree* tree, char symbol) {
  return aPhonemeInventory::definitionIn(tree != nullptr ? tree->phonemeInventory() : nullptr,
                                         symbol);
}

std::string OneCharacter(char symbol) { return std::string(1, symbol); }

// UndefinedTiming is the marker for "not set", so it is refused as an assigned value; otherwise a
// timing just assigned would look as if it had never been given. Zero is accepted.
void CheckTiming(uint16_t number, uint32_t milliseconds) {
  if (milliseconds == UndefinedTiming)
    RaiseTreeFailure(number, valueError, "Duration is UndefinedTiming.", TTS_HERE);
}

std::string TimingImage(uint32_t milliseconds) {
  return milliseconds == UndefinedTiming ? std::string("UndefinedTiming")
                                         : UnsignedImage(milliseconds) + " ms.";
}

// The caller chooses the text for a missing definition, so a phoneme without one can still be
// printed.
std::string DefinitionImage(const aPhonemeDefinition* definition, bool show, const char* none) {
  if (definition == nullptr) return none;
  std::string image = show ? AddressImage(definition) + " " : std::string();
  return image + "symbol \"" + OneCharacter(definition->symbol()) + "\"";
}

}  // namespace

// Looks the symbol up once and uses the result for all three definitions. Members are initialised
// in the order of their declaration, so definitionField has to be declared ahead of the two that
// copy it. The lookup uses the tree argument and fails for a symbol that cannot be resolved, in
// which case no node comes into being.
aPhoneme::aPhoneme(aTTSTree* tree, char symbol)
    : aTreeNode(tree),
      syllableField(nullptr),
      firstAIESelectionItemField(nullptr),
      lastAIESelectionItemField(nullptr),
      definitionField(DefinitionOf(tree, symbol)),
      originalDefinitionField(definitionField),
      synthesisDefinitionField(definitionField),
      stressLevelField(unstressed),
      syllableEndFlagField(false),
      segmentField(noSegment),
      initialInSegmentField(false),
      finalInSegmentField(false),
      startTimeField(UndefinedTiming),
      endTimeField(UndefinedTiming),
      durationField(UndefinedTiming),
      closureDurationField(UndefinedTiming),
      burstDurationField(UndefinedTiming),
      accentField(nullptr) {}

// Uses the one definition for all three roles and leaves stress, timings, accent and selection
// items at their unset values.
aPhoneme::aPhoneme(aTTSTree* tree, aSyllable* syllable, const aPhonemeDefinition* definition,
                   bool syllableEndFlag, aSegment segment, bool initialInSegment,
                   bool finalInSegment)
    : aPhoneme(tree, syllable, nullptr, nullptr, definition, definition, definition,
               syllableEndFlag, unstressed, segment, initialInSegment, finalInSegment,
               UndefinedTiming, UndefinedTiming, UndefinedTiming, UndefinedTiming,
               UndefinedTiming, nullptr) {}

// Leaves the syllable null, so syllable() and the queries built on it throw until it is linked.
// The synthesis definition starts from the current definition, not from the original one.
aPhoneme::aPhoneme(aTTSTree* tree, const aPhonemeDefinition* definition,
                   const aPhonemeDefinition* originalDefinition, aStressLevel stressLevel,
                   bool syllableEndFlag, aSegment segment, bool initialInSegment,
                   bool finalInSegment, uint32_t startTime, uint32_t endTime, uint32_t duration,
                   uint32_t closureDuration, uint32_t burstDuration, anAccent* accent)
    : aPhoneme(tree, nullptr, nullptr, nullptr, definition, originalDefinition, definition,
               syllableEndFlag, stressLevel, segment, initialInSegment, finalInSegment,
               startTime, endTime, duration, closureDuration, burstDuration, accent) {}

// The overloads above that take definitions delegate to this one. Here syllableEndFlag comes
// before stressLevel, the reverse of the preceding overload, so take care when passing arguments
// on.
aPhoneme::aPhoneme(aTTSTree* tree, aSyllable* syllable, anAIESelectionItem* firstAIESelectionItem,
                   anAIESelectionItem* lastAIESelectionItem, const aPhonemeDefinition* definition,
                   const aPhonemeDefinition* originalDefinition,
                   const aPhonemeDefinition* synthesisDefinition, bool syllableEndFlag,
                   aStressLevel stressLevel, aSegment segment, bool initialInSegment,
                   bool finalInSegment, uint32_t startTime, uint32_t endTime, uint32_t duration,
                   uint32_t closureDuration, uint32_t burstDuration, anAccent* accent)
    : aTreeNode(tree),
      syllableField(syllable),
      firstAIESelectionItemField(firstAIESelectionItem),
      lastAIESelectionItemField(lastAIESelectionItem),
      definitionField(definition),
      originalDefinitionField(originalDefinition),
      synthesisDefinitionField(synthesisDefinition),
      stressLevelField(stressLevel),
      syllableEndFlagField(syllableEndFlag),
      segmentField(segment),
      initialInSegmentField(initialInSegment),
      finalInSegmentField(finalInSegment),
      startTimeField(startTime),
      endTimeField(endTime),
      durationField(duration),
      closureDurationField(closureDuration),
      burstDurationField(burstDuration),
      accentField(accent) {}

aPhoneme::~aPhoneme() { traceDestructor("phoneme"); }

// Changes the definition used for synthesis alone; symbol() and the stop test keep following
// definitionField.
void aPhoneme::assignSynthesisDefinition(char symbol) {
  synthesisDefinitionField = DefinitionOf(treeField, symbol);
}

bool aPhoneme::isFirstInSyllable() const { return syllable()->firstPhonemeField == this; }

// A phoneme without a definition counts as not a stop. The leading :: selects the feature name at
// global scope.
bool aPhoneme::definedAsStop() const {
  return definitionField != nullptr && definitionField->hasFeature(::isStop);
}

// Stops are refused because their duration is the sum of closure and burst; a value set directly
// would disagree with its parts. Both checks precede the store, so a failure leaves the old
// duration.
void aPhoneme::assignDuration(uint32_t milliseconds) {
  if (definedAsStop())
    RaiseTreeFailure(25405, operationError,
                     "assignDuration was entered for the phoneme \"%(1)\", which is defined as a "
                     "stop.",
                     TTS_HERE, symbolImage());
  CheckTiming(25406, milliseconds);
  durationField = milliseconds;
}

// The part to set is passed first and its counterpart second; assignBurstDuration passes the same
// two fields the other way round.
void aPhoneme::assignClosureDuration(uint32_t milliseconds) {
  assignStopPart(closureDurationField, burstDurationField, milliseconds, 25403, 25404,
                 "assignClosureDuration");
}

void aPhoneme::assignBurstDuration(uint32_t milliseconds) {
  assignStopPart(burstDurationField, closureDurationField, milliseconds, 25401, 25402,
                 "assignBurstDuration");
}

// One part of a stop: the other part counts as 0 until it is given.
void aPhoneme::assignStopPart(uint32_t& part, uint32_t& otherPart, uint32_t milliseconds,
                              uint16_t notAStop, uint16_t undefined, const char* operation) {
  if (!definedAsStop())
    RaiseTreeFailure(notAStop, operationError,
                     (std::string(operation) +
                      " was entered for the phoneme \"%(1)\", which is not defined as a stop.")
                         .c_str(),
                     TTS_HERE, symbolImage());
  CheckTiming(undefined, milliseconds);
  part = milliseconds;
  // Without this the "not set" marker would enter the sum as a number. On a fresh stop, a closure
  // of 60 sets the burst to 0 and the duration to 60; a burst of 25 afterwards makes the duration
  // 85.
  if (otherPart == UndefinedTiming) otherPart = 0;
  // part and otherPart refer to these same two fields, so the sum already includes the new value
  // whichever part was assigned.
  durationField = closureDurationField + burstDurationField;
}

void aPhoneme::assignDefinition(char symbol) {
  // Resolved before either field is touched, so a lookup that throws leaves the phoneme as it was.
  // The original definition is deliberately not among the fields set, and so still tells what the
  // phoneme started as.
  const aPhonemeDefinition* definition = DefinitionOf(treeField, symbol);
  definitionField = definition;
  synthesisDefinitionField = definition;
}

// The position queries go through this accessor, so a phoneme without a syllable fails with 28303
// instead of following a null pointer.
aSyllable* aPhoneme::syllable() const {
  if (syllableField == nullptr)
    RaiseTreeFailure(28303, noParentError, "syllableField is NULL.", TTS_HERE);
  return syllableField;
}

// For a phoneme without selection items this and the next accessor throw rather than return null,
// so they cannot serve as a test for an empty list.
anAIESelectionItem* aPhoneme::firstAIESelectionItem() const {
  if (firstAIESelectionItemField == nullptr)
    RaiseTreeFailure(28301, emptyListError, "firstAIESelectionItemField is NULL.", TTS_HERE);
  return firstAIESelectionItemField;
}

anAIESelectionItem* aPhoneme::lastAIESelectionItem() const {
  if (lastAIESelectionItemField == nullptr)
    RaiseTreeFailure(28302, emptyListError, "lastAIESelectionItemField is NULL.", TTS_HERE);
  return lastAIESelectionItemField;
}

// Gives the symbol of the current definition, which must be set; after assignDefinition it may
// differ from the original symbol.
char aPhoneme::symbol() const { return definitionField->symbol(); }

std::string aPhoneme::symbolImage() const { return OneCharacter(symbol()); }

aPhonemeInventory* aPhoneme::phonemeInventory() const { return treeField->phonemeInventory(); }

// Decided by the syllable's last-phoneme link, not by syllableEndFlagField, which is stored
// separately.
bool aPhoneme::endsSyllable() const { return syllable()->lastPhonemeField == this; }

bool aPhoneme::startsWord() const { return syllable()->word()->firstPhonemeField == this; }

bool aPhoneme::endsWord() const { return syllable()->word()->lastPhonemeField == this; }

aMinorPhrase* aPhoneme::minorPhrase() const { return syllable()->word()->minorPhrase(); }

// The phrase end is tested first, so the last phoneme yields the final silence instead of stepping
// along the node list past the phrase. The silence is a member of the phrase, so the returned
// pointer is valid as long as the phrase is.
anAbstractPhoneme* aPhoneme::nextAbstractPhoneme() const {
  aMinorPhrase* phrase = minorPhrase();
  if (phrase->lastPhoneme() == this) return &phrase->finalSilenceField;
  return static_cast<aPhoneme*>(nextNode());
}

// Mirror image of the above: the phrase's first phoneme yields the initial silence. The cast
// relies on the neighbours of a phoneme in its list being phonemes.
anAbstractPhoneme* aPhoneme::previousAbstractPhoneme() const {
  aMinorPhrase* phrase = minorPhrase();
  if (phrase->firstPhoneme() == this) return &phrase->initialSilenceField;
  return static_cast<aPhoneme*>(previousNode());
}

// The tree does the insertion, with this phoneme as the reference point. A null result is turned
// into 25409, so the caller always gets a node.
anAbstractPhoneme* aPhoneme::insertAbstractPhoneme(char symbol, anInsertionPosition where,
                                                   aPhonemePlacementMethod method) {
  aPhoneme* inserted = treeField->insertPhoneme(symbol, where, this, method);
  if (inserted == nullptr)
    RaiseTreeFailure(25409, castingError,
                     "A dynamic cast from an abstract phoneme to a phoneme failed:  \"newNode\" "
                     "is %(1)",
                     TTS_HERE, AddressImage(inserted));
  return inserted;
}

// Hands this very node to the tree, and nothing of the object is used after the call.
void aPhoneme::deleteAbstractPhoneme() { treeField->deletePhoneme(this); }

void aPhoneme::print(std::ostream& stream, const std::string& indentation,
                     bool printAddresses) const {
  const std::string inner = indentation + "   ";
  const bool show = printAddresses;
  stream << indentation << "Phoneme node " << nodeIdField;
  if (show) stream << " at " << AddressImage(this);
  stream << " {\n";
  // The base part is printed without addresses whatever the caller asked for; the heading and the
  // fields below follow printAddresses.
  aTreeNode::print(stream, inner, false);
  // Captures the stream and indentation by reference, which is fine because it is used within this
  // call alone.
  const auto line = [&](const char* label, const std::string& value) {
    stream << inner << label << value << ";\n";
  };
  line("syllableField is ", nodeReference(syllableField, show));
  line("firstAIESelectionItemField is ", nodeReference(firstAIESelectionItemField, show));
  line("lastAIESelectionItemField is ", nodeReference(lastAIESelectionItemField, show));
  line("definitionField is ", DefinitionImage(definitionField, show, "??? NULL ???"));
  line("originalDefinitionField is ",
       DefinitionImage(originalDefinitionField, show, "??? NULL ???"));
  line("synthesisDefinitionField is ",
       DefinitionImage(synthesisDefinitionField, show, " ??? NULL ???"));
  line("stressLevelField is ", StressLevelImage(stressLevelField));
  line("syllableEndFlagField is ", BoolImage(syllableEndFlagField));
  line("segmentField is ", SegmentImage(segmentField));
  line("initialInSegmentField is ", BoolImage(initialInSegmentField));
  line("finalInSegmentField is ", BoolImage(finalInSegmentField));
  // TimingImage prints an unset timing by name, so the marker is not mistaken for a huge number of
  // milliseconds.
  line("startTimeField is ", TimingImage(startTimeField));
  line("endTimeField is ", TimingImage(endTimeField));
  line("durationField is ", TimingImage(durationField));
  line("closureDurationField is ", TimingImage(closureDurationField));
  line("burstDurationField is ", TimingImage(burstDurationField));
  line("accentField is ", nodeReference(accentField, show));
  stream << indentation << "} // end phoneme node " << nodeIdField;
  if (show) stream << " at " << AddressImage(this);
  stream << '\n';
}
