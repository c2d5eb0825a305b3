// When the index tree holds no unit for a run of phonemes, the NOT_FOUND
// rules rewrite copies of its chain of search items until a rewritten
// stretch is a unit.

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "getaie/inventory_search.h"

void aSelectionControlObject::reportFailure(uint16_t Number, const char* Text) const {
  if (messagesField == nullptr) throw;
  try {
    throw;
  } catch (const anException& e) {
    e.report(*messagesField);
  } catch (...) {
    messagesField->addMessage(aMessage(Number, fatalErrorSeverity, Text, TTS_HERE));
  }
}

void aSelectionControlObject::findMatch(anAbstractPhoneme* First, anAbstractPhoneme* Last, anAIESearchResult& Result,
                                        bool AllowSubstitution) {
  try {
    if (searchInventory(First, Last, Result, false)) return;
    const aSubstitutionRuleSet* rules = ruleSet();
    if (!AllowSubstitution || !allowSubstitutionField || rules == nullptr || rules->notFoundRules() == 0) return;
    if (anAIESearchItem* found = trySubstitutions(chainField, Result)) {
      chainField = found;
    } else if (chainField->next() != nullptr) {
      anAIESearchItem* last = chainField;
      while (last->next() != nullptr) last = last->next();
      last->deleteAbstractPhoneme();
    }
  } catch (...) {
    reportFailure(39301, "findMatch caught an unexpected exception");
  }
}

anAIESearchItem* aSelectionControlObject::trySubstitutions(anAIESearchItem* Chain, anAIESearchResult& Result) {
  const aSubstitutionRuleSet* rules = ruleSet();
  if (rules == nullptr || Chain == nullptr) return nullptr;
  const aSubstitutionRule* first = rules->firstNotFoundRule();
  const aSubstitutionRule* last = rules->lastNotFoundRule();
  triedField.assign(1, Chain);
  // Derived chains are rewritten further only while they hold one item:
  // rules that insert would otherwise grow chains without end. Every chain
  // tried is distinct, so the walk ends.
  for (size_t next = 0; next < triedField.size(); ++next) {
    anAIESearchItem& current = *triedField[next];
    if (next > 0 && current.next() != nullptr) continue;
    for (const aSubstitutionRule* rule = first;; rule = rule->nextRule()) {
      if (anAIESearchItem* found = tryRule(*rule, current, Result)) return found;
      if (rule == last) break;
    }
  }
  return nullptr;
}

anAIESearchItem* aSelectionControlObject::tryRule(const aSubstitutionRule& Rule, anAIESearchItem& Chain,
                                                  anAIESearchResult& Result) {
  try {
    anAIESearchItem* derived = containerField.copyChain(&Chain);
    anAIESearchItem* end = derived;
    while (end->next() != nullptr) end = end->next();
    substitutionField.start(Rule, derived, end);
    if (!substitutionField.matchLeftSide() || !substitutionField.applyRightSide()) return nullptr;
    auto* start = static_cast<anAIESearchItem*>(substitutionField.stretchStart());
    // A stretch deleted whole spells nothing.
    if (start == nullptr) return nullptr;
    anAIESearchItem* head = ChainHead(start);
    for (const anAIESearchItem* tried : triedField)
      if (SameSymbols(tried, head)) return nullptr;
    if (searchInventory(start, substitutionField.stretchEnd(), Result, true)) {
      // The unit's name spells what was found.
      unsigned left = 0;
      for (anAIESearchItem* item = head; item != nullptr; item = item->next()) {
        if (item == start) left = Result.count;
        item->matched = left > 0;
        if (left > 0) --left;
      }
      return head;
    }
    Chain.addDerived(head);
    triedField.push_back(head);
  } catch (...) {
    reportFailure(39302, "trySubstitutions caught an unexpected exception");
  }
  return nullptr;
}
