#pragma once
// The search of the index tree along a run of phonemes for the longest unit
// the acoustic inventory holds, with the choice of its context variant, and
// the substitution rules tried when no unit is found.

#include <string_view>
#include <vector>

#include "common/tree/abstract_phoneme.h"
#include "common/tree/aie_datum.h"
#include "cppbase/astring.h"
#include "getaie/index_table.h"
#include "getaie/index_table_resource.h"
#include "getaie/search_item.h"
#include "getaie/substitution_control.h"
#include "getaie/substitution_rules_resource.h"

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
  // Rules may be null (no NOT_FOUND substitution).
  explicit aSelectionControlObject(aNdxTable* Table, const aSubstitutionRulesResource* Rules = nullptr,
                                   bool AllowSubstitution = true)
      : tableField(Table), rulesField(Rules), allowSubstitutionField(AllowSubstitution) {}
  virtual ~aSelectionControlObject() = default;
  aSelectionControlObject(const aSelectionControlObject&) = delete;
  aSelectionControlObject& operator=(const aSelectionControlObject&) = delete;

  void setTable(aNdxTable* Table) { tableField = Table; }
  aNdxTable* table() const { return tableField; }
  // Where the guarded steps report their failures; without a list they
  // pass them on.
  void setMessages(aMessageList* Messages) { messagesField = Messages; }

  // Walks the tree from its top along First .. Last. Exact: the deepest
  // match counts when it holds a unit. Non-exact: starts a new chain of
  // search items for the phonemes walked and takes the deepest candidate
  // with a unit. True when found.
  bool searchInventory(anAbstractPhoneme* First, anAbstractPhoneme* Last, anAIESearchResult& Result, bool Exact);
  // The unit spelled by Symbols (for phoneme P), searched exactly; the
  // current chain becomes those symbols. An undefined symbol raises 28401.
  bool searchSymbols(std::string_view Symbols, anAbstractPhoneme* P, anAIESearchResult& Result);
  // The non-exact search from First to Last; when it finds nothing, the
  // NOT_FOUND rules (when allowed and present) rewrite the chain until a
  // rewritten stretch is a unit. Failures are reported (39301) and leave
  // Result as the search left it.
  void findMatch(anAbstractPhoneme* First, anAbstractPhoneme* Last, anAIESearchResult& Result,
                 bool AllowSubstitution);
  // Each NOT_FOUND rule on a copy of Chain, then on the chains derived from
  // it; every derived spelling is searched at most once. The head of the
  // chain found, or null. 28702 when the set has no NOT_FOUND rules.
  anAIESearchItem* trySubstitutions(anAIESearchItem* Chain, anAIESearchResult& Result);

  // A new chain of one item per symbol, each wrapping P.
  anAIESearchItem* makeSearchItems(std::string_view Symbols, anAbstractPhoneme* P);
  // Appends an item for P to the current chain (starting it when empty).
  anAIESearchItem* appendSearchItem(anAbstractPhoneme& P);
  anAIESearchItem* chain() const { return chainField; }

  // The chain's symbols up to its last matched one (all without a matched
  // one), joined by "-".
  static aString unitName(const anAIESearchItem* Head);
  aString unitName() const { return unitName(chainField); }

  // Binds Tables to the files of Gender (the tenth character of the file
  // part 'm' or 'f'); true when the tables are of that gender. A failed
  // switch keeps the tables bound before; failures are reported to Messages.
  static bool changeTableGender(anIndexTableResource& Tables, aVoiceGender Gender, char Wildcard,
                                aMessageList& Messages);

  // Matches P against Node; a word-initial phoneme passing a boundary node
  // moves Node to the child of its own symbol.
  bool matchNode(const anAbstractPhoneme& P, const aNdxTableItem*& Node) const;
  // The context variant of Node for the neighbours (0 = none).
  static const anAbstractAIEDatum* FindInvInfo(const aNdxTableItem& Node, char Left, char Right);

 private:
  const aSubstitutionRuleSet* ruleSet() const { return rulesField != nullptr ? rulesField->ruleSet() : nullptr; }
  void storeInventoryInfo(const aNdxTableItem& Node, anAbstractPhoneme* First, anAbstractPhoneme* Last);
  const anAbstractAIEDatum* pickCandidate();
  anAIESearchItem* tryRule(const aSubstitutionRule& Rule, anAIESearchItem& Chain, anAIESearchResult& Result);
  // Inside a catch block: reports the failure in flight, or passes it on
  // when there is no list.
  void reportFailure(uint16_t Number, const char* Text) const;

  aNdxTable* tableField;
  const aSubstitutionRulesResource* rulesField;
  bool allowSubstitutionField;
  aMessageList* messagesField = nullptr;
  aFastContainer containerField;
  anAIESearchItem* chainField = nullptr;
  aSubstitionControlObject substitutionField;
  std::vector<const anAbstractAIEDatum*> candidatesField;
  std::vector<anAIESearchItem*> triedField;
};
