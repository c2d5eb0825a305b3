// The tree object: construction, defaults, validity, clearing and the
// message handler.
#include <gtest/gtest.h>

#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

TEST(TreeTest, ConstructionGivesTheGendersDefaults) {
  const struct {
    aVoiceGender gender;
    uint16_t base, reference, top;
  } cases[] = {
      {femaleVoice, 12288, 14848, 22016},
      {maleVoice, 6656, 9216, 16384},
      {neutralVoice, 9472, 12032, 19200},
  };
  for (const auto& c : cases) {
    aTTSTree tree(31, MakeInventory(), c.gender);
    EXPECT_TRUE(tree.isValid());
    EXPECT_EQ(tree.nodeCount(), 0u);
    EXPECT_EQ(tree.currentVoice(), DefaultVoice(c.gender));
    EXPECT_EQ(tree.voice(), DefaultVoice(c.gender));
    EXPECT_EQ(tree.currentVoice().gender, c.gender);
    EXPECT_EQ(tree.referenceFrequency(), c.reference);
    EXPECT_EQ(tree.currentVoice().baseLine, c.base);
    EXPECT_EQ(tree.currentVoice().topLine, c.top);
    // Every tree knows the lines of all three genders.
    for (const auto& g : cases) {
      EXPECT_EQ(tree.defaultBaseLine(g.gender), g.base);
      EXPECT_EQ(tree.defaultReferenceLine(g.gender), g.reference);
      EXPECT_EQ(tree.defaultTopLine(g.gender), g.top);
    }
    EXPECT_EQ(tree.additionalAspiration(), 0);
    EXPECT_EQ(tree.additionalSpectralTilt(), 0);
    // Scalings are fractions of 1024, so 1024 leaves pitch and rate unchanged. The additional
    // values above are amounts to add and therefore start at 0.
    EXPECT_EQ(tree.pitchScaling(), 1024);
    EXPECT_EQ(tree.rateScalar(), 1024);
    EXPECT_EQ(tree.majorPhraseInitialPitchScaling(), 1024);
    EXPECT_EQ(tree.majorPhraseInitialSpeechRate(), 1024);
    EXPECT_FALSE(tree.debugNodes() || tree.debugPools() || tree.debugSpeechControls() ||
                 tree.debugTreeBuild() || tree.printAddresses());
    EXPECT_TRUE(tree.wordQueue().empty());
  }
}

TEST(TreeTest, AGenderOutsideOneToThreeBuildsNothing) {
  // The two values lie just below and just above the valid genders. The constructor throws, so no
  // tree object comes into being and its destructor does not run; the inventory has to be released
  // on that path as well.
  for (uint32_t gender : {0u, 4u}) {
    // The inventory handed over is released with the refused tree (the
    // sanitizer build would report it otherwise).
    const anException failure = ExpectFailure(
        [&] { aTTSTree tree(10, MakeInventory(), static_cast<aVoiceGender>(gender)); }, 27104,
        controlFlowError);
    EXPECT_EQ(failure.message().insertImage(1), "??? aVoiceGender = " + std::to_string(gender) +
                                                    " ???");
    EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
  }
}

TEST(TreeTest, ATreeWithoutInventoryIsNotValidEvenAfterClear) {
  aTTSTree tree(10, nullptr, neutralVoice);
  EXPECT_FALSE(tree.isValid());
  // Clearing a tree that has an inventory leaves it valid. Here it must not turn a tree without
  // one into a valid tree.
  tree.clear(true, false);
  EXPECT_FALSE(tree.isValid());
  EXPECT_EQ(tree.phonemeInventory(), nullptr);
}

