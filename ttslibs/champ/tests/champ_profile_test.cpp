// The amplitude profile: smoothing, targets, records and regions.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "champ/champ.h"
#include "cppbase/message_list.h"
#include "prosody_trees.h"

namespace {

// The table falls from 4096 at index 0 to 0 at index 100 along half a cosine wave, with fractions
// cut off: index 10 works out at 3995.8 and is stored as 3995.
TEST(RaisedCosineTest, TellingEntries) {
  const int32_t* table = RaisedCosineTable();
  const struct {
    int index;
    int32_t value;
  } cases[] = {{0, 4096}, {10, 3995}, {50, 2047}, {90, 100}, {100, 0}};
  for (const auto& c : cases) EXPECT_EQ(table[c.index], c.value) << c.index;
}

// Frames lie 5 ms apart. In the first case 55 ms give 11 frames, and each step moves 10 entries
// through the cosine table: the second frame is 2048 + 2048 × 3995 / 4096 = 4045. In the third
// case the point at 3 ms lies behind the frame due at 5 ms, so it adds no frame but makes 3000 the
// start value. The next frame is then 1000 + 2000 × 2047 / 4096 = 1999.
TEST(ComputeSmoothTest, FramesBetweenPoints) {
  const struct {
    const char* what;
    std::vector<anAmpProfile> points;
    std::vector<int32_t> frames;
  } cases[] = {
      {"raised cosine over ten frames",
       {{0, 4096}, {55, 2048}},
       {4096, 4045, 3900, 3673, 3388, 3071, 2755, 2470, 2243, 2098, 2048}},
      {"one frame holds the value, then a level run",
       {{0, 1000}, {8, 2000}, {60, 2000}},
       {1000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000}},
      {"a point behind the frame time only moves the start value",
       {{0, 1000}, {3, 3000}, {13, 1000}},
       {1000, 1999, 1000}},
      {"a lone point", {{0, 700}}, {700}},
  };
  for (const auto& c : cases) {
    aChamp champ;
    champ.points() = c.points;
    // The value already in the buffer must survive, because computeSmooth appends and does not
    // overwrite.
    std::vector<int32_t> buffer = {-5};
    champ.computeSmooth(buffer);
    std::vector<int32_t> expected = {-5};
    expected.insert(expected.end(), c.frames.begin(), c.frames.end());
    EXPECT_EQ(buffer, expected) << c.what;
  }
}

// Supplies timed phonemes for records built by hand, and a new aChamp for each test, so no records
// or flags carry over.
class AmplitudeTest : public ::testing::Test {
 protected:
  // One phoneme of each kind, timed from 0.
  void SetUp() override {
    builder.majorPhrase({{{"x",
                           {{"aYsatC"}},
                           {},
                           {{0, 50}, {50, 100}, {100, 200}, {200, 300}, {300, 400, 60}, {400, 500}}}}});
    // The index follows the spelling: 0 is the 50 ms vowel, 1 the diphthong, 2 the "s" and 3 the
    // 100 ms vowel.
    phonemes = builder.phonemes();
  }

  // Fills in only what the amplitude rules need from the phoneme; the other fields keep their
  // defaults.
  static anAmpInfo Record(const aPhoneme* phoneme, int32_t attr, int32_t start, int32_t end) {
    anAmpInfo record;
    record.phoneme = phoneme;
    record.attr = attr;
    record.start = start;
    record.end = end;
    return record;
  }

