// A text packet through the module entry with toy machines: the tree packet
// holds the words, their phrases and the phrases' tones.

#include <gtest/gtest.h>

#include <string>

#include "chanpack/channel_text_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/accent.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "mlfe_test_support.h"

namespace {

// Sends one short text through set-up and the module entry and follows it into the finished tree.
// The data folder with its toy machines is written once for the suite, while each test has its own
// message list. The test then walks from the word level to the first word, its minor phrase and
// the three tones of that phrase.
class MultiLingualChannel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new aDataFolder("oldmlfe_channel");
    // The label text numbers five labels from 1 to 5, and the 5 passed with it is the highest of
    // them.
    WriteIdentityModels(*folder, 5, "## 1\na 2\n.. 3\nACC:+ 4\n,, 5\n");
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  static aDataFolder* folder;
  aMessageList messages{true};
};
aDataFolder* MultiLingualChannel::folder = nullptr;

TEST_F(MultiLingualChannel, TextPacketBecomesATreeWithWordsPhrasesAndTones) {
  aSetupRun run({"-german", "-dd", folder->path()});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  const std::string text = "a a";
  aChannelTextPacket packet(1, 2, 3, 0, text.data(), static_cast<uint32_t>(text.size()), 0, &messages);
  testing::internal::CaptureStderr();
  // The cast gives null for a packet of another type, so the check below catches a wrong answer as
  // well as a missing one.
  std::unique_ptr<aChannelSpeechTreePacket> result(
      dynamic_cast<aChannelSpeechTreePacket*>(MultiLingualFrontEndModule(run.block(), &packet)));
  testing::internal::GetCapturedStderr();
  ASSERT_NE(result, nullptr) << ::testing::PrintToString(MessageNumbers(messages));
  aTTSTree* tree = result->tree();
  ASSERT_NE(tree, nullptr);
  std::vector<std::string> words;
  for (aTreeNode* node = tree->wordLevel().first(); node != nullptr; node = node->nextNodeField)
    words.push_back(static_cast<aWord*>(node)->orthography().text());
  EXPECT_EQ(words, (std::vector<std::string>{"a", "a"}));
  // The comparison above does not stop the test, so this check guards the use of the first word.
  ASSERT_FALSE(words.empty());
  aWord* first = static_cast<aWord*>(tree->wordLevel().first());
  EXPECT_EQ(first->phonemeCountField, 1);
  EXPECT_EQ(first->syllableCountField, 1);
  aMinorPhrase* minor = first->minorPhrase();
  ASSERT_NE(minor, nullptr);
  ASSERT_NE(minor->initialBoundaryToneField, nullptr);
  ASSERT_NE(minor->phraseAccentField, nullptr);
  ASSERT_NE(minor->finalBoundaryToneField, nullptr);
  // 65535 is the largest prominence that 16 bits can hold.
  EXPECT_EQ(minor->finalBoundaryToneField->prominence(), 65535);
  EXPECT_FALSE(HasMessage(messages, 43822));
}

}  // namespace
