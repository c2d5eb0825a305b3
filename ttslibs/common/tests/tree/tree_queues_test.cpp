// The tree's speech-control queues and the closing of constituents.
#include <gtest/gtest.h>

#include "controls/tree_speech_control_fixture.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

// Sets up a tree whose controls report what happens to them. The log and the message list are
// declared before the tree, so they are destroyed after it; the tree deletes the controls it still
// holds, and these then write to the log and can send a diagnosis to the message list. The builder
// comes last because it is initialized from the tree.
class TreeQueuesTest : public ::testing::Test {
 protected:
  aControlLog log;
  aMessageList messages;
  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};

  void SetUp() override { tree->setMessageHandler(&messages); }

  aLoggingControl* control(const char* text, aSpeechControlScope scope) {
    return new aLoggingControl(text, scope, &log);
  }
  // Hands the control over to the tree. The returned pointer may be used only as long as one of
  // the queues still holds the control.
  aLoggingControl* append(const char* text, aSpeechControlScope scope) {
    aLoggingControl* c = control(text, scope);
    tree->appendSpeechControl(c);
    return c;
  }
  // A word placed in the open minor phrase (or a new one), as word placement
  // would: the phrase levels stay open and the word queue is carried out.
  aWord* placeWord(const char* letters) {
    // An empty paragraph level means that the tree is new or has been cleared. The builder's
    // paragraph and major phrase could then point to destroyed nodes, so they are dropped and the
    // next phrase starts from nothing.
    if (tree->paragraphLevel().first() == nullptr) {
      build.paragraph = nullptr;
      build.major = nullptr;
    }
    aMinorPhrase* open = static_cast<aMinorPhrase*>(tree->minorPhraseLevel().last());
    aWord* word;
    // Without an open minor phrase the word gets a new one, and the builder is told whether the
    // major phrase has ended as well. Otherwise the word joins the phrase that is already open.
    if (open == nullptr || tree->minorPhraseLevel().endMarker())
      word = build.minorPhrase({letters}, tree->majorPhraseLevel().endMarker())->lastWordField;
    else
      word = build.word(letters);
    // With a marker left set, a following call such as endMinorPhrase would take the phrase as
    // already ended and return true.
    for (aTTSTreeLevel* level : {&tree->paragraphLevel(), &tree->majorPhraseLevel(),
                                 &tree->minorPhraseLevel(), &tree->intermediatePhraseLevel(),
                                 &tree->accentualPhraseLevel()})
      level->setEndMarker(false);
    // This has to follow the placing of the word, because the waiting controls are recorded on it.
    tree->processWordSpeechControlQueue(*word);
    return word;
  }
  // Swapping empties the log in place, so the controls can go on writing to the same object and
  // the next check sees only what happened since.
  std::vector<std::string> takeLog() {
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
  }
};

TEST_F(TreeQueuesTest, EachScopeFindsItsQueues) {
  // Each case states whether the control is executed on appending, which phrase queues take it
  // besides the word queue, and which phrases it ends. The three properties vary independently: a
  // local control ends the minor phrase without being executed, while a non-breaking major phrase
  // control is executed and queued but ends nothing.
  const struct {
    aSpeechControlScope scope;
    bool executed, minorQueue, majorQueue, minorEnded, majorEnded;
  } cases[] = {
      {permanentSpeechControlScope, true, false, false, false, false},
      {wordSpeechControlScope, false, false, false, false, false},
      {extendedWordSpeechControlScope, false, true, false, false, false},
      {localSpeechControlScope, false, false, false, true, false},
      {minorPhraseSpeechControlScope, true, true, false, true, false},
      {nonBreakingMajorPhraseSpeechControlScope, true, false, true, false, false},
      {majorPhraseSpeechControlScope, true, false, true, true, true},
      {invalidSpeechControlScope, false, false, false, false, false},
      {unsupportedSpeechControlScope, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SpeechControlScopeImage(c.scope));
    placeWord("ta");
    takeLog();
    aLoggingControl* appended = append("x", c.scope);
    EXPECT_EQ(log == std::vector<std::string>{"execute x"}, c.executed);
    ASSERT_EQ(tree->wordQueue().size(), 1u);
    EXPECT_EQ(tree->wordQueue().front(), appended);
    EXPECT_EQ(tree->minorPhraseQueue().size(), c.minorQueue ? 1u : 0u);
    EXPECT_EQ(tree->majorPhraseQueue().size(), c.majorQueue ? 1u : 0u);
    // The control's mark has one bit for each queue that holds it: 2 for word, 4 for minor phrase
    // and 8 for major phrase. An extended word control therefore shows 2 + 4 = 6, and a major
    // phrase control 2 + 8 = 10.
    const uint32_t bits = 2u | (c.minorQueue ? 4u : 0u) | (c.majorQueue ? 8u : 0u);
    EXPECT_EQ(appended->enqueued(), bits);
    EXPECT_EQ(tree->minorPhraseLevel().endMarker(), c.minorEnded);
    EXPECT_EQ(tree->majorPhraseLevel().endMarker(), c.majorEnded);
    // Purging deletes this case's control without a diagnosis, and the emptied levels make
    // placeWord start afresh for the next case.
    tree->clear(true, false);
  }
}

