// Node levels: pools, creation and deletion, identifiers, renumbering,
// clearing and preparing for a read.
#include <gtest/gtest.h>

#include <vector>

#include "tree/tree_fixture.h"

namespace {

// The tests drive a level directly and check that its list, counts, identifiers and storage blocks
// agree after each step. Accents serve as the usual sample because they can be created without
// other nodes, while words supply nodes of a foreign kind and a constructor that can fail. The
// tree is made with a size hint of 0, so the accent level hands out blocks of three and a handful
// of nodes is enough to cross a block boundary. Deleting or inserting in the middle sets a flag
// that blocks lookups by identifier until renumber() is called.
class TreeLevelTest : public ::testing::Test {
 protected:
  std::unique_ptr<aTTSTree> tree = MakeTree(0);
  aTTSTreeLevel& accents = tree->accentLevel();

  // Null appends to the end of the level; otherwise the new accent goes directly in front of the
  // given node.
  anAccent* accent(aTreeNode* before = nullptr) {
    return accents.createNode<anAccent>(*tree, before, tree.get(), accentH, 1024);
  }
  std::vector<anAccent*> accentsInOrder() {
    std::vector<anAccent*> order;
    for (aTreeNode* n = accents.first(); n != nullptr; n = n->nextNodeField)
      order.push_back(static_cast<anAccent*>(n));
    return order;
  }
};

TEST(TreeLevelPoolTest, PoolSizesFollowTheHint) {
  struct Case {
    uint16_t hint;
    std::vector<uint32_t> sizes;  // paragraph ... speech rendering
  };
  // The sizes are fractions and multiples of the hint, rounded down. For 31 they match 31/32 = 0,
  // 31/8 = 3, 31/6 = 5, 31/4 = 7, 31/2 = 15, the hint itself, 2.5 times = 77, 5 times = 155 and 12
  // times = 372. The largest hint gives results beyond 16 bits, such as 12 * 65535 = 786420.
  const Case cases[] = {
      {31, {0, 3, 5, 7, 15, 31, 77, 155, 372, 31, 31}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {65535, {2047, 8191, 10922, 16383, 32767, 65535, 163837, 327675, 786420, 65535, 65535}},
  };
  for (const Case& c : cases) {
    // No inventory is needed, since the test creates no phonemes.
    aTTSTree tree(c.hint, nullptr, maleVoice);
    const aTTSTreeLevel* levels[] = {
        &tree.paragraphLevel(), &tree.majorPhraseLevel(), &tree.minorPhraseLevel(),
        &tree.intermediatePhraseLevel(), &tree.accentualPhraseLevel(), &tree.wordLevel(),
        &tree.syllableLevel(), &tree.phonemeLevel(),
        &tree.acousticInventoryElementSelectionItemLevel(), &tree.accentLevel(),
        &tree.speechRenderingLevel()};
    for (std::size_t i = 0; i < 11; ++i) {
      EXPECT_EQ(levels[i]->poolSize(), c.sizes[i]) << "hint " << c.hint << " level " << i;
      // Holds only while the array above lists the levels in the order of the aTreeNodeKind
      // values, from paragraphNode on.
      EXPECT_EQ(levels[i]->kind(), static_cast<aTreeNodeKind>(paragraphNode + i));
      EXPECT_EQ(levels[i]->elementSize() % 8, 0u);
      // The constructor only works out the sizes; blocks are allocated when nodes are first
      // needed.
      EXPECT_EQ(levels[i]->blockCount(), 0u);
      EXPECT_TRUE(levels[i]->endMarker());
    }
  }
}

TEST_F(TreeLevelTest, PoolSizeZeroAllocatesBlocksOfThree) {
  std::vector<anAccent*> made;
  for (int i = 0; i < 4; ++i) made.push_back(accent());
  // The size of zero has been replaced by 3, so the fourth node needs a second block.
  EXPECT_EQ(accents.poolSize(), 3u);
  EXPECT_EQ(accents.blockCount(), 2u);
  EXPECT_EQ(accents.activeElements(), 4);
  EXPECT_EQ(tree->nodeCount(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(made[i]->nodeIdField, i + 1);
    EXPECT_EQ(made[i]->nodeKindField, accentNode);
    EXPECT_EQ(made[i]->treeField, tree.get());
    EXPECT_EQ(accents.locate(static_cast<uint16_t>(i + 1)), made[i]);
  }
  EXPECT_EQ(accents.first(), made[0]);
  EXPECT_EQ(accents.last(), made[3]);
  EXPECT_EQ(made[0]->previousNodeField, nullptr);
  EXPECT_EQ(made[3]->nextNodeField, nullptr);
  EXPECT_EQ(made[1]->previousNodeField, made[0]);
}

TEST_F(TreeLevelTest, TheLevelStopsAt65535Nodes) {
  // Uses up the whole range of 16-bit identifiers, 1 to 65535; 0 is kept for "no node".
  for (uint32_t i = 0; i < 65535; ++i) accent();
  EXPECT_EQ(accents.idGenerator(), 65535);
  // The refused node must not change the level: both counts below still read 65535.
  const anException failure = ExpectFailure([&] { accent(); }, 29410, overflowError);
  EXPECT_EQ(failure.message().insertImage(1), "accentNode");
  EXPECT_EQ(failure.message().insertImage(2), "65535");
  EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
  EXPECT_EQ(accents.activeElements(), 65535);
  EXPECT_EQ(tree->nodeCount(), 65535u);
  // Deleting frees a slot but never an identifier.
  accents.deleteNode(*tree, accents.last());
  ExpectFailure([&] { accent(); }, 29410, overflowError);
}

TEST_F(TreeLevelTest, LocateFollowsCreationOrder) {
  // On a level without nodes 1 is refused, while 0 stands for a null reference and gives null.
  ExpectFailure([&] { accents.locate(1); }, 29406, valueError);
  EXPECT_EQ(accents.locate(0), nullptr);
  // Seven nodes fill blocks as 3 + 3 + 1, so finding number 7 means passing two full blocks.
  for (int i = 0; i < 7; ++i) accent();
  EXPECT_EQ(accents.locate(0), nullptr);
  EXPECT_EQ(accents.locate(7)->nodeIdField, 7);
  // The inserts name the requested identifier, the highest one and the kind of the level.
  const anException failure = ExpectFailure([&] { accents.locate(8); }, 29407, valueError);
  EXPECT_EQ(failure.message().insertImage(1), "8");
  EXPECT_EQ(failure.message().insertImage(2), "7");
  EXPECT_EQ(failure.message().insertImage(3), "accentNode");
}

TEST_F(TreeLevelTest, DeletionStopsLocateUntilRenumberedAndIdentifiersAreNotReused) {
  anAccent* a1 = accent();
  anAccent* a2 = accent();
  anAccent* a3 = accent();
  anAccent* a4 = accent();
  accents.deleteNode(*tree, a2);
  EXPECT_EQ(tree->nodeCount(), 3u);
  EXPECT_EQ(accents.activeElements(), 3);
  EXPECT_TRUE(accents.renumberNodes());
  EXPECT_EQ(a1->nextNodeField, a3);
  EXPECT_EQ(a3->previousNodeField, a1);
  // Even 0 and the identifiers of surviving nodes are refused while renumbering is due.
  for (uint16_t id : {0, 1, 3}) ExpectFailure([&] { accents.locate(id); }, 29405, valueError);

  accents.renumber();
  EXPECT_FALSE(accents.renumberNodes());
  // Numbers are given anew in list order, closing the gap that a2 left.
  EXPECT_EQ(a1->nodeIdField, 1);
  EXPECT_EQ(a3->nodeIdField, 2);
  EXPECT_EQ(a4->nodeIdField, 3);
  // The freed slot is taken first, under the next identifier.
  anAccent* a5 = accent();
  EXPECT_EQ(static_cast<void*>(a5), static_cast<void*>(a2));
  // The counter already stood at 4 and renumbering did not turn it back, so the new node gets 5
  // although only three others exist.
  EXPECT_EQ(a5->nodeIdField, 5);
  EXPECT_EQ(accents.last(), a5);
  // Slots no longer follow identifiers; locate still finds the right nodes.
  accents.renumber();
  // The identifiers are now 1, 2, 3 and 5: a5 keeps its number, and the unused 4 is refused. a5
  // sits in the second slot, so a lookup that computed the slot from the identifier would return
  // the wrong node.
  EXPECT_EQ(accents.locate(2), a3);
  EXPECT_EQ(accents.locate(5), a5);
  ExpectFailure([&] { accents.locate(4); }, 29407, valueError);
}

TEST_F(TreeLevelTest, DeleteRefusesWhatIsNotItsOwn) {
  // Deleting null is accepted and does nothing.
  accents.deleteNode(*tree, nullptr);
  anAccent* mine = accent();
  aTreeBuilder build(*tree);
  aWord* word = build.word("ta");
  const uint32_t count = tree->nodeCount();
  // Two separate checks are exercised: a node of another kind fails with 29401, and an accent that
  // belongs to another tree passes the kind check but is not found in this list, giving 29402.
  const anException kind = ExpectFailure([&] { accents.deleteNode(*tree, word); }, 29401,
                                         valueError);
  EXPECT_EQ(kind.message().insertImage(1), "wordNode");
  EXPECT_EQ(kind.message().insertImage(2), "accentNode");
  auto other = MakeTree(0);
  anAccent* foreign =
      other->accentLevel().createNode<anAccent>(*other, nullptr, other.get(), accentL, 1024);
  const anException missing = ExpectFailure([&] { accents.deleteNode(*tree, foreign); }, 29402,
                                            listError);
  EXPECT_EQ(missing.message().insertImage(1), "accent");
  EXPECT_EQ(tree->nodeCount(), count);
  EXPECT_EQ(accents.first(), mine);
  // A refused deletion must not leave the level asking for renumbering.
  EXPECT_FALSE(accents.renumberNodes());
}

TEST_F(TreeLevelTest, InsertingInFrontOfTheFirstNode) {
  anAccent* a1 = accent();
  anAccent* a2 = accent();
  anAccent* front = accent(a1);
  EXPECT_EQ(accentsInOrder(), (std::vector<anAccent*>{front, a1, a2}));
  // The identifier follows creation and the position follows the list, so the two now disagree and
  // the flag goes up.
  EXPECT_EQ(front->nodeIdField, 3);
  EXPECT_TRUE(accents.renumberNodes());
  // Inserting is still possible while renumbering is due; only the lookup has to wait.
  anAccent* middle = accent(a2);
  EXPECT_EQ(accentsInOrder(), (std::vector<anAccent*>{front, a1, middle, a2}));
  accents.renumber();
  // In list order the nodes become front 1, a1 2, middle 3 and a2 4, although they were created as
  // a1, a2, front, middle.
  EXPECT_EQ(accents.locate(1), front);
  EXPECT_EQ(accents.locate(3), middle);
  EXPECT_EQ(accents.locate(4), a2);
}

TEST_F(TreeLevelTest, InsertingInFrontOfAStrangerFails) {
  accent();
  aTreeBuilder build(*tree);
  aWord* word = build.word("a");
  const anException kind = ExpectFailure([&] { accent(word); }, 29408, valueError);
  EXPECT_EQ(kind.message().insertImage(1), "wordNode");
  auto other = MakeTree(0);
  anAccent* foreign =
      other->accentLevel().createNode<anAccent>(*other, nullptr, other.get(), accentL, 1024);
  const anException missing = ExpectFailure([&] { accent(foreign); }, 29409, listError);
  EXPECT_EQ(missing.message().insertImage(1), "accent");
  EXPECT_EQ(accents.activeElements(), 1);
  // Both checks come before an identifier is handed out, so the counter still matches the single
  // accent.
  EXPECT_EQ(accents.idGenerator(), 1);
}

// A constructor that throws leaves the level exactly as it was: same
// identifiers, counts, list and slots.
TEST_F(TreeLevelTest, AFailingConstructorLeavesNoNodeBehind) {
  aTTSTreeLevel& words = tree->wordLevel();
  aTreeBuilder build(*tree);
  aWord* first = build.word("ta");
  aWord* second = build.word("ka");
  // The empty name makes the aWord constructor throw after createNode has started its work.
  const auto badWord = [&](aTreeNode* before) {
    words.createNode<aWord>(*tree, before, tree.get(), aString(), 0u, aString(), aString(),
                            aWordFeatureSet(), aWordFateSet());
  };
  const uint32_t count = tree->nodeCount();
  // Covers appending and inserting in front of the first word, since the two touch different
  // links.
  for (aTreeNode* before : {static_cast<aTreeNode*>(nullptr), static_cast<aTreeNode*>(first)}) {
    ExpectFailure([&] { badWord(before); }, 27401, emptyStringError);
    EXPECT_EQ(tree->nodeCount(), count);
    EXPECT_EQ(words.activeElements(), 2);
    EXPECT_EQ(words.idGenerator(), 2);
    EXPECT_FALSE(words.renumberNodes());
    EXPECT_EQ(words.first(), first);
    EXPECT_EQ(words.last(), second);
    EXPECT_EQ(first->previousNodeField, nullptr);
    EXPECT_EQ(first->nextNodeField, second);
    EXPECT_EQ(words.locate(2), second);
  }
  aWord* third = build.word("na");
  // The failed attempts used up no identifier, so the next word directly follows the second.
  EXPECT_EQ(third->nodeIdField, 3);
  EXPECT_EQ(words.locate(3), third);

  // Also when the slot would have come from the free list.
  words.deleteNode(*tree, third);
  ExpectFailure([&] { badWord(nullptr); }, 27401, emptyStringError);
  // The slot must be back on the free list after the failure; the next word proves it by getting
  // the same address.
  EXPECT_TRUE(words.hasFreeSlots());
  aWord* reused = build.word("i");
  EXPECT_EQ(static_cast<void*>(reused), static_cast<void*>(third));
}

TEST_F(TreeLevelTest, ClearKeepsTheBlocks) {
  aTreeBuilder build(*tree);
  for (int i = 0; i < 10; ++i) build.word("tan");
  const std::size_t blocks = tree->phonemeLevel().blockCount();
  // Set to false on purpose, so that clear() has to restore it.
  tree->wordLevel().setEndMarker(false);
  tree->clear(false, false);
  EXPECT_EQ(tree->nodeCount(), 0u);
  EXPECT_EQ(tree->phonemeLevel().activeElements(), 0);
  EXPECT_EQ(tree->phonemeLevel().first(), nullptr);
  // Filling starts again with the first block, which is why the same 30 phonemes need no new one.
  EXPECT_EQ(tree->phonemeLevel().nextPool(), 0u);
  EXPECT_TRUE(tree->wordLevel().endMarker());
  for (int i = 0; i < 10; ++i) build.word("tan");
  EXPECT_EQ(tree->phonemeLevel().blockCount(), blocks);
  // Ten words of three letters use identifiers 1 to 30 again, so clearing has reset the counter.
  EXPECT_EQ(tree->phonemeLevel().locate(30)->nodeIdField, 30);
}

TEST_F(TreeLevelTest, NodeIdentifiersForWriting) {
  aTreeBuilder build(*tree);
  aWord* word = build.word("a");
  // Null is written as 0, the counterpart of looking up 0 and getting null.
  EXPECT_EQ(tree->minorPhraseLevel().nodeIdentifier(nullptr), 0);
  const anException kind = ExpectFailure([&] { tree->minorPhraseLevel().nodeIdentifier(word); },
                                         29403, valueError);
  // The inserts show the kinds as hexadecimal numbers: 7 for the word and 4 for the minor phrase,
  // three apart as in the order of the levels.
  EXPECT_EQ(kind.message().insertImage(1), "0x00000007");
  EXPECT_EQ(kind.message().insertImage(2), "minorPhraseNode");
  EXPECT_EQ(kind.message().insertImage(3), "0x00000004");
  anAccent* a1 = accent();
  anAccent* a2 = accent();
  EXPECT_EQ(accents.nodeIdentifier(a2), 2);
  accents.deleteNode(*tree, a1);
  // a2 still carries 2 but only one accent is left, so its identifier is out of range until the
  // level is renumbered.
  const anException range = ExpectFailure([&] { accents.nodeIdentifier(a2); }, 29404, valueError);
  EXPECT_EQ(range.message().insertImage(1), "2");
  EXPECT_EQ(range.message().insertImage(2), "1");
}

TEST_F(TreeLevelTest, PreparingForAReadAndResolving) {
  // Zero resolves to null even before the level has a block; any other number needs the
  // preparation.
  EXPECT_EQ(accents.resolve(0), nullptr);
  ExpectFailure([&] { accents.resolve(1); }, 29411, valueError);
  accents.prepareForRead(12, false);
  EXPECT_EQ(accents.poolSize(), 12u);
  EXPECT_EQ(accents.blockCount(), 1u);
  EXPECT_EQ(accents.activeElements(), 0);
  // An address is available before the node is constructed, so a reader can link to nodes that
  // come later in its input. The check after the loop confirms that the twelfth accent is built at
  // exactly this address.
  aTreeNode* twelfth = accents.resolve(12);
  const anException beyond = ExpectFailure([&] { accents.resolve(13); }, 29412, valueError);
  EXPECT_EQ(beyond.message().insertImage(2), "12");
  // Nodes made after the preparation lie in identifier order in the first block.
  std::vector<anAccent*> made;
  for (int i = 0; i < 12; ++i) made.push_back(accent());
  EXPECT_EQ(static_cast<aTreeNode*>(made[11]), twelfth);
  EXPECT_EQ(accents.resolve(1), made[0]);

  // Zero keeps the blocks and empties the level; more than a block holds
  // leaves one block of exactly that many.
  accents.prepareForRead(0, false);
  EXPECT_EQ(accents.first(), nullptr);
  EXPECT_EQ(accents.blockCount(), 1u);
  EXPECT_EQ(accents.nextPool(), 0u);
  accents.prepareForRead(40, false);
  EXPECT_EQ(accents.poolSize(), 40u);
  EXPECT_EQ(accents.blockCount(), 1u);
  // The new block already counts as taken into use, unlike after preparing for zero, where the
  // next block is still number 0.
  EXPECT_EQ(accents.nextPool(), 1u);
  EXPECT_EQ(accents.poolElements(), 40u);
}

TEST_F(TreeLevelTest, PreparingWithKeepOneBlockFreesTheOthers) {
  for (int i = 0; i < 7; ++i) accent();
  // Seven accents in blocks of three need 3 + 3 + 1.
  EXPECT_EQ(accents.blockCount(), 3u);
  accents.prepareForRead(2, true);
  EXPECT_EQ(accents.blockCount(), 1u);
  // Two nodes fit into the block that is kept, so its size of three stays instead of shrinking to
  // the requested number.
  EXPECT_EQ(accents.poolSize(), 3u);
}

}  // namespace
