// The tree walk: which bookmarks are recorded, in which order and with
// which values, and how failures inside a phrase are reported.

#include <gtest/gtest.h>

#include <sstream>

#include "catsynth_fixture.h"
#include "common/tree/speech_rendering.h"

namespace {

// Holds everything one walk needs: an inventory on disk, a block bound to it, a tree to fill in,
// and the places where messages, samples and bookmarks arrive. A test completes the builder's tree
// first and then calls synthesize.
struct aWalkRun {
  // The block is made from the inventory member, so inventory has to stay declared before block:
  // members are initialized in the order of declaration.
  explicit aWalkRun(aCatSynthBookmarkSet bookmarks) : block(inventory.block(bookmarks)) {}

  // Synthesizes the builder's tree with the list as its message handler.
  void synthesize() {
    // Repeating this is harmless, because the new times are derived from the outer ends of the
    // silences, which it leaves alone. One test relies on that and synthesizes twice.
    TimeSilences(*builder.tree);
    builder.tree->setMessageHandler(&messages);
    block->synthesizeTree(*builder.tree, out, marks);
    // The list is declared after the builder and so destroyed before the tree; the tree must not
    // keep a pointer to it.
    builder.tree->setMessageHandler(nullptr);
  }
  std::vector<uint32_t> kinds() const {
    std::vector<uint32_t> result;
    for (const aBookMarkElement& element : Elements(marks)) result.push_back(element.type());
    return result;
  }

