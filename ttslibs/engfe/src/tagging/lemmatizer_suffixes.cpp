#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "engfe/tagging/lemmatizer.h"

namespace {

// Telling suffixes, written forward; "#" is any byte that is not a letter a
// to z, and the start of the word. The longest suffix of a word found here
// chooses its rule; a word with none is uninflected (rule 0).
struct aSuffixRule {
  std::string_view suffix;
  int rule;
};

constexpr aSuffixRule SuffixRules[] = {
    // Regular endings.
    {"ed", 1}, {"ing", 2}, {"er", 3}, {"ier", 3}, {"est", 4}, {"s", 5},
    {"zes", 6}, {"ies", 6}, {"oes", 6}, {"ses", 6}, {"xes", 6}, {"ches", 6}, {"shes", 6},
    // Plurals and third persons in -ves.
    {"oaves", 156}, {"elves", 156}, {"arves", 156}, {"heaves", 156}, {"leaves", 156}, {"calves", 156},
    {"halves", 156}, {"wolves", 156}, {"hooves", 156}, {"turves", 156}, {"thieves", 156}, {"scarves", 156},
    {"wives", 157}, {"nives", 157}, {"#lives", 157},
    // Irregular forms.
    {"#data", 7}, {"criteria", 8}, {"#had", 17}, {"#did", 26}, {"#made", 41}, {"#mice", 38}, {"#lice", 38},
    {"geese", 57}, {"#worse", 60}, {"teeth", 81}, {"#alumni", 84}, {"#ran", 101}, {"#taken", 106},
    {"men", 113}, {"children", 114}, {"#written", 118}, {"#better", 140}, {"#has", 144}, {"#was", 145},
    {"#is", 159}, {"#feet", 165}, {"#brought", 175}, {"#went", 183}, {"#best", 188}, {"#worst", 198},
    {"s#in#law", 200}, {"#saw", 201},
};

constexpr size_t LongestSuffix = 8;

const std::array<aSuffixRule, std::size(SuffixRules)> &SortedRules() {
  static const auto sorted = [] {
    std::array<aSuffixRule, std::size(SuffixRules)> rules{};
    std::copy(std::begin(SuffixRules), std::end(SuffixRules), rules.begin());
    std::sort(rules.begin(), rules.end(), [](const aSuffixRule &A, const aSuffixRule &B) { return A.suffix < B.suffix; });
    return rules;
  }();
  return sorted;
}

char LetterClass(char C) {
  if (C >= 'a' && C <= 'z') return C;
  if (C >= 'A' && C <= 'Z') return static_cast<char>(C - 'A' + 'a');
  return '#';
}

} // namespace

int anEnglishLemmatizer::ruleOf(const char *Text, size_t Length) {
  // The word's classes with the start in front, kept to the longest suffix.
  char classes[LongestSuffix + 1];
  const size_t taken = std::min(Length + 1, LongestSuffix);
  for (size_t i = 0; i < taken; ++i)
    classes[taken - 1 - i] = i < Length ? LetterClass(Text[Length - 1 - i]) : '#';
  const auto &rules = SortedRules();
  for (size_t size = taken; size > 0; --size) {
    const std::string_view suffix(classes + taken - size, size);
    const auto found = std::lower_bound(rules.begin(), rules.end(), suffix,
                                        [](const aSuffixRule &A, std::string_view B) { return A.suffix < B; });
    if (found != rules.end() && found->suffix == suffix) return found->rule;
  }
  return 0;
}
