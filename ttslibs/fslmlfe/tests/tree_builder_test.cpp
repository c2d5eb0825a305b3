// Tree building from hand-made best paths: words, their sets, phrase ends,
// escapes by position and the end checks.

#include <gtest/gtest.h>

#include "common/notation/transcription.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "fsl_tree_builder.h"
#include "fslmlfe_test_support.h"
#include "handler_loan.h"

namespace {

// Trees are built from three hand-made paths, so the builder is tested without the lexer or the
// real machines. A test writes the input, lexical and phonetic paths as lists of arcs, path()
// turns each into a machine, build() runs the builder and words() collects the result from the
// front end's tree. The annotations tie the paths together: they are character positions in the
// input, from which a word gets its spelling and place. The labels p, t and the stress mark are
// added here because the shared label file is extended by them for these tests.
const std::string theTreeLabels = theFullLabelFile + "p 16\nt 17\n' 18\n";

// One arc of a path. The annotation is the position of the input character, and -1 stands for
// none, which the trace prints as [FSMNoAnnotation].
struct anArc {
  const char* in;  // symbols; "" is epsilon
  const char* out;
  int32_t annotation;
};

class FSLMLFETreeBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { open(); }

  // Starts afresh with a new front end, adding any extra options to the command line. Tests call
  // it again for other options or for a clean tree.
  void open(const std::vector<std::string>& extra = {}) {
    // The loan refers to the front end of the previous run, so it must end before that run is
    // replaced below.
    loan.reset();
    std::vector<std::string> words{"-german", "-dd", kit.path()};
    words.insert(words.end(), extra.begin(), extra.end());
    run = std::make_unique<aSetupRun>(words);
    ASSERT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
    frontEnd = run->frontEnd();
    // Set-up leaves the front end without a message list, so one is lent for the length of the
    // test. Without it the tests could not see what the builder reports.
    loan = std::make_unique<anFSLMLFEHandlerLoan>(*frontEnd, messages);
    frontEnd->tree()->clear(false, false);
  }

  // The empty string becomes epsilon without a look-up; other symbols go through the front end's
  // own label map.
  anFSMLabel label(const char* symbol) const {
    return *symbol == '\0' ? FSMEpsilon : frontEnd->labelMap()->symbolValue(symbol);
  }

  // A single path; its last state is final unless Final is false.
  std::unique_ptr<aStandardFSM> path(const std::vector<anArc>& arcs, bool Final = true) {
    // The view names the arc components the machine stores. Annotations and output labels have to
    // be among them, since the builder's results depend on both.
    anFSMArcView view;
    view.insert(annotationFSMArcComponent);
    view.insert(targetStateFSMArcComponent);
    view.insert(inputLabelFSMArcComponent);
    view.insert(outputLabelFSMArcComponent);
    auto machine = std::make_unique<aStandardFSM>(inputLabelFSMArcOrder, view, frontEnd->labelMap(),
                                                  frontEnd->labelMap());
    // A chain of n arcs joins n + 1 states: the eight arcs of the "pat ta" lexicon need states 0
    // to 8.
    machine->addEmptyStates(static_cast<uint32_t>(arcs.size() + 1));
    anArcsWorkSpace work(view, 1);
    for (size_t i = 0; i < arcs.size(); ++i) {
      // The work space has room for one arc and is used for every state, so it is emptied before
      // the next arc is made.
      work.count = 0;
      const uint32_t k = work.newArc();
      work.setArc(k, arcs[i].annotation, static_cast<anFSMState>(i + 1), label(arcs[i].in));
      work.outputLabels[k] = label(arcs[i].out);
      // Arc i leaves state i and leads to state i + 1, which makes the machine a single path
      // without branches.
      machine->addArcs(static_cast<anFSMState>(i), work);
    }
    machine->assignStartState(0);
    if (Final) machine->assignFinalState(static_cast<anFSMState>(arcs.size()), 0.0F);
    return machine;
  }

