// The module entry: text packets in, tree packets out, positions and the
// input held between calls.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "chanpack/channel_text_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/tts_tree.h"
#include "module/engfe_test_support.h"

namespace {

// Feeds text packets to the module entry and checks the tree packets that come back. start()
// builds a front end on the test kit and must run before send() or frontEnd(), which reach through
// run. Sends within a test share that front end, so positions and unread input carry over from one
// to the next. Messages of the calls gather in the fixture's own list, apart from the set-up
// messages held in run, until a test clears them.
class EnglishFrontEndModuleTest : public ::testing::Test {
 protected:
  // A second call replaces the earlier front end, which lets a loop begin each case afresh. The
  // assertion leaves start() alone, not the test that called it.
  void start(std::vector<std::string> words = {}) {
    words.insert(words.begin(), {"-dd", theKit});
    run = std::make_unique<anEnglishSetupRun>(std::move(words));
    ASSERT_FALSE(run->failed());
  }
  anEnglishFrontEnd& frontEnd() { return *run->frontEnd(); }

  // One text packet through the module entry; the tree packet it gave.
  std::unique_ptr<aChannelSpeechTreePacket> send(const std::string& text,
                                                 uint32_t position = flushTextPosition) {
    // The length is passed on its own, so a NUL inside the text does not shorten it.
    aChannelTextPacket packet(1, 2, 3, position, text.data(), static_cast<uint32_t>(text.size()),
                              byteTextEncoding, &messages);
    aPacket* result = EnglishFrontEndModule(run->block(), &packet);
    if (result == nullptr) return nullptr;
    // The result goes into a unique_ptr, so it must be a new packet and never the text packet on
    // this stack.
    EXPECT_NE(result, &packet);
    return std::unique_ptr<aChannelSpeechTreePacket>(dynamic_cast<aChannelSpeechTreePacket*>(result));
  }

  std::unique_ptr<anEnglishSetupRun> run;
  aMessageList messages{true};
};

TEST_F(EnglishFrontEndModuleTest, TextIsTakenWhole) {
  start();
  auto tree = send("Hello world.");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->firstWord(), 0u);
  EXPECT_EQ(tree->secondWord(), 12u);
  EXPECT_FALSE(tree->textPending());
  EXPECT_EQ(tree->tree(), frontEnd().tree());
  // 3 is the third argument that send() gives the text packet; the tree packet carries it on.
  EXPECT_EQ(tree->getPacketId(), 3);
  EXPECT_TRUE(messages.messageCount() == 0) << ::testing::PrintToString(MessageNumbers(messages));
  // The references to the packet's list do not outlive the call.
  EXPECT_EQ(frontEnd().messageListField, nullptr);
  EXPECT_FALSE(frontEnd().tree()->hasMessageHandler());
}

TEST_F(EnglishFrontEndModuleTest, TextIsTakenByItsLengthNotUpToANul) {
  start();
  // The explicit 5 keeps the characters after the NUL; built from the literal alone, the string
  // would end after "ab".
  auto tree = send(std::string("ab\0cd", 5));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->secondWord(), 5u);
}

TEST_F(EnglishFrontEndModuleTest, AnEmptyPacketWithNothingLeftIsWarnedAbout) {
  start();
  auto first = send("");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37508});
  EXPECT_FALSE(first->textPending());
  EXPECT_EQ(first->secondWord(), 0u);

  // After all text was used up the same holds, and the zero fields are kept.
  send("Some text.", 500);
  // Cleared so that the comparison below sees the second empty packet's messages alone.
  messages.clear();
  // The 900 of an empty packet does not reach the result, whose second word stays 0.
  auto again = send("", 900);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37508});
  EXPECT_EQ(again->secondWord(), 0u);
  EXPECT_FALSE(again->textPending());
  EXPECT_EQ(again->tree()->nodeCount(), 0u);
}

TEST_F(EnglishFrontEndModuleTest, PositionsRestartUnlessSuppressed) {
  for (const bool suppress : {false, true}) {
    start(suppress ? std::vector<std::string>{"-spr"} : std::vector<std::string>{});
    auto given = send("Hello world.", 500);
    ASSERT_NE(given, nullptr);
    // 500 given plus the 12 characters of "Hello world." make 512.
    EXPECT_EQ(given->secondWord(), 512u);
    EXPECT_EQ(frontEnd().textPositionField, 500u);
    // No position is given here. Normally the count restarts, so four characters end at 4; with
    // -spr it runs on from 512 to 516, and the next four reach 520.
    send("Four");
    EXPECT_EQ(frontEnd().bufferPositionField, suppress ? 516u : 4u);
    auto more = send("More");
    EXPECT_EQ(more->secondWord(), suppress ? 520u : 4u);
  }
}

