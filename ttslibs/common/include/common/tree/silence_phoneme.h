/*
 * Stores the timing and selected units of one pause and answers the whole phoneme interface for
 * it. A minor phrase holds two as value members, one at each end, and each has a pointer back to
 * its phrase. Unlike aPhoneme it is no tree node, and it has no fields for definitions, stress,
 * syllable or stop parts, so those operations cannot read them from the object.
 */
#pragma once
// The pauses that open and close every minor phrase, seen through the
// phoneme interface so that the later modules walk one chain of sounds.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/tree/abstract_phoneme.h"
#include "common/tree/tree_node.h"

class aMinorPhrase;
class anAIESelectionItem;
class aPhonemeDefinition;
class aPhonemeInventory;
class aSyllable;

class aSilencePhoneme : public anAbstractPhoneme {
 public:
  aMinorPhrase* minorPhraseField;
  anAIESelectionItem* firstAIESelectionItemField = nullptr;
  anAIESelectionItem* lastAIESelectionItemField = nullptr;
  // The times default to UndefinedTiming, a marker rather than a length, so test for it before
  // adding or subtracting.
  uint32_t startTimeField = UndefinedTiming;
  uint32_t endTimeField = UndefinedTiming;
  uint32_t durationField = UndefinedTiming;
  // Has no default, so both constructors ask the caller which end of the phrase the pause stands
  // at.
  bool initialField;

  aSilencePhoneme(aMinorPhrase* minorPhrase, bool initial);
  // The tree-file reader's form: every field given.
  aSilencePhoneme(aMinorPhrase* minorPhrase,
                  anAIESelectionItem* firstAIESelectionItem,
                  anAIESelectionItem* lastAIESelectionItem, uint32_t startTime,
                  uint32_t endTime, uint32_t duration, bool initial);
  // The copy takes over minorPhraseField too, so a silence copied into another phrase still names
  // the old one until that field is set again.
  aSilencePhoneme(const aSilencePhoneme&) = default;
  // Overwrites initialField as well: assigning a closing silence to an opening one turns its flag
  // false.
  aSilencePhoneme& operator=(const aSilencePhoneme&) = default;
  ~aSilencePhoneme() override;

  bool isInitial() const { return initialField; }

  // The phoneme interface, in slot order.
  void assignBurstDuration(uint32_t duration) override;
  void assignClosureDuration(uint32_t duration) override;
  void assignDefinition(char symbol) override;
  // The only one of the three duration setters with a matching field in this class.
  void assignDuration(uint32_t duration) override;
  uint32_t burstDuration() const override;
  uint32_t closureDuration() const override;
  const aPhonemeDefinition* definition() const override;
  void deleteAbstractPhoneme() override;
  uint32_t duration() const override;
  bool endsSyllable() const override;
  bool endsWord() const override;
  uint32_t endTime() const override;
  anAIESelectionItem* firstAIESelectionItem() const override;
  anAbstractPhoneme* insertAbstractPhoneme(char symbol, anInsertionPosition where,
                                           aPhonemePlacementMethod method) override;
  anAIESelectionItem* lastAIESelectionItem() const override;
  aMinorPhrase* minorPhrase() const override;
  anAbstractPhoneme* nextAbstractPhoneme() const override;
  const aPhonemeDefinition* originalDefinition() const override;
  aPhonemeInventory* phonemeInventory() const override;
  anAbstractPhoneme* previousAbstractPhoneme() const override;
  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  bool startsWord() const override;
  uint32_t startTime() const override;
  aStressLevel stressLevel() const override;
  aSyllable* syllable() const override;
  char symbol() const override;
  std::string symbolImage() const override;
  const aPhonemeDefinition* synthesisDefinition() const override;

  // The silence as a "tts-phon:aPhoneme" element.
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};