  // The acceptor of "pat ta" as the lexer builds it.
  std::unique_ptr<aStandardFSM> patTa() {
    // In "pat ta" the letters have positions 0 to 2 and 4 to 5, and the space at 3 is a word
    // boundary. The closing boundary matches no character and has no position.
    return path({{"p", "p", 0}, {"a", "a", 1}, {"t", "t", 2}, {"##", "##", 3}, {"t", "t", 4}, {"a", "a", 5},
                 {"##", "##", -1}});
  }

  void build(aStandardFSM& input, aStandardFSM& lexical, aStandardFSM& phonetic) {
    aFSLMLFETreeBuilder(*frontEnd).build(input, &lexical, &phonetic);
  }

  // Collects the words in tree order. The walk ends at the level's last word, or at once if the
  // level is empty.
  std::vector<aWord*> words() const {
    std::vector<aWord*> found;
    aTTSTreeLevel& level = frontEnd->tree()->wordLevel();
    auto* last = static_cast<aWord*>(level.last());
    for (auto* word = static_cast<aWord*>(level.first()); word != nullptr;
         word = static_cast<aWord*>(word->nextNode())) {
      found.push_back(word);
      if (word == last) break;
    }
    return found;
  }

  // The order of these members matters at the end too: they are destroyed from the last to the
  // first, so the loan goes before the message list and the front end, and the kit's files go
  // last.
  aGermanKit kit{theTreeLabels};
  std::unique_ptr<aSetupRun> run;
  anFSLBasedMLFrontEnd* frontEnd = nullptr;
  aMessageList messages{true};
  std::unique_ptr<anFSLMLFEHandlerLoan> loan;
};

// The lexical path of "pat ta"; Inner is the output of the boundary between.
std::vector<anArc> PatTaLexicon(const char* Inner) {
  // With "##" as Inner the path holds two words. With "" the boundary is still read from the input
  // but not put out, so both words form one item.
  return {{"", "##", -1}, {"p", "p", 0}, {"a", "a", 1}, {"t", "t", 2},
          {"##", Inner, 3}, {"t", "t", 4}, {"a", "a", 5}, {"##", "##", -1}};
}

// The first boundary reads no input and has no position, which is how the lexical and phonetic
// paths differ from the input acceptor.
const std::vector<anArc> thePatTaPhonetics = {{"", "##", -1}, {"p", "p", 0}, {"a", "a", 1},  {"t", "t", 2},
                                             {"##", "##", 3}, {"t", "t", 4}, {"a", "a", 5}, {"##", "##", -1}};

TEST_F(FSLMLFETreeBuilderTest, TwoWordsTakeTheirSpellingSoundsAndSets) {
  auto input = patTa();
  // Arcs without input carry what the lexicon says about a word: part of speech, "++", accents and
  // phrase ends. They stand after its letters and before its closing boundary.
  auto lexical = path({{"", "##", -1},
                       {"p", "p", 0},
                       {"a", "a", 1},
                       {"t", "t", 2},
                       {"", "NN", -1},
                       {"", "++", -1},
                       {"", "ACC:-", -1},
                       {"", "ACC:+", -1},
                       {"##", "##", 3},
                       {"t", "t", 4},
                       {"a", "a", 5},
                       {"", "ACC:c", -1},
                       {"", "??", -1},
                       {"", "..", -1},
                       {"##", "##", -1}});
  auto phonetic = path(thePatTaPhonetics);
  build(*input, *lexical, *phonetic);
  const auto found = words();
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(MessageNumbers(messages));
  EXPECT_EQ(std::string(found[0]->orthographyField.text()), "pat");
  // The "++" goes into the lemma in braces, while the orthography stays as the input spelled it.
  EXPECT_EQ(std::string(found[0]->lemmaField.text()), "pat{++}");
  EXPECT_EQ(std::string(found[0]->partOfSpeechStringField.text()), "{NN}");
  EXPECT_EQ(found[0]->positionField, 0u);
  EXPECT_EQ(found[0]->fateSetField, aWordFateSet(isAccentedFate));  // the last accent wins
  EXPECT_EQ(found[0]->phonemeCountField, 3u);
  EXPECT_EQ(std::string(found[1]->orthographyField.text()), "ta");
  // The position is that of the word's first letter, so the space at 3 is not counted as part of
  // "ta".
  EXPECT_EQ(found[1]->positionField, 4u);
  // "ACC:c" sets two fates at once, clitic and deaccented.
  EXPECT_EQ(found[1]->fateSetField, aWordFateSet(aWordFateSet(isCliticFate), isDeAccentedFate));
  // Feature 2 marks a word before punctuation. Only "ta" has it, as only that word carries phrase
  // ends.
  EXPECT_TRUE(found[1]->wordFeatureSetField.contains(static_cast<aWordFeature>(2)));
  EXPECT_FALSE(found[0]->wordFeatureSetField.contains(static_cast<aWordFeature>(2)));
  // "??" came first, so the phrase is a question.
  EXPECT_TRUE(found[1]->minorPhraseField->minorPhraseFeatureSetField.contains(yesNoQuestionIntonationPhraseFeature));
  EXPECT_EQ(found[1]->minorPhraseField->minorPhraseFeatureSetField.word(), 0x100u);
  EXPECT_NE(found[1]->minorPhraseField->finalBoundaryToneField, nullptr);  // supplied
  for (uint16_t n : {49117, 49118, 49119, 49124, 49125, 49126, 49127}) EXPECT_FALSE(HasMessage(messages, n)) << n;
  EXPECT_TRUE(input->isEmpty() || input->numberOfStates() > 0);
}

