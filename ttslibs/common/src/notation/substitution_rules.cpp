/*
 * Stores substitution rules in two linked lists, one for each rule kind, and prints them as
 * nested, indented text. Building a set hands the set itself to SRFLexer, which reads the named
 * file; rules enter the set through add(), and validate() then compares the scanner's tallies with
 * the lists and closes the set. After that, add() and validate() both raise an error. The set owns
 * its rules and each rule owns its two element arrays, so every constructor that can fail has to
 * release what it already holds. Failures go through RaiseTreeFailure under a number that
 * identifies the check.
 */
#include "common/notation/substitution_rules.h"

#include <ostream>

#include "cppbase/images.h"
#include "notation/substitution_rule_file.h"
#include "tree/tts_tree_raise.h"

namespace {

// The name tables are looked up by an enumerator's numeric value, so their order has to follow the
// enumerations. Slot 0 has no name.
const char* const ruleKindNames[] = {nullptr, "notFoundRule", "existsRule"};
const char* const elementKindNames[] = {nullptr,           "phonemeElement", "featureSetElement",
                                        "anyElement",      "oldElement",     "nullElement"};
const char* const actionNames[] = {nullptr, "noAction", "deleteAction", "insertAction",
                                   "substituteAction"};

// Taking the table by reference lets the compiler deduce N, so a name added to a table needs no
// separate count to be kept in step.
template <std::size_t N>
std::string Image(const char* typeName, const char* const (&names)[N], uint32_t value) {
  return EnumerationImage(typeName, names, N, value);
}

void Field(std::ostream& stream, const std::string& indentation, const char* name,
           const std::string& value) {
  stream << indentation << name << " is " << value << ";\n";
}

// Any kind other than existsRule yields NOT_FOUND, so the rule's print() checks the kind before it
// calls this.
const char* Keyword(aSubstitutionRuleKind kind) {
  return kind == existsRule ? "EXISTS" : "NOT_FOUND";
}

// Serves the four list-end getters of the set; the number and text tell which one found its list
// empty. Being noreturn, it guarantees that their return statements are reached only with a usable
// pointer.
[[noreturn]] void Empty(uint16_t number, const char* text) {
  RaiseTreeFailure(number, emptyListError, text, TTS_HERE);
}

}  // namespace

std::string SubstitutionRuleKindImage(aSubstitutionRuleKind kind) {
  return Image("aSubstitutionRuleKind", ruleKindNames, kind);
}

std::string SubstitutionRuleElementKindImage(aSubstitutionRuleElementKind kind) {
  return Image("aSubstitutionRuleElementKind", elementKindNames, kind);
}

std::string SubstitutionRuleActionImage(aSubstitutionRuleAction action) {
  return Image("aSubstitutionRuleAction", actionNames, action);
}

// ---- element ------------------------------------------------------------------

aSubstitutionRuleElement::aSubstitutionRuleElement(aSubstitutionRuleElementKind kind,
                                                   aSubstitutionRuleAction action, char symbol,
                                                   uint32_t highFeatures, uint32_t lowFeatures)
    : kindField(kind), actionField(action), symbolField(symbol) {
  // Spreads two 32-bit words over members 0 to 63: the low word gives 0 to 31, the high word 32 to
  // 63. With highFeatures 5 (bits 0 and 2) and lowFeatures 0, members 32 and 34 are inserted.
  for (uint32_t member = 0; member < 64; ++member) {
    const uint32_t word = member < 32 ? lowFeatures : highFeatures;
    // The shift count is reduced modulo 32 because shifting a 32-bit word by 32 or more is
    // undefined.
    if ((word >> (member % 32)) & 1u) featureSetField.insert(static_cast<aPhonemeFeature>(member));
  }
}

