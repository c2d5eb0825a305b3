// The dictionary search: which lines land in which found-line slots, how
// the walks start and stop, the rhyming tries, the bounds on lines, the
// ending list and the syllable-join check.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "module/engfe_test_support.h"
#include "morphology/pronouncer_fixture.h"

namespace {

// Small hand-written dictionaries are loaded with use(), a word is looked up with search(), and
// the assertions then read the slots, counters, messages and trace that the lookup left in the
// shared pronouncer. The order matters: use() comes before any change to the kit's tables, and
// those changes and the debug flags must be in place before search() runs. Where a slot cannot
// show which lines were read, the captured stderr trace does. The ending list and the
// syllable-join check at the end need no dictionary: one works on the word given to setWord(), the
// other on plain letters.
const std::vector<std::string> someLines = {
    "cat k\"@t/n",        "city s\"ItE/n",   "catalog k\"@t&l>g/n", "make m\"Ak/v",   "maker m\"AkR/n",
    "theater T\"E&tR/n",  "pre pr\"E+/+",        "do d\"u/v",           "matter m\"@tR/n", "tax t\"@ks/n",
    "neuro n\"Uro/+",      "c s\"E/n",        "ca k\"@/n",           "cata k\"@t&/n",  "catal k\"@t&l/n",
    "mute m\"yUt/j",      "empty \n",        "mall m\">l/n"};

using DictionarySearchTest = aPronouncerFixture;

TEST_F(DictionarySearchTest, LinesGoToTheSlotsOfTheirJoin) {
  use(someLines);
  // The length counts the letters that word and line share before the join, not the length of the
  // line's spelling: "making" and "make" share "mak", so 3, and "theatrical" and "theater" share
  // "theat", so 5. A stem of 3 for "cats" leaves just "cat", which the line covers completely, and
  // it therefore lands in slotD instead of a stem slot.
  struct {
    const char* word;
    int stem;
    int slot;
    const char* spelling;
    int length;
  } const cases[] = {
      {"making", -1, slotE, "make", 3},        // mute "e" dropped
      {"cities", 5, slotY, "city", 3},         // "y" changed to "i"
      {"theatrical", -1, slotR, "theater", 5}, // "er" losing its vowel
      {"premake", -1, slotP, "pre", 3},        // a "+" line is a prefix
      {"neural", -1, slotO, "neuro", 4},       // final "o" before a vowel
      {"catalogue", -1, slotS, "catalog", 7},  // the longest stem first
      {"cats", 3, slotD, "cat", 3},            // the whole span
  };
  for (const auto& c : cases) {
    search(c.word, c.stem);
    EXPECT_EQ(spelling(c.slot), c.spelling) << c.word;
    EXPECT_EQ(pronouncer.found[c.slot].length, c.length) << c.word;
  }
}

TEST_F(DictionarySearchTest, StemsAreKeptLongestFirstAndTheRestMoveDown) {
  use(someLines);
  // The word also begins with the shorter lines "cat", "ca" and "c", but the three slots checked
  // here hold the longest stems, with 7, 5 and 4 letters.
  search("catalogue");
  EXPECT_EQ(spelling(slotS), "catalog");
  EXPECT_EQ(spelling(slotS2), "catal");
  EXPECT_EQ(spelling(slotS3), "cata");
  EXPECT_EQ(pronouncer.found[slotS3].length, 4);
  // A place is a byte offset into the kit's text. The blank in the searched string pins the match
  // to the end of the spelling.
  EXPECT_EQ(pronouncer.found[slotS].place, static_cast<int32_t>(kit->text.find("catalog ")));
}

TEST_F(DictionarySearchTest, AWordThatIsALineEndsTheWalk) {
  use(someLines);
  // Bit 0x40000 turns on the search trace, which goes to stderr, so both the flag and the capture
  // have to precede the search.
  debugFlags = 0x40000;
  ::testing::internal::CaptureStderr();
  search("make");
  const std::string trace = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(line(slotD), "make m\"Ak/v");
  EXPECT_TRUE(pronouncer.walkEnded);
  EXPECT_NE(trace.find("[engartic.findWord] returned at label MatchedToEndOfWord."), std::string::npos);
  // In alphabetical order "maker" comes after "make", and it shares all four letters, so its
  // absence from the trace shows that the full match stopped the walk.
  EXPECT_EQ(trace.find("maker"), std::string::npos) << "no line after the match is read";
}

TEST_F(DictionarySearchTest, ALineWithoutPronunciationIsNeverFiled) {
  use(someLines);
  search("empty");
  // The spelling covers the whole word, yet with nothing after the blank there is nothing to
  // pronounce. The line neither fills the slot nor ends the walk.
  EXPECT_EQ(line(slotD), "");
  EXPECT_FALSE(pronouncer.walkEnded);
}

TEST_F(DictionarySearchTest, CarriageReturnsBeforeLineFeedsAreNoPartOfTheLine) {
  // Once its carriage return is dropped, "mallet" has no pronunciation left, so the word falls
  // back to the stem "mall". Were the return kept, it would pass for a pronunciation.
  use({"make m\"Ak/v\r", "mall m\">l/n\r", "mallet \r"});
  search("making");
  EXPECT_EQ(line(slotE), "make m\"Ak/v");
  search("mallet");
  EXPECT_EQ(line(slotD), "");
  EXPECT_EQ(spelling(slotS), "mall");
}

TEST_F(DictionarySearchTest, AnIndexBeyondTheDictionaryGivesAnEmptyWalk) {
  use(someLines);
  // The index is keyed by three letters: 729 per step of the first, counted from 0, then 27 per
  // step of the second and 1 per step of the third, both counted from 1. For "mak" that is 729 *
  // 12 + 27 * 1 + 11 = 8786.
  kit->index[729 * ('m' - 'a') + 27 * 1 + 11] = 0xFFFF;  // "mak"
  search("making");
  EXPECT_EQ(pronouncer.linesRead, 0);
  EXPECT_EQ(line(slotE), "");
}

TEST_F(DictionarySearchTest, TheNineHundredAndFirstLineIsNeverRead) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) {
    std::string spelling = "zzzazzzz";
    for (int n = i, k = 0; k < 3; ++k, n /= 26) spelling += static_cast<char>('a' + n % 26);
    lines.push_back(spelling + " z\"i/n");
  }
  // The positions 898 and 899 used below mean something only if the vector has the order in which
  // the walk meets the lines.
  std::sort(lines.begin(), lines.end());
  use(lines);
  debugFlags = 0x40000;
  ::testing::internal::CaptureStderr();
  search("zzzazzzz");
  const std::string trace = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[engartic.findWord] returned because ntries is 900"), std::string::npos);
  // The walk begins at the kit's first line "'", so 899 of these lines are read.
  EXPECT_NE(trace.find(lines[898].substr(0, 11) + " "), std::string::npos);
  EXPECT_EQ(trace.find(lines[899].substr(0, 11) + " "), std::string::npos);
  // The counter ends one above the 900 lines read, because it also counts the line at which the
  // walk gives up.
  EXPECT_EQ(pronouncer.linesRead, 901);
}

