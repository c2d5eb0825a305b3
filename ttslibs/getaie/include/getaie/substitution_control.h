#pragma once
// Matching one substitution rule against a stretch of phonemes (tree
// phonemes or search items) and rewriting the stretch by its right side.

#include "common/notation/substitution_rules.h"
#include "common/tree/abstract_phoneme.h"

class aSubstitionControlObject {
 public:
  virtual ~aSubstitionControlObject() = default;

  // Rule may touch First .. Last; matching starts at First.
  void start(const aSubstitutionRule& Rule, anAbstractPhoneme* First, anAbstractPhoneme* Last);
  // True when every left element matched; the stretch then runs from First
  // to the last phoneme matched. Either way the stretch ends where matching
  // stopped. An undefined symbol raises 28401.
  bool matchLeftSide();
  // Rewrites the matched stretch; true when the elements are used up or the
  // stretch's end was reached.
  bool applyRightSide();

  anAbstractPhoneme* stretchStart() const { return startField; }
  anAbstractPhoneme* stretchEnd() const { return endField; }

 private:
  const aSubstitutionRule* ruleField = nullptr;
  anAbstractPhoneme* firstField = nullptr;
  anAbstractPhoneme* lastField = nullptr;
  anAbstractPhoneme* startField = nullptr;
  anAbstractPhoneme* endField = nullptr;
  anAbstractPhoneme* positionField = nullptr;
};
