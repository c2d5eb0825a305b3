// Word placement: a set end marker opens a node on its level, a clear one
// extends the open node; the word queue runs once every link is made.
#include <gtest/gtest.h>

#include <string>

#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "controls/tree_speech_control_fixture.h"
#include "tree/tree_fixture.h"

namespace {

// Lets a test change end markers or a word's own fields between one placement and the next, since
// each word is built and placed in a separate step.
struct aPlacementTree {
  aPlacementTree() : tree(MakeTree()), builder(*tree) {}

  // The builder makes the word with its syllable and phoneme nodes first, because placeWord reads
  // those links when it joins the word to its phrases.
  aWord* place(const std::string& letters) {
    aWord* word = builder.word(letters);
    tree->placeWord(*word);
    return word;
  }

  // Must stay declared ahead of builder: members are initialized in declaration order, and the
  // builder's initializer dereferences this pointer.
  std::unique_ptr<aTTSTree> tree;
  aTreeBuilder builder;
};

// After two placements each level still holds one node, so the first word found the markers set
// and the second found them clear.
TEST(PlaceWordTest, TheFirstWordOpensOneNodeOnEachLevelAndTheNextExtendsThem) {
  aPlacementTree t;
  aWord* first = t.place("ta");
  aWord* second = t.place("ka");
  for (aTTSTreeLevel* level :
       {&t.tree->accentualPhraseLevel(), &t.tree->intermediatePhraseLevel(),
        &t.tree->minorPhraseLevel(), &t.tree->majorPhraseLevel(), &t.tree->paragraphLevel()}) {
    EXPECT_EQ(level->activeElements(), 1);
    // Placing a word leaves the marker clear. That is what makes the next word extend the node
    // instead of opening another.
    EXPECT_FALSE(level->endMarker());
  }
  auto* accentual = static_cast<anAccentualPhrase*>(t.tree->accentualPhraseLevel().first());
  auto* intermediate = static_cast<anIntermediatePhrase*>(t.tree->intermediatePhraseLevel().first());
  auto* minor = static_cast<aMinorPhrase*>(t.tree->minorPhraseLevel().first());
  auto* major = static_cast<aMajorPhrase*>(t.tree->majorPhraseLevel().first());
  auto* paragraph = static_cast<aParagraph*>(t.tree->paragraphLevel().first());
  for (aWord* word : {first, second}) {
    EXPECT_EQ(word->accentualPhraseField, accentual);
    EXPECT_EQ(word->intermediatePhraseField, intermediate);
    EXPECT_EQ(word->minorPhraseField, minor);
    // The link to the accentual phrase is kept on the syllable as well as on the word, so
    // placement has to set both.
    EXPECT_EQ(word->firstSyllableField->accentualPhraseField, accentual);
  }
  // The first links stay with "ta" while the last links move on to "ka", which makes each phrase a
  // span from its first word to its latest one.
  EXPECT_EQ(accentual->firstWordField, first);
  EXPECT_EQ(accentual->lastWordField, second);
  EXPECT_EQ(accentual->firstSyllableField, first->firstSyllableField);
  EXPECT_EQ(accentual->lastSyllableField, second->lastSyllableField);
  EXPECT_EQ(accentual->intermediatePhraseField, intermediate);
  EXPECT_EQ(accentual->minorPhraseField, minor);
  EXPECT_EQ(intermediate->firstWordField, first);
  EXPECT_EQ(intermediate->lastWordField, second);
  EXPECT_EQ(intermediate->minorPhraseField, minor);
  EXPECT_EQ(minor->firstWordField, first);
  EXPECT_EQ(minor->lastWordField, second);
  EXPECT_EQ(minor->firstPhonemeField, first->firstPhonemeField);
  EXPECT_EQ(minor->majorPhraseField, major);
  // A minor phrase is tied to the rendering of the voice current in the tree, not to anything the
  // word carries.
  EXPECT_EQ(minor->speechRenderingField, t.tree->speechRenderingForCurrentVoice());
  // The count goes up when a minor phrase opens, not when a word arrives, so two words in one
  // phrase still give 1.
  EXPECT_EQ(major->minorPhraseCountField, 1);
  EXPECT_EQ(major->lastWordField, second);
  EXPECT_EQ(major->paragraphField, paragraph);
  EXPECT_EQ(paragraph->firstWordField, first);
  EXPECT_EQ(paragraph->lastWordField, second);
}

TEST(PlaceWordTest, ClosingAMinorPhraseOpensNewInnerNodesInTheSameMajorPhrase) {
  aPlacementTree t;
  aWord* first = t.place("ta");
  // Closing the minor phrase also closes the levels inside it: the next word opens new accentual,
  // intermediate and minor nodes, giving 2 of each, while the major phrase stays at 1.
  t.tree->endMinorPhrase();
  aWord* second = t.place("ka");
  EXPECT_EQ(t.tree->accentualPhraseLevel().activeElements(), 2);
  EXPECT_EQ(t.tree->intermediatePhraseLevel().activeElements(), 2);
  EXPECT_EQ(t.tree->minorPhraseLevel().activeElements(), 2);
  EXPECT_EQ(t.tree->majorPhraseLevel().activeElements(), 1);
  auto* major = static_cast<aMajorPhrase*>(t.tree->majorPhraseLevel().first());
  // The open major phrase is updated in place: its count goes from 1 to 2 and its last minor
  // phrase becomes the one opened by "ka", with the first left alone.
  EXPECT_EQ(major->minorPhraseCountField, 2);
  EXPECT_EQ(major->firstMinorPhraseField, first->minorPhraseField);
  EXPECT_EQ(major->lastMinorPhraseField, second->minorPhraseField);
  EXPECT_EQ(second->minorPhraseField->firstPhonemeField, second->firstPhonemeField);
  auto* paragraph = static_cast<aParagraph*>(t.tree->paragraphLevel().first());
  EXPECT_EQ(paragraph->lastMajorPhraseField, major);
  EXPECT_EQ(paragraph->lastWordField, second);

  // Only the accentual phrase closed: the minor phrase goes on.
  t.tree->endAccentualPhrase();
  aWord* third = t.place("na");
  EXPECT_NE(third->accentualPhraseField, second->accentualPhraseField);
  EXPECT_EQ(third->minorPhraseField, second->minorPhraseField);
  EXPECT_EQ(major->minorPhraseCountField, 2);
  // The intermediate phrase was not closed, so the new accentual phrase joins it and becomes its
  // last one.
  EXPECT_EQ(second->intermediatePhraseField->lastAccentualPhraseField, third->accentualPhraseField);
}

TEST(PlaceWordTest, OnlyTheWordsOwnSyllablesJoinItsAccentualPhrase) {
  aPlacementTree t;
  aWord* word = t.builder.word("ta");
  // A second syllable of the word, and the next word's syllable after it.
  auto* second = t.tree->syllableLevel().createNode<aSyllable>(*t.tree, nullptr, t.tree.get(), word);
  // Set by hand so that the word spans two syllables. Placement goes by the word's first and last
  // syllable links.
  word->lastSyllableField = second;
  // Built before the first word is placed, so that its syllable already follows on the level. A
  // walk that ran to the end of the level instead of stopping at the word's last syllable would
  // link it too.
  aWord* next = t.builder.word("ka");
  t.tree->placeWord(*word);
  EXPECT_EQ(word->firstSyllableField->accentualPhraseField, word->accentualPhraseField);
  EXPECT_EQ(second->accentualPhraseField, word->accentualPhraseField);
  EXPECT_EQ(next->firstSyllableField->accentualPhraseField, nullptr);
}

TEST(PlaceWordTest, AWordWithoutItsPartsFailsWhereThePartIsNeeded) {
  {
    aPlacementTree t;
    aWord* word = t.builder.word("ta");
    // This is the tree's first word, so it has to open a minor phrase, which takes its first
    // phoneme from the word; the missing one gives 29502.
    word->firstPhonemeField = nullptr;
    ExpectFailure([&] { t.tree->placeWord(*word); }, 29502, emptyListError);
  }
  {
    aPlacementTree t;
    aWord* first = t.place("ta");
    // Made directly on the level, without the builder, so it has no syllables or phonemes. The
    // phrases are already open here, so the failure is 29503 and not the 29502 of a word that
    // opens them.
    aWord* empty = t.tree->wordLevel().createNode<aWord>(
        *t.tree, nullptr, t.tree.get(), aString("x"), 9, aString(), aString(), aWordFeatureSet(),
        aWordFateSet());
    ExpectFailure([&] { t.tree->placeWord(*empty); }, 29503, emptyListError);
    // It continued the open accentual phrase before failing.
    EXPECT_EQ(first->accentualPhraseField->lastWordField, empty);
    // A failed placement is not rolled back: the phrase has already taken over the word's empty
    // last syllable link.
    EXPECT_EQ(first->accentualPhraseField->lastSyllableField, nullptr);
  }
}

// A word control that looks at the word's links when it is recorded.
class aLinkCheckingControl : public aLoggingControl {
 public:
  using aLoggingControl::aLoggingControl;
  // Follows the links from the word up to the paragraph and notes whether they were all there at
  // the moment of the call, before the base class logs the word.
  void record(aWord& word) override {
    linked = word.minorPhraseField != nullptr && word.minorPhraseField->majorPhraseField != nullptr &&
             word.minorPhraseField->majorPhraseField->paragraphField != nullptr;
    aLoggingControl::record(word);
  }
  // Static, so the test can read it without keeping a pointer to the control. It outlives a single
  // test, so it has to be reset before use.
  static inline bool linked = false;
};

TEST(PlaceWordTest, TheWordQueueRunsAfterEveryLinkIsMade) {
  aPlacementTree t;
  aControlLog log;
  aLinkCheckingControl::linked = false;
  t.tree->appendSpeechControl(new aLinkCheckingControl("w", wordSpeechControlScope, &log));
  t.place("ta");
  // True only if the control was run and found the links in place; a queue run too early, or not
  // at all, would leave it false.
  EXPECT_TRUE(aLinkCheckingControl::linked);
  EXPECT_TRUE(t.tree->wordQueue().empty());
}

}  // namespace