TEST_F(TreeQueuesTest, AnUnexpectedScopeIsRefusedAndStaysTheCallers) {
  // These numbers belong to no accepted scope. The refusal comes before any queue is touched or
  // the control is executed, so the control still belongs to the caller, who has to delete it.
  for (uint32_t scope : {0u, 1u, 13u}) {
    aLoggingControl* refused = control("odd", static_cast<aSpeechControlScope>(scope));
    const anException failure = ExpectFailure([&] { tree->appendSpeechControl(refused); }, 27110,
                                              controlFlowError);
    EXPECT_EQ(failure.message().insertImage(1), "odd");
    EXPECT_TRUE(tree->wordQueue().empty());
    EXPECT_EQ(refused->enqueued(), 0u);
    EXPECT_TRUE(log.empty());
    delete refused;
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"delete odd"}));
  }
}

TEST_F(TreeQueuesTest, ControlsAreRecordedOnTheNextWordAndRevertedAtTheirPhrasesEnd) {
  placeWord("ta");
  append("w", wordSpeechControlScope);
  append("e", extendedWordSpeechControlScope);
  aWord* word = placeWord("ki");
  // Both controls meet the word, but only "w" is finished with it and is deleted. "e" is also in
  // the minor phrase queue and must live on until that phrase ends, when it is reverted.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"record w on ki", "delete w", "record e on ki"}));
  // The texts of both controls are kept on the word, in the order of appending and with a blank
  // between them.
  EXPECT_EQ(word->speechControlTextField, aString("w e"));
  EXPECT_TRUE(tree->wordQueue().empty());
  EXPECT_EQ(tree->minorPhraseQueue().size(), 1u);

  placeWord("na");
  EXPECT_TRUE(takeLog().empty()) << "a control meets only its first word";
  // The result tells whether the phrase had already ended: false for the call that really ends it,
  // true for the repeated call below.
  EXPECT_FALSE(tree->endMinorPhrase());
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"revert e", "delete e"}));
  EXPECT_TRUE(tree->minorPhraseQueue().empty());
  EXPECT_TRUE(tree->endMinorPhrase());
}

TEST_F(TreeQueuesTest, AControlWaitingForItsWordOutlivesTheEndOfThePhrase) {
  placeWord("ta");
  append("a", extendedWordSpeechControlScope);
  placeWord("ki");
  append("b", extendedWordSpeechControlScope);
  takeLog();
  // At this point "a" has been recorded on "ki", while "b" is still in the word queue as well.
  // Only "a" may be reverted now; "b" stays in the minor phrase queue until it has met a word and
  // the phrase of that word ends.
  tree->endMinorPhrase();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"revert a", "delete a"}));
  ASSERT_EQ(tree->minorPhraseQueue().size(), 1u);
  EXPECT_EQ(std::string(tree->minorPhraseQueue().front()->text().text()), "b");
  placeWord("na");
  tree->endMinorPhrase();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"record b on na", "revert b", "delete b"}));
}

