// The node base: images of the node enumerations, level names, stress from
// features, the link accessors at the ends of a level, and the base lines of
// the debug print.

#include <gtest/gtest.h>

#include <sstream>

#include "common/tree/tree_node.h"
#include "tree/tree_fixture.h"

namespace {

// Value 0 names no enumerator in the kinds, stress levels and accent profiles tried here. Their
// images then give the type name and the number between question marks, so a bad value can still
// be read in a dump.
TEST(NodeEnumerationImages, TablesAndOutOfRangeValues) {
  struct aCase {
    std::string image;
    const char* expected;
  };
  // Most images repeat the enumerator's spelling, but accent profiles show their notation instead:
  // accentLPlusHStar gives "L+H*" and accentDigit9 gives "9".
  const aCase cases[] = {
      {TreeNodeKindImage(aTreeNodeKind(0)), "??? aTreeNodeKind = 0 ???"},
      {TreeNodeKindImage(AIESelectionItemNode), "AIESelectionItemNode"},
      {TreeNodeKindImage(phonemeInventoryNode), "phonemeInventoryNode"},
      {StressLevelImage(aStressLevel(0)), "??? aStressLevel = 0 ???"},
      {StressLevelImage(primaryStress), "primaryStress"},
      {SegmentImage(noSegment), "noSegment"},
      {SegmentImage(tailSegment), "tailSegment"},
      {AIESelectionKindImage(fricativeElement), "fricativeElement"},
      {AccentProfileImage(anAccentProfile(0)), "??? anAccentProfile = 0 ???"},
      {AccentProfileImage(accentLPlusHStar), "L+H*"},
      {AccentProfileImage(accentHPercent), "H%"},
      {AccentProfileImage(accentDigit0), "0"},
      {AccentProfileImage(accentDigit9), "9"},
      {AccentProfileImage(accentNone), "[none]"},
      {VoiceGenderImage(neutralVoice), "neutralVoice"},
  };
  for (const aCase& c : cases) EXPECT_EQ(c.image, c.expected);
}

// Two different bad values are imaged in one run because a text formatted once and then reused
// would pass with a single value. With such a text the second call would still read 0 instead of
// 7.
TEST(NodeEnumerationImages, VoiceGenderImageShowsEachCallsOwnValue) {
  const std::string zero = VoiceGenderImage(aVoiceGender(0));
  const std::string seven = VoiceGenderImage(aVoiceGender(7));
  EXPECT_EQ(zero, "??? aVoiceGender = 0 ???");
  EXPECT_EQ(seven, "??? aVoiceGender = 7 ???");
}

TEST(TreeLevelName, OptionsShapeTheName) {
  struct aCase {
    aTreeNodeKind kind;
    bool capitalize, joinWords;
    const char* expected;
  };
  // Capitalizing raises the first letter of each word. Joining drops the blanks and raises the
  // inner words by itself, so "major phrase" becomes "majorPhrase" even without capitals. The
  // selection item shows that the level name is spelled out in full, unlike the enumerator.
  const aCase cases[] = {
      {majorPhraseNode, false, false, "major phrase"},
      {majorPhraseNode, true, false, "Major Phrase"},
      {majorPhraseNode, false, true, "majorPhrase"},
      {majorPhraseNode, true, true, "MajorPhrase"},
      {paragraphNode, false, true, "paragraph"},
      {paragraphNode, true, false, "Paragraph"},
      {AIESelectionItemNode, true, true, "AcousticInventoryElementSelectionItem"},
      {AIESelectionItemNode, true, false, "Acoustic Inventory Element Selection Item"},
      {speechRenderingNode, false, true, "speechRendering"},
  };
  for (const aCase& c : cases)
    EXPECT_EQ(TreeLevelName(c.kind, c.capitalize, c.joinWords), c.expected)
        << c.kind << c.capitalize << c.joinWords;
}

TEST(StressLevelFromFeatures, StrongestNamedStressWins) {
  struct aCase {
    std::initializer_list<aPhonemeFeature> features;
    aStressLevel expected;
  };
  // A plain isStressed counts as primary only while no weaker level is named: with
  // isTertiaryStress beside it the result is tertiaryStress. Among named levels, primary goes
  // before secondary and secondary before tertiary. Features that say nothing of stress leave the
  // result unstressed.
  const aCase cases[] = {
      {{}, unstressed},
      {{isVowel, isSonorant}, unstressed},
      {{isStressed}, primaryStress},
      {{isStressed, isTertiaryStress}, tertiaryStress},
      {{isSecondaryStress, isTertiaryStress}, secondaryStress},
      {{isPrimaryStress, isSecondaryStress}, primaryStress},
  };
  for (const aCase& c : cases) {
    aPhonemeFeatureSet set;
    for (aPhonemeFeature f : c.features) set.insert(f);
    EXPECT_EQ(StressLevelFromFeatures(set), c.expected);
  }
}

class aNodeBaseTest : public ::testing::Test {
 protected:
  std::unique_ptr<aTTSTree> tree = MakeTree();
  // Puts a new accent straight on its level without building any phrase or word. Calls append, so
  // the first gives node 1 and the second node 2. The tree destroys the node when it is cleared,
  // so the pointer must not be used after that.
  anAccent* single() {
    return tree->accentLevel().createNode<anAccent>(*tree, nullptr, tree.get(), accentH,
                                                    uint16_t{1024});
  }
};

TEST_F(aNodeBaseTest, TheOnlyNodeOfALevelHasNoNeighbours) {
  anAccent* accent = single();
  // A single node is both first and last, so it reaches both ends at once. The accessors throw
  // there instead of returning null, each with its own message number.
  ExpectFailure([&] { accent->nextNode(); }, 29101, listError);
  anException failure = ExpectFailure([&] { accent->previousNode(); }, 29102, listError);
  EXPECT_EQ(failure.message().messageText(), "previousNode was invoked for the first node.");
}

TEST_F(aNodeBaseTest, NeighboursFollowTheLevelList) {
  anAccent* first = single();
  anAccent* second = single();
  EXPECT_EQ(first->nextNode(), second);
  EXPECT_EQ(second->previousNode(), first);
  EXPECT_EQ(first->nodeId(), 1);
  EXPECT_EQ(second->nodeId(), 2);
  EXPECT_EQ(aTreeNode::xmlReference(second), "accentNode-2");
  EXPECT_EQ(aTreeNode::xmlReference(nullptr), "NULL");
}

TEST_F(aNodeBaseTest, TreeFlagOrArgumentShowsAddresses) {
  anAccent* accent = single();
  std::ostringstream plain;
  // The qualified call runs the base class's print alone, which keeps the accent's own heading and
  // fields out of the text.
  accent->aTreeNode::print(plain, "  ", false);
  EXPECT_EQ(plain.str(), "  previousNodeField is NULL;\n  nextNodeField is NULL;\n");

  tree->setPrintAddresses(true);
  std::ostringstream shown;
  // The argument is still false here, so it is the tree's flag alone that brings the address line.
  accent->aTreeNode::print(shown, "  ", false);
  EXPECT_NE(shown.str().find("  treeField is 0x"), std::string::npos);
  // Position 2 comes right after the two blanks of indentation, so the tree's line must be the
  // first one printed.
  EXPECT_EQ(shown.str().find("treeField"), 2u);

  std::ostringstream heading;
  accent->print(heading, "", false);
  EXPECT_EQ(heading.str().rfind("Accent node 1 at 0x", 0), 0u);
}

TEST_F(aNodeBaseTest, DestructorTraceOnlyWithDebugNodes) {
  single();
  testing::internal::CaptureStderr();
  tree->clear(false, false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  single();
  // The flag is set after the node was made, so the destructor has to consult the tree when it
  // runs. The node is number 1 again because the clear before it restarted the numbering.
  tree->setDebugNodes(true);
  testing::internal::CaptureStderr();
  tree->clear(false, false);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[accent.destructor] Entered for node 1.\n"), std::string::npos);
}

}  // namespace
