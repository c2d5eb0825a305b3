// Endings-table rows from a small lexicon's word pairs.

#include "engdata/ending_rows.h"

#include <gtest/gtest.h>

namespace {

const char *const theLexicon = R"(("dark" j (((d aa r k) 1)))
("darkness" n (((d aa r k) 1) ((n ax s) 0)))
("kind" j (((k ay n d) 1)))
("kindness" n (((k ay n d) 1) ((n ax s) 0)))
("happy" j (((hh ae) 1) ((p iy) 0)))
("happiness" n (((hh ae) 1) ((p iy) 0) ((n ax s) 0)))
("sad" j (((s ae d) 1)))
("sadness" n (((s ae d) 1) ((n ax s) 0)))
("wit" n (((w ih t) 1)))
("witness" n (((w ih t) 1) ((n ax s) 0)))
("hope" n (((hh ow p) 1)))
("hopeless" j (((hh ow p) 1) ((l ax s) 0)))
("bake" v (((b ey k) 1)))
("baking" v (((b ey) 1) ((k ih ng) 0)))
("make" v (((m ey k) 1)))
("making" v (((m ey) 1) ((k ih ng) 0)))
("run" v (((r ah n) 1)))
("running" v (((r ah) 1) ((n ih ng) 0)))
("sing" v (((s ih ng) 1)))
("singing" v (((s ih) 1) ((ng ih ng) 0)))
("photo" n (((f ow) 1) ((t ow) 0)))
("photograph" n (((f ow) 1) ((t ax) 0) ((g r ae f) 0)))
("graph" n (((g r ae f) 1)))
("telegraph" n (((t eh) 1) ((l ax) 0) ((g r ae f) 0)))
("walk" v (((w ao k) 1)))
("walked" v (((w ao k t) 1)))
("want" v (((w aa n t) 1)))
("wanted" v (((w aa n) 1) ((t ih d) 0)))
("call" v (((k ao l) 1)))
("called" v (((k ao l d) 1)))
("quick" j (((k w ih k) 1)))
("quickly" nil (((k w ih k) 1) ((l iy) 0)))
("real" j (((r iy l) 1)))
("really" nil (((r iy) 1) ((l iy) 0)))
("cool" j (((k uw l) 1)))
("coolly" nil (((k uw) 1) ((l iy) 0)))
)";

std::vector<aCmuEntry> Lexicon() {
  aLineProblems problems;
  return ParseCmuLexicon(theLexicon, "fixture", problems);
}

TEST(EndingRowsTest, AnEndingSoundsAsMostOfItsWordPairsSay) {
  // "ness" is heard after a stem in four pairs (one through "happy"); "ing"
  // in four (through a mute "e" and a doubled consonant), but it begins
  // with a vowel; "less" once.
  const std::vector<std::string_view> spellings{"ness", "ing", "less", "graph", "ness"};
  const auto rows = DeriveEndingRows(Lexicon(), spellings, {5}, {}, 3);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].number, 1);
  EXPECT_EQ(rows[0].pronunciation, "n&s");
  EXPECT_EQ(rows[0].tags, "j");         // the stems are adjectives
  EXPECT_EQ(rows[0].derivedTags, "n");  // the words nouns
  EXPECT_EQ(rows[0].flags, derivedEndingFlags | finalSFlag);  // "ness" ends in "s"
  const auto less = DeriveEndingRows(Lexicon(), {"less", "ful"}, {}, {}, 1);
  ASSERT_EQ(less.size(), 1u);
  EXPECT_EQ(less[0].flags & finalSFlag, finalSFlag);
  // Too few pairs, or a skipped number: no row.
  EXPECT_TRUE(DeriveEndingRows(Lexicon(), {"less"}, {}, {}, 3).empty());
  EXPECT_EQ(DeriveEndingRows(Lexicon(), {"less"}, {}, {}, 1).size(), 1u);
  EXPECT_TRUE(DeriveEndingRows(Lexicon(), {"ness"}, {1}, {}, 1).empty());
  // "graph" after "photo" and "tele": the stem's sounds or stress change.
  EXPECT_TRUE(DeriveEndingRows(Lexicon(), {"graph"}, {}, {}, 1).empty());
}

