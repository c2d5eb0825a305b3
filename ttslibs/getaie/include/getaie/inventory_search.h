#pragma once
// The search of the index tree along a run of phonemes for the longest unit
// the acoustic inventory holds, with the choice of its context variant.

#include <string>
#include <vector>

#include "common/abstract_phoneme.h"
#include "common/aie_datum.h"
#include "cppbase/astring.h"
#include "getaie/index_table.h"
#include "getaie/index_table_resource.h"

class aMessageList;

// The unit being laid out: how many phonemes it spans (count), how far it
// has got (index), and the table item whose datum the next item takes.
class anAIESearchResult {
 public:
  virtual ~anAIESearchResult() = default;

  unsigned count = 0;
  unsigned index = 0;
  const anAbstractAIEDatum* node = nullptr;
  anAbstractPhoneme* phoneme = nullptr;
};

class aSelectionControlObject {
 public:
  explicit aSelectionControlObject(aNdxTable* Table) : tableField(Table) {}
  virtual ~aSelectionControlObject() = default;

  void setTable(aNdxTable* Table) { tableField = Table; }
  aNdxTable* table() const { return tableField; }

  // Walks the tree from its top along First .. Last. Exact: the deepest
  // match counts when it holds a unit. Non-exact: the deepest candidate with
  // a unit, recorded as the current chain. True when found.
  bool searchInventory(anAbstractPhoneme* First, anAbstractPhoneme* Last, anAIESearchResult& Result, bool Exact);
  // The unit spelled by Symbols (for phoneme P), searched exactly; the
  // current chain becomes those symbols.
  bool searchSymbols(const std::string& Symbols, anAbstractPhoneme* P, anAIESearchResult& Result);
  // Binds Tables to the files of Gender (the tenth character of the file
  // part 'm' or 'f'); true when the tables are of that gender. A failed
  // switch keeps the tables bound before; failures are reported to Messages.
  static bool changeTableGender(anIndexTableResource& Tables, aVoiceGender Gender, char Wildcard,
                                aMessageList& Messages);
  // The current chain's symbols up to its last matched one, joined by "-".
  aString unitName() const;

  // Matches P against Node; a word-initial phoneme passing a boundary node
  // moves Node to the child of its own symbol.
  static bool matchNode(const anAbstractPhoneme& P, const aNdxTableItem*& Node);
  // The context variant of Node for the neighbours (0 = none).
  static const anAbstractAIEDatum* FindInvInfo(const aNdxTableItem& Node, char Left, char Right);

 private:
  struct aChainItem {
    char symbol;
    bool matched;
  };
  const anAbstractAIEDatum* pickCandidate();

  aNdxTable* tableField;
  std::vector<aChainItem> chainField;
  std::vector<const anAbstractAIEDatum*> candidatesField;
};
