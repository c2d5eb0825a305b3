/*
 * Runs the Mandarin intonation module through its setup and module entry points, on trees built in
 * memory and with a temporary folder for output. A test first calls setup with option words, which
 * leaves the data block in the fixture, then hands packets to the module and looks at the major
 * phrases' f0BufferField, the output file and the messages. Setup messages and run messages go to
 * separate lists that grow during a test, so checks on their order and number depend on what ran
 * before.
 */
#include "mdrnintn/mandarin_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "cppbase/message_list.h"
#include "../../qinton/tests/intonation_tree.h"

namespace {

namespace fs = std::filesystem;

class MandarinModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("mdrnintn_test_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The setup over the words of a set-up line; null when it failed.
  aMandarinIntonationDataBlock *setup(std::vector<std::string> words) {
    // Options start at index 1 as in a main function, so a placeholder takes index 0 and is
    // included in the argument count. The words are a by-value copy, which keeps the character
    // pointers valid during the call.
    words.insert(words.begin(), "argv0");
    std::vector<char *> pointers;
    for (std::string &word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    pointers.push_back(nullptr);
    anInformationPacket *information = &informationField;
    block.reset(MandarinIntonationSetup(static_cast<int32_t>(words.size()), pointers.data(), &information));
    // The fixture keeps ownership: the returned pointer dies with the next call of setup, which
    // replaces the block.
    return dynamic_cast<aMandarinIntonationDataBlock *>(block.get());
  }
  static void TwoPhrases(anIntonationTreeBuilder &tree) {
    tree.minorPhrase({{{Tone("ta", 1, accentDigit1)}}, {{Tone("wa", 1, accentDigit4)}}});
    // The flag opens a new major phrase, so firstMajor() holds the two words above and tree.major
    // this one.
    tree.minorPhrase({{{Tone("tan", 1, accentDigit3)}}}, true);
  }

  fs::path folder;
  aMessageList setupMessages{true};
  aMessageList messages{true};
  std::unique_ptr<aModuleParameterBlock> block;

private:
  anInformationPacket informationField{0, 0, 0, &setupMessages};
};

TEST_F(MandarinModuleTest, SetupOptions) {
  EXPECT_EQ(setup({"-output", (folder / "t.tree").string()}), nullptr);
  EXPECT_EQ(setupMessages.highestSeverity(), errorSeverity);
  EXPECT_FALSE(fs::exists(folder / "t.tree"));

  EXPECT_EQ(setup({"-help"}), nullptr);
  // Earlier setups have left messages in the same list, so the usage text is found at its end.
  const aMessage *usage = setupMessages.firstMessage();
  while (usage->next() != nullptr) usage = usage->next();
  EXPECT_EQ(usage->messageNumber(), 23355);
  EXPECT_EQ(usage->messageText(), "Usage: mandarin_intonation[-file <input-file> ] [-help][-output <output-file>]");

  EXPECT_EQ(setup({"-file", (folder / "absent").string()}), nullptr);
  // This works only because usage was the last message before the failing setup: its successor is
  // the first message that setup added.
  EXPECT_EQ(usage->next()->messageNumber(), 23352);
}

TEST_F(MandarinModuleTest, EveryMajorPhraseGetsItsContourAgainOnEveryRun) {
  const std::string out = (folder / "t.tree").string();
  aMandarinIntonationDataBlock *mandarin = setup({"-ouput", out});
  ASSERT_NE(mandarin, nullptr);
  anIntonationTreeBuilder tree(1000, 100);
  TwoPhrases(tree);
  aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &messages);
  ASSERT_EQ(MandarinIntonationModule(mandarin, &packet), &packet);
  EXPECT_EQ(messages.messageCount(), 0u);
  // Copies, because the second run below lengthens the buffers themselves.
  const std::vector<int32_t> first = tree.firstMajor()->f0BufferField, second = tree.major->f0BufferField;
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(first.front(), 14200) << "a flat start at the first target's pitch";

  // The file is read back before the second run, while it still holds the contour of a single run.
  aTTSTree reread(100, nullptr, maleVoice);
  reread.read(aString(out.c_str()), false);
  EXPECT_EQ(static_cast<aMajorPhrase *>(reread.majorPhraseLevel().first())->f0BufferField, first);

  ASSERT_EQ(MandarinIntonationModule(mandarin, &packet), &packet);
  // The module appends to a buffer and does not clear it, so a second run over the same tree gives
  // the contour twice in a row.
  std::vector<int32_t> twice = first;
  twice.insert(twice.end(), first.begin(), first.end());
  EXPECT_EQ(tree.firstMajor()->f0BufferField, twice);

  aChannelTextPacket text(1, 0, 3, 0, "hello", 5, 2, &messages);
  // A packet of another kind than a speech tree yields null instead of being passed on.
  EXPECT_EQ(MandarinIntonationModule(mandarin, &text), nullptr);
}

TEST_F(MandarinModuleTest, FailuresAreReported) {
  aMandarinIntonationDataBlock *mandarin = setup({"-xmloutput", (folder / "missing" / "out.xml").string()});
  ASSERT_NE(mandarin, nullptr);
  anIntonationTreeBuilder tree(1000, 100);
  TwoPhrases(tree);
  // A tone without its phoneme fails in the second major phrase only.
  tree.major->firstSyllable()->accentField->phonemeField = nullptr;
  aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &messages);
  EXPECT_EQ(MandarinIntonationModule(mandarin, &packet), &packet);
  EXPECT_EQ(messages.highestSeverity(), fatalErrorSeverity);
  // Phrases are worked through in order, and the one finished before the failure keeps its
  // contour.
  EXPECT_FALSE(tree.firstMajor()->f0BufferField.empty());
  EXPECT_TRUE(tree.major->f0BufferField.empty());
  // The handler must be taken off the tree on the failing path too.
  EXPECT_FALSE(tree.tree->hasMessageHandler());

  // A fresh list, so that the fatal error of the first run does not count here. The same data
  // block is used again after its failed run.
  aMessageList xml{true};
  anIntonationTreeBuilder whole(1000, 100);
  TwoPhrases(whole);
  aChannelSpeechTreePacket good(1, 0, 7, whole.tree.get(), &xml);
  EXPECT_EQ(MandarinIntonationModule(mandarin, &good), &good);
  ASSERT_EQ(xml.messageCount(), 1u);
  EXPECT_EQ(xml.firstMessage()->messageNumber(), 23356);
}

} // namespace
