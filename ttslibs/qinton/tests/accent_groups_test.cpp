/*
 * Checks how collectAccentGroups cuts a major phrase into accent groups and weighs them. A fixture
 * writes a small set of model files to a folder, builds a model from them and offers a tree
 * builder; each test adds minor phrases made of test words and then collects the groups. The
 * folder must be written before the model is built, and the words must be complete before they go
 * into the tree. Expected factors are written as products, so that each context influence shows as
 * its own number.
 */
#include "qinton/accent_groups.h"

#include <gtest/gtest.h>

#include <vector>

#include "intonation_tree.h"
#include "model_fixture.h"

namespace {

class AccentGroupsTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.write();
    model = std::make_unique<anIntonationModel>(
        anIntonationFileNames{aString(folder.folder().c_str()), aString(folder.path("nnparams").c_str())});
  }
  // Looks at the first major phrase alone, with primary stress as the level passed for accent
  // heads.
  std::vector<anAccentGroup> collect() {
    std::vector<anAccentGroup> groups;
    collectAccentGroups(*model, *builder.firstMajor(), primaryStress, groups);
    return groups;
  }

  aModelFolder folder;
  std::unique_ptr<anIntonationModel> model;
  anIntonationTreeBuilder builder;
};

struct anExpectedGroup {
  // One row of expectations; flags are listed singly and turned into a set for the comparison.
  uint32_t type;
  std::vector<anAccentGroupFlag> flags;
  bool noDownstep;
  double factor;
  double excursion;
};

void ExpectGroups(const std::vector<anAccentGroup> &groups, const std::vector<anExpectedGroup> &expected) {
  // A wrong count ends this helper before it indexes past the shorter list, but the calling test
  // runs on.
  ASSERT_EQ(groups.size(), expected.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE("group " + std::to_string(i));
    EXPECT_EQ(groups[i].type, expected[i].type);
    anAccentGroupFlagSet flags;
    for (anAccentGroupFlag flag : expected[i].flags) flags.insert(flag);
    EXPECT_TRUE(groups[i].flags == flags);
    EXPECT_EQ(groups[i].noDownstep, expected[i].noDownstep);
    EXPECT_DOUBLE_EQ(groups[i].factor, expected[i].factor);
    EXPECT_DOUBLE_EQ(groups[i].excursion, expected[i].excursion);
  }
}

// Without a head the last syllable forms the group, so there is always a nucleus. It still gets
// the compression 0.9 as its factor, but with a prominence of 0 the excursion is 0 too.
TEST_F(AccentGroupsTest, PhraseWithoutAccentHeadsIsOneGroupOfItsLastSyllable) {
  builder.minorPhrase({Plain("ta"), Plain("da")});
  std::vector<anAccentGroup> groups = collect();
  ExpectGroups(groups, {{declarativeNucleusGroup, {firstGroup, lastGroup}, true, 0.9, 0.0}});
  EXPECT_EQ(groups[0].firstSyllable, builder.firstMajor()->lastSyllable());
  EXPECT_EQ(groups[0].lastSyllable, groups[0].firstSyllable);
  EXPECT_EQ(groups[0].baseProminence, 0.0) << "a word without accent marks weighs nothing";
}

// The first group runs on over the unaccented "da" up to the next head, which is why its last
// syllable belongs to that word. Group times are in seconds.
TEST_F(AccentGroupsTest, SecondGroupOfAMinorPhraseIsDownStepped) {
  builder.minorPhrase({Accented("ta"), Plain("da"), Accented("na")});
  std::vector<anAccentGroup> groups = collect();
  // Prenuclear: compression 0.9. Nucleus: downstep 0.8, nuclear compression 1.
  ExpectGroups(groups, {{prenuclearGroup, {firstGroup}, true, 0.9, 0.9},
                        {declarativeNucleusGroup, {lastGroup}, false, 0.8, 0.8}});
  EXPECT_EQ(groups[0].lastSyllable->word()->orthography(), aString("da"));
  EXPECT_DOUBLE_EQ(groups[0].startTime, 1.020);
  EXPECT_DOUBLE_EQ(groups[1].endTime, 1.320);
}