TEST_F(TreeQueuesTest, TwoMinorPhraseControlsWithoutAWordBetween) {
  placeWord("ta");
  append("p", minorPhraseSpeechControlScope);
  append("q", minorPhraseSpeechControlScope);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"execute p", "execute q"}));
  // Executing each control raises the ratio by 1, so the two together give the default plus 2.
  EXPECT_EQ(tree->currentVoice().downStepRatio, DefaultVoice(maleVoice).downStepRatio + 2);
  placeWord("ki");
  tree->endMinorPhrase();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"record p on ki", "record q on ki", "revert p",
                                                 "delete p", "revert q", "delete q"}));
  // The reverts run in the order of appending, "p" before "q", and not backwards. The voice must
  // nevertheless be the default one again after both.
  EXPECT_EQ(tree->currentVoice(), DefaultVoice(maleVoice));
}

TEST_F(TreeQueuesTest, ALocalControlWithNoOpenPhraseOnlyWaitsForAWord) {
  // When no phrase exists at all, ending one counts as already done. The local control below then
  // has nothing to end and just waits in the word queue.
  EXPECT_TRUE(tree->endMinorPhrase());
  append("l", localSpeechControlScope);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tree->wordQueue().size(), 1u);
  placeWord("a");
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"record l on a", "delete l"}));
}

TEST_F(TreeQueuesTest, EndingPhrasesCarriesOutTheirQueues) {
  placeWord("ta");
  append("m", extendedWordSpeechControlScope);
  append("M", nonBreakingMajorPhraseSpeechControlScope);
  // This word records both controls. Without it they would still be waiting for a word, and the
  // ends of the phrases could not revert them.
  placeWord("ki");
  tree->assignPitchScaling(800);
  tree->assignRateScalar(1500);
  takeLog();
  EXPECT_FALSE(tree->endMinorPhrase());
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"revert m", "delete m"}));
  // Ending a minor phrase leaves the initial values of the major phrase at 1024. Only the end of
  // the major phrase below copies the current 800 and 1500 into them.
  EXPECT_EQ(tree->majorPhraseInitialPitchScaling(), 1024);
  EXPECT_FALSE(tree->endMajorPhrase());
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"revert M", "delete M"}));
  EXPECT_EQ(tree->majorPhraseInitialPitchScaling(), 800);
  EXPECT_EQ(tree->majorPhraseInitialSpeechRate(), 1500);
  EXPECT_TRUE(tree->majorPhraseLevel().endMarker());
  EXPECT_TRUE(tree->accentualPhraseLevel().endMarker());
  EXPECT_FALSE(tree->paragraphLevel().endMarker());
  EXPECT_TRUE(tree->endMajorPhrase());

  // A paragraph ends both phrase queues but copies no scalings.
  placeWord("na");
  append("n", extendedWordSpeechControlScope);
  append("N", nonBreakingMajorPhraseSpeechControlScope);
  placeWord("i");
  tree->assignPitchScaling(700);
  takeLog();
  // The minor phrase queue is carried out before the major phrase queue. The pitch scaling is 700
  // by now, but the initial value stays at the 800 copied earlier.
  EXPECT_FALSE(tree->endParagraph());
  EXPECT_EQ(takeLog(),
            (std::vector<std::string>{"revert n", "delete n", "revert N", "delete N"}));
  EXPECT_EQ(tree->majorPhraseInitialPitchScaling(), 800);
  EXPECT_TRUE(tree->paragraphLevel().endMarker());
  EXPECT_TRUE(tree->endParagraph());
}

// A major phrase whose minor phrase is already marked ended leaves the
// minor-phrase queue alone; a paragraph carries it out whatever the marker.
TEST_F(TreeQueuesTest, OnlyAnOpenMinorPhraseMakesTheMajorPhraseEndTakeItsQueue) {
  placeWord("ta");
  append("m", extendedWordSpeechControlScope);
  placeWord("ki");
  // The marker is set directly and not through endMinorPhrase, which would have carried out the
  // queue. This gives an ended phrase whose control "m" is still queued.
  tree->minorPhraseLevel().setEndMarker(true);
  takeLog();
  EXPECT_FALSE(tree->endMajorPhrase());
  EXPECT_TRUE(takeLog().empty());
  EXPECT_EQ(tree->minorPhraseQueue().size(), 1u);
  // The major phrase has already ended, yet the paragraph itself was still open, so the result is
  // false.
  EXPECT_FALSE(tree->endParagraph());
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"revert m", "delete m"}));
  EXPECT_TRUE(tree->minorPhraseQueue().empty());
}

