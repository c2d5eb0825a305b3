// Compound stress of two nouns that no rule joins: each word's weight as the
// left or right noun, plus the weights of pairs of their thesaurus
// categories. A positive score keeps both accents, a negative one gives the
// compound's left stress.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

#include "engfe/phrasing/accent_assignment.h"

namespace {

// A binary search finds the first entry not below Text, and strcmp then tells a hit from a miss.
// Table must be sorted in strcmp order, or words it holds would go unfound. The result points into
// the table itself, which is what lets CategoriesOf turn it back into an index.
template <typename anEntry> const anEntry *FindText(std::span<const anEntry> Table, const char *Text) {
  const auto it = std::lower_bound(Table.begin(), Table.end(), Text, [](const anEntry &e, const char *t) {
    return std::strcmp(e.text, t) < 0;
  });
  return it != Table.end() && std::strcmp(it->text, Text) == 0 ? &*it : nullptr;
}

// The category list of a word: from its index to the next word's.
std::span<const uint16_t> CategoriesOf(const aRogetTables &Tables, const char *Text) {
  const aRogetWordCategories *entry = FindText(Tables.words, Text);
  if (entry == nullptr) return {};
  const std::size_t index = static_cast<std::size_t>(entry - Tables.words.data());
  const std::size_t first = std::min<std::size_t>(entry->first, Tables.categories.size());
  // The last word has no successor, so its list runs to the end of the categories. Firsts of 4 and
  // 7 give categories 4, 5 and 6; equal firsts give an empty list.
  const std::size_t last =
      index + 1 < Tables.words.size() ? std::min<std::size_t>(Tables.words[index + 1].first, Tables.categories.size())
                                      : Tables.categories.size();
  return first < last ? Tables.categories.subspan(first, last - first) : std::span<const uint16_t>{};
}

const char *CategoryName(const aRogetTables &Tables, uint16_t Category) {
  const auto it = std::lower_bound(Tables.names.begin(), Tables.names.end(), Category,
                                   [](const aRogetCategoryName &e, uint16_t c) { return e.category < c; });
  return it != Tables.names.end() && it->category == Category ? it->name : "?";
}

} // namespace

bool AccentData::findCategoryPair(const aRogetTables &Tables, uint16_t First, uint16_t Second, int8_t &Weight) {
  // A negative row start marks a category that begins no pair. Weight is written on success alone.
  if (First >= Tables.rowStarts.size() || Tables.rowStarts[First] < 0) return false;
  const std::size_t s = static_cast<std::size_t>(Tables.rowStarts[First]);
  std::size_t e = s;
  while (e < Tables.pairs.size() && Tables.pairs[e].first == First) ++e;
  if (e == s) return false;
  // Start where the category would stand if the row were spread evenly.
  const auto guess = static_cast<std::ptrdiff_t>(s) +
                     static_cast<std::ptrdiff_t>(std::trunc((e - s) * (Second * 0.0009587728))) - 1;
  // With 100 pairs from s = 200 and Second = 500 the guess is 200 + 47 - 1 = 246. A small Second
  // can give s - 1, hence the signed type and the clamp.
  std::size_t p = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(guess, s, e - 1));
  // The guess affects the length of the walk, not the answer, as long as a row ascends by second.
  // In a gap the walk stops on a neighbour and the equality test below fails.
  if (Tables.pairs[p].second < Second)
    while (p + 1 < e && Tables.pairs[p].second < Second) ++p;
  else
    while (p > s && Tables.pairs[p].second > Second) --p;
  if (Tables.pairs[p].second != Second) return false;
  Weight = Tables.pairs[p].weight;
  return true;
}

int32_t engaccnt::rogetStress(const char *Left, const char *Right) {
  const bool tracing = (debugFlags & ChartTraceFlag) != 0;
  static constexpr const char *dashes = "[engaccnt.rogetStress]  ---------------------------------------";
  if (tracing) trace << dashes << '\n' << '[' << Left << ", " << Right << ']' << '\n';
  // A word or pair without an entry adds nothing, so two unknown words score 0. Weights of 3 and
  // -1 with one pair of -4 total -2, which means left stress.
  int32_t score = 0;
  if (const aRogetWordWeight *left = FindText(roget->weights, Left)) {
    score += left->left;
    if (tracing) trace << "   " << static_cast<int>(left->left) << "   " << Left << '\n';
  }
  if (const aRogetWordWeight *right = FindText(roget->weights, Right)) {
    score += right->right;
    if (tracing) trace << "   " << static_cast<int>(right->right) << "   " << Right << '\n';
  }
  const std::span<const uint16_t> lefts = CategoriesOf(*roget, Left), rights = CategoriesOf(*roget, Right);
  for (const uint16_t c1 : lefts)
    for (const uint16_t c2 : rights) {
      int8_t weight = 0;
      if (!AccentData::findCategoryPair(*roget, c1, c2, weight)) continue;
      score += weight;
      // The cast makes the stream print a number; an int8_t would come out as a character.
      if (tracing)
        trace << "   " << static_cast<int>(weight) << "   " << CategoryName(*roget, c1) << ' '
              << CategoryName(*roget, c2) << '\n';
    }
  if (tracing) trace << "   Roget total:  " << score << '\n' << dashes << std::endl;
  return score;
}
