// The kit's contractions: the addenda's syllabic endings given their vowel,
// their reduced vowels replaced, the common ones they lack added.

#include <gtest/gtest.h>

#include <algorithm>

#include "engdata/american_pronunciation.h"
#include "engdata/contraction_entries.h"

namespace {

TEST(ContractionEntriesTest, ASyllabicEndingAfterAConsonantGetsItsVowel) {
  const struct {
    const char *line;
    const char *pronunciation;
  } cases[] = {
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
      {R"(("burnt" v (((b er n t) 1))))", "\"bRnt"},
      // Too short to hold a consonant before the ending, or no vowel before it.
      {R"(("n't" v (((n t) 1))))", "\"nt"},
      {R"(("x'll" v (((k s l) 1))))", "\"ksl"},
      // Written with other sounds at its end.
      {R"(("shan't" v (((sh ae n t s) 1))))", "\"Sants"},
      {R"(("y'll" v (((y ae l d) 1))))", "\"yald"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    auto entry = ParseCmuLine(c.line);
    ASSERT_TRUE(entry);
    GiveSyllabicEndingItsVowel(*entry);
    EXPECT_EQ(AmericanPronunciation(*entry), c.pronunciation);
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
