// The silences of minor phrases: the chain of abstract phonemes across
// phrases, refused operations, timings, print and XML.

#include <gtest/gtest.h>

#include <sstream>

#include "common/tree/silence_phoneme.h"
#include "tree/tree_fixture.h"

namespace {

// The builder refers to the tree, so the tree has to be declared first; each test gets a new pair.
class aSilenceTest : public ::testing::Test {
 protected:
  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};
};

TEST_F(aSilenceTest, ChainRunsThroughSilencesAndPhrases) {
  aMinorPhrase* first = build.minorPhrase({"ta", "n"});
  aMinorPhrase* second = build.minorPhrase({"ki"}, true);
  std::string walked;
  anAbstractPhoneme* sound = &first->initialSilence();
  // The end is tested before the next sound is asked for, because asking the last silence of the
  // tree for its successor throws.
  while (true) {
    walked += sound->symbol();
    if (sound == &second->finalSilence()) break;
    sound = sound->nextAbstractPhoneme();
  }
  // Each phrase brings a silence at both ends, so two stars meet where the phrases join: the final
  // silence of the first and the initial silence of the second.
  EXPECT_EQ(walked, "*tan**ki*");
  EXPECT_EQ(first->finalSilence().nextAbstractPhoneme(), &second->initialSilence());
  EXPECT_EQ(second->initialSilence().previousAbstractPhoneme(), &first->finalSilence());
  EXPECT_EQ(first->finalSilence().previousAbstractPhoneme(),
            static_cast<anAbstractPhoneme*>(first->lastPhoneme()));
  // The two outer ends of the chain throw instead of giving a null pointer, each with its own
  // number.
  ExpectFailure([&] { second->finalSilence().nextAbstractPhoneme(); }, 29101, listError);
  ExpectFailure([&] { first->initialSilence().previousAbstractPhoneme(); }, 29102, listError);
}

TEST_F(aSilenceTest, RefusedOperations) {
  aSilencePhoneme& silence = build.minorPhrase({"ta"})->initialSilence();
  // Pairs a call with the error it must raise. The calls are stored as functions, so nothing
  // throws until the loop hands them to ExpectFailure.
  struct aCase {
    std::function<void()> call;
    uint16_t number;
    const char* text;
  };
  // These operations make sense for a spoken phoneme but not for a silence, which has no burst,
  // closure or syllable and cannot be removed from its phrase or used as a place to insert.
  const aCase cases[] = {
      {[&] { silence.assignBurstDuration(1); }, 25601,
       "The silence phoneme assignBurstDuration operation was invoked."},
      {[&] { silence.assignClosureDuration(1); }, 25602,
       "The silence phoneme assignClosureDuration operation was invoked."},
      {[&] { silence.assignDefinition('a'); }, 25603,
       "The silence phoneme assignDefinition operation was invoked."},
      {[&] { silence.burstDuration(); }, 25604,
       "The silence phoneme burstDuration operation was invoked."},
      {[&] { silence.closureDuration(); }, 25605,
       "The silence phoneme closureDuration operation was invoked."},
      {[&] { silence.deleteAbstractPhoneme(); }, 25606,
       "The silence phoneme deleteAbstractPhoneme operation was invoked."},
      {[&] { silence.insertAbstractPhoneme('a', afterInsertionPosition, placeInNucleus); }, 25607,
       "The silence phoneme insertAbstractPhoneme operation was invoked."},
      {[&] { silence.syllable(); }, 25614, "The silence phoneme syllable operation was invoked."},
  };
  for (const aCase& c : cases) {
    // The shared kind says that the operation itself is refused; the number and the text tell
    // which one it was.
    anException failure = ExpectFailure(c.call, c.number, operationError);
    EXPECT_EQ(failure.message().messageText(), c.text);
  }
  // Selection items are not refused. A silence can hold them, so asking for one when there are
  // none is an empty list and not a forbidden operation.
  ExpectFailure([&] { silence.firstAIESelectionItem(); }, 28502, emptyListError);
  ExpectFailure([&] { silence.lastAIESelectionItem(); }, 28503, emptyListError);
}

TEST_F(aSilenceTest, DurationAndFixedAnswers) {
  aSilencePhoneme& silence = build.minorPhrase({"ta"})->finalSilence();
  EXPECT_EQ(silence.duration(), UndefinedTiming);
  // Zero is a real duration, distinct from the undefined value that a new silence answers.
  silence.assignDuration(0);
  EXPECT_EQ(silence.duration(), 0u);
  // The undefined value cannot be assigned through the method, and the refused call leaves the
  // earlier 0 in place.
  ExpectFailure([&] { silence.assignDuration(UndefinedTiming); }, 28501, valueError);
  EXPECT_EQ(silence.duration(), 0u);
  EXPECT_EQ(silence.symbol(), '*');
  EXPECT_EQ(silence.symbolImage(), "*");
  EXPECT_EQ(silence.stressLevel(), unstressed);
  EXPECT_FALSE(silence.startsWord() || silence.endsWord() || silence.endsSyllable());
  // The definition is the one the tree's inventory holds for the symbol '*', the same pointer and
  // not a copy.
  EXPECT_EQ(silence.definition(), tree->phonemeInventory()->definition('*'));
  EXPECT_EQ(silence.synthesisDefinition(), silence.originalDefinition());
  EXPECT_EQ(silence.phonemeInventory(), tree->phonemeInventory());
}

