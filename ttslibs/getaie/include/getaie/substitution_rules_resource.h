#pragma once
// One shared, read-only substitution rule set per rule file and phoneme
// definition file, and a channel's binding to it.

#include <memory>

#include "common/notation/substitution_rules.h"
#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"

class aMessageList;
class aPhonemeInventory;

class aSubstitutionRulesFileName {
 public:
  aSubstitutionRulesFileName() = default;
  aSubstitutionRulesFileName(aMessageList* Messages, const aPhonemeInventory* Inventory, const aString& Path)
      : messagesField(Messages), inventoryField(Inventory), pathField(Path) {}

  // "GetAIE.SubstitutionRulesEmptyName" for no rule file; otherwise the
  // absolute rule path, "." and the absolute path of the inventory's
  // definition file; empty when either cannot be formed. Case is kept.
  aString resourceKey() const;
  // The rule set read against the inventory (its diagnostics go to the
  // message list), or null for no rule file.
  std::unique_ptr<aSubstitutionRuleSet> create() const;

  const aString& path() const { return pathField; }
  const aPhonemeInventory* phonemes() const { return inventoryField; }

 private:
  aMessageList* messagesField = nullptr;
  const aPhonemeInventory* inventoryField = nullptr;
  aString pathField;
};

class aSubstitutionRulesResource {
 public:
  static const aString& resourceType();

  aSubstitutionRulesResource() = default;
  aSubstitutionRulesResource(const aSubstitutionRulesResource&) = delete;
  aSubstitutionRulesResource& operator=(const aSubstitutionRulesResource&) = delete;

  // True when the binding now refers to a shared entry (whose rule set is
  // null without a rule file). A failed bind leaves it unbound with an
  // empty key; a rule file that does not open throws.
  bool bind(const aSubstitutionRulesFileName& Names);

  // The bound rule set; null when unbound or bound to no rule file.
  const aSubstitutionRuleSet* ruleSet() const { return ruleSetField; }
  const aString& key() const { return keyField; }

 private:
  aReadOnlySharedResource handleField;
  const aSubstitutionRuleSet* ruleSetField = nullptr;
  aString keyField;
};
