// The speech-control base: queue marks, scope and queue images, its print,
// record and the operations a kind must supply itself.
#include <gtest/gtest.h>

#include <sstream>

#include "controls/tree_speech_control_fixture.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

// A kind that overrides nothing the base supplies.
class aPlainControl : public aSpeechControl {
 public:
  aPlainControl(const char* text, std::size_t length, aSpeechControlScope scope)
      : aSpeechControl(text, length, scope) {}
  // Opens the protected suffix of the base to the test.
  std::string addressSuffixForTest() const { return addressSuffix(); }
};

// Each queue has its own bit: 2 for the word queue, 4 for the minor phrase and 8 for the major
// phrase, so all three together give 14. Marking a queue twice, or clearing a mark that is not
// set, throws and must leave the marks as they were.
TEST(SpeechControlTest, QueueMarksAreBitsOfTheQueueNames) {
  aPlainControl control("x", 1, wordSpeechControlScope);
  EXPECT_EQ(control.enqueued(), 0u);
  control.enqueue(wordSpeechControlQueue);
  EXPECT_EQ(control.enqueued(), 2u);
  control.enqueue(minorPhraseSpeechControlQueue);
  control.enqueue(majorPhraseSpeechControlQueue);
  EXPECT_EQ(control.enqueued(), 14u);
  EXPECT_EQ(control.queueCount(), 3u);
  const anException twice =
      ExpectFailure([&] { control.enqueue(minorPhraseSpeechControlQueue); }, 26214, operationError);
  EXPECT_EQ(twice.message().insertImage(1), "x");
  EXPECT_EQ(twice.message().insertImage(2), "wordSpeechControlScope");
  EXPECT_EQ(twice.message().insertImage(3), "minorPhraseSpeechControlQueue");
  EXPECT_EQ(control.enqueued(), 14u);
  control.dequeue(minorPhraseSpeechControlQueue);
  control.dequeue(wordSpeechControlQueue);
  // 14 less 4 and 2 leaves 8, the major phrase mark alone.
  EXPECT_EQ(control.enqueued(), 8u);
  EXPECT_TRUE(control.isEnqueuedIn(majorPhraseSpeechControlQueue));
  ExpectFailure([&] { control.dequeue(wordSpeechControlQueue); }, 26212, operationError);
  EXPECT_EQ(control.enqueued(), 8u);
  // Needed before the local control goes out of scope, as its destructor throws while a mark is
  // set.
  control.dequeue(majorPhraseSpeechControlQueue);
}

// The destructor reports a remaining queue mark with 26211. C++ destructors are noexcept unless
// declared otherwise, so the base must keep its declaration that permits throwing, and derived
// kinds must not forbid it.
TEST(SpeechControlTest, AControlStillQueuedRefusesToBeDestroyed) {
  // Made with new so that the destructor runs inside the checked call and its exception can be
  // caught there, not at the end of the scope.
  auto* control = new aPlainControl("held", 4, minorPhraseSpeechControlScope);
  control->enqueue(majorPhraseSpeechControlQueue);
  const anException failure = ExpectFailure([&] { delete control; }, 26211, operationError);
  EXPECT_EQ(failure.message().insertImage(1), "held");
  EXPECT_EQ(failure.message().insertImage(3), "{ }");
  // The storage went with the delete; a dequeued control goes quietly.
  auto* quiet = new aPlainControl("quiet", 5, wordSpeechControlScope);
  quiet->enqueue(wordSpeechControlQueue);
  quiet->dequeue(wordSpeechControlQueue);
  delete quiet;
}

// The length is an upper bound: 2 cuts "abc" to "ab", while 7 covers the whole array yet stops at
// the NUL after "abc". A null pointer gives the empty text, even with a length of 3.
TEST(SpeechControlTest, TheTextStopsAtItsLengthOrAtANul) {
  const char text[] = "abc\0def";
  EXPECT_EQ(aPlainControl(text, 2, wordSpeechControlScope).text(), aString("ab"));
  EXPECT_EQ(aPlainControl(text, 7, wordSpeechControlScope).text(), aString("abc"));
  EXPECT_EQ(aPlainControl(nullptr, 3, wordSpeechControlScope).text(), aString(""));
}

