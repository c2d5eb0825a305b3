/*
 * Learns from the lexicon's nouns which endings tell the gender, and judges a word by its longest
 * known ending. The table stores exceptions alone: a key goes in when the shorter ones, or the
 * basic rule that "a" is feminine and the rest masculine, would give the wrong answer. This makes
 * the order of learning matter, from short endings to long ones and then to whole words.
 */
#include "itadata/italian_noun_genders.h"

#include <string_view>
#include <unordered_map>

namespace {

constexpr std::size_t theLongestEnding = 4;
constexpr unsigned theFewestNouns = 10;
constexpr double theLeastShare = 0.85;
constexpr std::size_t theLongestWord = 6;

}  // namespace

bool IsItalianArticleVowel(char Letter) {
  return std::string_view("aeiou\xE0\xE8\xE9\xEC\xF2\xF3\xF9").find(Letter) != std::string_view::npos;
}

bool ItalianNounIsFeminine(const anItalianGenderTable &Table, const std::string &Text) {
  // Goes from the whole text to its last letter, so the longest key wins.
  for (std::size_t k = Text.size(); k > 0; --k) {
    const auto found = Table.find(Text.substr(Text.size() - k));
    if (found != Table.end()) return found->second;
  }
  return !Text.empty() && Text.back() == 'a';
}

anItalianGenderTable LearnItalianNounGenders(const std::vector<anItalianEntry> &Entries) {
  std::vector<std::pair<const std::string *, bool>> nouns;
  for (const anItalianEntry &e : Entries)
    if (e.gender == 'm' || e.gender == 'f') nouns.emplace_back(&e.word, e.gender == 'f');
  anItalianGenderTable table;
  for (std::size_t k = 1; k <= theLongestEnding; ++k) {
    std::map<std::string, std::pair<unsigned, unsigned>> counts;  // masculine, feminine
    for (const auto &[word, feminine] : nouns)
      if (word->size() > k) {
        auto &c = counts[word->substr(word->size() - k)];
        ++(feminine ? c.second : c.first);
      }
    for (const auto &[ending, c] : counts) {
      const unsigned total = c.first + c.second;
      const bool feminine = c.second > c.first;
      // Of 10 nouns, 9 with the same gender are enough and 8 are not, as 8 is below 8.5.
      if (total < theFewestNouns || std::max(c.first, c.second) < theLeastShare * total) continue;
      if (ItalianNounIsFeminine(table, ending) != feminine) table.emplace(ending, feminine);
    }
  }
  // Short words that still come out wrong are stored whole. The "^" keeps such a key from matching
  // the end of a longer word.
  for (const auto &[word, feminine] : nouns)
    if (word->size() <= theLongestWord && !IsItalianArticleVowel((*word)[0]) &&
        ItalianNounIsFeminine(table, "^" + *word) != feminine)
      table.emplace("^" + *word, feminine);
  return table;
}