// Each step also looks outwards: ending a level must leave the marker of the level around it
// unset. A second call on the same level returns true.
TEST_F(TreeQueuesTest, EndingOneLevelEndsTheLevelsInsideIt) {
  placeWord("ta");
  EXPECT_FALSE(tree->endAccentualPhrase());
  EXPECT_FALSE(tree->intermediatePhraseLevel().endMarker());
  EXPECT_TRUE(tree->endAccentualPhrase());
  EXPECT_FALSE(tree->endIntermediatePhrase());
  EXPECT_FALSE(tree->minorPhraseLevel().endMarker());
  EXPECT_TRUE(tree->endIntermediatePhrase());
}

TEST_F(TreeQueuesTest, EndTraces) {
  placeWord("ta");
  tree->setDebugTreeBuild(true);
  testing::internal::CaptureStderr();
  // Two calls are needed to see both results in the trace, since only the first finds an open
  // phrase. The second call still writes its two lines.
  tree->endAccentualPhrase();
  tree->endAccentualPhrase();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[tts_tree.endAccentualPhrase] Entered.\n"
            "[tts_tree.endAccentualPhrase] Ended; returned false.\n"
            "[tts_tree.endAccentualPhrase] Entered.\n"
            "[tts_tree.endAccentualPhrase] Ended; returned true.\n");
}

TEST_F(TreeQueuesTest, EndTreePurgesLeftOversOnceWithDiagnosis) {
  // No minor phrase at all: the tree's own warning.
  append("lonely", extendedWordSpeechControlScope);
  tree->endTree();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"delete lonely"}));
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 27169);
  EXPECT_EQ(messages.firstMessage()->severity(), warningSeverity);
  EXPECT_EQ(messages.firstMessage()->insertImage(1), "lonely");

  // With a minor phrase: the control's own diagnosis, once, though two
  // queues held it.
  messages.clear();
  placeWord("ta");
  append("late", extendedWordSpeechControlScope);
  tree->endTree();
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"diagnose late", "delete late"}));
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 26213);
  EXPECT_TRUE(tree->wordQueue().empty());
  EXPECT_TRUE(tree->minorPhraseQueue().empty());

  // The queues are empty now, so ending the tree again must add neither log entries nor messages.
  tree->endTree();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(messages.messageCount(), 1u);
}

TEST_F(TreeQueuesTest, AnInvalidTreeRefusesToPurgeOrEnd) {
  // A tree without an inventory is invalid, but it still accepts controls. Both refusals below
  // must happen before the queue is touched, so the control is still there after each of them.
  aTTSTree invalid(10, nullptr, maleVoice);
  invalid.appendSpeechControl(control("kept", wordSpeechControlScope));
  ExpectFailure([&] { invalid.purgeSpeechControlQueues(true); }, 27144, operationError);
  EXPECT_EQ(invalid.wordQueue().size(), 1u);
  ExpectFailure([&] { invalid.endTree(); }, 27149, operationError);
  EXPECT_EQ(invalid.wordQueue().size(), 1u);
  EXPECT_TRUE(log.empty());
  // Destroying the tree still deletes what it holds (no handler: no diagnosis).
}

TEST_F(TreeQueuesTest, ClearPurgesOnlyWhenAsked) {
  append("w", wordSpeechControlScope);
  append("M", nonBreakingMajorPhraseSpeechControlScope);
  // Appending "M" executed it, and that entry has to go before the deletions are compared.
  takeLog();
  tree->clear(false, false);
  // There are two controls but three queue entries, since "M" is in both the word queue and the
  // major phrase queue. The purge below must delete it once only.
  EXPECT_EQ(tree->wordQueue().size(), 2u);
  EXPECT_EQ(tree->majorPhraseQueue().size(), 1u);
  tree->clear(true, false);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"delete w", "delete M"}));
  EXPECT_TRUE(tree->wordQueue().empty());
  EXPECT_TRUE(tree->majorPhraseQueue().empty());
  EXPECT_EQ(messages.messageCount(), 0u);
}