  // Owns the phonemes that the records and the list below point to.
  anEnglishTreeBuilder builder;
  std::vector<aPhoneme*> phonemes;
  aChamp champ;
};

// Checks the main and the secondary target of single records, with the region fields set by hand
// in place of markRegions.
TEST_F(AmplitudeTest, TargetAmplitudes) {
  struct aCase {
    const char* what;
    anAmpInfo record;
    int32_t main;
    int32_t secondary;
  };
  // Takes the record by value, so the base records below can be reused for several cases.
  auto with = [](anAmpInfo record, int final, int cRight, int vRight, int funcw = 0) {
    record.final = static_cast<uint8_t>(final);
    record.c_right = cRight;
    record.v_right = vRight;
    record.funcw = static_cast<uint8_t>(funcw);
    return record;
  };
  // Shortness lowers a vowel in steps of 3973 / 4096, cut to whole numbers. Three steps from 4096
  // give 3973, 3853 and 3737, the value expected for this vowel; seven steps give the 3306 of the
  // diphthong.
  const anAmpInfo shortVowel = Record(phonemes[0], 2, 0, 50);
  const anAmpInfo shortDiphthong = Record(phonemes[1], 2, 50, 100);
  const anAmpInfo consonant = Record(phonemes[2], 0, 100, 200);
  // At 100 ms this vowel has no loss for shortness, so its cases show the function-word factor and
  // the final levels alone.
  const anAmpInfo vowel = Record(phonemes[3], 2, 200, 300);
  const aCase cases[] = {
      {"50 ms vowel", with(shortVowel, 0, 0, 0), 3737, 3737},
      {"50 ms diphthong", with(shortDiphthong, 0, 0, 0), 3306, 3306},
      {"function word", with(vowel, 0, 0, 0, 1), 3973, 3973},
      {"final vowel before nothing", with(vowel, 1, 0, 0), 2800, 2800},
      {"final vowel before a consonant", with(vowel, 1, 1, 0), 2750, 2750},
      {"final vowel with a vowel after", with(vowel, 1, 0, 1), 4096, 4096},
      {"final unvoiced consonant at the end", with(consonant, 1, 0, 0), 1850, 835},
      {"final consonant before a vowel", with(consonant, 1, 0, 1), 4096, 4096},
      {"final consonant before a cluster", with(consonant, 1, 1, 0), 4096, 4096},
      {"consonant outside the final region", with(consonant, 0, 0, 0), 4096, 4096},
  };
  for (const aCase& c : cases) {
    EXPECT_EQ(champ.targetAmplitude(c.record, true), c.main) << c.what;
    // The two targets differ only for the final consonant at the end: its secondary value applies
    // the level twice, 1850 × 1850 / 4096 = 835.
    EXPECT_EQ(champ.targetAmplitude(c.record, false), c.secondary) << c.what;
  }
}

// Builds the records of one minor phrase directly, since processTree would clear them before they
// could be checked.
TEST_F(AmplitudeTest, RecordsOfWordsAndBoundaries) {
  anEnglishTreeBuilder tree;
  aMajorPhrase* major = tree.majorPhrase(
      {{{"the", {{"da"}}, {isCliticFate}, {{0, 40, 20}, {40, 80}}},
        {"cat", {{"tat"}}, {isAccentedFate}, {{80, 150, 50}, {150, 250}, {250, 300}}},
        {"was", {{"s"}}, {isDeAccentedFate}, {{300, 400}}},
        {"a", {{"a"}}, {isDeAccentedFate, isCliticFate}, {{400, 450}}}}});
  aMinorPhrase* minor = major->firstMinorPhraseField;
  // Passing the phrase as its own last one brings the rule for the added word boundary into play.
  champ.processMinorPhrase(*minor, *minor);
  const std::vector<anAmpInfo>& records = champ.records();
  // Seven phonemes, two word boundaries and one phrase boundary make ten.
  ASSERT_EQ(records.size(), 10u);
  // Word boundaries after the accented and the deaccented word only; none
  // added at the end, the phrase already has one.
  const struct {
    int w_bound, phr_bound, skip, attr, funcw;
    // The first stop lasts from 0 to 40 with a closure of 20, so its mid is 20 + 20 / 2 = 30. The
    // stop from 250 to 300 has no closure, and its mid is the plain middle, 275.
    int32_t mid;
  } expected[] = {{0, 0, 0, 4, 1, 30}, {0, 0, 0, 2, 1, 60},  {0, 0, 0, 4, 0, 140},
                  {0, 0, 0, 2, 0, 200}, {0, 0, 0, 4, 0, 275}, {1, 0, 1, 1, 0, 300},
                  {0, 0, 0, 0, 0, 350}, {1, 0, 1, 1, 0, 400}, {0, 0, 0, 2, 1, 425},
                  {0, 1, 1, 0, 0, 450}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].w_bound, expected[i].w_bound) << i;
    EXPECT_EQ(records[i].phr_bound, expected[i].phr_bound) << i;
    EXPECT_EQ(records[i].skip, expected[i].skip) << i;
    EXPECT_EQ(records[i].attr, expected[i].attr) << i;
    EXPECT_EQ(records[i].funcw, expected[i].funcw) << i;
    // A stop's mid is the middle of its burst, after its closure.
    EXPECT_EQ(records[i].mid, expected[i].mid) << i;
  }
  EXPECT_EQ(records[5].stress, 4);
}

