// The front end's work per call, as the channel runs it through the module
// entry: a sentence too big for the stores is read again only a few times,
// and a stop the channel asks for is heard before the next sentence.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chanpack/channel_text_packet.h"
#include "chanpack/module_step_control.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/tts_tree.h"
#include "module/engfe_test_support.h"

namespace {

// Asks for a stop once it was asked more than the allowed number of times;
// the count shows how often the front end looked.
class aCountingStepControl : public aModuleStepControl {
 public:
  explicit aCountingStepControl(uint32_t allowed) : allowedField(allowed) {}
  bool stopRequested() const override { return ++askedField > allowedField; }
  bool takesAudio() override { return false; }
  bool handOnAudio(std::unique_ptr<aWaveSyntPacket>&) override { return false; }
  uint32_t asked() const { return askedField; }

 private:
  uint32_t allowedField;
  mutable uint32_t askedField = 0;
};

class SentenceWorkTest : public ::testing::Test {
 protected:
  // A break of zero ends a call after each spoken sentence.
  void start(const char* breakMin) {
    run = std::make_unique<anEnglishSetupRun>(std::vector<std::string>{"-dd", theKit, "-breakmin", breakMin});
    ASSERT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
  }

  // Calls the module entry as a channel does, the text first, then empty
  // packets while text is pending (at most calls times); the number of calls
  // made and the tree nodes they made.
  struct aSpoken {
    int calls = 0;
    uint32_t nodes = 0;
    bool pending = true;
  };
  aSpoken speak(const std::string& text, aModuleStepControl& control, int calls) {
    aSpoken spoken;
    for (std::string given = text; spoken.calls < calls && spoken.pending; given.clear()) {
      aChannelTextPacket packet(1, 2, 3, flushTextPosition, given.data(), static_cast<uint32_t>(given.size()),
                                byteTextEncoding, &messages);
      packet.setStepControl(&control);
      std::unique_ptr<aPacket> result(EnglishFrontEndModule(run->block(), &packet));
      ++spoken.calls;
      auto* tree = dynamic_cast<aChannelSpeechTreePacket*>(result.get());
      if (tree == nullptr) break;
      spoken.nodes += tree->tree()->nodeCount();
      spoken.pending = tree->textPending();
    }
    return spoken;
  }

  uint32_t count(uint16_t number) const {
    uint32_t found = 0;
    for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
      found += m->messageNumber() == number;
    return found;
  }

  std::unique_ptr<anEnglishSetupRun> run;
  aMessageList messages{true};
};

// Spelled long words fill the phoneme store; the runs of periods after
// them were once not counted among the tokens a cut keeps, so the same
// sentence came back whole for ever. Each cut now halves what the sentence
// may hold: the text ends within a few cuts of each sentence.
TEST_F(SentenceWorkTest, ASentenceCutForRoomIsReadAgainOnlyAFewTimes) {
  ASSERT_NO_FATAL_FAILURE(start("0"));
  const std::string unit = std::string(150, 'z') + " " + std::string(50, '.') + " , 12/25 St. e.g. o'clock ";
  for (const int times : {5, 8, 20}) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    messages.clear();
    // Far more looks than sentences and cuts: a text that comes back for
    // ever stops there instead of hanging the test.
    aCountingStepControl control(20000);
    const aSpoken spoken = speak(text, control, 200);
    EXPECT_FALSE(spoken.pending) << times << " units";
    EXPECT_LT(control.asked(), 20000u) << times << " units: the front end never finished";
    EXPECT_LE(count(37260), static_cast<uint32_t>(10 * times)) << times << " units";
    EXPECT_GT(spoken.nodes, 0u) << times << " units";
  }
}

// A call that would read the whole text: a stop asked for before it makes
// no sentence; one asked for after a few looks ends it early, the rest of
// the text still pending.
TEST_F(SentenceWorkTest, AStopIsHeardBeforeTheNextSentence) {
  ASSERT_NO_FATAL_FAILURE(start("100000"));
  std::string text;
  for (int i = 0; i < 40; ++i) text += "The dog ran home. ";
  {
    aCountingStepControl never(~0u);
    const aSpoken whole = speak(text, never, 1000);
    ASSERT_FALSE(whole.pending);
    ASSERT_LE(whole.calls, 2);
    ASSERT_GT(never.asked(), 40u);  // at least one look per sentence
  }
  run->frontEnd()->clearTextBuffer();
  for (const uint32_t allowed : {0u, 4u}) {
    aCountingStepControl control(allowed);
    const aSpoken stopped = speak(text, control, 1);
    EXPECT_TRUE(stopped.pending) << allowed;
    EXPECT_EQ(control.asked(), allowed + 1) << allowed << ": looks after the stop";
    if (allowed == 0) {
      EXPECT_EQ(stopped.nodes, 0u);
    }
    run->frontEnd()->clearTextBuffer();
  }
}

// A text of escapes and white space alone is read sentence after sentence
// without a word: a stop is heard there too, at the next sentence.
TEST_F(SentenceWorkTest, AStopIsHeardInATextOfEscapesAlone) {
  ASSERT_NO_FATAL_FAILURE(start("100000"));
  std::string text;
  for (int i = 0; i < 400; ++i) text += " \\!sf10 \n";
  for (const uint32_t allowed : {0u, 3u}) {
    aCountingStepControl control(allowed);
    speak(text, control, 1);
    EXPECT_EQ(control.asked(), allowed + 1) << allowed << ": looks after the stop";
    run->frontEnd()->clearTextBuffer();
  }
}

}  // namespace