void aSubstitutionRuleElement::print(std::ostream& stream, const std::string& indentation) const {
  const std::string inner = indentation + "   ";
  stream << indentation << "substitution rule element at " << AddressImage(this) << " {\n";
  Field(stream, inner, "kindField", SubstitutionRuleElementKindImage(kindField));
  Field(stream, inner, "actionField", SubstitutionRuleActionImage(actionField));
  // Zero means that the element has no symbol; it prints as a bare 0 and not as a string holding a
  // null character.
  Field(stream, inner, "symbolField",
        symbolField == 0 ? std::string("0") : StringImage(std::string(1, symbolField)));
  Field(stream, inner, "featureSetField", featureSetField.image());
  stream << indentation << "} // end substitution rule element at " << AddressImage(this) << '\n';
}

// ---- rule ---------------------------------------------------------------------

aSubstitutionRule::aSubstitutionRule(aSubstitutionRuleKind kind, unsigned leftSideCount,
                                     aSubstitutionRuleElement* leftSide, unsigned rightSideCount,
                                     aSubstitutionRuleElement* rightSide)
    : kindField(kind),
      leftSideCountField(leftSideCount),
      leftSideField(leftSide),
      rightSideCountField(rightSideCount),
      rightSideField(rightSide) {
  // The arrays are the rule's from the start, refused or not.
  const auto refuse = [&](uint16_t number, anExceptionKind failure, const char* text) {
    // The destructor does not run for an object whose constructor throws, so both arrays are freed
    // here. Either pointer may be null, which delete[] accepts. The caller must pass arrays made
    // with new[] and must not free them after a failure.
    delete[] leftSideField;
    delete[] rightSideField;
    RaiseTreeFailure(number, failure, text, TTS_HERE);
  };
  // The counts are checked before the pointers, so a side with count 0 and a null array is
  // reported as empty, not as NULL.
  if (leftSideCount == 0) refuse(26701, zeroError, "LeftSideCount is zero.");
  if (rightSideCount == 0) refuse(26702, zeroError, "RightSideCount is zero.");
  if (leftSide == nullptr) refuse(26703, NULLError, "LeftSide is NULL.");
  if (rightSide == nullptr) refuse(26704, NULLError, "RightSide is NULL.");
}

// Frees the element arrays but not the following rule; deleteRules() of the set walks the list.
aSubstitutionRule::~aSubstitutionRule() {
  delete[] leftSideField;
  delete[] rightSideField;
}

// Raises an error on the last rule of a list, so a caller walking the list has to stop by another
// test, such as comparing with the set's last rule of that kind.
aSubstitutionRule* aSubstitutionRule::nextRule() const {
  if (nextRuleField == nullptr) RaiseTreeFailure(28601, listError, "nextRule is NULL", TTS_HERE);
  return nextRuleField;
}

void aSubstitutionRule::print(std::ostream& stream, const std::string& indentation) const {
  // Checked before anything is written, so a rule with a bad kind leaves no half-printed block in
  // the stream.
  if (kindField != existsRule && kindField != notFoundRule)
    RaiseTreeFailure(26705, valueError,
                     "The kindField is %(1), but must be either existsRule or notFoundRule.",
                     TTS_HERE, SubstitutionRuleKindImage(kindField));
  const std::string inner = indentation + "   ";
  const std::string heading =
      std::string(Keyword(kindField)) + " substitution rule at " + AddressImage(this);
  stream << indentation << heading << " {\n";
  Field(stream, inner, "kindField", SubstitutionRuleKindImage(kindField));
  // Gives both sides the same layout. The elements are indented six blanks deeper than the rule:
  // three for the rule's body and three for the side.
  const auto side = [&](const char* countName, unsigned count, const char* sideName,
                        const aSubstitutionRuleElement* elements) {
    Field(stream, inner, countName, UnsignedImage(count));
    stream << inner << sideName << " is at " << AddressImage(elements) << " {\n";
    for (unsigned i = 0; i < count; ++i) elements[i].print(stream, inner + "   ");
    stream << inner << "} // end " << sideName << " is at " << AddressImage(elements) << '\n';
  };
  side("leftSideCountField", leftSideCountField, "leftSideField", leftSideField);
  side("rightSideCountField", rightSideCountField, "rightSideField", rightSideField);
  stream << indentation << "} // end " << heading << '\n';
}