TEST_F(FSLMLFETreeBuilderTest, TheHigherBoundaryOfAWordClosesItsPhrase) {
  const struct {
    std::vector<const char*> boundaries;
    bool beforePunctuation;
    bool question;
    bool sameMinorPhraseAfter;
  } cases[] = {
      {{"aa", ",,"}, true, false, false},
      {{",,", "aa"}, true, false, false},
      {{"aa"}, false, false, true},
      {{"ii"}, false, false, true},
      {{"..", "??"}, true, false, false},
      {{"??", "!!"}, true, true, false},
      {{}, false, false, true},
  };
  for (const auto& c : cases) {
    // Every case needs an empty tree, or the words of the case before would be found again.
    SetUp();
    std::vector<anArc> arcs = {{"", "##", -1}, {"p", "p", 0}, {"a", "a", 1}, {"t", "t", 2}};
    // The boundaries go between the last letter of "pat" and its closing "##", so they belong to
    // the first word.
    for (const char* b : c.boundaries) arcs.push_back({"", b, -1});
    for (const anArc& a : std::vector<anArc>{{"##", "##", 3}, {"t", "t", 4}, {"a", "a", 5}, {"##", "##", -1}})
      arcs.push_back(a);
    auto input = patTa();
    auto lexical = path(arcs);
    auto phonetic = path(thePatTaPhonetics);
    build(*input, *lexical, *phonetic);
    const auto found = words();
    const std::string name = c.boundaries.empty() ? "none" : c.boundaries[0];
    ASSERT_EQ(found.size(), 2u) << name;
    EXPECT_EQ(found[0]->wordFeatureSetField.contains(static_cast<aWordFeature>(2)), c.beforePunctuation) << name;
    EXPECT_EQ(found[0]->minorPhraseField->minorPhraseFeatureSetField.contains(yesNoQuestionIntonationPhraseFeature),
              c.question)
        << name;
    // The phrases are compared by address: two words are in the same phrase only if they point to
    // the same node.
    EXPECT_EQ(found[0]->minorPhraseField == found[1]->minorPhraseField, c.sameMinorPhraseAfter) << name;
  }
}

TEST_F(FSLMLFETreeBuilderTest, AMultiWordItemGetsASyllableBreakAndTheWholeSpelling) {
  auto input = patTa();
  // The phonetic path still has its inner "##", and this is where the builder can put a syllable
  // break inside the one word.
  auto lexical = path(PatTaLexicon(""));  // one item over both words
  auto phonetic = path(thePatTaPhonetics);
  build(*input, *lexical, *phonetic);
  const auto found = words();
  ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(MessageNumbers(messages));
  // The spelling covers the letters on both sides of the boundary but not the space between them.
  EXPECT_EQ(std::string(found[0]->orthographyField.text()), "patta");
  // The transcription is /pat.ta/: two syllables with three and two phonemes.
  EXPECT_EQ(found[0]->syllableCountField, 2u);
  EXPECT_EQ(found[0]->phonemeCountField, 5u);
}

