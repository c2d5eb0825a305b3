// The phrase-structure rule table: its key order, its preparation, lookup
// by halving, and the one copy that every English front end shares.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "engfe/module/shared_table_types.h"
#include "engfe/phrasing/accent_assignment.h"

namespace {

int CompareTexts(const char *A, const char *B) {
  // A null text sorts before any other, including an empty one, and two nulls are equal: null
  // against "x" gives 0 - 1 = -1.
  if (A == nullptr || B == nullptr) return (A != nullptr) - (B != nullptr);
  return std::strcmp(A, B);
}

int CompareElements(const aPhraseStructureElement &A, const aPhraseStructureElement &B) {
  if (int c = CompareTexts(A.text, B.text)) return c;
  if (A.textKind != B.textKind) return A.textKind < B.textKind ? -1 : 1;
  // Categories are compared as signed bytes, so 0xFF counts as -1 and sorts before 0. Sorting and
  // lookup both rely on this same order.
  const auto a = static_cast<int8_t>(A.category), b = static_cast<int8_t>(B.category);
  if (a != b) return a < b ? -1 : 1;
  if (A.subcategory != B.subcategory) return A.subcategory < B.subcategory ? -1 : 1;
  return CompareTexts(A.name, B.name);
}

void ReleaseRules(void *Object, const aString *, const aString *) {
  // The cast must name the type that initializeBinaryPhraseStructureRules allocates, since the
  // shared handle passes only a void pointer.
  delete static_cast<std::vector<BinaryPhraseStructureRule> *>(Object);
}

} // namespace

// The right element decides only when the left ones are equal. Zero means equal keys; other fields
// of the rules are not compared.
int compareRuleKeys(const BinaryPhraseStructureRule &A, const BinaryPhraseStructureRule &B) {
  if (int c = CompareElements(A.left, B.left)) return c;
  return CompareElements(A.right, B.right);
}

std::vector<BinaryPhraseStructureRule> PreparePhraseStructureRules(std::span<const BinaryPhraseStructureRule> Rules) {
  std::vector<BinaryPhraseStructureRule> table(Rules.begin(), Rules.end());
  // A stable sort keeps rules with equal keys in the order of the source table, and findRules
  // returns them in that order.
  std::stable_sort(table.begin(), table.end(), [](const auto &a, const auto &b) { return compareRuleKeys(a, b) < 0; });
  return table;
}

std::span<const BinaryPhraseStructureRule> engaccnt::findRules(const BinaryPhraseStructureRule &Key) const {
  const auto less = [](const BinaryPhraseStructureRule &a, const BinaryPhraseStructureRule &b) {
    return compareRuleKeys(a, b) < 0;
  };
  // Halving works only because the table was sorted with the same comparison. The result is a view
  // of all rules with this key, and is empty when there are none.
  const auto [first, last] = std::equal_range(rules.begin(), rules.end(), Key, less);
  return {first, last};
}

void engaccnt::initializeBinaryPhraseStructureRules() {
  static constexpr const char *operation = "[engaccnt.initializeBinaryPhraseStructureRules]  ";
  if (tracing()) trace << operation << "Entered." << std::endl;
  bool built = false;
  try {
    void *table = ruleHandle.acquireOrBuild(
        [&]() -> void * {
          // Runs only if the table has to be built, so the trace below can tell building from
          // sharing.
          built = true;
          return new std::vector<BinaryPhraseStructureRule>(
              PreparePhraseStructureRules(AccentData::PhraseStructureRules()));
        },
        ReleaseRules);
    const auto &prepared = *static_cast<const std::vector<BinaryPhraseStructureRule> *>(table);
    // A view of the shared vector and not a copy, so it is valid only as long as that table
    // exists.
    rules = {prepared.data(), prepared.size()};
    if (tracing())
      trace << operation << "The binary phrase structure rules" << std::endl
            << "   address (" << table
            << (built ? ") was obtained by building the table." : ") was obtained from the shared resource.")
            << std::endl;
  } catch (...) {
    if (tracing()) trace << "[engparts.initializeBinaryPhraseStructureRules]  In the catch block!" << std::endl;
    // Passed on after the trace, so the caller learns that there are no rules to use.
    throw;
  }
}
