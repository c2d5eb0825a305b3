// The module entry: positions, buffering, outputs and refusals.

#include <gtest/gtest.h>

#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "fslmlfe_test_support.h"

namespace {

// A test calls open to build a parameter block from set-up words, then send to pass one text
// packet through the module entry. State such as unread text and the running position stays in the
// block between sends and is renewed by open.
class FSLMLFrontEndModuleTest : public ::testing::Test {
 protected:
  void open(std::vector<std::string> extra = {}) {
    std::vector<std::string> words = {"-german", "-dd", kit.path()};
    words.insert(words.end(), extra.begin(), extra.end());
    run = std::make_unique<aSetupRun>(words);
    ASSERT_FALSE(run->failed());
  }

  // Leaving out the position sends noTextPosition, and the module then works out where the text
  // starts. The caller owns the result, which is null both for a refusal and for a packet of
  // another kind.
  std::unique_ptr<aChannelSpeechTreePacket> send(const std::string& text, uint32_t position = noTextPosition) {
    aChannelTextPacket packet(3, 4, 5, position, text.data(), static_cast<uint32_t>(text.size()), 0, &messages);
    aPacket* result = FSLMLFrontEndModule(run->block(), &packet);
    auto* tree = dynamic_cast<aChannelSpeechTreePacket*>(result);
    // A packet of another kind would be lost once the cast has failed, so it is deleted here.
    if (result != nullptr && tree == nullptr) delete result;
    return std::unique_ptr<aChannelSpeechTreePacket>(tree);
  }

  aGermanKit kit;
  std::unique_ptr<aSetupRun> run;
  aMessageList messages;
};

TEST_F(FSLMLFrontEndModuleTest, ResultCarriesTheIdsTreeAndTextState) {
  open();
  auto result = send("Guten Tag.");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getChannelId(), 3);
  EXPECT_EQ(result->getModuleId(), 4);
  EXPECT_EQ(result->getPacketId(), 5);
  // The packet refers to the front end's own tree, not to a copy of it.
  EXPECT_EQ(result->tree(), run->frontEnd()->tree());
  EXPECT_FALSE(result->textPending());
  EXPECT_EQ(result->firstWord(), 0u);
  // The second word is the position reached: ten characters read from 0. The first word counts the
  // characters still waiting, here none.
  EXPECT_EQ(result->secondWord(), 10u);
  EXPECT_EQ(run->frontEnd()->messageListField, nullptr);
}

TEST_F(FSLMLFrontEndModuleTest, PositionsRestartOnlyAfterFinishedText) {
  const struct {
    bool suppress;
    uint32_t secondPosition;
    uint32_t expected;
  } cases[] = {
      {false, noTextPosition, 3},  // restarts at 0, then three characters
      {true, noTextPosition, 1006},
      {false, 2000, 2003},
  };
  // The first text ends at 1000 + 3 = 1003. As it is finished, the next one restarts at 0 and ends
  // at 3, while -spr lets it run on to 1006. A position given with the text overrides both, so
  // 2000 leads to 2003.
  for (const auto& c : cases) {
    open(c.suppress ? std::vector<std::string>{"-spr"} : std::vector<std::string>{});
    auto first = send("abc", 1000);
    // The field keeps the position where the text began; the end is found in the packet's second
    // word.
    EXPECT_EQ(run->frontEnd()->textPositionField, 1000u);
    EXPECT_EQ(first->secondWord(), 1003u);
    auto second = send("xyz", c.secondPosition);
    EXPECT_EQ(second->secondWord(), c.expected) << c.suppress << " " << c.secondPosition;
  }
}

TEST_F(FSLMLFrontEndModuleTest, EmptyTextWithNothingPendingOnlyClearsTheTree) {
  open();
  auto result = send("", 1000);
  ASSERT_NE(result, nullptr);
  // Comparing the whole list shows that nothing else was posted.
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{49510});
  EXPECT_EQ(MessageText(messages, 49510),
            "[FSLMLFrontEndModule] was supplied an empty input text string and no unprocessed text exists in its "
            "buffer; no processing was therefore performed.");
  EXPECT_FALSE(result->textPending());
  EXPECT_EQ(result->firstWord(), 0u);
  // The 1000 sent along with the empty text is not taken over.
  EXPECT_EQ(result->secondWord(), 0u);
}

TEST_F(FSLMLFrontEndModuleTest, TreeFilesAreNumberedAfterThePath) {
  aScratchFolder out;
  // The number is appended directly to the given path, so "t" becomes t1 for the first call and t2
  // for the second.
  open({"-o", out.path() + "/t", "-verbose"});
  send("eins");
  send("zwei");
  EXPECT_TRUE(std::filesystem::exists(out.path() + "/t1"));
  EXPECT_TRUE(std::filesystem::exists(out.path() + "/t2"));
  EXPECT_FALSE(std::filesystem::exists(out.path() + "/t3"));
  EXPECT_EQ(MessageText(messages, 49511),
            "[FSLMLFrontEndModule] The FSL-based multi-lingual front end has been invoked; buffer position is 0.");
  EXPECT_TRUE(HasMessage(messages, 49512));
}

TEST_F(FSLMLFrontEndModuleTest, PrintTreeWritesToStandardError) {
  open({"-printtree"});
  // Started after open, so output from the set-up cannot satisfy the check.
  testing::internal::CaptureStderr();
  send("eins");
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST_F(FSLMLFrontEndModuleTest, OtherPacketsAndBlocksAreRefused) {
  open();
  anEngineControlPacket control(1, 2, 3, ECC_ClearTree, &messages);
  EXPECT_EQ(FSLMLFrontEndModule(run->block(), &control), nullptr);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{49570});
  aChannelTextPacket text(1, 2, 3, 0, "a", 1, 0, &messages);
  EXPECT_EQ(FSLMLFrontEndModule(nullptr, &text), nullptr);
  // The count includes the refusal of the control packet above, as both went to the same list.
  EXPECT_EQ(CountMessages(messages, 49570), 2u);
  // This packet brings no message list, so the refusal shows in the null result alone.
  aChannelTextPacket silent(1, 2, 3, 0, "a", 1, 0, nullptr);
  EXPECT_EQ(FSLMLFrontEndModule(run->block(), &silent), nullptr);
  EXPECT_EQ(FSLMLFrontEndModule(run->block(), nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(FSLMLFrontEndModuleTest, EachCallReadsOneChunk) {
  open();
  auto first = send("ab. Cd");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->textPending());
  // The chunk "ab. " takes four characters including the blank, which leaves two unread.
  EXPECT_EQ(first->firstWord(), 2u);   // "Cd" waits
  EXPECT_EQ(first->secondWord(), 4u);
  // An empty text is accepted here because "Cd" is still in the buffer. It is read from position 4
  // to 6, without the message for a call that finds nothing to do.
  auto second = send("");
  EXPECT_FALSE(second->textPending());
  EXPECT_EQ(second->firstWord(), 0u);
  EXPECT_EQ(second->secondWord(), 6u);
  EXPECT_FALSE(HasMessage(messages, 49510));
}

}  // namespace