TEST_F(DictionarySearchTest, OverlongLinesAreSkippedWithOneWarning) {
  const std::string tail(100, 'x');
  // An overlong line stands on either side of the usable one, so skipping must not end the walk.
  // If "mak" were filed, it would show up as a stem in slotS.
  use({"mak m\"@k/" + tail, "make m\"Ak/v", "maki m\"@kI/" + tail});
  search("making");
  // The second search meets the overlong lines again. Two such lines and two searches still leave
  // a single message, which names the offset of "mak".
  search("making");
  EXPECT_EQ(line(slotE), "make m\"Ak/v");
  EXPECT_EQ(spelling(slotS), "");
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37157});
  EXPECT_EQ(messages.firstMessage()->severity(), warningSeverity);
  EXPECT_EQ(MessageText(messages, 37157),
            "[engartic.findWord] The line at byte offset " + std::to_string(kit->text.find("mak m")) +
                " of the dictionary \"test.dict_ci\" is longer than a line buffer holds; such lines are skipped.");
}

TEST_F(DictionarySearchTest, NonAsciiSpellingsAreComparedAndReported) {
  // The blank after \xE9 also ends the hex escape. With a stem of 4 the search is for "cafe", and
  // the non-ASCII neighbour must not keep that line from being filed.
  use({"caf\xE9 k@f\"A/n", "cafe k@f\"A/n"});
  search("cafes", 4);
  EXPECT_EQ(line(slotD), "cafe k@f\"A/n");
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37127});
  EXPECT_NE(MessageText(messages, 37127).find("in word \"cafes\""), std::string::npos);
}

