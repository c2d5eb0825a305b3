// The phoneme node: definitions, timing, strict accessors, the abstract
// phoneme chain across minor phrases, and its debug print.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "tree/tree_fixture.h"

namespace {

// Builds small trees through the shared fixture and checks how phoneme nodes behave, both alone
// and inside words and phrases. Tests of definitions, timing and errors use a phoneme with no
// syllable, while tests of position, neighbours and XML let a builder create the surrounding
// levels. Failures are matched by error number and exception kind, and several tests then check
// that the refused call left the node or tree as it was. The tree is made anew for each test, so
// node numbers start from 1.
class PhonemeTest : public ::testing::Test {
 protected:
  std::unique_ptr<aTTSTree> tree = MakeTree();

  aPhoneme* loose(char symbol) {
    // The phoneme is created directly on its level, so it has a definition but its syllable link
    // stays null. Accessors that go through the syllable therefore fail on it.
    return tree->phonemeLevel().createNode<aPhoneme>(*tree, nullptr, tree.get(), symbol);
  }
};

TEST_F(PhonemeTest, ANewPhonemeHasItsSymbolsDefinitionAndNoTiming) {
  aPhoneme* p = loose('t');
  const aPhonemeDefinition* t = tree->phonemeInventory()->definition('t');
  EXPECT_EQ(p->definition(), t);
  EXPECT_EQ(p->originalDefinition(), t);
  EXPECT_EQ(p->synthesisDefinition(), t);
  EXPECT_EQ(p->symbol(), 't');
  EXPECT_EQ(p->symbolImage(), "t");
  EXPECT_EQ(p->stressLevel(), unstressed);
  EXPECT_EQ(p->phonemeInventory(), tree->phonemeInventory());
  // Timing starts as UndefinedTiming and not as zero, because zero is a duration that can really
  // be assigned.
  for (uint32_t timing : {p->startTime(), p->endTime(), p->duration(), p->closureDuration(),
                          p->burstDuration()})
    EXPECT_EQ(timing, UndefinedTiming);
  std::ostringstream out;
  p->print(out, "", false);
  EXPECT_NE(out.str().find("   startTimeField is UndefinedTiming;\n"), std::string::npos);
}

TEST_F(PhonemeTest, AnUnknownSymbolMakesNoPhoneme) {
  // A failed definition lookup during construction must leave nothing behind: the level has no
  // active element and the node count is still 0.
  ExpectFailure([&] { loose('z'); }, 28401, noEntryError);
  EXPECT_EQ(tree->phonemeLevel().activeElements(), 0);
  EXPECT_EQ(tree->nodeCount(), 0u);
  // In this directly constructed tree even 'a' fails with 28401, though the fixture tree accepts
  // it. The symbol lookup depends on the tree and not on the symbol alone.
  aTTSTree bare(10, nullptr, femaleVoice);
  ExpectFailure(
      [&] { bare.phonemeLevel().createNode<aPhoneme>(bare, nullptr, &bare, 'a'); }, 28401,
      noEntryError);
}

TEST_F(PhonemeTest, StopsTakeClosureAndBurstOthersAWholeDuration) {
  aPhoneme* stop = loose('t');
  // Assigning one part of a stop turns the other from undefined into 0, so the total is usable at
  // once: 30 + 0 = 30, and after the burst is set 30 + 10 = 40.
  stop->assignClosureDuration(30);
  EXPECT_EQ(stop->burstDuration(), 0u);
  EXPECT_EQ(stop->duration(), 30u);
  stop->assignBurstDuration(10);
  EXPECT_EQ(stop->closureDuration(), 30u);
  EXPECT_EQ(stop->duration(), 40u);
  // A stop's total is derived from its two parts, so a whole duration is refused and the earlier
  // total of 40 survives.
  ExpectFailure([&] { stop->assignDuration(50); }, 25405, operationError);
  EXPECT_EQ(stop->duration(), 40u);

  aPhoneme* vowel = loose('a');
  // Zero is accepted as a whole duration and stays distinct from UndefinedTiming.
  vowel->assignDuration(0);
  EXPECT_EQ(vowel->duration(), 0u);
  // The reverse rule holds for a phoneme that is not a stop: closure and burst are refused, and
  // the message carries the symbol as insert 1.
  const anException burst =
      ExpectFailure([&] { vowel->assignBurstDuration(10); }, 25401, operationError);
  EXPECT_EQ(burst.message().insertImage(1), "a");
  EXPECT_EQ(burst.message().messageText(),
            "assignBurstDuration was entered for the phoneme \"%(1)\", which is not defined as "
            "a stop.");
  ExpectFailure([&] { vowel->assignClosureDuration(10); }, 25403, operationError);
  // The two refused calls changed nothing: the burst is still undefined and the duration is still
  // the assigned 0.
  EXPECT_EQ(vowel->burstDuration(), UndefinedTiming);
  EXPECT_EQ(vowel->duration(), 0u);
}

TEST_F(PhonemeTest, UndefinedTimingIsNeverAssigned) {
  aPhoneme* stop = loose('k');
  aPhoneme* vowel = loose('i');
  // Each call suits its phoneme, stop timings for 'k' and a whole duration for 'i'. The check on
  // the kind of phoneme therefore passes, and the value itself causes the error.
  const struct {
    std::function<void()> assign;
    uint16_t number;
  } cases[] = {
      {[&] { stop->assignBurstDuration(UndefinedTiming); }, 25402},
      {[&] { stop->assignClosureDuration(UndefinedTiming); }, 25404},
      {[&] { vowel->assignDuration(UndefinedTiming); }, 25406},
  };
  for (const auto& c : cases) {
    const anException failure = ExpectFailure(c.assign, c.number, valueError);
    EXPECT_EQ(failure.message().messageText(), "Duration is UndefinedTiming.");
  }
  // Refused values do not count as a first assignment, so the closure has not become 0 and the
  // total is still undefined.
  EXPECT_EQ(stop->closureDuration(), UndefinedTiming);
  EXPECT_EQ(stop->duration(), UndefinedTiming);
}

TEST_F(PhonemeTest, AssignDefinitionKeepsTheOriginal) {
  aPhoneme* p = loose('a');
  // Reassigning the definition moves the current and the synthesis definition together, while the
  // original keeps the symbol given at construction.
  p->assignDefinition('i');
  EXPECT_EQ(p->symbol(), 'i');
  EXPECT_EQ(p->synthesisDefinition()->symbol(), 'i');
  EXPECT_EQ(p->originalDefinition()->symbol(), 'a');
  // An unknown symbol must fail before any of the three definitions changes, so 'i', 'i' and 'a'
  // remain.
  ExpectFailure([&] { p->assignDefinition('z'); }, 28401, noEntryError);
  EXPECT_EQ(p->definition()->symbol(), 'i');
  EXPECT_EQ(p->synthesisDefinition()->symbol(), 'i');
  EXPECT_EQ(p->originalDefinition()->symbol(), 'a');
  // The synthesis definition can be changed alone; symbol() follows the current definition and
  // still gives 'i'.
  p->assignSynthesisDefinition('n');
  EXPECT_EQ(p->synthesisDefinition()->symbol(), 'n');
  EXPECT_EQ(p->symbol(), 'i');
}

TEST_F(PhonemeTest, StrictAccessorsNameTheMissingField) {
  aPhoneme* p = loose('a');
  // The last four calls share number 28303 because minorPhrase, nextAbstractPhoneme and endsWord
  // need the syllable first and report its absence, not a failure of their own.
  const struct {
    std::function<void()> access;
    uint16_t number;
    anExceptionKind kind;
    const char* text;
  } cases[] = {
      {[&] { p->firstAIESelectionItem(); }, 28301, emptyListError,
       "firstAIESelectionItemField is NULL."},
      {[&] { p->lastAIESelectionItem(); }, 28302, emptyListError,
       "lastAIESelectionItemField is NULL."},
      {[&] { p->syllable(); }, 28303, noParentError, "syllableField is NULL."},
      {[&] { p->minorPhrase(); }, 28303, noParentError, "syllableField is NULL."},
      {[&] { p->nextAbstractPhoneme(); }, 28303, noParentError, "syllableField is NULL."},
      {[&] { p->endsWord(); }, 28303, noParentError, "syllableField is NULL."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpectFailure(c.access, c.number, c.kind).message().messageText(), c.text);
}

TEST_F(PhonemeTest, PlaceInWordAndSyllable) {
  aTreeBuilder build(*tree);
  build.minorPhrase({"tan"});
  // Node numbers on a level follow creation order from 1, so 1, 2 and 3 are the t, a and n of the
  // only word.
  auto* t = static_cast<aPhoneme*>(tree->phonemeLevel().locate(1));
  auto* a = static_cast<aPhoneme*>(tree->phonemeLevel().locate(2));
  auto* n = static_cast<aPhoneme*>(tree->phonemeLevel().locate(3));
  EXPECT_TRUE(t->startsWord());
  EXPECT_TRUE(t->isFirstInSyllable());
  EXPECT_FALSE(t->endsWord());
  EXPECT_FALSE(a->startsWord());
  EXPECT_FALSE(a->endsSyllable());
  EXPECT_TRUE(n->endsSyllable());
  EXPECT_TRUE(n->endsWord());
  // The phoneme finds its minor phrase by way of its syllable, so this also checks the links
  // between the levels.
  EXPECT_EQ(a->minorPhrase(), static_cast<aMinorPhrase*>(tree->minorPhraseLevel().first()));
}

// The chain of abstract phonemes runs through both silences of every minor
// phrase and stops after the last final silence.
TEST_F(PhonemeTest, TheAbstractChainRunsAcrossMinorPhrasesThroughTheSilences) {
  aTreeBuilder build(*tree);
  aMinorPhrase* first = build.minorPhrase({"ta", "n"});
  aMinorPhrase* second = build.minorPhrase({"ki"}, true);
  // The expected chain is assembled from the level's own node list, independently of the accessors
  // under test. Silences are members of the minor phrase and not nodes in that list, so they are
  // inserted by hand.
  std::vector<anAbstractPhoneme*> expected = {&first->initialSilenceField};
  for (aTreeNode* p = tree->phonemeLevel().first(); p != nullptr; p = p->nextNodeField) {
    expected.push_back(static_cast<aPhoneme*>(p));
    // After the last phoneme of the first phrase come two silences in a row, its own final one and
    // the initial one of the next phrase.
    if (p == first->lastWordField->lastPhonemeField) {
      expected.push_back(&first->finalSilenceField);
      expected.push_back(&second->initialSilenceField);
    }
  }
  expected.push_back(&second->finalSilenceField);
  // The count is 1 initial silence, 3 phonemes of "ta" and "n", 2 silences at the boundary, 2
  // phonemes of "ki" and 1 final silence, which makes 9.
  ASSERT_EQ(expected.size(), 9u);

  std::vector<anAbstractPhoneme*> forward = {&first->initialSilenceField};
  // The walk stops on the address of the last silence, because asking that silence for a successor
  // throws instead of returning null.
  while (forward.back() != &second->finalSilenceField)
    forward.push_back(forward.back()->nextAbstractPhoneme());
  EXPECT_EQ(forward, expected);
  ExpectFailure([&] { second->finalSilenceField.nextAbstractPhoneme(); }, 29101, listError);

  std::vector<anAbstractPhoneme*> backward = {&second->finalSilenceField};
  while (backward.back() != &first->initialSilenceField)
    backward.push_back(backward.back()->previousAbstractPhoneme());
  // The backward walk collects the chain from its end, so it is reversed before being compared
  // with the same expected list.
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, expected);
  ExpectFailure([&] { first->initialSilenceField.previousAbstractPhoneme(); }, 29102, listError);
}

TEST_F(PhonemeTest, NeighboursAtTheEdgesOfAMinorPhraseAreItsSilences) {
  aTreeBuilder build(*tree);
  aMinorPhrase* first = build.minorPhrase({"ta"});
  aMinorPhrase* second = build.minorPhrase({"ni"});
  aPhoneme* lastOfFirst = first->lastWordField->lastPhonemeField;
  aPhoneme* firstOfSecond = second->firstPhonemeField;
  // A phoneme at the edge of a phrase must not jump to the phoneme in the next phrase, although
  // that one is its neighbour in the level's node list.
  EXPECT_EQ(lastOfFirst->nextAbstractPhoneme(), &first->finalSilenceField);
  EXPECT_EQ(firstOfSecond->previousAbstractPhoneme(), &second->initialSilenceField);
  EXPECT_EQ(first->firstPhonemeField->previousAbstractPhoneme(), &first->initialSilenceField);
  EXPECT_EQ(first->firstPhonemeField->nextAbstractPhoneme(), lastOfFirst);
  EXPECT_EQ(lastOfFirst->previousAbstractPhoneme(), first->firstPhonemeField);
}

TEST_F(PhonemeTest, PrintShowsLinksAndTimingsWithoutAddresses) {
  aTreeBuilder build(*tree);
  // Eleven words of one phoneme and one syllable each use up numbers 1 to 11, so the t of "ta" and
  // its syllable both become node 12.
  for (int i = 0; i < 11; ++i) build.word("a");
  aWord* word = build.word("ta");
  aPhoneme* t = word->firstPhonemeField;
  // Only the closure is assigned, which is why the burst is expected as 0 ms. while the start time
  // still prints as UndefinedTiming.
  t->assignClosureDuration(25);
  std::ostringstream out;
  t->print(out, "  ", false);
  const std::string text = out.str();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix test
  // that includes the indentation.
  EXPECT_EQ(text.rfind("  Phoneme node 12 {\n", 0), 0u) << text;
  for (const char* line :
       {"     syllableField is node 12;\n", "     firstAIESelectionItemField is NULL;\n",
        "     definitionField is symbol \"t\";\n", "     stressLevelField is unstressed;\n",
        "     syllableEndFlagField is false;\n", "     segmentField is nucleusSegment;\n",
        "     initialInSegmentField is true;\n", "     closureDurationField is 25 ms.;\n",
        "     burstDurationField is 0 ms.;\n", "     startTimeField is UndefinedTiming;\n",
        "     accentField is NULL;\n", "  } // end phoneme node 12\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find(" at 0x"), std::string::npos);

  std::ostringstream withAddresses;
  t->print(withAddresses, "", true);
  EXPECT_NE(withAddresses.str().find("Phoneme node 12 at 0x"), std::string::npos);
}

// Alone, a phoneme writes a document of its own; only a stop carries the
// closure and burst timings.
TEST_F(PhonemeTest, XMLElementAloneOrAsADocument) {
  aTreeBuilder build(*tree);
  build.minorPhrase({"ta"});
  // Phoneme 1 is the stop t, written as a document with XML header and DOCTYPE; phoneme 2 is the
  // vowel a, written as a nested element. A null document type leaves the header out.
  const struct {
    uint16_t identifier;
    unsigned indentation;
    const char* documentType;
    const char* start;
    bool stopTimings;
  } cases[] = {
      {1, 0, "phoneme.dtd",
       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
       "<!DOCTYPE tts-phon:aPhoneme SYSTEM \"phoneme.dtd\">\n"
       "<tts-phon:aPhoneme id = \"phonemeNode-1\"\n",
       true},
      {2, 3, nullptr, "   <tts-phon:aPhoneme id = \"phonemeNode-2\"\n", false},
  };
  for (const auto& c : cases) {
    const auto* phoneme = static_cast<const aPhoneme*>(tree->phonemeLevel().locate(c.identifier));
    std::ostringstream out;
    phoneme->writeXML(out, c.indentation, c.documentType);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
    EXPECT_EQ(text.find("burstDuration = ") != std::string::npos, c.stopTimings) << text;
    EXPECT_EQ(text.find("closureDuration = ") != std::string::npos, c.stopTimings) << text;
    // The closing tag must repeat the indentation of the opening tag and be the last thing
    // written, including its newline.
    const std::string end = std::string(c.indentation, ' ') + "</tts-phon:aPhoneme>\n";
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
  }
}

TEST_F(PhonemeTest, DestructorTracesWhenAsked) {
  loose('a');
  tree->setDebugNodes(true);
  // Capture has to begin before clear, since the trace is written to stderr while the nodes are
  // being destroyed.
  testing::internal::CaptureStderr();
  tree->clear(false, false);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[phoneme.destructor] Entered for node 1.\n"), std::string::npos) << trace;
}

}  // namespace
