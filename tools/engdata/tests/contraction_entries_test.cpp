// The kit's contractions: the addenda's syllabic endings given their vowel,
// their reduced vowels replaced, the common ones they lack added.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engdata/american_pronunciation.h"
#include "engdata/contraction_entries.h"

namespace {

// Each addenda line with the pronunciation the kit gives its word.
TEST(ContractionEntriesTest, ASyllabicEndingAfterAConsonantGetsItsVowel) {
  const std::pair<const char *, const char *> lines[] = {
      {R"(("couldn't" v (((k uh d n t) 1))))", "\"kud-&nt"},
      {R"(("didn't" v (((d ih d n t) 1))))", "\"did-&nt"},
      {R"(("mustn't" v (((m ah s n t) 1))))", "\"m^s-&nt"},
      {R"(("that'll" v (((dh ae t l) 1))))", "\"Dat-&l"},
      // After a vowel the sound closes the syllable.
      {R"(("don't" v (((d ow n t) 1))))", "\"dOnt"},
      {R"(("weren't" v (((w er n t) 1))))", "\"wRnt"},
      {R"(("we'll" v (((w iy l) 1))))", "\"wEl"},
      // Already given its vowel, or no contraction of either kind.
      {R"(("it'll" v (((ih t) 1) ((ah l) 0))))", "\"it-^l"},
      {R"(("it's" v (((ih t s) 1))))", "\"its"},
      // Too short to hold a consonant before the ending, or no vowel before it.
      {R"(("n't" v (((n t) 1))))", "\"nt"},
      {R"(("x'll" v (((k s l) 1))))", "\"ksl"},
      // Written with other sounds at its end.
      {R"(("shan't" v (((sh ae n t s) 1))))", "\"Sants"},
      {R"(("y'll" v (((y ae l d) 1))))", "\"yald"},
      // A vowel the addenda reduce, replaced by the lexicon's.
      {R"(("they're" v (((dh er) 1))))", "\"Der"},
  };
  std::string addenda;
  for (const auto &[line, pronunciation] : lines) addenda += std::string("  (lex.add.entry '") + line + ")\n";
  std::map<std::string, std::string> said;
  for (const aCmuEntry &entry : KitContractions(addenda)) said[entry.word] = AmericanPronunciation(entry).value_or("?");
  for (const auto &[line, pronunciation] : lines) {
    const std::string word = ParseCmuLine(line).value().word;
    EXPECT_EQ(said[word], pronunciation) << line;
  }
}

// The common contractions the addenda lack are added, once each, and only
// to the addenda's own.
TEST(ContractionEntriesTest, KitCompletesTheAddendaOnce) {
  const std::vector<aCmuEntry> kit = KitContractions("  (lex.add.entry '(\"they're\" v (((dh er) 1))))\n");
  std::vector<std::string> said;
  for (const aCmuEntry &entry : kit) said.push_back(entry.word + " " + AmericanPronunciation(entry).value_or("?"));
  const auto count = [&](const std::string &line) {
    return std::count_if(said.begin(), said.end(), [&](const std::string &one) { return one.starts_with(line); });
  };
  EXPECT_EQ(count("they're "), 1);
  EXPECT_EQ(count("oughtn't \">-t&nt"), 1);
  EXPECT_TRUE(KitContractions("(define (cmulex_addenda))").empty());
}

} // namespace