TEST_F(aSilenceTest, FreshSilencePrintsUndefinedTimings) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  std::ostringstream out;
  minor->initialSilence().print(out, "  ", false);
  // The given indent goes in front of every line, and the fields are set three spaces further in.
  // Undefined timings are printed by name.
  EXPECT_EQ(out.str(),
            "  Initial silence phoneme {\n"
            "     firstAIESelectionItemField is NULL;\n"
            "     lastAIESelectionItemField is NULL;\n"
            "     startTimeField is UndefinedTiming;\n"
            "     endTimeField is UndefinedTiming;\n"
            "     durationField is UndefinedTiming;\n"
            "  } // end initial silence phoneme\n");
  // Once the field holds a time it is printed as a number with its unit.
  minor->finalSilence().durationField = 40;
  std::ostringstream final;
  minor->finalSilence().print(final, "", false);
  EXPECT_NE(final.str().find("durationField is 40 ms.;\n"), std::string::npos);
  // Searching backwards from position 0 can only match at the start, so this tests how the text
  // begins.
  EXPECT_EQ(final.str().rfind("Final silence phoneme {\n", 0), 0u);
}

TEST_F(aSilenceTest, XMLImages) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  std::ostringstream out;
  minor->initialSilence().writeXML(out, 0);
  // Unlike the print, the XML writes an undefined time as its number, 4294967295. The next link
  // names the first phoneme of the phrase, since the silence comes right before it.
  EXPECT_EQ(out.str(),
            "<tts-phon:aPhoneme next = \"phonemeNode-1\"\n"
            "                   symbol = \"*\"\n"
            "                   synthesisDefinition = \"*\"\n"
            "                   originalDefinition = \"*\"\n"
            "                   duration = \"4294967295\"\n"
            "                   startTime = \"4294967295\"\n"
            "                   endTime = \"4294967295\"\n"
            "                   stressLevel = \"unstressed\">\n"
            "</tts-phon:aPhoneme>\n");
  std::ostringstream final;
  minor->finalSilence().writeXML(final, 0);
  // No phrase follows, so the final silence has no next sound. Writing it gives "NULL" and does
  // not throw as nextAbstractPhoneme() does.
  EXPECT_EQ(final.str().rfind("<tts-phon:aPhoneme next = \"NULL\"\n", 0), 0u);
}

TEST_F(aSilenceTest, SelectionItemsAreWrittenInsideTheSilence) {
  aMinorPhrase* minor = build.minorPhrase({"ta"});
  // An item can be hung on a silence through its minor phrase; with false as the second argument
  // it lands on the final one, as the checks below show.
  tree->appendAIESelectionItem(minor, false, singleSilenceElement, 1, aReadActionSet(),
                               anAIEDatum(0, 10, 20));
  aSilencePhoneme& silence = minor->finalSilence();
  ASSERT_NE(silence.firstAIESelectionItemField, nullptr);
  // A single item is both the first and the last of its list.
  EXPECT_EQ(silence.firstAIESelectionItem(), silence.lastAIESelectionItem());
  std::ostringstream out;
  silence.writeXML(out, 0);
  // The item is written as a child element, indented by three spaces, while the print below gives
  // only its node number.
  EXPECT_NE(out.str().find("   <tts-aiesel:anAIESelectionItem id = \"AIESelectionItemNode-1\"\n"),
            std::string::npos);
  std::ostringstream printed;
  silence.print(printed, "", false);
  EXPECT_NE(printed.str().find("firstAIESelectionItemField is node 1;"), std::string::npos);
}

// A minor phrase in a tree without an inventory (its phoneme defined by
// another inventory): the silences have no definition to give.
TEST(SilenceWithoutInventoryTest, DefinitionIsRefusedNotDereferenced) {
  // Declared before the tree so that it is destroyed after it, because the tree's phoneme uses a
  // definition that belongs to this inventory.
  const std::unique_ptr<aPhonemeInventory> other(MakeInventory());
  aTTSTree bare(10, nullptr, maleVoice);
  // The nodes are made by hand from the word upwards, since the constructors of the syllable and
  // the phrases take the nodes made before them.
  aWord* word = bare.wordLevel().createNode<aWord>(bare, nullptr, &bare, aString("a"), 0,
                                                   aString(), aString(), aWordFeatureSet(),
                                                   aWordFateSet());
  aSyllable* syllable = bare.syllableLevel().createNode<aSyllable>(bare, nullptr, &bare, word);
  // With no inventory in the tree, the phoneme is given its definition directly instead of a
  // symbol. It is the word's only one, hence both first and last.
  word->firstPhonemeField = word->lastPhonemeField = bare.phonemeLevel().createNode<aPhoneme>(
      bare, nullptr, &bare, syllable, other->definition('a'), true, nucleusSegment, true, true);
  word->firstSyllableField = word->lastSyllableField = syllable;
  auto* accentual =
      bare.accentualPhraseLevel().createNode<anAccentualPhrase>(bare, nullptr, &bare, word);
  auto* intermediate = bare.intermediatePhraseLevel().createNode<anIntermediatePhrase>(
      bare, nullptr, &bare, accentual, word);
  aMinorPhrase* minor = bare.minorPhraseLevel().createNode<aMinorPhrase>(
      bare, nullptr, &bare, intermediate, word, nullptr);
  // The symbol '*' is known without an inventory, but the definition has to be looked up in one.
  // The XML names definitions, so writing it fails with the same error.
  for (aSilencePhoneme* silence : {&minor->initialSilence(), &minor->finalSilence()}) {
    EXPECT_EQ(silence->phonemeInventory(), nullptr);
    EXPECT_EQ(silence->symbol(), '*');
    ExpectFailure([&] { silence->definition(); }, 28401, noEntryError);
    std::ostringstream out;
    ExpectFailure([&] { silence->writeXML(out, 0); }, 28401, noEntryError);
  }
}

}  // namespace