// Only stems with several readings carry tags; the word's first sounds
// say which reading it grew from.
TEST(EndingRowsTest, TheStemTagIsTheReadingTheWordsBeganFrom) {
  const char *const homographs = R"(("estimate" n (((eh s) 1) ((t ax) 0) ((m ax t) 0)))
("estimate" v (((eh s) 1) ((t ax) 0) ((m ey t) 0)))
("estimates" n (((eh s) 1) ((t ax) 0) ((m ax t s) 0)))
("estimated" nil (((eh s) 1) ((t ax) 0) ((m ey) 0) ((t ih d) 0)))
("separate" j (((s eh p) 1) ((r ax t) 0)))
("separate" v (((s eh) 1) ((p er) 0) ((ey t) 0)))
("separated" nil (((s eh) 1) ((p er) 0) ((ey) 0) ((t ih d) 0)))
("advocate" n (((ae d) 1) ((v ax) 0) ((k ax t) 0)))
("advocate" v (((ae d) 1) ((v ax) 0) ((k ey t) 0)))
("advocated" nil (((ae d) 1) ((v ax) 0) ((k ey) 0) ((t ih d) 0)))
("walk" nil (((w ao k) 1)))
("walked" nil (((w ao k t) 1)))
("call" nil (((k ao l) 1)))
("called" nil (((k ao l d) 1)))
("jump" nil (((jh ah m p) 1)))
("jumped" nil (((jh ah m p t) 1)))
("play" nil (((p l ey) 1)))
("played" nil (((p l ey d) 1)))
)";
  aLineProblems problems;
  auto lexicon = ParseCmuLexicon(homographs, "fixture", problems);
  const auto rows = DeriveEndingRows(lexicon, {"ed"}, {}, {{"ed", true}}, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].pronunciation, "d");
  EXPECT_EQ(rows[0].tags, "v");  // three of seven pairs, every tagged one a verb's
  // With "separated" and "advocated" gone one tagged stem is too few.
  std::erase_if(lexicon, [](const aCmuEntry &e) { return e.word == "separated" || e.word == "advocated"; });
  const auto fewer = DeriveEndingRows(lexicon, {"ed"}, {}, {{"ed", true}}, 1);
  ASSERT_EQ(fewer.size(), 1u);
  EXPECT_EQ(fewer[0].tags, "");
}

TEST(EndingRowsTest, MeasuredChoicesTakeOrLeaveRows) {
  const std::vector<std::string_view> spellings{"ness", "ing", "ed"};
  // "ing" begins with a vowel: taken only when chosen; "ness" left out
  // when chosen out.
  const auto plain = DeriveEndingRows(Lexicon(), spellings, {}, {}, 3);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].number, 1);
  const auto chosen = DeriveEndingRows(Lexicon(), spellings, {}, {{"ing", true}, {"ness", false}}, 3);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].number, 2);
  EXPECT_EQ(chosen[0].pronunciation, "iN");
  EXPECT_EQ(chosen[0].flags, derivedEndingFlags);
  // "walked" t, "wanted" id, "called" d: one past tense "d", with the join
  // rule that makes the others of it.
  EXPECT_EQ(chosen[1].number, 3);
  EXPECT_EQ(chosen[1].pronunciation, "d");
  EXPECT_EQ(chosen[1].flags, derivedEndingFlags | 0x800u);
  // "quickly" lE, "really" and "coolly" E after the stem's "l": one "lE",
  // whose join rule drops an "l" after "l".
  const auto ly = DeriveEndingRows(Lexicon(), {"ly"}, {}, {{"ly", true}}, 3);
  ASSERT_EQ(ly.size(), 1u);
  EXPECT_EQ(ly[0].pronunciation, ",lE");
  EXPECT_EQ(ly[0].flags, derivedEndingFlags | 0x800u);
}

TEST(EndingRowsTest, ChoicesAreReadFromTheirText) {
  const auto chosen = ParseEndingChoices("# note\r\ning\tin\tbuilt 3\r\ner\tout\n\nbad line\nly\tmaybe\tx\ned\tin");
  const std::map<std::string, bool> expected{{"ing", true}, {"er", false}, {"ed", true}};
  EXPECT_EQ(chosen, expected);
}

TEST(EndingRowsTest, RowsAreWrittenAsInitialisers) {
  anEndingRow row{12, "j", "n&s", "n", derivedEndingFlags};
  EXPECT_EQ(EndingRowsInclude({row, row}),
            "    {12, \"j\", \"n&s\", \"n\", 0x08000010},\n    {12, \"j\", \"n&s\", \"n\", 0x08000010},\n");
}

}  // namespace
