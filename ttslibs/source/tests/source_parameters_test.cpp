/*
 * Checks the three source contours, open quotient, spectral tilt and aspiration, that the
 * controller computes for each minor phrase of a timed tree. A test builds a tree with
 * aTimedTreeBuilder, may damage it on purpose, lets run() walk it with a message list attached,
 * and then reads the contours from the phrase. Points fall on the phrase start, the syllable
 * centres and the phrase end, with halfway points added for open quotient and tilt. The last two
 * tests check the building blocks directly: the ordered insertion of a point and the lookup in the
 * parameter table.
 */
#include "source/source_parameters.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "timed_tree.h"

namespace {

using aPoints = std::vector<std::pair<uint32_t, float>>;

aPoints PointsOf(const std::vector<aSourcePoint>& contour) {
  aPoints points;
  for (const aSourcePoint& point : contour) points.emplace_back(point.time, point.value);
  return points;
}

// The size check leaves this helper at once on a mismatch, so the loop cannot index past the
// shorter list. Times must match exactly, values within float rounding.
void ExpectPoints(const std::vector<aSourcePoint>& contour, const aPoints& expected) {
  const aPoints actual = PointsOf(contour);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].first, expected[i].first) << "point " << i;
    EXPECT_FLOAT_EQ(actual[i].second, expected[i].second) << "point " << i;
  }
}

// t 1050-1100, a 1100-1200, n 1200-1300: the sonorant stretch a .. n runs
// from 1100 to 1300, so the syllable's centre is 1200.
aTimedWord Tan(uint16_t tilt = 0, uint16_t aspiration = 0) {
  return aTimedWord{{{'t', 1050, 50}, {'a', 1100, 100}, {'n', 1200, 100}}, 1, 2, tilt, aspiration};
}

class SourceParametersTest : public ::testing::Test {
 protected:
  // With a handler attached, failures become messages and the walk goes on. The handler is
  // detached again afterwards, as the tree does not own the list.
  void run(aTTSTree& tree) {
    tree.setMessageHandler(&messages);
    aSourceParametersController().process(tree);
    tree.setMessageHandler(nullptr);
  }
  std::vector<uint16_t> messageNumbers() {
    std::vector<uint16_t> numbers;
    for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
      numbers.push_back(m->messageNumber());
    return numbers;
  }
  aMessageList messages{true};
};

// The centre is 1200, and halfway from the phrase start lies (1000 + 1200) / 2 = 1100. No halfway
// point is put between the last centre and the phrase end. Aspiration has no halfway points at
// all, hence three points instead of four.
TEST_F(SourceParametersTest, OneSyllablePhraseGivesTheDocumentedContours) {
  aTimedTreeBuilder builder;
  aMinorPhrase* minor = builder.minorPhrase(1000, 2000, {Tan()});
  run(*builder.tree);
  EXPECT_EQ(messages.messageCount(), 0u);
  ExpectPoints(minor->openQuotientSourcePointsField,
               {{1000, 0.4f}, {1100, 0.5f}, {1200, 0.4f}, {2000, 0.5f}});
  ExpectPoints(minor->spectralTiltSourcePointsField,
               {{1000, 0.3f}, {1100, 0.3f}, {1200, 0.3f}, {2000, 0.3f}});
  ExpectPoints(minor->aspirationSourcePointsField, {{1000, 0.05f}, {1200, 0.05f}, {2000, 0.05f}});
}

TEST_F(SourceParametersTest, EveryGenderUsesTheSameRecord) {
  for (aVoiceGender gender : {femaleVoice, maleVoice, neutralVoice}) {
    aTimedTreeBuilder builder(gender);
    aMinorPhrase* minor = builder.minorPhrase(1000, 2000, {Tan()});
    run(*builder.tree);
    ExpectPoints(minor->openQuotientSourcePointsField,
                 {{1000, 0.4f}, {1100, 0.5f}, {1200, 0.4f}, {2000, 0.5f}});
  }
}

TEST_F(SourceParametersTest, WordTiltAndAspirationAreRatiosOf1024) {
  aTimedTreeBuilder builder;
  aMinorPhrase* minor = builder.minorPhrase(1000, 2000, {Tan(512, 256)});
  run(*builder.tree);
  ExpectPoints(minor->spectralTiltSourcePointsField,
               {{1000, 0.8f}, {1100, 0.8f}, {1200, 0.8f}, {2000, 0.8f}});
  // The phrase end uses the aspiration offset of kind 3, the same 0.05.
  ExpectPoints(minor->aspirationSourcePointsField, {{1000, 0.3f}, {1200, 0.3f}, {2000, 0.3f}});
}

