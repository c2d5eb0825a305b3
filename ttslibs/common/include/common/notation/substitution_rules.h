// Phoneme substitution rules for the unit selector, read from a rule file:
// what it may exchange, insert or drop when it looks for recorded units.
// A set holds the EXISTS and the NOT_FOUND rules, each list in file order;
// once read it is complete and only read.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/phonemes/phoneme_features.h"
#include "cppbase/astring.h"

class aMessageList;
class aPhonemeInventory;

enum aSubstitutionRuleKind : uint32_t { notFoundRule = 1, existsRule = 2 };

enum aSubstitutionRuleElementKind : uint32_t {
  phonemeElement = 1,
  featureSetElement = 2,
  anyElement = 3,
  oldElement = 4,
  nullElement = 5
};

enum aSubstitutionRuleAction : uint32_t {
  noAction = 1,
  deleteAction = 2,
  insertAction = 3,
  substituteAction = 4
};

std::string SubstitutionRuleKindImage(aSubstitutionRuleKind kind);
std::string SubstitutionRuleElementKindImage(aSubstitutionRuleElementKind kind);
std::string SubstitutionRuleActionImage(aSubstitutionRuleAction action);

class aSubstitutionRuleElement {
 public:
  aSubstitutionRuleElement() = default;
  // The feature set as its two words, members 32 to 63 first.
  aSubstitutionRuleElement(aSubstitutionRuleElementKind kind, aSubstitutionRuleAction action,
                           char symbol, uint32_t highFeatures, uint32_t lowFeatures);

  aSubstitutionRuleElementKind kind() const { return kindField; }
  aSubstitutionRuleAction action() const { return actionField; }
  char symbol() const { return symbolField; }
  const aPhonemeFeatureSet& featureSet() const { return featureSetField; }
  void assignAction(aSubstitutionRuleAction action) { actionField = action; }

  void print(std::ostream& stream, const std::string& indentation) const;

 private:
  aSubstitutionRuleElementKind kindField = phonemeElement;
  aSubstitutionRuleAction actionField = noAction;
  char symbolField = 0;
  aPhonemeFeatureSet featureSetField;
};

class aSubstitutionRule {
 public:
  // Takes both arrays (allocated with new[]). Zero counts throw 26701 and
  // 26702, null sides 26703 and 26704; the arrays are released then too.
  aSubstitutionRule(aSubstitutionRuleKind kind, unsigned leftSideCount,
                    aSubstitutionRuleElement* leftSide, unsigned rightSideCount,
                    aSubstitutionRuleElement* rightSide);
  ~aSubstitutionRule();
  aSubstitutionRule(const aSubstitutionRule&) = delete;
  aSubstitutionRule& operator=(const aSubstitutionRule&) = delete;

  // The following rule of its list; 28601 after the last.
  aSubstitutionRule* nextRule() const;
  aSubstitutionRuleKind kind() const { return kindField; }
  unsigned leftSideCount() const { return leftSideCountField; }
  const aSubstitutionRuleElement* leftSide() const { return leftSideField; }
  unsigned rightSideCount() const { return rightSideCountField; }
  const aSubstitutionRuleElement* rightSide() const { return rightSideField; }

  // 26705 for a kind outside the two.
  void print(std::ostream& stream, const std::string& indentation) const;

 private:
  friend class aSubstitutionRuleSet;

  aSubstitutionRule* nextRuleField = nullptr;
  aSubstitutionRuleKind kindField;
  unsigned leftSideCountField;
  aSubstitutionRuleElement* leftSideField;
  unsigned rightSideCountField;
  aSubstitutionRuleElement* rightSideField;
};

class aSubstitutionRuleSet {
 public:
  // Reads the rule file against the inventory (not owned), reporting its
  // problems to `messages`, and completes the set. With `trace` the reading
  // and the set are written to the standard error stream.
  aSubstitutionRuleSet(const aString& pathName, const aPhonemeInventory& inventory,
                       aMessageList& messages, bool trace, bool scannerDebug);
  ~aSubstitutionRuleSet();
  aSubstitutionRuleSet(const aSubstitutionRuleSet&) = delete;
  aSubstitutionRuleSet& operator=(const aSubstitutionRuleSet&) = delete;

  // Appends the rule to its kind's list and returns that list's length;
  // only while the set is being read (26801 to 26803).
  unsigned add(aSubstitutionRule* rule);

  bool isValid() const { return isValidField; }
  unsigned lexicalErrors() const { return lexicalErrorsField; }
  unsigned repairedRules() const { return repairedRulesField; }
  unsigned rejectedRules() const { return rejectedRulesField; }
  unsigned existsRules() const { return existsRulesField; }
  unsigned notFoundRules() const { return notFoundRulesField; }
  const aString& pathName() const { return pathNameField; }
  const aPhonemeInventory& inventory() const { return *inventoryField; }

  // The ends of the two lists; an empty list throws 28701 to 28704.
  aSubstitutionRule* firstExistsRule() const;
  aSubstitutionRule* lastExistsRule() const;
  aSubstitutionRule* firstNotFoundRule() const;
  aSubstitutionRule* lastNotFoundRule() const;

  void print(std::ostream& stream, const std::string& indentation) const;

 private:
  void validate(unsigned rules, unsigned lexicalErrors, unsigned repairedRules,
                unsigned rejectedRules, unsigned cleanRules);
  void deleteRules();

  bool isValidField = false;
  unsigned lexicalErrorsField = 0;
  unsigned repairedRulesField = 0;
  unsigned rejectedRulesField = 0;
  unsigned existsRulesField = 0;
  unsigned notFoundRulesField = 0;
  aString pathNameField;
  const aPhonemeInventory* inventoryField;
  aSubstitutionRule* firstExistsRuleField = nullptr;
  aSubstitutionRule* lastExistsRuleField = nullptr;
  aSubstitutionRule* firstNotFoundRuleField = nullptr;
  aSubstitutionRule* lastNotFoundRuleField = nullptr;
};
