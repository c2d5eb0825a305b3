#pragma once
// Unit selection over a timed tree: for every phoneme and silence of each
// minor phrase, the acoustic inventory elements the concatenation reads,
// stored as selection items; over-long phonemes are cut into slices first.

#include <cstdint>

#include "common/abstract_phoneme.h"
#include "common/phrases.h"
#include "common/tts_tree.h"
#include "cppbase/astring.h"
#include "getaie/index_table_resource.h"
#include "getaie/inventory_search.h"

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
  aGetAIEProcessor(anIndexTableResource& Tables, uint32_t LongPhonemeLimit);

  void process(aTTSTree& Tree);
  void processMinor(aTTSTree& Tree, aMinorPhrase& Minor);

  // Cuts P into slices of at most Limit milliseconds (stops: closure and
  // burst half a slice each).
  static void splitLongPhoneme(anAbstractPhoneme& P, uint32_t Limit);
  static void substituteLongPhonemes(aMinorPhrase& Minor, uint32_t Limit);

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
  anAIESearchResult resultField;
  aSelectionControlObject searchField;
  uint32_t longPhonemeLimitField;
  aTTSTree* treeField = nullptr;
  aMinorPhrase* minorField = nullptr;
};
