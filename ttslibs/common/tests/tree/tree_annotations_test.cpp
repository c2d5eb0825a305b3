// Accents and unit-selection items made through the tree, and the order in
// which the intonation model visits a major phrase's accents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/tree_fixture.h"

namespace {

// The tests build small trees with aTreeBuilder, attach accents and selection items through the
// aTTSTree calls, then read the result back from the node fields and from the order of the level
// lists. Items are told apart by the offset in their datum, so an expected order is written as a
// plain list of offsets. Each test gets a fresh tree, which is why phoneme identifiers can be
// written as literals: they start at 1 and follow the order in which the builder creates the
// letters. The last two tests set accents on phrases, words, syllables and phonemes by hand and
// record the order of the visit.
class TreeAnnotationsTest : public ::testing::Test {
 protected:
  std::unique_ptr<aTTSTree> tree = MakeTree();
  // Has to stay declared after tree: members are initialised in declaration order, and the builder
  // keeps a reference to the tree.
  aTreeBuilder build{*tree};

  // Identifiers run on across words and phrases: after "ta" and then "n", t is 1, a is 2 and n is
  // 3.
  aPhoneme* phoneme(uint16_t id) {
    return static_cast<aPhoneme*>(tree->phonemeLevel().locate(id));
  }
  // Follows the links from the level's first node, so the result shows list order, which can
  // differ from the order of creation.
  std::vector<anAIESelectionItem*> items() {
    std::vector<anAIESelectionItem*> all;
    for (aTreeNode* n = tree->acousticInventoryElementSelectionItemLevel().first(); n != nullptr;
         n = n->nextNodeField)
      all.push_back(static_cast<anAIESelectionItem*>(n));
    return all;
  }
  // The offset serves as a tag for the item; the tests recognise it later through offsets().
  anAIESelectionItem* item(aPhoneme* p, uint32_t offset) {
    return tree->appendAIESelectionItem(p, completedElement, 1, aReadActionSet(),
                                        anAIEDatum(0, 0, offset));
  }
  // True attaches the item to the phrase's initial silence, false to its final silence.
  anAIESelectionItem* silenceItem(aMinorPhrase* m, bool initial, uint32_t offset) {
    return tree->appendAIESelectionItem(m, initial, singleSilenceElement, 1, aReadActionSet(),
                                        anAIEDatum(0, 0, offset));
  }
  std::vector<uint32_t> offsets() {
    std::vector<uint32_t> all;
    for (anAIESelectionItem* i : items()) all.push_back(i->datumField.offset());
    return all;
  }
};

TEST_F(TreeAnnotationsTest, AccentsChainOnTheirWord) {
  aWord* word = build.word("ta");
  anAccent* first = tree->appendAccent(*word, accentHStar, 1024);
  anAccent* second = tree->appendAccent(*word, accentL, 512);
  anAccent* third = tree->appendAccent(*word, accentH, NoProminence);
  // The word points at the first accent only; later ones are appended to the tail of the chain, so
  // the order of the calls is kept.
  EXPECT_EQ(word->accentField, first);
  EXPECT_EQ(first->chainField, second);
  EXPECT_EQ(second->chainField, third);
  EXPECT_EQ(third->chainField, nullptr);
  EXPECT_EQ(third->wordField, word);
  EXPECT_EQ(second->prominenceField, 512);
  EXPECT_EQ(third->syllableField, nullptr);

  // An accent made this way belongs to no word but still lives in the accent level, so the count
  // is 3 + 1 = 4.
  anAccent* free = tree->newAccent(accentLPercent, 300);
  EXPECT_EQ(free->wordField, nullptr);
  EXPECT_EQ(free->profileField, accentLPercent);
  EXPECT_EQ(tree->accentLevel().activeElements(), 4);
}

TEST_F(TreeAnnotationsTest, AWordWhoseAccentIsPlacedTakesNoMore) {
  aWord* word = build.word("ta");
  anAccent* placed = tree->appendAccent(*word, accentHStar, 1024);
  // A syllable on the word's accent marks it as placed. From then on appendAccent must refuse to
  // extend the chain.
  placed->syllableField = word->firstSyllableField;
  // Taken before the refused call, so that a node created and then abandoned would show up as a
  // difference.
  const uint32_t count = tree->nodeCount();
  const anException failure = ExpectFailure(
      [&] { tree->appendAccent(*word, accentL, 1024); }, 27105, unimplementedError);
  EXPECT_EQ(failure.message().insertImage(1), "ta");
  EXPECT_EQ(tree->nodeCount(), count) << "no stray accent is left in the level";
  EXPECT_EQ(placed->chainField, nullptr);
}

TEST_F(TreeAnnotationsTest, ItemsComeOutInPhonemeOrderWhateverTheCallOrder) {
  build.minorPhrase({"tan"});
  // The identifiers are t = 1, a = 2, n = 3. The calls deliberately jump between phonemes and come
  // back to 2 and 1, so each new item has to be put after its own phoneme's items and before those
  // of the next phoneme.
  item(phoneme(2), 20);
  item(phoneme(3), 30);
  item(phoneme(1), 10);
  item(phoneme(2), 21);
  item(phoneme(1), 11);
  EXPECT_EQ(offsets(), (std::vector<uint32_t>{10, 11, 20, 21, 30}));
  // The first and last fields bracket a phoneme's run in the shared list: 20 and 21 for phoneme 2.
  EXPECT_EQ(phoneme(2)->firstAIESelectionItemField->datumField.offset(), 20u);
  EXPECT_EQ(phoneme(2)->lastAIESelectionItemField->datumField.offset(), 21u);
  EXPECT_EQ(phoneme(1)->lastAIESelectionItemField->phonemeField, phoneme(1));
  EXPECT_EQ(phoneme(2)->firstAIESelectionItemField->selectionKindField, completedElement);
  EXPECT_EQ(phoneme(2)->firstAIESelectionItemField->nameField, aString(""));
}

TEST_F(TreeAnnotationsTest, SilenceItemsTakeTheirPlaceAroundThePhonemes) {
  aMinorPhrase* first = build.minorPhrase({"ta"});
  aMinorPhrase* second = build.minorPhrase({"n"});
  // The phonemes of both phrases are numbered through, so 1 and 2 belong to the first phrase and 3
  // to the second.
  item(phoneme(1), 10);
  item(phoneme(3), 30);
  item(phoneme(2), 20);
  silenceItem(first, false, 19);   // before the next phrase's first phoneme items
  silenceItem(first, true, 1);     // before the phrase's first phoneme items
  silenceItem(second, false, 39);  // nothing after it: the end of the level
  // Item 19 lands between 20 and 30 because the first phrase's final silence follows its last
  // phoneme, and 1 goes ahead of 10 although it was appended later.
  EXPECT_EQ(offsets(), (std::vector<uint32_t>{1, 10, 20, 19, 30, 39}));
  // A silence item hangs on the phrase's silence and has no phoneme to point to.
  EXPECT_EQ(first->initialSilenceField.firstAIESelectionItemField->phonemeField, nullptr);
  EXPECT_EQ(first->finalSilenceField.lastAIESelectionItemField->datumField.offset(), 19u);
}

TEST_F(TreeAnnotationsTest, TheAbstractFormDispatchesAndCopiesTheDatum) {
  // A datum of another class: only the three values are taken.
  class aForeignDatum : public anAbstractAIEDatum {
   public:
    // The setters do nothing, so the constants returned by the getters are the only values that
    // the item's own datum can have picked up.
    void assignInventoryLevels(uint16_t) override {}
    void assignLength(uint16_t) override {}
    void assignOffset(uint32_t) override {}
    uint16_t inventoryLevels() const override { return 3; }
    uint16_t length() const override { return 44; }
    uint32_t offset() const override { return 123456; }
  } foreign;
  aMinorPhrase* phrase = build.minorPhrase({"a"});
  // The cast hides the concrete type and selects the abstract overload, which must find out by
  // itself that the target is a phoneme.
  anAIESelectionItem* onPhoneme = tree->appendAIESelectionItem(
      static_cast<anAbstractPhoneme*>(phoneme(1)), fricativeElement, 7, aReadActionSet(), foreign);
  EXPECT_EQ(onPhoneme->phonemeField, phoneme(1));
  EXPECT_EQ(onPhoneme->stateLevelsField, 7);
  EXPECT_EQ(onPhoneme->datumField.inventoryLevels(), 3);
  EXPECT_EQ(onPhoneme->datumField.length(), 44);
  EXPECT_EQ(onPhoneme->datumField.offset(), 123456u);
  // The same call with a silence that is a member of the phrase: the item must reach the final
  // silence, leave the initial one empty and end up last in the level.
  anAIESelectionItem* onSilence = tree->appendAIESelectionItem(
      &phrase->finalSilenceField, singleSilenceElement, 1, aReadActionSet(), foreign);
  EXPECT_EQ(phrase->finalSilenceField.lastAIESelectionItemField, onSilence);
  EXPECT_EQ(phrase->initialSilenceField.lastAIESelectionItemField, nullptr);
  EXPECT_EQ(items().back(), onSilence);
}

TEST_F(TreeAnnotationsTest, NullTargetsAreRefused) {
  const anAIEDatum datum;
  // The casts choose the overload, since a bare nullptr would not say which one is meant. Each
  // overload reports its own number: 27106, 27109 and 27108.
  ExpectFailure(
      [&] {
        tree->appendAIESelectionItem(static_cast<anAbstractPhoneme*>(nullptr), completedElement, 0,
                                     aReadActionSet(), datum);
      },
      27106, NULLError);
  ExpectFailure(
      [&] {
        tree->appendAIESelectionItem(static_cast<aPhoneme*>(nullptr), completedElement, 0,
                                     aReadActionSet(), datum);
      },
      27109, NULLError);
  ExpectFailure(
      [&] {
        tree->appendAIESelectionItem(static_cast<aMinorPhrase*>(nullptr), true, completedElement,
                                     0, aReadActionSet(), datum);
      },
      27108, NULLError);
  // The refusal must come before a node is created, so the tree is still empty.
  EXPECT_EQ(tree->nodeCount(), 0u);
}

// The action set's image is "{ }" whatever it holds.
TEST_F(TreeAnnotationsTest, TheItemTraceShowsWhatIsAppended) {
  build.minorPhrase({"a"});
  tree->setDebugTreeBuild(true);
  aReadActionSet actions;
  // A non-zero set is used so that the empty image in the trace cannot be explained by an empty
  // set.
  actions.import(0x6u);
  testing::internal::CaptureStderr();
  tree->appendAIESelectionItem(phoneme(1), completedElement, 1, actions, anAIEDatum(0, 0, 5));
  const std::string trace = testing::internal::GetCapturedStderr();
  // A result of 0 from rfind with position 0 means that the trace starts with this text. The
  // comparison stops at "0x" because the address differs from run to run.
  EXPECT_EQ(trace.rfind("[appendAIESelectionItem] Entered for Phoneme at 0x", 0), 0u) << trace;
  for (const char* line : {"    Kind is completedElement;\n", "    StateLevels is 1;\n",
                           "    ActionSet is { };\n", "    Datum is {\n",
                           "    } // end Datum.\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << trace;
}

// Visiting collects profiles until the visitor says stop.
struct aVisit {
  std::vector<anAccentProfile> seen;
  // Far above the number of accents in these trees, so by default a visit runs to its end.
  std::size_t stopAfter = 1000;
};

// The accent is recorded before the limit is checked, so the one that stops the visit is included:
// with stopAfter 1 the first call stores one profile, 1 < 1 is false, and the visit ends.
bool Collect(anAccent& accent, void* data) {
  auto* visit = static_cast<aVisit*>(data);
  visit->seen.push_back(accent.profileField);
  return visit->seen.size() < visit->stopAfter;
}

TEST_F(TreeAnnotationsTest, MajorPhraseAccentsComeInTheIntonationOrder) {
  aMinorPhrase* first = build.minorPhrase({"ta", "ni"});
  aMinorPhrase* second = build.minorPhrase({"ka"});
  aWord* ta = first->firstWordField;
  aWord* ni = first->lastWordField;
  aWord* ka = second->firstWordField;
  // "ni" starts an accentual phrase of its own.
  auto* nextAccentual =
      tree->accentualPhraseLevel().createNode<anAccentualPhrase>(*tree, nullptr, tree.get(), ni);
  ni->accentualPhraseField = nextAccentual;
  // The builder put both words into one accentual phrase ending at "ni". Ending it at "ta" lets
  // its nuclear accent and final tone fall between the two words.
  ta->accentualPhraseField->lastWordField = ta;

  // Every place that can hold an accent here gets a different profile, so the recorded profiles
  // identify the places. For "ta" the order is phoneme, syllable, word chain, then the nuclear
  // accent and final tone of its accentual phrase.
  first->initialBoundaryToneField = tree->newAccent(accentLPercent, 1024);
  ta->firstPhonemeField->accentField = tree->newAccent(accentLStar, 1024);
  ta->firstSyllableField->accentField = tree->newAccent(accentHStar, 1024);
  tree->appendAccent(*ta, accentH, 1024);
  ta->accentualPhraseField->nuclearAccentField = tree->newAccent(accentDigit1, 1024);
  ta->accentualPhraseField->finalBoundaryToneField = tree->newAccent(accentDigit2, 1024);
  ni->lastPhonemeField->accentField = tree->newAccent(accentL, 1024);
  nextAccentual->accentualPhraseAccentField = tree->newAccent(accentDigit3, 1024);
  first->phraseAccentField = tree->newAccent(accentDash, 1024);
  first->finalBoundaryToneField = tree->newAccent(accentHPercent, 1024);
  second->initialBoundaryToneField = tree->newAccent(accentLStarPlusH, 1024);
  ka->accentField = tree->newAccent(accentStar, 1024);
  // accentNone is expected in the result as well: the visit goes by the presence of an accent, not
  // by its profile.
  second->finalBoundaryToneField = tree->newAccent(accentNone, 1024);

  aVisit visit;
  VisitMajorPhraseAccents(*build.major, Collect, &visit);
  EXPECT_EQ(visit.seen,
            (std::vector<anAccentProfile>{accentLPercent, accentLStar, accentHStar, accentH,
                                          accentDigit1, accentDigit2, accentL, accentDigit3,
                                          accentDash, accentHPercent, accentLStarPlusH, accentStar,
                                          accentNone}));

  aVisit once;
  once.stopAfter = 1;
  VisitMajorPhraseAccents(*build.major, Collect, &once);
  EXPECT_EQ(once.seen, (std::vector<anAccentProfile>{accentLPercent}));
}

TEST_F(TreeAnnotationsTest, AMajorPhraseWithoutAccentsVisitsOnlyItsTones) {
  aMinorPhrase* phrase = build.minorPhrase({"a"});
  aVisit visit;
  VisitMajorPhraseAccents(*build.major, Collect, &visit);
  EXPECT_TRUE(visit.seen.empty());
  // The final tone is created first, yet accentH is expected first: the order comes from the
  // fields, not from the accent level.
  phrase->finalBoundaryToneField = tree->newAccent(accentL, 1024);
  phrase->initialBoundaryToneField = tree->newAccent(accentH, 1024);
  VisitMajorPhraseAccents(*build.major, Collect, &visit);
  EXPECT_EQ(visit.seen, (std::vector<anAccentProfile>{accentH, accentL}));
}

}  // namespace