TEST_F(DictionarySearchTest, RhymeModeComparesAfterTheOnsets) {
  use(someLines);
  // Behind the onsets "bl" and "m" both spellings go on with "atter", so the line counts as
  // covering the whole word and goes to slotD. The attribute 1 is the one letter of the onset "m".
  search("blatter", -1, true);
  EXPECT_EQ(line(slotD), "matter m\"@tR/n");
  EXPECT_EQ(pronouncer.found[slotD].attribute, 1) << "the line's rhyme begins after its onset";
  EXPECT_EQ(pronouncer.rhymeIndex, RhymeIndex("blatter"));
  EXPECT_TRUE(pronouncer.word.rhymeSubstitution);
}

TEST_F(DictionarySearchTest, AnEmptyRhymeListFallsBackToThePairListAndTheVowelList) {
  use(someLines);
  debugFlags = 0x40000;
  ::testing::internal::CaptureStderr();
  search("blaxon", -1, true);
  const std::string trace = ::testing::internal::GetCapturedStderr();
  // Behind their onsets "blaxon" and "tax" share just "ax", so the line is filed as a stem. The
  // trace places it in the second try, and the walk returns before a third try reads a line.
  EXPECT_EQ(spelling(slotS), "tax");
  EXPECT_EQ(trace.find("Try number 3"), std::string::npos);
  EXPECT_NE(trace.find("Try number 2  tax"), std::string::npos);
  EXPECT_NE(trace.find("[engartic.findWord] returned because iprym is 0."), std::string::npos);
}

TEST_F(DictionarySearchTest, RhymeModeWithoutARhymeFilesNothing) {
  use(someLines);
  debugFlags = 0x40000;
  ::testing::internal::CaptureStderr();
  search("yacht", -1, true);
  const std::string trace = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[engartic.findWord] returned due to not wrym_."), std::string::npos);
  for (const aFoundLine& slot : pronouncer.found) EXPECT_EQ(slot.line, nullptr);
}

TEST_F(DictionarySearchTest, RhymeListsEndAtTheirPartsEnd) {
  use(someLines);
  // The list of "matter" runs into the closing zeros of the first part.
  const uint16_t start = static_cast<uint16_t>(AmericanDictionaryFiles::rhymingFirst - 1);
  // This is the last entry before rhymingFirst, so a walk that went one entry further would
  // already be reading the next part.
  kit->first[start] = static_cast<uint32_t>(kit->text.find("matter"));
  // The search reads this table through a raw pointer, so the copy has to stay alive and keep its
  // size until the search is over.
  std::vector<uint16_t> rhymes(kit->rhymeStart);
  rhymes[RhymeIndex("blatter")] = start;
  starts.rhymeStart = rhymes.data();
  search("blatter", -1, true);
  EXPECT_EQ(line(slotD), "matter m\"@tR/n");
  EXPECT_EQ(pronouncer.linesRead, 1);
}

TEST_F(DictionarySearchTest, NothingIsFiledWithoutDictionaries) {
  // No use() call precedes this search, so there is no text to walk and the slots must stay null.
  search("making");
  for (const aFoundLine& slot : pronouncer.found) EXPECT_EQ(slot.line, nullptr);
}