TEST_F(TreeQueuesTest, TheTreeDeletesWhatItStillHolds) {
  placeWord("ta");
  append("w", wordSpeechControlScope);
  append("e", extendedWordSpeechControlScope);
  // Unlike the purge with diagnosis turned off, the destructor lets each control report itself
  // before it is deleted. "e" is held by two queues and still appears once. Tree and builder must
  // not be used after this.
  tree.reset();
  EXPECT_EQ(log,
            (std::vector<std::string>{"diagnose w", "delete w", "diagnose e", "delete e"}));
  EXPECT_EQ(messages.messageCount(), 2u);
}

TEST_F(TreeQueuesTest, AControlThatFailsToExecuteIsDeleted) {
  // The last argument makes the control fail when it is executed. The tree deletes it before the
  // exception arrives here, so the pointer is dead afterwards, in contrast to a refused scope,
  // where the caller keeps the control.
  auto* failing = new aLoggingControl("f", permanentSpeechControlScope, &log, false);
  const anException failure =
      ExpectFailure([&] { tree->appendSpeechControl(failing); }, 26215, operationError);
  EXPECT_EQ(failure.message().insertImage(2), "permanentSpeechControlScope");
  EXPECT_EQ(log, (std::vector<std::string>{"delete f"}));
  EXPECT_TRUE(tree->wordQueue().empty());
}

TEST_F(TreeQueuesTest, AControlThatFailsToRevertStaysQueued) {
  placeWord("ta");
  // An extended word control is not executed on appending, so the failure is first met when the
  // phrase ends and the control should be reverted.
  tree->appendSpeechControl(new aLoggingControl("r", extendedWordSpeechControlScope, &log, false));
  append("s", extendedWordSpeechControlScope);
  placeWord("ki");
  takeLog();
  ExpectFailure([&] { tree->endMinorPhrase(); }, 26217, operationError);
  // The exception stops the work at "r", so "s" is not reverted either. Both stay queued and are
  // still owned by the tree.
  EXPECT_EQ(tree->minorPhraseQueue().size(), 2u);
  EXPECT_TRUE(log.empty());
}

TEST_F(TreeQueuesTest, CompactingClosesTheGaps) {
  int a, b, c;
  // Compacting is about the pointers alone, so the addresses of three integers serve as distinct
  // entries. They are not controls and must not be dereferenced.
  auto* pa = reinterpret_cast<aSpeechControl*>(&a);
  auto* pb = reinterpret_cast<aSpeechControl*>(&b);
  auto* pc = reinterpret_cast<aSpeechControl*>(&c);
  aTTSTree::aSpeechControlQueue queue = {pa, nullptr, pb, nullptr, nullptr, pc};
  // The result is the number of empty slots removed, not the number of entries left: six slots
  // with three of them null give 3. The remaining entries keep their order, and a second run finds
  // nothing to remove.
  EXPECT_EQ(aTTSTree::compactSpeechControlQueue(queue), 3u);
  EXPECT_EQ(queue, (aTTSTree::aSpeechControlQueue{pa, pb, pc}));
  EXPECT_EQ(aTTSTree::compactSpeechControlQueue(queue), 0u);
  aTTSTree::aSpeechControlQueue empty = {nullptr, nullptr};
  EXPECT_EQ(aTTSTree::compactSpeechControlQueue(empty), 2u);
  EXPECT_TRUE(empty.empty());
}

TEST_F(TreeQueuesTest, AppendTracesTheControlAndTheQueueSizes) {
  tree->setDebugSpeechControls(true);
  testing::internal::CaptureStderr();
  aLoggingControl* traced = append("t", extendedWordSpeechControlScope);
  const std::string trace = testing::internal::GetCapturedStderr();
  // The tree hands its debug flag on to the control. The address stays hidden, because the tree
  // was not asked to print addresses.
  EXPECT_TRUE(traced->trace());
  EXPECT_FALSE(traced->showAddress());
  EXPECT_EQ(trace.rfind("[aTTSTree.appendSpeechControl] Speech control {\n", 0), 0u) << trace;
  EXPECT_NE(trace.find("      textField is \"t\";\n"), std::string::npos) << trace;
  // The wording follows the number: "1 entry", but "0 entries".
  EXPECT_NE(trace.find("[aTTSTree.appendSpeechControl] At end of processing:  word queue has 1 "
                       "entry;\n   minor phrase queue has 1 entry; major phrase queue has 0 "
                       "entries\n"),
            std::string::npos)
      << trace;
}

}  // namespace
