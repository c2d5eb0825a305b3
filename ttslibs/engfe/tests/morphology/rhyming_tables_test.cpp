// Onsets and rhymes: the onset table with its flags and the index of the
// rhyming list a word or a line belongs to.

#include <gtest/gtest.h>

#include <string>

#include "engfe/morphology/rhyming_tables.h"
#include "engfe/pronounce/dictionary_line.h"

namespace {

TEST(OnsetTableTest, CodesAscendWithHjTwice) {
  EXPECT_EQ(Onsets::Code(0), 0u);
  for (int n = 1; n < Onsets::count; ++n) EXPECT_LE(Onsets::Code(n - 1), Onsets::Code(n)) << n;
  EXPECT_EQ(Onsets::Code(1), 1u);                   // "b"
  EXPECT_EQ(Onsets::Code(160), (15u << 10) | (16u << 5) | 14u);  // "str"
  EXPECT_EQ(Onsets::Code(54), Onsets::Code(55));    // "hj" twice
  EXPECT_EQ(Onsets::Code(183), (16u << 15) | (15u << 10) | (2u << 5) | 6u);  // "tsch"
}

TEST(OnsetTableTest, UnusualFlags) {
  struct {
    const char* word;
    bool unusual;
  } const cases[] = {{"bhagat", true}, {"blue", false}, {"hjalmar", true}, {"knight", true},
                     {"strong", false}, {"szczecin", true}, {"tsch", false}, {"apple", false}};
  for (const auto& c : cases) EXPECT_EQ(Onsets::Unusual(OnsetIndex(c.word)), c.unusual) << c.word;
  EXPECT_FALSE(Onsets::Unusual(Onsets::vowelStart));
}

TEST(OnsetIndexTest, FindsTheLeadingCluster) {
  struct {
    const char* word;
    int onset;
    int end;
  } const cases[] = {
      {"strong", 160, 3}, {"apple", 184, 0}, {"yacht", 0, 1},  {"quick", 13, 2},
      {"squid", 98, 3},   {"b", 1, 1},      {"nth", 0, 3},    {"hjort", 54, 2},
  };
  for (const auto& c : cases) {
    int end = -1;
    EXPECT_EQ(OnsetIndex(c.word, &end), c.onset) << c.word;
    EXPECT_EQ(end, c.end) << c.word;
  }
}

TEST(RhymeIndexTest, FromTheFirstThreeRhymeLetters) {
  EXPECT_EQ(RhymeIndex("at"), 494);
  EXPECT_EQ(RhymeIndex("ata"), 494);
  EXPECT_EQ(RhymeIndex("bat"), 494);
  EXPECT_EQ(RhymeIndex("strong"), (4 - 1) * 676 + ('n' - 'a') * 26 + ('g' - 'a'));
  EXPECT_EQ(RhymeIndex("quick"), (3 - 1) * 676 + ('c' - 'a') * 26 + ('k' - 'a'));
  EXPECT_EQ(RhymeIndex("yacht"), 0);   // onset "y"
  EXPECT_EQ(RhymeIndex("qwerty"), 0);  // "qw" is not in the table
  EXPECT_EQ(RhymeIndex("squn"), 0);    // "qu" before a consonant
  EXPECT_EQ(RhymeIndex("ba"), 0);      // one rhyme letter
  EXPECT_EQ(RhymeIndex("aaa"), 0);     // index 0
  EXPECT_EQ(RhymeIndex("brr"), 0);     // "brr" is not in the table
  EXPECT_EQ(RhymeIndex("ka'"), 0);     // an apostrophe is no rhyme letter
}

TEST(RhymeIndexTest, EndingCodesStandForTheirLetters) {
  // "16" is ending 54 ("ida"): "r" and that ending rhyme like "rida".
  const char code[] = "16";
  ASSERT_EQ(EndingCodeValue(code), 54);
  aRhymePosition position;
  EXPECT_EQ(RhymeIndex((std::string("r") + code + " x").c_str(), &position), RhymeIndex("rida"));
  EXPECT_EQ(position.lastEnding, 54);
  EXPECT_EQ(position.firstRhymeLetter, 1);
  EXPECT_EQ(EndingCodeValue("00"), 0);
  EXPECT_EQ(EndingCodeValue("`\xFF"), 0);  // beyond the table
}

TEST(VowelClassTest, OnlyTheFiveVowels) {
  EXPECT_EQ(VowelClass('a'), 1);
  EXPECT_EQ(VowelClass('u'), 5);
  EXPECT_EQ(VowelClass('y'), 0);
  EXPECT_EQ(VowelClass('A'), 0);
}

}  // namespace
