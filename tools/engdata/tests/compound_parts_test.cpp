// The words the lexicon shows as parts of compounds: each joins enough
// different words whose reading is the two readings in a row, stressed on
// both sides.

#include "engdata/compound_parts.h"

#include <gtest/gtest.h>

namespace {

// "key" begins three compounds, "out" ends three; "black" begins two and
// "board" ends two. "seeing" and "seeout" are "see" + a word in their
// phonemes but stressed once; "keyed" is no "key" + "ed" in its phonemes.
const char *const theCompounds = R"(("key" nil (((k iy) 1)))
("board" nil (((b ao r d) 1)))
("note" nil (((n ow t) 1)))
("hole" nil (((hh ow l) 1)))
("keyboard" nil (((k iy) 1) ((b ao r d) 1)))
("keynote" nil (((k iy) 1) ((n ow t) 1)))
("keyhole" nil (((k iy) 1) ((hh ow l) 1)))
("out" nil (((aw t) 1)))
("black" nil (((b l ae k) 1)))
("lock" nil (((l aa k) 1)))
("walk" nil (((w ao k) 1)))
("blackout" nil (((b l ae k) 1) ((aw t) 1)))
("lockout" nil (((l aa k) 1) ((aw t) 1)))
("walkout" nil (((w ao k) 1) ((aw t) 1)))
("blackboard" nil (((b l ae k) 1) ((b ao r d) 1)))
("see" nil (((s iy) 1)))
("ing" nil (((ih ng) 1)))
("seeing" nil (((s iy) 1) ((ih ng) 0)))
("seeout" nil (((s iy) 1) ((aw t) 0)))
("ed" nil (((eh d) 1)))
("keyed" nil (((k iy d) 1)))
)";

TEST(CompoundPartsTest, APartJoinsEnoughWordsReadAsTwoStressedWords) {
  aLineProblems problems;
  const std::vector<aCmuEntry> lexicon = ParseCmuLexicon(theCompounds, "fixture", problems);
  const aCompoundParts three = CompoundParts(lexicon, 3);
  EXPECT_EQ(three.first, (std::set<std::string>{"key"}));
  EXPECT_EQ(three.second, (std::set<std::string>{"out"}));
  const aCompoundParts two = CompoundParts(lexicon, 2);
  EXPECT_EQ(two.first, (std::set<std::string>{"black", "key"}));
  EXPECT_EQ(two.second, (std::set<std::string>{"board", "out"}));
}

// "tele" begins four compounds with its last vowel weakened; "geo" as
// many, but also two with its own reading; "kilo" only three.
const char *const theFirstParts = R"(("tele" nil (((t eh) 1) ((l iy) 0)))
("geo" nil (((jh iy) 1) ((ow) 0)))
("kilo" nil (((k ih) 1) ((l ow) 0)))
("phone" nil (((f ow n) 1)))
("cast" nil (((k ae s t) 1)))
("gram" nil (((g r ae m) 1)))
("type" nil (((t ay p) 1)))
("mark" nil (((m aa r k) 1)))
("plan" nil (((p l ae n) 1)))
("telephone" nil (((t eh) 1) ((l ax) 0) ((f ow n) 1)))
("telecast" nil (((t eh) 1) ((l ax) 0) ((k ae s t) 1)))
("telegram" nil (((t eh) 1) ((l ax) 0) ((g r ae m) 1)))
("teletype" nil (((t eh) 1) ((l ax) 0) ((t ay p) 1)))
("geophone" nil (((jh iy) 1) ((ax) 0) ((f ow n) 1)))
("geocast" nil (((jh iy) 1) ((ax) 0) ((k ae s t) 1)))
("geogram" nil (((jh iy) 1) ((ax) 0) ((g r ae m) 1)))
("geotype" nil (((jh iy) 1) ((ax) 0) ((t ay p) 1)))
("geomark" nil (((jh iy) 1) ((ow) 0) ((m aa r k) 1)))
("geoplan" nil (((jh iy) 1) ((ow) 0) ((p l ae n) 1)))
("kilogram" nil (((k ih) 1) ((l ax) 0) ((g r ae m) 1)))
("kilocast" nil (((k ih) 1) ((l ax) 0) ((k ae s t) 1)))
("kilotype" nil (((k ih) 1) ((l ax) 0) ((t ay p) 1)))
)";

TEST(CompoundPartsTest, AFirstPartReadAnotherWayInItsCompoundsKeepsThatReading) {
  aLineProblems problems;
  const aCompoundParts parts = CompoundParts(ParseCmuLexicon(theFirstParts, "fixture", problems), 4);
  EXPECT_EQ(parts.firstReadings, (std::map<std::string, std::string>{{"tele", "\"te-l&"}}));
  EXPECT_EQ(CompoundParts(ParseCmuLexicon(theFirstParts, "fixture", problems), 3).firstReadings.count("kilo"), 1u);
}

// "fell" ends four words weakened after a first part read as its own;
// "wood" ends four, one weakened; "cast" four with its own phonemes unstressed.
const char *const theSecondParts = R"(("fell" nil (((f eh l) 1)))
("wood" nil (((w uh d) 1)))
("cast" nil (((k ae s t) 1)))
("cat" nil (((k ae t) 1)))
("dog" nil (((d ao g) 1)))
("sun" nil (((s ah n) 1)))
("hat" nil (((hh ae t) 1)))
("catfell" nil (((k ae t) 1) ((f ax l) 0)))
("dogfell" nil (((d ao g) 1) ((f ax l) 0)))
("sunfell" nil (((s ah n) 1) ((f ax l) 0)))
("hatfell" nil (((hh ae t) 1) ((f ax l) 0)))
("catwood" nil (((k ae t) 1) ((w ax d) 0)))
("dogwood" nil (((d ao g) 1) ((w uh d) 0)))
("sunwood" nil (((s ah n) 1) ((w uh d) 0)))
("hatwood" nil (((hh ae t) 1) ((w uh d) 0)))
("catcast" nil (((k ae t) 1) ((k ae s t) 0)))
("dogcast" nil (((d ao g) 1) ((k ae s t) 0)))
("suncast" nil (((s ah n) 1) ((k ae s t) 0)))
("hatcast" nil (((hh ae t) 1) ((k ae s t) 0)))
)";

TEST(CompoundPartsTest, ASecondPartWeakenedInItsCompoundsKeepsThatReading) {
  aLineProblems problems;
  const aCompoundParts parts = CompoundParts(ParseCmuLexicon(theSecondParts, "fixture", problems), 4);
  EXPECT_EQ(parts.secondReadings, (std::map<std::string, std::string>{{"fell", "-f&l"}}));
}

}  // namespace