TEST_F(FSLMLFETreeBuilderTest, TracingShowsEveryArcTheTranscriptionExamines) {
  // Bit 10, the value 1024, turns on the trace of the transcription step.
  open({"-debugflags", std::to_string(1u << 10)});
  auto input = patTa();
  auto lexical = path(PatTaLexicon(""));
  auto phonetic = path(thePatTaPhonetics);
  // Only the build is captured, so set-up output cannot satisfy the searches below.
  testing::internal::CaptureStderr();
  build(*input, *lexical, *phonetic);
  const std::string trace = testing::internal::GetCapturedStderr();
  // Arc numbers follow from the chain: "p" leads from state 1 to 2, the inner boundary from 4 to 5
  // and the last one from 7 to 8. The final boundary is examined but not passed, so the step ends
  // in state 7.
  for (const char* line : {" -- FIRST WORD BOUNDARY\n",
                           "[fslmlfe.extractTranscription] Examining arc:  State = 1; p:p; annotation = 0; "
                           "next state = 2 -- APPENDED \"p\" character\n",
                           "; annotation = 3; next state = 5 -- APPENDED SYLLABLE MARK AT WORD BOUNDARY\n",
                           "; annotation = [FSMNoAnnotation]; next state = 8 -- FINAL WORD BOUNDARY [1]\n",
                           "[fslmlfe.extractTranscription] Ended; State = 7; Transcription = /pat.ta/\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

TEST_F(FSLMLFETreeBuilderTest, EscapesGoBeforeTheFirstWordAfterThem) {
  auto input = patTa();
  auto lexical = path(PatTaLexicon("##"));
  auto phonetic = path(thePatTaPhonetics);
  // Position 3 is the space, so "x" goes before "ta", which starts at 4. Position 9 lies behind
  // the whole text, so "y" follows the last word.
  for (uint32_t position : {3u, 9u}) {
    auto transcription = std::make_unique<aTranscription>("\\(ta\\)", position == 3 ? "x" : "y", "ta");
    frontEnd->escapesQueue().enqueue(position, std::move(transcription));
  }
  build(*input, *lexical, *phonetic);
  std::vector<std::string> spellings;
  for (aWord* word : words()) spellings.push_back(word->orthographyField.text());
  EXPECT_EQ(spellings, (std::vector<std::string>{"pat", "x", "ta", "y"}));
  // Escapes behind the last word have to leave the queue too, or they would turn up in the next
  // tree.
  EXPECT_TRUE(frontEnd->escapesQueue().isEmpty());
}

TEST_F(FSLMLFETreeBuilderTest, AWordWithoutPositionsIsAnExpandedWordAfterEveryEscape) {
  auto input = patTa();
  // No arc reads input or has a position, as for a word the lexicon adds by itself. There is
  // nothing to take its spelling from, so a fixed text stands in for it.
  auto lexical = path({{"", "##", -1}, {"", "p", -1}, {"", "a", -1}, {"", "##", -1}});
  auto phonetic = path({{"", "##", -1}, {"", "p", -1}, {"", "a", -1}, {"", "##", -1}});
  auto transcription = std::make_unique<aTranscription>("\\(ta\\)", "x", "ta");
  // Position 40 is far behind the input, yet the escape comes first, because a word without a
  // position counts as later than any escape.
  frontEnd->escapesQueue().enqueue(40, std::move(transcription));
  build(*input, *lexical, *phonetic);
  const auto found = words();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(std::string(found[0]->orthographyField.text()), "x");
  EXPECT_EQ(std::string(found[1]->orthographyField.text()), "[expanded word]");
  // This is the missing position, -1, held as an unsigned 32-bit number.
  EXPECT_EQ(found[1]->positionField, 0xFFFFFFFFu);
  EXPECT_FALSE(HasMessage(messages, 49124));
}

TEST_F(FSLMLFETreeBuilderTest, PathsThatStopEarlyAreReportedNotOverrun) {
  auto input = patTa();
  // The lexical path stops inside its first word in a state without arcs.
  auto lexical = path({{"", "##", -1}, {"p", "p", 0}, {"a", "a", 1}}, false);
  // The phonetic path stops one arc earlier still, so neither path has a closing boundary. The
  // builder has to notice the state without arcs, report it and add no word.
  auto phonetic = path({{"", "##", -1}, {"p", "p", 0}}, false);
  build(*input, *lexical, *phonetic);
  EXPECT_TRUE(words().empty());
  EXPECT_TRUE(HasMessage(messages, 49117));
  EXPECT_TRUE(HasMessage(messages, 49118));
}

TEST_F(FSLMLFETreeBuilderTest, SoundsTheInventoryLacksAreLeftOut) {
  // "b" is a label, so the path can be made, but the phoneme inventory has no such sound. The word
  // keeps its spelling and is not dropped.
  auto input = path({{"b", "b", 0}, {"##", "##", -1}});
  auto lexical = path({{"", "##", -1}, {"b", "b", 0}, {"##", "##", -1}});
  auto phonetic = path({{"", "##", -1}, {"b", "b", 0}, {"##", "##", -1}});
  build(*input, *lexical, *phonetic);
  const auto found = words();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(std::string(found[0]->orthographyField.text()), "b");
  EXPECT_EQ(found[0]->phonemeCountField, 1u);  // the silence "*"
}

TEST_F(FSLMLFETreeBuilderTest, TheLaterOfTwoWordsOverOneSpanGetsOnlyItsLastCharacter) {
  // Two words are laid over the first three characters. "pat" covers positions 0 to 2, and the
  // second word has one arc that reads nothing and repeats position 2.
  auto input = patTa();
  auto lexical = path({{"", "##", -1},
                       {"p", "p", 0},
                       {"a", "a", 1},
                       {"t", "t", 2},
                       {"", "##", -1},
                       {"", "t", 2},
                       {"##", "##", 3},
                       {"t", "t", 4},
                       {"a", "a", 5},
                       {"##", "##", -1}});
  auto phonetic = path({{"", "##", -1}, {"p", "p", 0}, {"a", "a", 1}, {"t", "t", 2}, {"", "##", -1},
                        {"", "t", 2}, {"##", "##", 3}, {"t", "t", 4}, {"a", "a", 5}, {"##", "##", -1}});
  build(*input, *lexical, *phonetic);
  std::vector<std::string> spellings;
  // The second word is spelled from position 2 alone and becomes "t". The word after it is not
  // affected and starts at 4 as usual.
  for (aWord* word : words()) spellings.push_back(word->orthographyField.text());
  EXPECT_EQ(spellings, (std::vector<std::string>{"pat", "t", "ta"})) << ::testing::PrintToString(MessageNumbers(messages));
}

TEST_F(FSLMLFETreeBuilderTest, AWordTheTreeRefusesIsLeftOutWithItsBoundary) {
  auto input = patTa();
  // The comma belongs to the word that will be refused, so this also tests what happens to its
  // phrase end.
  auto lexical = path({{"", "##", -1}, {"p", "p", 0}, {"a", "a", 1}, {"t", "t", 2}, {"", ",,", -1},
                       {"##", "##", 3}, {"t", "t", 4}, {"a", "a", 5}, {"##", "##", -1}});
  // A stress mark alone: no phoneme for the tree to build.
  auto phonetic = path({{"", "##", -1}, {"p", "'", 0}, {"a", "", 1}, {"t", "", 2}, {"##", "##", 3},
                        {"t", "t", 4}, {"a", "a", 5}, {"##", "##", -1}});
  build(*input, *lexical, *phonetic);
  const auto found = words();
  // The refusal costs only the one word; the build goes on with the next.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(std::string(found[0]->orthographyField.text()), "ta");
  const std::string reported = MessageText(messages, 49116);
  // Only the start of the text is compared, because the tree's own description of the error
  // follows it.
  EXPECT_EQ(reported.find("[fslmlfe.buildTree] When invoked for the orthography \"pat\", appendWord reported this "
                          "transcription format error:  \""),
            0u)
      << reported;
  // The minor phrase the refused word would have closed is still the first.
  EXPECT_EQ(found[0]->minorPhraseField, frontEnd->tree()->minorPhraseLevel().first());
}

}  // namespace
