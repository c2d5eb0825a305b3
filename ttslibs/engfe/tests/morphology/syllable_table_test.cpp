// Syllables of a candidate pronunciation and vowel groups of a word.
#include <gtest/gtest.h>

#include <cstring>

#include "engfe/morphology/syllable_table.h"

namespace {

TEST(SyllableTableTest, ScanningFindsMarksStressesAndVowels) {
  aSyllableTable table;
  const char* text = "\"k@.n&l`Iz";
  ASSERT_TRUE(ScanSyllables(text, 0, static_cast<int>(std::strlen(text)), table));
  ASSERT_EQ(table.count, 3);
  EXPECT_EQ(table.marked, 3);
  EXPECT_EQ(table.syllable[1].mark, 0);
  EXPECT_EQ(table.syllable[1].stress, 4);
  EXPECT_EQ(table.syllable[2].onset, 3);
  EXPECT_EQ(table.syllable[2].vowel, 5);
  EXPECT_EQ(table.syllable[3].stress, 3);
  EXPECT_EQ(table.stressPattern, (4u << 6) | (2u << 3) | 3u);
  EXPECT_EQ(table.markPattern, (1u << 6) | (2u << 3) | 2u);
  EXPECT_EQ(table.lastTextVowel, 8);
  // "R" after a vowel belongs to it; an unmarked syllable is a kind 3.
  ASSERT_TRUE(ScanSyllables("h&Rt", 0, 4, table));
  ASSERT_EQ(table.count, 1);
  EXPECT_EQ(table.syllable[1].vowelEnd, 3);
  EXPECT_EQ(table.markPattern, 3u);
}

TEST(SyllableTableTest, AnEleventhSyllableFailsTheScan) {
  aSyllableTable table;
  EXPECT_TRUE(ScanSyllables("tatatatatatatatatata", 0, 20, table));
  EXPECT_EQ(table.count, 10);
  EXPECT_FALSE(ScanSyllables("tatatatatatatatatatata", 0, 22, table));
  EXPECT_EQ(table.count, 10);
}

TEST(SyllableTableTest, NothingPastTheTextsEndIsScanned) {
  // The buffer after the terminator keeps an older, longer text.
  const char buffer[] = "b@t\0k&.n&l";
  struct aCase {
    int start;
    int end;
    int count;
  } const cases[] = {
      {0, 11, 1},   // the end given past the terminator
      {4, 11, 0},   // the start too
      {9, 11, 0},
      {-2, 11, 1},  // a start before the text is its start
      {3, 3, 0},
  };
  aSyllableTable table;
  for (const aCase& c : cases) {
    EXPECT_TRUE(ScanSyllables(buffer, c.start, c.end, table));
    EXPECT_EQ(table.count, c.count) << c.start << ", " << c.end;
    for (int i = 1; i <= table.count; ++i) EXPECT_LT(table.syllable[static_cast<size_t>(i)].vowel, 3);
  }
}

TEST(SyllableTableTest, VowelGroupsOfAWord) {
  aSyllableTable table;
  EXPECT_EQ(FindLetterVowelGroups("quietly", 0, 7, table), 2);  // "ie", "y"
  EXPECT_EQ(table.syllable[1].letterVowel, 2);
  EXPECT_EQ(table.syllable[1].letterVowelEnd, 4);
  EXPECT_EQ(table.lastWordVowel, 6);
  EXPECT_EQ(FindLetterVowelGroups("yoyo", 0, 4, table), 2);     // "y" before a vowel is a consonant
  EXPECT_EQ(FindLetterVowelGroups("myth", 0, 4, table), 1);
}

}  // namespace