// ---- set ----------------------------------------------------------------------

aSubstitutionRuleSet::aSubstitutionRuleSet(const aString& pathName,
                                           const aPhonemeInventory& inventory,
                                           aMessageList& messages, bool trace, bool scannerDebug)
    : pathNameField(pathName), inventoryField(&inventory) {
  // A throw from the scanner or from validate() skips the destructor, so the rules linked up to
  // then are deleted here before the exception travels on.
  try {
    unsigned rules = 0, lexicalErrors = 0, repaired = 0, rejected = 0, clean = 0;
    SRFLexer(pathName, inventory, trace, scannerDebug, *this, rules, lexicalErrors, repaired,
             rejected, clean, messages);
    validate(rules, lexicalErrors, repaired, rejected, clean);
  } catch (...) {
    deleteRules();
    throw;
  }
}

aSubstitutionRuleSet::~aSubstitutionRuleSet() { deleteRules(); }

void aSubstitutionRuleSet::deleteRules() {
  for (aSubstitutionRule* first : {firstExistsRuleField, firstNotFoundRuleField}) {
    while (first != nullptr) {
      // The successor has to be read before the delete, since it is stored in the rule being
      // destroyed.
      aSubstitutionRule* next = first->nextRuleField;
      delete first;
      first = next;
    }
  }
  firstExistsRuleField = lastExistsRuleField = nullptr;
  firstNotFoundRuleField = lastNotFoundRuleField = nullptr;
}

// Appends the rule to the list of its kind, so rules stay in the order they were added, and
// returns the new count for that kind. The set owns the rule once it is linked; if this throws,
// the rule is still the caller's. A rule may be added only once: adding the last one again would
// make it its own successor and the list endless.
unsigned aSubstitutionRuleSet::add(aSubstitutionRule* rule) {
  if (rule == nullptr) RaiseTreeFailure(26801, NULLError, "Rule is NULL.", TTS_HERE);
  if (isValidField)
    RaiseTreeFailure(26802, operationError,
                     "A rule can not be added to a completed  substitution rule set object.",
                     TTS_HERE);
  aSubstitutionRule** first;
  aSubstitutionRule** last;
  unsigned* count;
  // Selects the list's ends and counter by kind, so the linking below is written once for both
  // lists.
  switch (rule->kindField) {
    case existsRule:
      first = &firstExistsRuleField, last = &lastExistsRuleField, count = &existsRulesField;
      break;
    case notFoundRule:
      first = &firstNotFoundRuleField, last = &lastNotFoundRuleField, count = &notFoundRulesField;
      break;
    default:
      RaiseTreeFailure(26803, valueError,
                       "Rule's kind is %(1), but must either be existsRule or notFoundRule.",
                       TTS_HERE, SubstitutionRuleKindImage(rule->kindField));
  }
  // A null last pointer means the list is empty, and then the rule becomes its first as well as
  // its last.
  if (*last != nullptr)
    (*last)->nextRuleField = rule;
  else
    *first = rule;
  *last = rule;
  return ++*count;
}