TEST_F(DictionarySearchTest, EndingListKeepsListedEntriesInTheirPasses) {
  setWord("relative");
  // fends2() works on the word set just before it and builds the list afresh: the count goes from
  // 2 for "boxes" back to 1 for "cats", with no entry left over.
  pronouncer.fends2();
  ASSERT_EQ(pronouncer.endingCount, 2);
  EXPECT_EQ(pronouncer.endingList[0].ending, 819);  // "ive", class 0
  EXPECT_EQ(pronouncer.endingList[1].ending, 827);  // "ative", last pass
  EXPECT_EQ(pronouncer.lastPairSwapEntry, 1);

  setWord("boxes");
  pronouncer.fends2();
  ASSERT_EQ(pronouncer.endingCount, 2);
  EXPECT_EQ(pronouncer.endingList[0].ending, 559);
  EXPECT_EQ(pronouncer.endingList[0].pluralBit, 0x200u);
  EXPECT_EQ(pronouncer.endingList[1].ending, 1);

  setWord("cats");
  pronouncer.fends2();
  ASSERT_EQ(pronouncer.endingCount, 1);
  EXPECT_EQ(pronouncer.endingList[0].ending, 1);
}

TEST_F(DictionarySearchTest, NameLinesCrossMatchTheWordsNameEnding) {
  // "Y(" is ending 2600, "awitz": "rabb" + "awitz" can stand for "Rabawitz".
  use({"rabbY( r\"@b&wits/C", "ram r\"@m/n"});
  debugFlags = 0x4000;
  ::testing::internal::CaptureStderr();
  search("rabawitz", -1, false, true);
  const std::string trace = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(pronouncer.word.ownEnding, 2600);
  const aCrossMatch& match = pronouncer.crossMatches[0];
  ASSERT_NE(match.line, nullptr);
  EXPECT_EQ(std::string(match.line), "rabbY( r\"@b&wits/C");
  // The word splits into "rab" and "awitz", 3 + 5 = 8 letters, while the line's stem "rabb" has 4.
  // That gives the stem ends 3 and 4, and the pad of 1 equals their difference.
  EXPECT_EQ(match.length, 2);
  EXPECT_EQ(match.pad, 1);
  EXPECT_EQ(match.wordEnding, 2600);
  EXPECT_EQ(match.lineEnding, 2600);
  EXPECT_EQ(match.wordStemEnd, 3);
  EXPECT_EQ(match.lineStemEnd, 4);
  EXPECT_NE(trace.find("[engartic.foundCrossMatch] found(linqx_[0])   eqx 2600"), std::string::npos);
  // A cross match is kept apart from the ordinary slots, which stay empty even though a usable
  // line was found.
  for (const aFoundLine& slot : pronouncer.found) EXPECT_EQ(slot.line, nullptr);

  search("rabawitz");
  EXPECT_EQ(pronouncer.crossMatches[0].line, nullptr) << "only capitalised words";
}

// The letters tested run from `from` up to but not including `at`, counted from 0: in "abstract" 2
// to 5 is "str", and the answer is 5 - 2 = 3. An accepted join returns the full count even if only
// its last letter opens the syllable, as "km" does with 2. A refusal is -1, and a reversed range
// is -2.
TEST(SyllableJoinTest, AnswersTheLetterCountOrRefuses) {
  struct {
    const char* letters;
    int from, at, expected;
  } const cases[] = {
      {"rabin", 3, 3, 0},      // nothing to join
      {"rabin", 4, 2, -2},     // before the start
      {"rabawitz", 2, 3, 1},   // "b" opens the syllable
      {"rabinawitz", 2, 5, -1},  // a syllable lies between
      {"abstract", 2, 5, 3},   // "str" is an onset
      {"akmat", 1, 3, 2},      // "km" is unusual, "m" alone will do
      {"agnat", 1, 3, -1},     // "gn" is unusual and "g" no letter to drop
      {"atlas", 1, 3, 2},      // "tl" unusual, "l" alone will do
  };
  for (const auto& c : cases)
    EXPECT_EQ(checkSyllableJoin(c.letters, c.from, c.at), c.expected) << c.letters << " " << c.from << " " << c.at;
}

}  // namespace
