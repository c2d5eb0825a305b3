// The "dur" module's entries: options, messages, packets and files.

#include "edur/dur_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "cppbase/message_list.h"
#include "prosody_trees.h"

namespace {

namespace fs = std::filesystem;

// Runs DurSetup on the given words. The tests take a null block() to mean that setup refused them
// and read the reasons from messages.
struct aDurSetupRun : aModuleSetupRun<aDurDataBlock> {
  explicit aDurSetupRun(std::vector<std::string> words)
      : aModuleSetupRun<aDurDataBlock>(DurSetup, std::move(words)) {}
};

std::vector<uint16_t> Numbers(const aMessageList& messages) {
  return aDurSetupRun::MessageNumbers(messages);
}

// The row with both -file and -help shows that setup goes on past a missing input file: 34101
// comes first, then 34102, and no block is made.
TEST(DurSetupTest, OptionsAndTheirMessages) {
  const struct {
    std::vector<std::string> words;
    bool made;
    std::vector<uint16_t> numbers;
  } cases[] = {
      {{}, true, {}},
      {{"-output", "a.tree", "-xmloutput", "a.xml"}, true, {}},
      {{"-help"}, false, {34102}},
      {{"-file", "/nonexistent/in.tree"}, false, {34101}},
      {{"-file", "/nonexistent/in.tree", "-help"}, false, {34101, 34102}},
  };
  for (const auto& c : cases) {
    aDurSetupRun run(c.words);
    // The rows have 0, 4, 1, 2 and 3 words, so the size printed with a failure tells which row it
    // was.
    EXPECT_EQ(run.block() != nullptr, c.made) << c.words.size();
    EXPECT_EQ(Numbers(run.messages), c.numbers) << c.words.size();
  }
  aDurSetupRun help({"-help"});
  EXPECT_EQ(help.messages.firstMessage()->severity(), usageSeverity);
  EXPECT_EQ(help.messages.firstMessage()->messageText(),
            "Usage: dur [-file <input-file>] [-help] [-output <output-file>] ");
  aDurSetupRun missing({"-file", "/nonexistent/in.tree"});
  EXPECT_EQ(missing.messages.firstMessage()->severity(), errorSeverity);
  EXPECT_EQ(missing.messages.firstMessage()->messageText(),
            "*** Command Line Error:  specified input file not found");
  aDurSetupRun named({"-output", "a.tree", "-xmloutput", "a.xml"});
  EXPECT_STREQ(named.block()->getOutputFileName().text(), "a.tree");
  EXPECT_STREQ(named.block()->getXMLOutputFileName().text(), "a.xml");
  // For an unknown option only the missing block and the severity are pinned, not the message's
  // number or text.
  aDurSetupRun unknown({"-bogus"});
  EXPECT_EQ(unknown.block(), nullptr);
  EXPECT_EQ(unknown.messages.highestSeverity(), errorSeverity);
}

class DurModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time apart. The folder is removed
    // first in case an earlier process with the same id left one behind.
    folder = fs::temp_directory_path() /
             ("dur_module_test_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string path(const char* name) const { return (folder / name).string(); }

  // One string serves as both the word's orthography and its only syllable. The packet gets a
  // plain pointer from builder.tree, so callers declare the builder first and it outlives the
  // packet.
  std::unique_ptr<aChannelSpeechTreePacket> treePacket(anEnglishTreeBuilder& builder,
                                                       const char* orthography = "sat") {
    builder.majorPhrase({{{orthography, {{orthography}}}}});
    return std::make_unique<aChannelSpeechTreePacket>(1, 0, 7, builder.tree.get(), &messages);
  }

  static std::string ReadFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  fs::path folder;
  aMessageList messages{true};
};

// A packet of another kind yields null without a message, whereas a tree packet whose tree is null
// yields null and the fatal error 34103.
TEST_F(DurModuleTest, OnlyTreePacketsWithATreeAreHandedOn) {
  aDurSetupRun run({});
  aChannelTextPacket text(1, 0, 3, 0, "hello", 5, 2, &messages);
  EXPECT_EQ(DurModule(run.block(), &text), nullptr);
  EXPECT_EQ(messages.messageCount(), 0u);

  anEnglishTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(DurModule(run.block(), packet.get()), packet.get());
  EXPECT_EQ(messages.messageCount(), 0u);
  // The tree must not be left with a message handler once the module has returned.
  EXPECT_FALSE(builder.tree->hasMessageHandler());
  for (aPhoneme* phoneme : builder.phonemes()) EXPECT_NE(phoneme->durationField, UndefinedTiming);

  packet->setTree(nullptr);
  EXPECT_EQ(DurModule(run.block(), packet.get()), nullptr);
  // ASSERT ends the test here if the list is empty, before firstMessage() is dereferenced.
  ASSERT_EQ(Numbers(messages), std::vector<uint16_t>{34103});
  EXPECT_EQ(messages.firstMessage()->severity(), fatalErrorSeverity);
  EXPECT_EQ(messages.firstMessage()->messageText(),
            "english duration: There is no TTSTree to process.");
}

// A failing model does not hold the packet back: the same pointer comes back, with 34001 as the
// only message in the packet's list.
TEST_F(DurModuleTest, ModelFailureReachesThePacketsHandlerAndThePacketGoesOn) {
  aDurSetupRun run({});
  anEnglishTreeBuilder builder;
  auto packet = treePacket(builder, "aMa");
  EXPECT_EQ(DurModule(run.block(), packet.get()), packet.get());
  ASSERT_EQ(Numbers(messages), std::vector<uint16_t>{34001});
  EXPECT_EQ(messages.formatMessage(*messages.firstMessage(), false).find("ID_CSTS_POS_ivc_f()  j_ID\t") !=
                std::string::npos,
            true)
      << messages.formatMessage(*messages.firstMessage(), false);
  EXPECT_FALSE(builder.tree->hasMessageHandler());
}

TEST_F(DurModuleTest, OutputTreeAndXMLImages) {
  const std::string tree = path("timed.tree");
  const std::string xml = path("timed.xml");
  aDurSetupRun run({"-output", tree, "-xmloutput", xml});
  // Two packets go through one block, so finding two XML declarations afterwards shows that the
  // second image is added to the file and does not replace the first.
  for (int i = 0; i < 2; ++i) {
    anEnglishTreeBuilder builder;
    auto packet = treePacket(builder);
    EXPECT_EQ(DurModule(run.block(), packet.get()), packet.get());
  }
  EXPECT_EQ(messages.messageCount(), 0u);
  const std::string text = ReadFile(xml);
  std::size_t images = 0;
  for (auto at = text.find("<?xml"); at != std::string::npos; at = text.find("<?xml", at + 1)) ++images;
  EXPECT_EQ(images, 2u);

  // The written tree carries the times into the next module's "-file".
  aDurSetupRun reader({"-file", tree});
  // The incoming word is "it", yet the packet must leave with the block's stored tree, whose first
  // word is "sat"; finding "it" would mean the file was not used.
  anEnglishTreeBuilder other;
  auto packet = treePacket(other, "it");
  ASSERT_EQ(DurModule(reader.block(), packet.get()), packet.get());
  ASSERT_EQ(packet->tree(), reader.block()->storedTree().get());
  const auto* minor = static_cast<aMinorPhrase*>(packet->tree()->minorPhraseLevel().first());
  // 150 is the walk's default for the silence that opens a major phrase; other minor phrases open
  // with 50.
  EXPECT_EQ(minor->initialSilence().durationField, 150u);
  EXPECT_STREQ(minor->firstWordField->orthography().text(), "sat");
}

// The directory "missing" is not created, so the file cannot be opened. The error lands in the
// packet's messages when the module runs, names the path, and does not keep the packet from being
// handed on.
TEST_F(DurModuleTest, UnwritableXMLOutputIs34105) {
  aDurSetupRun run({"-xmloutput", (folder / "missing" / "out.xml").string()});
  anEnglishTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(DurModule(run.block(), packet.get()), packet.get());
  ASSERT_EQ(Numbers(messages), std::vector<uint16_t>{34105});
  EXPECT_EQ(messages.firstMessage()->severity(), errorSeverity);
  EXPECT_NE(messages.formatMessage(*messages.firstMessage(), false).find(folder.string()),
            std::string::npos);
}

}  // namespace