// Neither word is accented or deaccented, so processWord places no boundary. The test also relies
// on a new aChamp starting with its no-boundary flag set, as processMajorPhrase is not called
// here.
TEST_F(AmplitudeTest, UnaccentedPhraseStillGetsOneWordBoundary) {
  anEnglishTreeBuilder tree;
  aMajorPhrase* major = tree.majorPhrase({{{"so", {{"sa"}}, {}, {{0, 100}, {100, 200}}}},
                                          {{"it", {{"at"}}, {}, {{200, 300}, {300, 350, 20}}}}});
  // This is not the last minor phrase, so it gets only its phrase boundary, even though no word
  // boundary has been seen yet.
  champ.processMinorPhrase(*major->firstMinorPhraseField, *major->lastMinorPhraseField);
  champ.processMinorPhrase(*major->lastMinorPhraseField, *major->lastMinorPhraseField);
  const std::vector<anAmpInfo>& records = champ.records();
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[2].phr_bound, 1);
  // The added word boundary comes just before the closing phrase boundary, and only in the last
  // minor phrase.
  EXPECT_EQ(records[5].w_bound, 1);
  EXPECT_EQ(records[6].phr_bound, 1);
  EXPECT_EQ(records[6].start, 350);
}

// The consonant before the first vowel belongs to no region and keeps zero counts. The counts stop
// at the edge of a region: the "a" at 1 sees the "t" on its right but not the "n" behind the
// boundary.
TEST_F(AmplitudeTest, RegionsAndTheirCounts) {
  // s | a t # n a # %  : records 1-2 and 4-5 are regions, the second final.
  std::vector<anAmpInfo>& records = champ.records();
  const auto add = [&](int32_t attr, int wordBoundary, int phraseBoundary) {
    anAmpInfo record;
    record.attr = attr;
    record.w_bound = static_cast<uint8_t>(wordBoundary);
    record.phr_bound = static_cast<uint8_t>(phraseBoundary);
    // Boundaries carry the skip mark here as they do when appendBoundary makes them.
    record.skip = static_cast<uint8_t>(wordBoundary | phraseBoundary);
    records.push_back(record);
  };
  add(0, 0, 0);
  add(2, 0, 0);
  add(4, 0, 0);
  add(1, 1, 0);
  add(0, 0, 0);
  add(2, 0, 0);
  add(1, 1, 0);
  add(0, 0, 1);
  champ.markRegions();
  const struct {
    int final, c_left, v_left, c_right, v_right;
  } expected[] = {{0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0},
                  {1, 0, 0, 0, 1}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].final, expected[i].final) << i;
    EXPECT_EQ(records[i].c_left, expected[i].c_left) << i;
    EXPECT_EQ(records[i].v_left, expected[i].v_left) << i;
    EXPECT_EQ(records[i].c_right, expected[i].c_right) << i;
    EXPECT_EQ(records[i].v_right, expected[i].v_right) << i;
  }
}