// Two accents give three groups: the one before the minor phrase boundary is split into a
// continuation and a rise on the same syllable, with factors 0.9 * 0.5 = 0.45 and 0.8 * 0.25 =
// 0.2. The group after the boundary is not stepped down, so it has 0.9 again and not 0.8.
TEST_F(AccentGroupsTest, MinorPhraseFinalGroupIsContinuationAndRise) {
  builder.minorPhrase({Accented("ta")});
  builder.minorPhrase({Accented("na")});
  std::vector<anAccentGroup> groups = collect();
  ExpectGroups(groups, {{continuationGroup, {firstGroup, minorPhraseFinalGroup}, true, 0.9 * 0.5, 0.45},
                        {continuationRiseGroup, {minorPhraseFinalGroup}, false, 0.8 * 0.25, 0.2},
                        {declarativeNucleusGroup, {afterMinorPhraseBoundaryGroup, lastGroup}, true, 0.9, 0.9}});
  EXPECT_EQ(groups[0].firstSyllable, groups[1].firstSyllable);
  EXPECT_EQ(groups[2].minorPhraseIndex, 1u);
}

TEST_F(AccentGroupsTest, YesNoQuestionNucleus) {
  aMinorPhrase *minor = builder.minorPhrase({Accented("ta")});
  // Set on the finished minor phrase; the groups are collected afterwards and so see it.
  minor->minorPhraseFeatureSetField.insert(yesNoQuestionIntonationPhraseFeature);
  EXPECT_EQ(collect()[0].type, questionNucleusGroup);
}

// An explicit prominence bypasses the context factors, hence the factor 0. 2048 means 2.0, while
// 65535 is a special case that gives about the largest single-precision number.
TEST_F(AccentGroupsTest, ExplicitProminenceSetsTheExcursion) {
  struct aCase {
    uint16_t prominence;
    double excursion;
  };
  for (aCase c : {aCase{2048, 2.0}, aCase{65535, 3.4028235e38}}) {
    // A tree for each case, since a shared builder would add the second word to the first phrase.
    anIntonationTreeBuilder tree;
    aTestWord word = Accented("ta", c.prominence);
    word.fate.insert(isMarkedFate);
    tree.minorPhrase({word});
    std::vector<anAccentGroup> groups;
    collectAccentGroups(*model, *tree.firstMajor(), primaryStress, groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].explicitProminence);
    EXPECT_EQ(groups[0].excursion, c.excursion);
    EXPECT_EQ(groups[0].factor, 0.0);
  }
}

TEST_F(AccentGroupsTest, WordWithoutAccentNodeCountsAsNoProminence) {
  aTestWord word = Plain("ta");
  // Stress and fate are set by hand on a plain word, which makes it a head that carries no accent
  // mark.
  word.syllables[0].stress = primaryStress;
  word.fate.insert(isAccentedFate);
  builder.minorPhrase({word});
  std::vector<anAccentGroup> groups = collect();
  ASSERT_EQ(groups.size(), 1u);
  // Prominence key "t" and doubled: the nucleus has no prominence 1024.
  EXPECT_DOUBLE_EQ(groups[0].baseProminence, 2.0);
}

TEST_F(AccentGroupsTest, ContextFactors) {
  aTestWord number = Accented("ta"), noun = Accented("na");
  number.partOfSpeech = cardinalNumberPartOfSpeech;
  noun.partOfSpeech = nounPartOfSpeech;
  builder.minorPhrase({number, noun});
  std::vector<anAccentGroup> groups = collect();
  // The number doubles, the noun halves; the number's excursion follows.
  ExpectGroups(groups, {{prenuclearGroup, {firstGroup}, true, 0.9 * 2, 1.8},
                        {declarativeNucleusGroup, {lastGroup}, false, 0.8 / 2, 0.4}});

  anIntonationTreeBuilder phrase;
  aTestWord left = Accented("ta"), right = Accented("na");
  // The two masks share bit 2 and have one further bit each, which puts both words into one phrase
  // with the left one as head.
  left.syntax = (1u << 1) | (1u << 2);
  right.syntax = (1u << 2) | (1u << 3);
  aTestWord verb = Accented("da"), adverb = Accented("ti");
  verb.partOfSpeech = verbPartOfSpeech;
  adverb.partOfSpeech = adverbPartOfSpeech;
  phrase.minorPhrase({left, right, verb, adverb});
  // Reuses the vector that still holds two groups; the count of 4 shows that collecting replaces
  // the old contents.
  collectAccentGroups(*model, *phrase.firstMajor(), primaryStress, groups);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_DOUBLE_EQ(groups[0].factor, 1.25 * 0.9) << "noun-phrase head";
  EXPECT_DOUBLE_EQ(groups[1].factor, 0.8 * 0.9) << "not the head";
  // The last group is the nucleus: downstep 0.8 times 1.5 for the adverb gives 1.2.
  EXPECT_DOUBLE_EQ(groups[3].factor, 0.8 * 1.5) << "adverb after a verb";
}

} // namespace