TEST(TreeTest, ClearEmptiesTheLevelsAndKeepsTheSettings) {
  auto tree = MakeTree(31);
  aTreeBuilder build(*tree);
  build.minorPhrase({"tan", "ki"});
  build.minorPhrase({"a"}, true);
  tree->newAccent(accentH, 1024);
  // A known count before the clear shows that there are nodes to remove, so the zero afterwards
  // means something.
  EXPECT_EQ(tree->nodeCount(), 23u);
  tree->assignRateScalar(2048);
  tree->assignPitchScaling(900);
  tree->setPrintAddresses(true);
  aMessageList messages;
  tree->setMessageHandler(&messages);
  aPhonemeInventory* inventory = tree->phonemeInventory();

  // Only nodes are at stake here: the first argument leaves the control queues alone, and the
  // second asks for no diagnosis.
  tree->clear(false, false);
  EXPECT_EQ(tree->nodeCount(), 0u);
  EXPECT_TRUE(tree->isValid());
  for (aTTSTreeLevel* level : {&tree->paragraphLevel(), &tree->minorPhraseLevel(),
                               &tree->wordLevel(), &tree->phonemeLevel(), &tree->accentLevel(),
                               &tree->speechRenderingLevel()}) {
    EXPECT_EQ(level->activeElements(), 0);
    // The numbering restarts with the clear. The words built below are therefore 1 and 2 again,
    // and locate(2) finds the second one.
    EXPECT_EQ(level->idGenerator(), 0);
    EXPECT_EQ(level->first(), nullptr);
  }
  // The pointer itself is compared: the clear has to keep the same inventory, not put an equal one
  // in its place.
  EXPECT_EQ(tree->phonemeInventory(), inventory);
  EXPECT_EQ(&tree->messageHandler(), &messages);
  EXPECT_EQ(tree->rateScalar(), 2048);
  EXPECT_EQ(tree->pitchScaling(), 900);
  EXPECT_TRUE(tree->printAddresses());

  // Built again after the clear, the tree looks the same.
  aTreeBuilder again(*tree);
  again.minorPhrase({"tan", "ki"});
  EXPECT_EQ(tree->wordLevel().locate(2)->nodeIdField, 2);
}

TEST(TreeTest, ClearTracesOnlyWithADebugFlag) {
  auto tree = MakeTree();
  // Captures only what this one clear writes, so each check below sees the trace of its own flags
  // and arguments.
  const auto traceOfClear = [&](bool purge, bool diagnose) {
    testing::internal::CaptureStderr();
    tree->clear(purge, diagnose);
    return testing::internal::GetCapturedStderr();
  };
  // Printing addresses is a matter of format and does not turn the trace on.
  tree->setPrintAddresses(true);
  EXPECT_EQ(traceOfClear(false, false), "");
  tree->setDebugPools(true);
  EXPECT_EQ(traceOfClear(true, false),
            "[aTTSTree.clear] Tree cleared; PurgeSpeechControls is 1; Diagnose is 0.\n");
  // The pool flag goes off before the tree-build flag comes on, which shows that either of them is
  // enough. The arguments are swapped as well, so the trace cannot mix up its two values.
  tree->setDebugPools(false);
  tree->setDebugTreeBuild(true);
  EXPECT_EQ(traceOfClear(false, true),
            "[aTTSTree.clear] Tree cleared; PurgeSpeechControls is 0; Diagnose is 1.\n");
}

TEST(TreeTest, TheMessageHandlerMustBeSet) {
  auto tree = MakeTree();
  // This lets a caller ask for a handler without risking the exception that messageHandler throws
  // when there is none.
  EXPECT_FALSE(tree->hasMessageHandler());
  const anException failure = ExpectFailure([&] { tree->messageHandler(); }, 29201, NULLError);
  EXPECT_EQ(failure.message().messageText(),
            "[tts_tree.messageHandler]  The message handler field was not previously set or was "
            "last set to NULL.");
  aMessageList messages;
  tree->setMessageHandler(&messages);
  EXPECT_EQ(&tree->messageHandler(), &messages);
  // Setting null is allowed and takes the tree back to having no handler, with the same failure on
  // the next access. This also detaches the local message list before it goes out of scope, ahead
  // of the tree.
  tree->setMessageHandler(nullptr);
  ExpectFailure([&] { tree->messageHandler(); }, 29201, NULLError);
}

}  // namespace