// The phoneme's own 512 / 1024 = 0.5 is put at its middle, for example 1020 + 40 / 2 = 1040,
// without the base 0.05 on top. These extra points belong to aspiration; the open quotient contour
// has none at 1040 or 1500.
TEST_F(SourceParametersTest, PhonemeAspirationLandsMidPhonemeUnlessACentreTakesTheTime) {
  aTimedTreeBuilder builder;
  // h 1020-1060 has its middle at 1040; the second word's h 1480-1520
  // has its middle at 1500, which is also that syllable's centre.
  aMinorPhrase* minor = builder.minorPhrase(
      1000, 2000,
      {aTimedWord{{{'h', 1020, 40}, {'a', 1100, 100}, {'n', 1200, 100}}, 1, 2},
       aTimedWord{{{'a', 1400, 100}, {'h', 1480, 40}}, 0, 0}});
  run(*builder.tree);
  // Centres: (1200 + 100 + 1100) / 2 = 1200 and (1400 + 100 + 1400) / 2 = 1450.
  ExpectPoints(minor->aspirationSourcePointsField,
               {{1000, 0.05f}, {1040, 0.5f}, {1200, 0.05f}, {1450, 0.05f}, {1500, 0.5f},
                {2000, 0.05f}});
  // Halfway points between consecutive centres: 1100 and 1325.
  ExpectPoints(minor->openQuotientSourcePointsField,
               {{1000, 0.4f}, {1100, 0.5f}, {1200, 0.4f}, {1325, 0.5f}, {1450, 0.4f},
                {2000, 0.5f}});
}

// The sonorant stretch runs from 1100 to 1220 + 80 = 1300, so its centre is 1200 as well. Two
// values compete for one time, and the later one replaces the earlier: 0.05 stays, not 0.5.
TEST_F(SourceParametersTest, CentreOnAPhonemeMiddleKeepsTheSyllableValue) {
  aTimedTreeBuilder builder;
  // h 1180-1220: middle 1200, the syllable's centre; the syllable puts last.
  aMinorPhrase* minor = builder.minorPhrase(
      1000, 2000, {aTimedWord{{{'a', 1100, 80}, {'h', 1180, 40}, {'n', 1220, 80}}, 0, 2}});
  run(*builder.tree);
  ExpectPoints(minor->aspirationSourcePointsField, {{1000, 0.05f}, {1200, 0.05f}, {2000, 0.05f}});
}

// The halfway point at 3100 comes from (3000 + 3200) / 2. Had the first phrase's last centre or
// end been carried over, that point would lie before 3000.
TEST_F(SourceParametersTest, EachMinorPhraseStartsAnewFromItsOwnSilence) {
  aTimedTreeBuilder builder;
  aMinorPhrase* first = builder.minorPhrase(1000, 2000, {Tan()});
  aMinorPhrase* second = builder.minorPhrase(
      3000, 4000, {aTimedWord{{{'a', 3100, 100}, {'n', 3200, 100}}, 0, 1}});
  run(*builder.tree);
  EXPECT_EQ(first->openQuotientSourcePointsField.size(), 4u);
  ExpectPoints(second->openQuotientSourcePointsField,
               {{3000, 0.4f}, {3100, 0.5f}, {3200, 0.4f}, {4000, 0.5f}});
}

// The second walk meets contours that are already filled. The sizes have to stay at 4 and 3, not
// grow to 8 and 6.
TEST_F(SourceParametersTest, RunningTwiceReplacesPointsInsteadOfDoublingThem) {
  aTimedTreeBuilder builder;
  aMinorPhrase* minor = builder.minorPhrase(1000, 2000, {Tan()});
  run(*builder.tree);
  run(*builder.tree);
  EXPECT_EQ(minor->openQuotientSourcePointsField.size(), 4u);
  EXPECT_EQ(minor->aspirationSourcePointsField.size(), 3u);
}

// A failure inside one word is reported once and the walk goes on with the next word. The last
// centre is (1600 + 100 + 1600) / 2 = 1650, and the halfway point is (1200 + 1650) / 2 = 1425, as
// if the middle word were not there.
TEST_F(SourceParametersTest, AFaultyWordLosesOnlyItsOwnPoints) {
  aTimedTreeBuilder builder;
  aMinorPhrase* minor = builder.minorPhrase(
      1000, 2000, {Tan(), aTimedWord{{{'a', 1400, 100}}, 0, 0}, aTimedWord{{{'a', 1600, 100}}, 0, 0}});
  // The middle word loses its syllable: its accessor fails inside the word loop.
  aWord* broken = static_cast<aWord*>(minor->firstWordField->nextNodeField);
  broken->firstSyllableField = nullptr;
  run(*builder.tree);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.highestSeverity(), fatalErrorSeverity);
  // Centres 1200 and 1650 remain; the halfway point skips the lost word.
  ExpectPoints(minor->openQuotientSourcePointsField,
               {{1000, 0.4f}, {1100, 0.5f}, {1200, 0.4f}, {1425, 0.5f}, {1650, 0.4f},
                {2000, 0.5f}});
}