TEST_F(EnglishFrontEndModuleTest, VerboseTracesTheCall) {
  start({"-verbose"});
  messages.clear();
  send("Hi.", 7);
  // The order matters: the entry's message, then the one from execute, then the entry's closing
  // one. The position goes from 7 to 10 over the three characters of "Hi.".
  EXPECT_EQ(MessageNumbers(messages), (std::vector<uint16_t>{37509, 37419, 37510}));
  EXPECT_EQ(MessageText(messages, 37509),
            "[EnglishFrontEndModule] The English Front End has been invoked; buffer position is 7.");
  EXPECT_EQ(MessageText(messages, 37510),
            "[EnglishFrontEndModule] The English Front End completed successfully; end of input is "
            "true; unprocessedText is false; buffer position is 10");
  EXPECT_EQ(MessageText(messages, 37419), "[engfe.execute] Processing complete; result is false.");
}

TEST_F(EnglishFrontEndModuleTest, TreeFilesAreNumberedFromOne) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("engfe_tree_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  start({"-wtf", "-o", (folder / "tree").string()});
  send("One.");
  send("Two.");
  EXPECT_TRUE(std::filesystem::exists(folder / "tree1"));
  EXPECT_TRUE(std::filesystem::exists(folder / "tree2"));
  EXPECT_EQ(frontEnd().treeFileCountField, 2u);
  std::filesystem::remove_all(folder);
}

TEST_F(EnglishFrontEndModuleTest, TracesGoToTheErrorStream) {
  const struct {
    const char* option;
    std::string expected;
  } cases[] = {
      {"-dtl", "[engfe.execute] =*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=**=*=*=*\n"
               "The input modes are:\nRaw mode is off.\n"},
      {"-dtl", "The proper name flag is off.\nThe number modes are:\n"
               "The number mode for addresses is conservative.\n"},
      {"-pt", "TTS Tree {\n"},
  };
  // Capture begins after start(), so set-up output cannot satisfy a case. Each expected text is
  // looked for as a part of the trace, which is why two rows can check separate stretches of the
  // -dtl output.
  for (const auto& c : cases) {
    start({c.option});
    ::testing::internal::CaptureStderr();
    send("Hi.");
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find(c.expected), std::string::npos) << c.option << ":\n" << trace;
  }
}

TEST_F(EnglishFrontEndModuleTest, AFailedRunStillReturnsItsTreePacket) {
  // Set-up accepts this path, as start() asserts, so the error comes up in the call itself.
  start({"-wtf", "-o", "/nonexistent-folder/tree"});
  auto tree = send("Hello.", 20);
  ASSERT_NE(tree, nullptr);
  EXPECT_GE(messages.highestSeverity(), errorSeverity);
  // The text still counts as used after the error: 20 plus the six characters of "Hello." is 26.
  EXPECT_EQ(tree->secondWord(), 26u);
  EXPECT_FALSE(tree->textPending());
  EXPECT_EQ(frontEnd().messageListField, nullptr);
  EXPECT_FALSE(frontEnd().tree()->hasMessageHandler());
}

TEST_F(EnglishFrontEndModuleTest, OtherPacketsAndBlocksGiveNull) {
  // A working block is set up first, so that each call below has one thing wrong: the packet's
  // type, its missing message list, or the block.
  start();
  aChannelSpeechTreePacket notText(1, 0, 1, frontEnd().tree(), &messages);
  EXPECT_EQ(EnglishFrontEndModule(run->block(), &notText), nullptr);
  aChannelTextPacket noList(1, 0, 1, 0, "x", 1, byteTextEncoding, nullptr);
  EXPECT_EQ(EnglishFrontEndModule(run->block(), &noList), nullptr);
  aChannelTextPacket text(1, 0, 1, 0, "x", 1, byteTextEncoding, &messages);
  EXPECT_EQ(EnglishFrontEndModule(nullptr, &text), nullptr);
}

}  // namespace
