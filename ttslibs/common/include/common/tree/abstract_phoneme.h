// The phoneme interface through which durations, intonation, unit selection
// and synthesis see every sound of an utterance: the phoneme nodes, the two
// silences of each minor phrase and the unit selector's search items. The
// operations are kept in this order (alphabetical) on purpose.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "common/tree/tree_node.h"
#include "common/tree/word.h"
#include "cppbase/utilities.h"

class aMinorPhrase;
class aPhonemeDefinition;
class aPhonemeInventory;
class anAIESelectionItem;
class aSyllable;


class anAbstractPhoneme {
 public:
  virtual ~anAbstractPhoneme() = default;
  virtual void assignBurstDuration(uint32_t milliseconds) = 0;
  virtual void assignClosureDuration(uint32_t milliseconds) = 0;
  virtual void assignDefinition(char symbol) = 0;
  virtual void assignDuration(uint32_t milliseconds) = 0;
  virtual uint32_t burstDuration() const = 0;
  virtual uint32_t closureDuration() const = 0;
  virtual const aPhonemeDefinition* definition() const = 0;
  virtual void deleteAbstractPhoneme() = 0;
  virtual uint32_t duration() const = 0;
  virtual bool endsSyllable() const = 0;
  virtual bool endsWord() const = 0;
  virtual uint32_t endTime() const = 0;
  virtual anAIESelectionItem* firstAIESelectionItem() const = 0;
  virtual anAbstractPhoneme* insertAbstractPhoneme(char symbol, anInsertionPosition where,
                                                   aPhonemePlacementMethod method) = 0;
  virtual anAIESelectionItem* lastAIESelectionItem() const = 0;
  virtual aMinorPhrase* minorPhrase() const = 0;
  virtual anAbstractPhoneme* nextAbstractPhoneme() const = 0;
  virtual const aPhonemeDefinition* originalDefinition() const = 0;
  virtual aPhonemeInventory* phonemeInventory() const = 0;
  virtual anAbstractPhoneme* previousAbstractPhoneme() const = 0;
  virtual void print(std::ostream& stream, const std::string& indentation,
                     bool printAddresses) const = 0;
  virtual bool startsWord() const = 0;
  virtual uint32_t startTime() const = 0;
  virtual aStressLevel stressLevel() const = 0;
  virtual aSyllable* syllable() const = 0;
  virtual char symbol() const = 0;
  virtual std::string symbolImage() const = 0;
  virtual const aPhonemeDefinition* synthesisDefinition() const = 0;
};