TEST_F(SourceParametersTest, MinorPhraseWithoutRenderingIsReportedAndSkipped) {
  aTimedTreeBuilder builder;
  aMinorPhrase* first = builder.minorPhrase(1000, 2000, {Tan()});
  aMinorPhrase* second = builder.minorPhrase(
      3000, 4000, {aTimedWord{{{'a', 3100, 100}, {'n', 3200, 100}}, 0, 1}});
  // This loss concerns the whole phrase, not a single word, so the phrase gets no points at all
  // while its neighbour is computed in full.
  first->speechRenderingField = nullptr;
  run(*builder.tree);
  EXPECT_EQ(messageNumbers(), std::vector<uint16_t>{47005});
  EXPECT_TRUE(first->openQuotientSourcePointsField.empty());
  EXPECT_EQ(second->openQuotientSourcePointsField.size(), 4u);
}

// An empty tree is valid input: there is nothing to walk and nothing to report.
TEST_F(SourceParametersTest, TreeWithoutParagraphsIsLeftAlone) {
  aTTSTree tree(10, MakeSourceInventory(), femaleVoice);
  run(tree);
  EXPECT_EQ(messages.messageCount(), 0u);
}

// Calls the controller directly, because run() would attach a handler and turn the failure into a
// message. With no handler the exception passes through process() and carries the number of the
// tree's own message.
TEST_F(SourceParametersTest, WithoutMessageHandlerTheFirstFailureLeavesTheWalk) {
  aTimedTreeBuilder builder;
  aMinorPhrase* minor = builder.minorPhrase(1000, 2000, {Tan()});
  minor->firstWordField->firstSyllableField = nullptr;
  try {
    aSourceParametersController().process(*builder.tree);
    FAIL() << "expected the tree's own message";
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 29201);
  }
}

// Putting a point keeps the contour sorted with no time twice. Time 5 put into {1, 9} lands
// between them, whereas put into {1, 5, 9} it overwrites the value at 5 and the size stays 3.
TEST(PutSourcePointTest, KeepsTimeOrderAndOnePointPerTime) {
  struct aCase {
    const char* name;
    aPoints before;
    uint32_t time;
    float value;
    aPoints after;
  };
  const aCase cases[] = {
      {"empty", {}, 5, 1.0f, {{5, 1.0f}}},
      {"append", {{1, 0.1f}}, 5, 1.0f, {{1, 0.1f}, {5, 1.0f}}},
      {"front", {{3, 0.3f}, {4, 0.4f}}, 1, 1.0f, {{1, 1.0f}, {3, 0.3f}, {4, 0.4f}}},
      {"middle", {{1, 0.1f}, {9, 0.9f}}, 5, 1.0f, {{1, 0.1f}, {5, 1.0f}, {9, 0.9f}}},
      {"replace", {{1, 0.1f}, {5, 0.5f}, {9, 0.9f}}, 5, 1.0f, {{1, 0.1f}, {5, 1.0f}, {9, 0.9f}}},
      {"replace first", {{1, 0.1f}, {5, 0.5f}}, 1, 1.0f, {{1, 1.0f}, {5, 0.5f}}},
  };
  for (const aCase& c : cases) {
    // ExpectPoints reports lines inside the helper, so the case name is what identifies the
    // failing row.
    SCOPED_TRACE(c.name);
    std::vector<aSourcePoint> contour;
    // Filled directly, in time order, so that the result depends on the single call under test.
    for (const auto& [time, value] : c.before) contour.push_back({time, value});
    PutSourcePoint(contour, c.time, c.value);
    ExpectPoints(contour, c.after);
  }
}

// The kind decides which offset applies. Tilt gains 0.3 for kinds 1 and 2, so 0.25 becomes 0.55;
// aspiration gains 0.05 for kinds 1 and 3 but nothing for kind 2. The last check compares
// addresses: an unknown gender must get the neutral record itself.
TEST(SourceParameterRecordTest, KindsChooseTheAlternativeValues) {
  const aSourceParameterRecord& record = theSourceParameterTable.record(maleVoice);
  EXPECT_FLOAT_EQ(record.openQuotient(500, 1), 0.5f);
  EXPECT_FLOAT_EQ(record.openQuotient(500, 2), 0.4f);
  EXPECT_FLOAT_EQ(record.openQuotient(500, 3), 0.5f);
  EXPECT_FLOAT_EQ(record.spectralTilt(0.25f, 1), 0.55f);
  EXPECT_FLOAT_EQ(record.spectralTilt(0.25f, 2), 0.55f);
  EXPECT_FLOAT_EQ(record.aspiration(0.25f, 1), 0.3f);
  EXPECT_FLOAT_EQ(record.aspiration(0.25f, 2), 0.25f);
  EXPECT_FLOAT_EQ(record.aspiration(0.25f, 3), 0.3f);
  // A gender that no record has (a damaged stored tree) still finds one.
  EXPECT_EQ(&theSourceParameterTable.record(static_cast<aVoiceGender>(9)),
            &theSourceParameterTable.record(neutralVoice));
}

}  // namespace
