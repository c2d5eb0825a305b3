// The module and control entries: buffering, positions, tree files and the
// engine control commands.

#include <gtest/gtest.h>

#include <filesystem>

#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/tts_tree.h"
#include "mlfe_test_support.h"

namespace {

// Drives the two entries of the module, one for text packets and one for control packets, on
// channels set up from a shared folder of toy data. The helpers wrap a text or a command in a
// packet, call the entry and reduce the answer to a tree packet or a number. Buffer, position,
// rate and file counter live in the channel, so the order of calls within a test matters. Messages
// from both entries collect in one list for each test.
class MultiLingualEntries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { folder = new aDataFolder("oldmlfe_entries"); }
  static void TearDownTestSuite() { delete folder; }
  static aDataFolder* folder;

  // Runs one text packet; the tree packet or null.
  std::unique_ptr<aChannelSpeechTreePacket> send(aModuleParameterBlock* block, const std::string& text,
                                                 uint32_t position = noTextPosition) {
    aChannelTextPacket packet(1, 2, 3, position, text.data(), static_cast<uint32_t>(text.size()), 0, &messages);
    return std::unique_ptr<aChannelSpeechTreePacket>(
        dynamic_cast<aChannelSpeechTreePacket*>(MultiLingualFrontEndModule(block, &packet)));
  }
  // The control answer: the packet's real value, or -1 when refused.
  float control(aModuleParameterBlock* block, anEngineControlCommand command, float value = 0.0f) {
    anEngineControlPacket packet(1, 2, 3, command, value, &messages);
    return MultiLingualFrontEndControl(block, &packet) == nullptr ? -1.0f : packet.realValue();
  }

  aMessageList messages{true};
};
aDataFolder* MultiLingualEntries::folder = nullptr;

TEST_F(MultiLingualEntries, SpeechRateCommands) {
  aSetupRun run({"-german", "-dd", folder->path()});
  ASSERT_FALSE(run.failed());
  EXPECT_EQ(control(run.block(), ECC_SetSpeechRate, 1.5f), 1.5f);
  // The rate is stored scaled by 1024: 1.5 * 1024 = 1536.
  EXPECT_EQ(run.frontEnd()->tree()->rateScalar(), 1536);
  EXPECT_EQ(control(run.block(), ECC_GetSpeechRate), 1.5f);
  // A rate that does not fit 16 bits is refused, not wrapped.
  for (float bad : {64.0f, 0.0f, -1.0f}) {
    // 64 * 1024 = 65536 is just one more than 16 bits can hold.
    EXPECT_EQ(control(run.block(), ECC_SetSpeechRate, bad), -1.0f);
    // The old rate must survive a refusal. For the value -1 this is also the real proof, because
    // an accepted -1 could be echoed and look like the helper's mark for a refusal.
    EXPECT_EQ(run.frontEnd()->tree()->rateScalar(), 1536);
  }
  EXPECT_TRUE(HasMessage(messages, 43471));
}

TEST_F(MultiLingualEntries, UnsupportedCommandsAndForeignBlocks) {
  aSetupRun run({"-german", "-dd", folder->path()});
  ASSERT_FALSE(run.failed());
  EXPECT_EQ(control(run.block(), ECC_GetSamplingRate), -1.0f);
  EXPECT_EQ(InsertOf(messages, 43410), "ECC_GetSamplingRate");
  // Without a parameter block both entries must refuse with a message, and each has its own
  // number.
  EXPECT_EQ(control(nullptr, ECC_ClearTree), -1.0f);
  EXPECT_TRUE(HasMessage(messages, 43406));
  EXPECT_EQ(send(nullptr, "text"), nullptr);
  EXPECT_TRUE(HasMessage(messages, 43472));
}

TEST_F(MultiLingualEntries, TextIsBufferedAndPositionsFollowThePackets) {
  aSetupRun run({"-german", "-dd", folder->path()});
  ASSERT_FALSE(run.failed());
  auto first = send(run.block(), "abc", 10);
  ASSERT_NE(first, nullptr);
  // The end position is the packet's position plus the length of the text: 10 + 3 = 13.
  EXPECT_EQ(first->secondWord(), 13u);
  EXPECT_EQ(first->firstWord(), 0u);
  EXPECT_FALSE(first->textPending());
  // Nothing left: an empty packet is a warning and no run.
  auto empty = send(run.block(), "");
  // The warning still comes with a tree packet, one that covers no text, and not with a null.
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(HasMessage(messages, 43412));
  EXPECT_EQ(empty->secondWord(), 0u);
  // Without a position, a new text after the end starts at 0.
  auto next = send(run.block(), "de");
  EXPECT_EQ(next->secondWord(), 2u);
  // Only acceptance matters here: any value other than -1 means that the command was carried out.
  EXPECT_NE(control(run.block(), ECC_ClearTextBuffer), -1.0f);
  EXPECT_EQ(run.frontEnd()->bufferPositionField, 0u);
  EXPECT_TRUE(run.frontEnd()->endOfInputField);
}

TEST_F(MultiLingualEntries, EachPacketWritesTheNextTreeFile) {
  // The output name is a prefix, to which the number of the packet is added, starting with 1.
  const std::string output = folder->file("t");
  aSetupRun run({"-german", "-dd", folder->path(), "-writetreefile", "-output", output});
  ASSERT_FALSE(run.failed());
  for (const char* text : {"a", "b", "c"}) ASSERT_NE(send(run.block(), text), nullptr);
  for (const char* n : {"1", "2", "3"}) EXPECT_TRUE(std::filesystem::exists(output + n)) << n;
  // Three packets give exactly three files.
  EXPECT_FALSE(std::filesystem::exists(output + "4"));
}

}  // namespace