  aCatSynthInventory inventory;
  std::unique_ptr<aCatSynthDataBlock> block;
  aTimedTreeBuilder builder;
  aMessageList messages{true};
  std::ostringstream out;
  aBookMarkList marks;
};

aCatSynthBookmarkSet AllBookmarks() {
  aCatSynthBookmarkSet set;
  set.import(0x3FFFCE);  // members 1 .. 3 and 6 .. 21
  return set;
}

TEST(CatSynthWalkTest, DefaultSetGivesOnlyUserNumbers) {
  aWalkRun plain{aCatSynthBookmarkSet(userNumberBookmarks)};
  plain.builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
  plain.synthesize();
  EXPECT_TRUE(plain.marks.empty()) << "no bookmark numbers in the tree";

  aWalkRun numbered{aCatSynthBookmarkSet(userNumberBookmarks)};
  aMinorPhrase* minor = numbered.builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
  // Without a number in the tree the default set records nothing; this one field makes the
  // difference between the two runs.
  minor->firstWordField->bookMarkField = 7;
  numbered.synthesize();
  ASSERT_EQ(numbered.marks.size(), 1u);
  EXPECT_EQ(numbered.marks.front()->element().type(), userNumberBookMark);
  EXPECT_EQ(numbered.marks.front()->element().number(), 7u);
  EXPECT_EQ(numbered.marks.front()->location(), 0u);
}

TEST(CatSynthWalkTest, TheReservedOperationChangesNothing) {
  std::string bytes[2];
  std::size_t marks[2];
  // Two runs are set up alike, and only the second calls reservedOperation, with all 32 bits on.
  // Equal samples and bookmark counts then show that the call has no effect.
  for (int reserved = 0; reserved < 2; ++reserved) {
    aWalkRun run(AllBookmarks());
    aMinorPhrase* minor = run.builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
    run.builder.tree->appendAIESelectionItem(minor->firstPhonemeField, completedElement, 0, aReadActionSet(),
                                             anAIEDatum(0, 0, run.inventory.unit));
    if (reserved == 1) static_cast<aCatSynthDataBlock&>(*run.block).reservedOperation(0xFFFFFFFFu);
    run.synthesize();
    bytes[reserved] = run.out.str();
    marks[reserved] = run.marks.size();
  }
  // Without this check, two runs that both failed to produce sound would compare as equal.
  EXPECT_FALSE(bytes[0].empty());
  EXPECT_EQ(bytes[1], bytes[0]);
  EXPECT_EQ(marks[1], marks[0]);
}

TEST(CatSynthWalkTest, EveryMemberInWalkOrder) {
  aWalkRun run(AllBookmarks());
  aMinorPhrase* minor = run.builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
  minor->firstWordField->bookMarkField = 7;
  minor->bookMarkField = 9;
  run.synthesize();
  // Starts run from the paragraph inward and ends run back out. The 0x20, 0x40 pairs near both
  // ends belong to the silences, which have no phoneme symbol (4). The user number 1 comes before
  // its word's start, but for the minor phrase it comes after the final silence, just before the
  // phrase's end. User text (2) is enabled and still missing, because the tree has none.
  const std::vector<uint32_t> expected{0x80000, 0x20000, 0x8000, 0x20,  0x40,   0x2000,  0x800, 1,
                                       0x200,   0x80,    0x20,   4,     0x40,   0x100,   0x400, 0x1000,
                                       0x4000,  0x20,    0x40,   1,     0x10000, 0x40000, 0x100000};
  EXPECT_EQ(run.kinds(), expected);
  const std::vector<aBookMarkElement> elements = Elements(run.marks);
  EXPECT_EQ(elements[7].number(), 7u) << "the word's number";
  EXPECT_EQ(elements[11].phoneme(), 'a');
  EXPECT_EQ(elements[19].number(), 9u) << "the minor phrase's number";
}

TEST(CatSynthWalkTest, ValuesOfEachKind) {
  struct Case {
    aCatSynthBookmark member;
    std::vector<uint32_t> values;  // internal values, or phoneme bytes for member 3
  };
  // The tree has two words with one syllable each and three phonemes. Phoneme starts and ends
  // number five because the two silences count, while symbols are recorded for the three spoken
  // phonemes only. Phrase starts show 0 and phrase ends 1, the same values as the first and the
  // second word.
  const Case cases[] = {
      {phonemeSymbolBookmarks, {'t', 'a', 'n'}},
      {phonemeStartBookmarks, {0, 0, 0, 0, 0}},
      {phonemeEndBookmarks, {0, 0, 0, 0, 0}},
      {syllableStartBookmarks, {0, 0}},
      {syllableEndBookmarks, {0, 0}},
      {wordStartBookmarks, {0, 1}},
      {wordEndBookmarks, {0, 1}},
      {accentualPhraseStartBookmarks, {0}},
      {accentualPhraseEndBookmarks, {1}},
      {intermediatePhraseStartBookmarks, {0}},
      {intermediatePhraseEndBookmarks, {1}},
      {minorPhraseStartBookmarks, {0}},
      {minorPhraseEndBookmarks, {1}},
      {majorPhraseStartBookmarks, {0}},
      {majorPhraseEndBookmarks, {1}},
      {paragraphStartBookmarks, {0}},
      {paragraphEndBookmarks, {1}},
      {userTextBookmarks, {}},
  };
  for (const Case& c : cases) {
    // With a single member in the set, any bookmark of another kind would show up as a wrong type
    // below.
    aWalkRun run{aCatSynthBookmarkSet(c.member)};
    run.builder.minorPhrase(0, 400, {aTimedWord{{{'t', 50, 50}, {'a', 100, 100}}, 1, 1},
                                     aTimedWord{{{'n', 200, 100}}, 0, 0}});
    run.synthesize();
    std::vector<uint32_t> values;
    for (const aBookMarkElement& element : Elements(run.marks)) {
      // A bookmark's type is the member's bit shifted down by one: word starts are member 10 and
      // have type 1 << 9 = 0x200.
      EXPECT_EQ(element.type(), c.member == phonemeSymbolBookmarks ? phonemeBookMark : 1u << (c.member - 1));
      values.push_back(c.member == phonemeSymbolBookmarks ? element.phoneme() : element.internalValue());
    }
    EXPECT_EQ(values, c.values) << "member " << c.member;
  }
}

TEST(CatSynthWalkTest, WordsOfOneTokenShareTheirStartBookmark) {
  aWalkRun run{aCatSynthBookmarkSet(wordStartBookmarks, wordEndBookmarks)};
  aMinorPhrase* minor = run.builder.minorPhrase(
      0, 400, {aTimedWord{{{'a', 100, 100}}, 0, 0}, aTimedWord{{{'n', 200, 100}}, 0, 0}});
  // Words with the same position count as one token. The second word then adds no start bookmark,
  // but each word still records its end.
  minor->lastWordField->positionField = minor->firstWordField->positionField;
  run.synthesize();
  EXPECT_EQ(run.kinds(), (std::vector<uint32_t>{0x200, 0x400, 0x400}));
}

TEST(CatSynthWalkTest, WarpFactorsFromTheTractScalings) {
  struct Case {
    uint16_t scaling;
    uint32_t warp;
  };
  // Warps are fixed-point numbers with 16 fraction bits, and a scaling of 1000 means 1.0. 1100
  // gives 1.1 x 65536 = 72089.6, cut to 72089, and 500 gives half, 32768. A scaling of 0 counts as
  // unset and gives 1.0.
  const Case cases[] = {{0, 0x10000}, {1000, 0x10000}, {1100, 72089}, {500, 32768}};
  for (const Case& c : cases) {
    aWalkRun run{aCatSynthBookmarkSet(userNumberBookmarks)};
    aMinorPhrase* minor = run.builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
    minor->speechRenderingField->voiceField.backTractScaling = c.scaling;
    minor->speechRenderingField->voiceField.frontTractScaling = 1000;
    run.synthesize();
    // The back scaling drives the lower warp and the front scaling the upper one, which stays at
    // 1.0 because only the back is varied.
    EXPECT_EQ(run.block->lowerWarp(), c.warp) << c.scaling;
    EXPECT_EQ(run.block->upperWarp(), 0x10000u);
  }
}

TEST(CatSynthWalkTest, GenderSwitchUsesTheOtherInventoryWhenReadable) {
  aWalkRun run{aCatSynthBookmarkSet(userNumberBookmarks)};
  aMinorPhrase* minor = run.builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
  minor->speechRenderingField->voiceField.gender = femaleVoice;
  run.synthesize();
  // A gender without a readable file is no error: the walk goes on with the inventory already
  // bound.
  EXPECT_EQ(run.block->inventoryBinding().inventory()->gender(), maleVoice) << "no female file: the male stays";

  // The other inventory is found by name: the same path with f in place of m as the gender letter.
  // The file is created between the two runs, so the second run also shows that the earlier miss
  // is not remembered.
  InventoryHeader(8000, "01.00").save(run.inventory.folder + "/inv012345f.inv");
  run.synthesize();
  EXPECT_EQ(run.block->inventoryBinding().inventory()->gender(), femaleVoice);
  EXPECT_EQ(run.block->controller().coefficientCount(), 12) << "the 8000 Hz inventory's settings";
  // Asking for the gender already in use succeeds, while the neutral voice has no inventory here
  // and is refused.
  EXPECT_TRUE(run.block->changeVoiceGender(femaleVoice));
  EXPECT_FALSE(run.block->changeVoiceGender(neutralVoice));

  // A file name under ten characters has no gender letter.
  const std::string folder = FreshTestFolder();
  InventoryHeader(11025, "01.00").save(folder + "/short.inv");
  aCatSynthConfiguration configuration;
  configuration.inventory = aString((folder + "/short.inv").c_str());
  aCatSynthDataBlock shortName(configuration);
  // The inventory itself loads, so the refusal below comes from the name, short.inv with nine
  // characters.
  ASSERT_TRUE(shortName.hasInventory());
  EXPECT_FALSE(shortName.changeVoiceGender(femaleVoice));
}

TEST(CatSynthWalkTest, AFailedPhonemeKeepsItsEndBookmarkAndTheWalkGoesOn) {
  aWalkRun run{aCatSynthBookmarkSet(phonemeEndBookmarks)};
  aMinorPhrase* minor = run.builder.minorPhrase(
      0, 400, {aTimedWord{{{'a', 100, 100}}, 0, 0}, aTimedWord{{{'n', 200, 100}}, 0, 0}});
  aTTSTree& tree = *run.builder.tree;
  // The first phoneme's unit lies beyond the inventory's end.
  tree.appendAIESelectionItem(minor->firstPhonemeField, completedElement, 0, aReadActionSet(),
                              anAIEDatum(0, 0, 1u << 20));
  tree.appendAIESelectionItem(minor->lastPhoneme(), completedElement, 0, aReadActionSet(),
                              anAIEDatum(0, 0, run.inventory.unit));
  run.synthesize();
  ASSERT_NE(run.messages.firstMessage(), nullptr);
  // The bad unit is reported once, and the walk continues with the next phoneme.
  EXPECT_EQ(run.messages.firstMessage()->messageNumber(), 31104);
  EXPECT_EQ(run.messages.messageCount(), 1u);
  // The second phoneme's frames but its last were synthesized; the end
  // bookmarks after that frame wait for the next tree.
  EXPECT_EQ(run.kinds(), (std::vector<uint32_t>{0x40, 0x40}));
  // Four phonemes end in this tree: the initial silence, the failed one, the second word's and the
  // final silence. The first two are recorded and the last two are held back, so none is lost
  // through the failure.
  EXPECT_EQ(run.block->synthesizer().pendingBookMarks().size(), 2u);
  EXPECT_GT(run.out.str().size(), 0u);
}

TEST(CatSynthWalkTest, FailuresOfOtherKindsBecome32002) {
  // Without its inventory the block cannot read a phoneme's frames.
  aCatSynthConfiguration configuration;
  // The constructor accepts an unreadable path and leaves the block without an inventory; only
  // reading a unit fails. Setup would have stopped earlier, with 32116.
  configuration.inventory = aString("/nonexistent/inv012345m.inv");
  aCatSynthDataBlock block(configuration);
  EXPECT_FALSE(block.hasInventory());
  aTimedTreeBuilder builder;
  aMinorPhrase* minor = builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
  // The phoneme must select some unit, whatever its number, so that the walk gets as far as
  // reading the inventory.
  SelectUnit(*builder.tree, *minor, 0);
  aMessageList messages{true};
  TimeSilences(*builder.tree);
  builder.tree->setMessageHandler(&messages);
  std::ostringstream out;
  aBookMarkList marks;
  block.synthesizeTree(*builder.tree, out, marks);
  builder.tree->setMessageHandler(nullptr);
  ASSERT_NE(messages.firstMessage(), nullptr);
  // An error of another kind inside the phrase does not leave synthesizeTree; it arrives in the
  // tree's message list as this one fatal message.
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 32002);
  EXPECT_EQ(messages.firstMessage()->severity(), fatalErrorSeverity);
  EXPECT_EQ(messages.messageCount(), 1u);
}

}  // namespace