// Follows one word through the whole path, from records and regions to points and frames.
TEST_F(AmplitudeTest, ContourOfATreeStartsAtItsFirstRegionAndEndsAtZero) {
  anEnglishTreeBuilder tree;
  tree.majorPhrase({{{"sat", {{"sat"}}, {}, {{0, 100}, {100, 250}, {250, 330, 50}}}}});
  aMajorPhrase* major = static_cast<aMajorPhrase*>(tree.tree->majorPhraseLevel().first());
  champ.processTree(*tree.tree);
  const std::vector<anAmpProfile>& points = champ.points();
  ASSERT_GE(points.size(), 3u);
  // The "a" is the second record: its target opens the contour at time 0;
  // it leads into the final stop, so its level is the lead level 2750.
  EXPECT_EQ(points.front().time, 0);
  EXPECT_EQ(points.front().value, 2750);
  EXPECT_EQ(points.back().time, 330);
  EXPECT_EQ(points.back().value, 0);
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_LE(points[i - 1].time, points[i].time) << i;
  // The final stop falls to its end level squared: 1700 × 1700 / 4096.
  EXPECT_EQ(points[points.size() - 2].time, 330);
  EXPECT_EQ(points[points.size() - 2].value, 705);
  // Frames every 5 ms up to 330 ms; the closing point shares the last
  // frame's time and adds none.
  const std::vector<int32_t>& frames = major->amplitudeBufferField;
  // 330 ms at 5 ms a frame give 66.
  ASSERT_EQ(frames.size(), 66u);
  EXPECT_EQ(frames.front(), 2750);
  EXPECT_EQ(frames.back(), 705);

  // A second pass appends a second contour.
  champ.processTree(*tree.tree);
  // processTree does not empty the amplitude buffer, so whoever runs it twice on a tree gets both
  // contours in a row.
  ASSERT_EQ(major->amplitudeBufferField.size(), 132u);
  // The reference still names the buffer after it has grown, so its two halves can be compared.
  EXPECT_EQ(std::vector<int32_t>(frames.begin(), frames.begin() + 66),
            std::vector<int32_t>(frames.begin() + 66, frames.end()));
}

// The times still fit in 32 bits, but the sum of two of them would not, which is why MidTime adds
// in 64 bits. The end lies far past the longest contour of 3600000 ms.
TEST_F(AmplitudeTest, ImplausibleTimesGiveNoContourButAWarning) {
  anEnglishTreeBuilder tree;
  tree.majorPhrase({{{"sat", {{"sat"}}, {}, {{0, 100}, {100, 2000000000}, {2000000000, 2000000100}}}}});
  tree.majorPhrase({{{"sat", {{"sat"}}, {}, {{0, 100}, {100, 250}, {250, 330, 50}}}}});
  aMessageList messages(true);
  tree.tree->setMessageHandler(&messages);
  champ.processTree(*tree.tree);
  // The list is destroyed before the tree, so the tree must let go of it first.
  tree.tree->setMessageHandler(nullptr);
  const auto* first = static_cast<aMajorPhrase*>(tree.tree->majorPhraseLevel().first());
  const auto* second = static_cast<aMajorPhrase*>(first->nextNodeField);
  EXPECT_TRUE(first->amplitudeBufferField.empty());
  // The refused phrase does not stop the walk: the next one gets its full contour.
  EXPECT_EQ(second->amplitudeBufferField.size(), 66u);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 33108);
  EXPECT_EQ(messages.firstMessage()->severity(), warningSeverity);
}

// Each of the 1100 words adds two phonemes and a word boundary, so with the phrase boundary there
// are 3301 records, more than the 2000 reserved. The 110000 ms make about 22000 frames.
TEST_F(AmplitudeTest, LongMajorPhraseOutgrowsTheFirstRecordArray) {
  anEnglishTreeBuilder tree;
  anEnglishMinorPhrase words;
  for (uint32_t i = 0; i < 1100; ++i)
    words.push_back({"na", {{"na"}}, {isAccentedFate}, {{100 * i, 100 * i + 50}, {100 * i + 50, 100 * i + 100}}});
  tree.majorPhrase({words});
  champ.processTree(*tree.tree);
  const auto* major = static_cast<aMajorPhrase*>(tree.tree->majorPhraseLevel().first());
  EXPECT_GT(major->amplitudeBufferField.size(), 21000u);
}

}  // namespace