// The numbers are part of what is tested, so inserting a scope in the middle of the enumeration
// breaks the table. Value 0 has an exact placeholder text.
TEST(SpeechControlTest, ScopeAndQueueImages) {
  const struct {
    uint32_t value;
    const char* image;
  } scopes[] = {{0, "??? aSpeechControlScope = 0 ???"},
                {2, "permanentSpeechControlScope"},
                {3, "wordSpeechControlScope"},
                {4, "extendedWordSpeechControlScope"},
                {5, "localSpeechControlScope"},
                {6, "minorPhraseSpeechControlScope"},
                {7, "nonBreakingMajorPhraseSpeechControlScope"},
                {8, "majorPhraseSpeechControlScope"},
                {9, "invalidSpeechControlScope"},
                {10, "malformedSpeechControlScope"},
                {11, "unknownSpeechControlScope"},
                {12, "unsupportedSpeechControlScope"}};
  for (const auto& s : scopes)
    EXPECT_EQ(SpeechControlScopeImage(static_cast<aSpeechControlScope>(s.value)), s.image);
  // 1 is a gap in the numbering and 13 lies just past the last scope. Their text is left open; it
  // must merely not match a listed image.
  for (uint32_t odd : {1u, 13u, 1000u}) {
    const std::string image = SpeechControlScopeImage(static_cast<aSpeechControlScope>(odd));
    for (const auto& s : scopes) EXPECT_NE(image, s.image);
  }
  // EXPECT_STREQ compares the characters; a plain comparison of C strings would compare their
  // addresses.
  EXPECT_STREQ(SpeechControlQueueNameImage(static_cast<aSpeechControlQueueName>(0)),
               "??? aSpeechControlQueueNameImage = 0 ???");
  EXPECT_STREQ(SpeechControlQueueNameImage(wordSpeechControlQueue), "wordSpeechControlQueue");
  EXPECT_STREQ(SpeechControlQueueNameImage(majorPhraseSpeechControlQueue),
               "majorPhraseSpeechControlQueue");
}

// For the base, false as the last argument writes the bare fields, while true adds the heading and
// closing line and indents the fields by three more spaces: the indent of two becomes five.
TEST(SpeechControlTest, PrintWritesTheCommonFields) {
  aPlainControl control("\\!sp", 4, wordSpeechControlScope);
  std::ostringstream bare;
  control.print(bare, "", false);
  EXPECT_EQ(bare.str(),
            "scopeField is wordSpeechControlScope;\n"
            "textField is \"\\!sp\";\n"
            "enqueuedField is { };\n");
  std::ostringstream framed;
  control.print(framed, "  ", true);
  EXPECT_EQ(framed.str(),
            "  Speech control object {\n"
            "     scopeField is wordSpeechControlScope;\n"
            "     textField is \"\\!sp\";\n"
            "     enqueuedField is { };\n"
            "  } // end speech control object\n");
  control.setShowAddress(true);
  // rfind with position 0 tests whether the string begins with the text. The digits that follow
  // differ from run to run and are not compared.
  EXPECT_EQ(control.addressSuffixForTest().rfind(" at 0x", 0), 0u);
}

// The first text is stored as it is and the second is added after a space. The trace is switched
// on per control, so recording the first must write nothing to stderr and recording the second a
// framed print.
TEST(SpeechControlTest, RecordJoinsTheTextsOnTheWordAndTracesWhenAsked) {
  auto tree = MakeTree();
  aTreeBuilder build(*tree);
  aWord* word = build.word("ta");
  aPlainControl first("\\!br", 4, wordSpeechControlScope);
  aPlainControl second("\\!bs", 4, wordSpeechControlScope);
  // GoogleTest allows one stderr capture at a time, so each is closed by GetCapturedStderr before
  // the next begins.
  testing::internal::CaptureStderr();
  first.record(*word);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(word->speechControlTextField, aString("\\!br"));
  second.setTrace(true);
  testing::internal::CaptureStderr();
  second.record(*word);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(word->speechControlTextField, aString("\\!br \\!bs"));
  EXPECT_EQ(trace.rfind("[aSpeechControl.record] Entered for speech control {\n", 0), 0u) << trace;
  EXPECT_NE(trace.find("} // end speech control\n"), std::string::npos);
}

// The base versions of these operations throw, so a kind that lacks one fails at the first call.
// Each has its own number, and the message begins with the operation, as in "The execute".
TEST(SpeechControlTest, OperationsAKindMustSupply) {
  auto tree = MakeTree();
  aPlainControl control("c", 1, majorPhraseSpeechControlScope);
  aVoice voice;
  aMessageList messages;
  const struct {
    std::function<void()> call;
    uint16_t number;
    const char* operation;
  } cases[] = {
      {[&] { control.execute(*tree, voice); }, 26215, "execute"},
      {[&] { control.message(messages, true); }, 26216, "message"},
      {[&] { control.revert(voice); }, 26217, "revert"},
  };
  for (const auto& c : cases) {
    const anException failure = ExpectFailure(c.call, c.number, operationError);
    EXPECT_EQ(failure.message().messageText().rfind(std::string("The ") + c.operation, 0), 0u);
    EXPECT_EQ(failure.message().insertImage(2), "majorPhraseSpeechControlScope");
  }
}

// The control holds no message list; diagnose finds the handler through the tree that the minor
// phrase belongs to. Without a handler it throws a NULLError, and with one it adds a warning that
// quotes the text of the control.
TEST(SpeechControlTest, DiagnoseWarnsThroughTheMinorPhrasesTree) {
  auto tree = MakeTree();
  aTreeBuilder build(*tree);
  aMinorPhrase* phrase = build.minorPhrase({"ta"});
  aPlainControl control("left", 4, wordSpeechControlScope);
  ExpectFailure([&] { control.diagnose(*phrase); }, 29201, NULLError);
  aMessageList messages;
  tree->setMessageHandler(&messages);
  control.diagnose(*phrase);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 26213);
  EXPECT_EQ(messages.firstMessage()->severity(), warningSeverity);
  EXPECT_EQ(messages.firstMessage()->insertImage(1), "left");
}

}  // namespace
