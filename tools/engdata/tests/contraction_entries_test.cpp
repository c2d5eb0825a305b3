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

TEST(ContractionEntriesTest, KitMendsReplacesAndCompletesTheAddenda) {
  const std::string addenda =
      "  (lex.add.entry '(\"couldn't\" v (((k uh d n t) 1))))\n"
      "  (lex.add.entry '(\"they're\" v (((dh er) 1))))\n"
      "  (lex.add.entry '(\"don't\" v (((d ow n t) 1))))\n";
  std::vector<std::string> said;
  for (const aCmuEntry &entry : KitContractions(addenda))
    said.push_back(entry.word + " " + AmericanPronunciation(entry).value_or("?"));
  const auto holds = [&](const std::string &line) { return std::find(said.begin(), said.end(), line) != said.end(); };
  EXPECT_TRUE(holds("couldn't \"kud-&nt"));
  EXPECT_TRUE(holds("don't \"dOnt"));
  EXPECT_TRUE(holds("they're \"Der"));
  EXPECT_FALSE(holds("they're \"DR")) << "the addenda's reduced vowel stays";
  EXPECT_TRUE(holds("oughtn't \">-t&nt")) << "a contraction the addenda lack";
  const auto theyre = [](const std::string &line) { return line.starts_with("they're "); };
  EXPECT_EQ(std::count_if(said.begin(), said.end(), theyre), 1);
  // Without the addenda, none.
  EXPECT_TRUE(KitContractions("(define (cmulex_addenda))").empty());
}

} // namespace
