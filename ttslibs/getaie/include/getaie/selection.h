#pragma once
// Unit selection over a timed tree: for every phoneme and silence of each
// minor phrase, the acoustic inventory elements the concatenation reads,
// stored as selection items; over-long phonemes are cut into slices first.

#include <cstdint>

#include "common/tree/abstract_phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "cppbase/astring.h"
#include "getaie/index_table_resource.h"
#include "getaie/inventory_search.h"
#include "getaie/substitution_control.h"
#include "getaie/substitution_rules_resource.h"

// Read-action bits of the frame reader.
namespace readAction {
constexpr uint32_t multiPhone = 0x02;
constexpr uint32_t startsAtStop = 0x04;
constexpr uint32_t start = 0x08;
constexpr uint32_t longUnit = 0x10;
constexpr uint32_t decision = 0x20;
}  // namespace readAction

class aGetAIEProcessor {
 public:
  // Rules may be null (no substitution).
  aGetAIEProcessor(anIndexTableResource& Tables, const aSubstitutionRulesResource* Rules, uint32_t LongPhonemeLimit,
                   bool SubstituteExisting = true, bool SubstituteWhileMatching = true);

  void process(aTTSTree& Tree);
  void processMinor(aTTSTree& Tree, aMinorPhrase& Minor);

  // Cuts P into slices of at most Limit milliseconds (stops: closure and
  // burst half a slice each).
  static void splitLongPhoneme(anAbstractPhoneme& P, uint32_t Limit);
  static void substituteLongPhonemes(aMinorPhrase& Minor, uint32_t Limit);
  // Rewrites the phrase's phonemes with the EXISTS rules, scanning from its
  // first phoneme on; failures are reported (39205 for the unexpected).
  void substituteExisting(aTTSTree& Tree, aMinorPhrase& Minor);
  // The first EXISTS rule whose left side matches at P, applied; false when
  // none matches or there is no rule set (28701 for a set without EXISTS
  // rules).
  bool applyExistsRules(anAbstractPhoneme& P, anAbstractPhoneme* Last);

  bool selectPhoneme(anAbstractPhoneme& P);
  const anAIESearchResult& result() const { return resultField; }

 private:
  void continueUnit();
  bool selectNextUnit();
  bool selectSilence();
  void selectInsertionString();
  void selectFricative();
  bool selectMultiPhone();
  bool selectPhonemeToSilence(char Symbol);
  bool selectSilenceToPhoneme(char Symbol);
  void storeSelection(anAIESelectionKind Kind, uint32_t Set, const aString& Name);
  void useRoot();
  anAbstractPhoneme* next() const;

  anIndexTableResource& tablesField;
  const aSubstitutionRulesResource* rulesField;
  anAIESearchResult resultField;
  aSelectionControlObject searchField;
  aSubstitionControlObject substitutionField;
  bool substituteExistingField;
  uint32_t longPhonemeLimitField;
  aTTSTree* treeField = nullptr;
  aMinorPhrase* minorField = nullptr;
};