// Closes the set if the tallies agree. With 7 EXISTS and 3 NOT_FOUND rules linked, rules must be
// 10, and repaired plus clean must also be 10, for example 2 and 8. Rejected rules and lexical
// errors lie outside both sums and are stored unchecked.
void aSubstitutionRuleSet::validate(unsigned rules, unsigned lexicalErrors, unsigned repairedRules,
                                    unsigned rejectedRules, unsigned cleanRules) {
  if (isValidField)
    RaiseTreeFailure(26804, operationError,
                     "A completed substitution rule set object can not be validated.", TTS_HERE);
  if (rules != existsRulesField + notFoundRulesField)
    RaiseTreeFailure(26805, valueError, "Rules is %(1), but should be %(2).", TTS_HERE,
                     UnsignedImage(rules), UnsignedImage(existsRulesField + notFoundRulesField));
  if (rules != repairedRules + cleanRules)
    RaiseTreeFailure(26806, valueError, "Rules is %(1), but should be equal to the sum %(2) + %(3).",
                     TTS_HERE, UnsignedImage(rules), UnsignedImage(repairedRules),
                     UnsignedImage(cleanRules));
  lexicalErrorsField = lexicalErrors;
  repairedRulesField = repairedRules;
  rejectedRulesField = rejectedRules;
  // Set last, so a set that fails a check is not marked valid.
  isValidField = true;
}

// Like the three getters below, raises an error for an empty list instead of returning null, so a
// caller must know that rules of this kind exist.
aSubstitutionRule* aSubstitutionRuleSet::firstExistsRule() const {
  if (firstExistsRuleField == nullptr) Empty(28701, "firstExistsRuleField is NULL.");
  return firstExistsRuleField;
}

aSubstitutionRule* aSubstitutionRuleSet::firstNotFoundRule() const {
  if (firstNotFoundRuleField == nullptr) Empty(28702, "firstNotFoundRuleField is NULL.");
  return firstNotFoundRuleField;
}

aSubstitutionRule* aSubstitutionRuleSet::lastExistsRule() const {
  if (lastExistsRuleField == nullptr) Empty(28703, "lastExistsRuleField is NULL.");
  return lastExistsRuleField;
}

aSubstitutionRule* aSubstitutionRuleSet::lastNotFoundRule() const {
  if (lastNotFoundRuleField == nullptr) Empty(28704, "lastNotFoundRuleField is NULL.");
  return lastNotFoundRuleField;
}

void aSubstitutionRuleSet::print(std::ostream& stream, const std::string& indentation) const {
  const std::string inner = indentation + "   ";
  stream << indentation << "Substitution rule set at " << AddressImage(this) << " {\n";
  Field(stream, inner, "isValidField", BoolImage(isValidField));
  Field(stream, inner, "lexicalErrorsField", UnsignedImage(lexicalErrorsField));
  Field(stream, inner, "repairedRulesField", UnsignedImage(repairedRulesField));
  Field(stream, inner, "rejectedRulesField", UnsignedImage(rejectedRulesField));
  Field(stream, inner, "existsRulesField", UnsignedImage(existsRulesField));
  Field(stream, inner, "notFoundRulesField", UnsignedImage(notFoundRulesField));
  Field(stream, inner, "pathNameField",
        "\"" + std::string(pathNameField.text(), pathNameField.length()) + "\"");
  Field(stream, inner, "inventoryField", AddressImage(inventoryField));
  Field(stream, inner, "firstExistsRuleField", AddressImage(firstExistsRuleField));
  Field(stream, inner, "lastExistsRuleField", AddressImage(lastExistsRuleField));
  Field(stream, inner, "firstNotFoundRuleField", AddressImage(firstNotFoundRuleField));
  Field(stream, inner, "lastNotFoundRuleField", AddressImage(lastNotFoundRuleField));
  // Follows nextRuleField directly because nextRule() raises an error at the end of a list. An
  // empty list prints just its opening and closing lines.
  const auto list = [&](const char* keyword, const aSubstitutionRule* rule) {
    stream << inner << keyword << " rules {\n";
    for (; rule != nullptr; rule = rule->nextRuleField) rule->print(stream, inner + "   ");
    stream << inner << "} // end " << keyword << " rules\n";
  };
  list("EXISTS", firstExistsRuleField);
  list("NOT_FOUND", firstNotFoundRuleField);
  stream << indentation << "} // end Substitution rule set at " << AddressImage(this) << '\n';
}
