// The phoneme node: one sound of a word, placed in a syllable, pointing into
// the tree's phoneme inventory, carrying its timing and its selected units.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "common/tree/abstract_phoneme.h"
#include "common/tree/tree_node.h"

class anAccent;
class aTTSTree;

// Inherits from two polymorphic bases, so an anAbstractPhoneme pointer and an aTreeNode pointer to
// the same phoneme can hold different addresses. Convert between them with casts that know the
// class, not through void* or reinterpret_cast.
class aPhoneme : public aTreeNode, public anAbstractPhoneme {
 public:
  // From a symbol of the tree's inventory (all three definitions).
  aPhoneme(aTTSTree* tree, char symbol);
  // Placed into a syllable by a placement method.
  aPhoneme(aTTSTree* tree, aSyllable* syllable, const aPhonemeDefinition* definition,
           bool syllableEndFlag, aSegment segment, bool initialInSegment, bool finalInSegment);
  // From a front end's stores.
  aPhoneme(aTTSTree* tree, const aPhonemeDefinition* definition,
           const aPhonemeDefinition* originalDefinition, aStressLevel stressLevel,
           bool syllableEndFlag, aSegment segment, bool initialInSegment, bool finalInSegment,
           uint32_t startTime, uint32_t endTime, uint32_t duration, uint32_t closureDuration,
           uint32_t burstDuration, anAccent* accent);
  // Every field, as the tree file holds them (the syllable-end flag before the stress).
  aPhoneme(aTTSTree* tree, aSyllable* syllable, anAIESelectionItem* firstAIESelectionItem,
           anAIESelectionItem* lastAIESelectionItem, const aPhonemeDefinition* definition,
           const aPhonemeDefinition* originalDefinition,
           const aPhonemeDefinition* synthesisDefinition, bool syllableEndFlag,
           aStressLevel stressLevel, aSegment segment, bool initialInSegment,
           bool finalInSegment, uint32_t startTime, uint32_t endTime, uint32_t duration,
           uint32_t closureDuration, uint32_t burstDuration, anAccent* accent);
  ~aPhoneme() override;

  void assignSynthesisDefinition(char symbol);
  bool isFirstInSyllable() const;

  // The phoneme's element with its selection items; a document of its own
  // when `documentType` is given.
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;

  // anAbstractPhoneme
  void assignBurstDuration(uint32_t milliseconds) override;
  void assignClosureDuration(uint32_t milliseconds) override;
  void assignDefinition(char symbol) override;
  void assignDuration(uint32_t milliseconds) override;
  uint32_t burstDuration() const override { return burstDurationField; }
  uint32_t closureDuration() const override { return closureDurationField; }
  const aPhonemeDefinition* definition() const override { return definitionField; }
  void deleteAbstractPhoneme() override;
  // Read from its own field, not worked out from the start and end times or from closure plus
  // burst. For example, a start of 100 and an end of 180 do not by themselves make this return 80;
  // whoever writes the fields has to keep them in step.
  uint32_t duration() const override { return durationField; }
  bool endsSyllable() const override;
  bool endsWord() const override;
  uint32_t endTime() const override { return endTimeField; }
  anAIESelectionItem* firstAIESelectionItem() const override;
  anAbstractPhoneme* insertAbstractPhoneme(char symbol, anInsertionPosition where,
                                           aPhonemePlacementMethod method) override;
  anAIESelectionItem* lastAIESelectionItem() const override;
  aMinorPhrase* minorPhrase() const override;
  // Typed as the interface because a neighbour in the chain may be a silence, which is not an
  // aPhoneme; a static_cast to aPhoneme would be wrong there.
  anAbstractPhoneme* nextAbstractPhoneme() const override;
  const aPhonemeDefinition* originalDefinition() const override {
    return originalDefinitionField;
  }
  aPhonemeInventory* phonemeInventory() const override;
  anAbstractPhoneme* previousAbstractPhoneme() const override;
  // One body overrides the print of both bases, so a call through either kind of pointer gives the
  // same output.
  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  bool startsWord() const override;
  uint32_t startTime() const override { return startTimeField; }
  aStressLevel stressLevel() const override { return stressLevelField; }
  aSyllable* syllable() const override;
  char symbol() const override;
  std::string symbolImage() const override;
  const aPhonemeDefinition* synthesisDefinition() const override {
    return synthesisDefinitionField;
  }

  // The constructors from a symbol and from a front end's stores take no syllable, so for those
  // phonemes the link has to be filled in separately.
  aSyllable* syllableField;
  anAIESelectionItem* firstAIESelectionItemField;
  anAIESelectionItem* lastAIESelectionItemField;
  // Pointers to const: a phoneme can be switched to another definition but cannot edit the
  // inventory entry through them, and the entry must outlive the phoneme's use of it.
  const aPhonemeDefinition* definitionField;
  const aPhonemeDefinition* originalDefinitionField;
  const aPhonemeDefinition* synthesisDefinitionField;
  aStressLevel stressLevelField;
  bool syllableEndFlagField;
  aSegment segmentField;
  // Two separate flags, so a phoneme alone in its segment can carry both. They are neighbouring
  // bool parameters in the constructors, where swapping them would still compile.
  bool initialInSegmentField;
  bool finalInSegmentField;
  uint32_t startTimeField;
  uint32_t endTimeField;
  uint32_t durationField;
  uint32_t closureDurationField;
  uint32_t burstDurationField;
  anAccent* accentField;

 private:
  bool definedAsStop() const;
  // Both parts come by non-const reference, so a call can change either one. The codes and the
  // operation name are supplied by the caller, which lets one body serve more than one assign
  // method.
  void assignStopPart(uint32_t& part, uint32_t& otherPart, uint32_t milliseconds,
                      uint16_t notAStop, uint16_t undefined, const char* operation);
};
