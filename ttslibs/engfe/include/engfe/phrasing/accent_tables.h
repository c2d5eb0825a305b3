// The data the accenter reads: phrase-structure rules, the compound-stress
// word weights and thesaurus categories, and the phrase tables of cue
// phrases and phrasal verbs. The built-in tables are compiled in and can be
// replaced by others of the same form.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

// The category of an element or result that has none.
constexpr uint8_t NoChartCategory = 255;

// What an element's text is: the word as written, lower-cased, its lemma.
enum aChartTextKind : uint8_t { NoChartText = 0, WrittenText = 1, LowerCaseText = 2, LemmaText = 4 };

// One side of a rule (or of a lookup key): a text with its kind, a category
// with its subcategory, or a name; in a rule exactly one of them.
struct aPhraseStructureElement {
  const char *text = nullptr;
  uint8_t textKind = NoChartText;
  uint8_t category = NoChartCategory;
  uint8_t subcategory = 0;
  const char *name = nullptr;
};

// A rule of one (left empty) or two constituents and its result.
struct BinaryPhraseStructureRule {
  aPhraseStructureElement left, right;
  uint8_t category = NoChartCategory;
  uint8_t subcategory = 0;
  const char *name = nullptr;
};

// The key order of the rules: left element, then right; within an element
// text (none first, then bytes), kind, category (signed), subcategory, name.
int compareRuleKeys(const BinaryPhraseStructureRule &A, const BinaryPhraseStructureRule &B);

// The rules in key order, ready for lookup.
std::vector<BinaryPhraseStructureRule> PreparePhraseStructureRules(std::span<const BinaryPhraseStructureRule> Rules);

// Compound stress: a word's weights as the left and as the right noun.
struct aRogetWordWeight {
  const char *text;
  int8_t left, right;
};
// A word and the index of its first category in the category list; its
// categories run to the next word's index.
struct aRogetWordCategories {
  const char *text;
  uint16_t first;
};
struct aRogetCategoryName {
  uint16_t category;
  const char *name;
};
// The pairs of one first category form a row, sorted by second category.
struct aRogetCategoryPair {
  uint16_t first, second;
  int8_t weight;
};

// Word tables sorted by text in byte order; names sorted by category; the
// row start of each first category into the pair list, or -1.
struct aRogetTables {
  std::span<const aRogetWordWeight> weights;
  std::span<const aRogetWordCategories> words;
  std::span<const uint16_t> categories;
  std::span<const aRogetCategoryName> names;
  std::span<const int16_t> rowStarts;
  std::span<const aRogetCategoryPair> pairs;
};

// A transition of a phrase table: from State by Word to Next; Final when a
// phrase may end with the word. Tables are sorted by state, then by word
// without case.
struct aPhraseTransition {
  uint16_t state;
  const char *word;
  uint16_t next;
  uint8_t final;
};
using aPhraseTable = std::span<const aPhraseTransition>;

// The order of a phrase table.
bool comparePhraseEntries(const aPhraseTransition &A, const aPhraseTransition &B);

// A phrase table holding the phrases, each a list of words.
std::vector<aPhraseTransition> BuildPhraseTable(std::initializer_list<std::initializer_list<const char *>> Phrases);

// The built-in tables.
namespace AccentData {
std::span<const BinaryPhraseStructureRule> PhraseStructureRules(); // in any order
const aRogetTables &Roget();
// The weight of the pair (First, Second), searched only within First's row;
// false when the row lacks it.
bool findCategoryPair(const aRogetTables &Tables, uint16_t First, uint16_t Second, int8_t &Weight);
aPhraseTable ReturnCuePhrases();
aPhraseTable CuePhrases();
aPhraseTable PhrasalVerbs();
} // namespace AccentData
