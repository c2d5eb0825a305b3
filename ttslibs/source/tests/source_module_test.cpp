/*
 * Drives the source module's two entries as a host program would: SourceSetup turns option words
 * into a data block, and SourceModule then works on packets with that block. aSetupRun performs
 * one set-up and keeps what it needs alive, while the fixture supplies a folder for files and
 * builds small tree packets. Two message lists are in play: set-up messages go to the run's own
 * list, and packet messages go to the fixture's list. A set-up must come first, since its block
 * carries the file options that decide whether a packet's tree is replaced, stored or written as
 * XML.
 */
#include "source/source_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "cppbase/message_list.h"
#include "timed_tree.h"

namespace {

namespace fs = std::filesystem;

// Runs the setup entry over words as a set-up line would give them.
class aSetupRun {
 public:
  // The words are copied into the object because the set-up gets plain char pointers into them. A
  // program name goes in front, so no words at all still gives an argument count of 1.
  explicit aSetupRun(std::vector<std::string> words) : wordsField(std::move(words)) {
    wordsField.insert(wordsField.begin(), "argv0");
    // Pointers are taken only after the insertion above, since inserting moves the strings and
    // would leave earlier pointers dangling. The two null entries that follow are not part of the
    // count passed on.
    for (std::string& word : wordsField) pointersField.push_back(word.data());
    pointersField.push_back(nullptr);
    pointersField.push_back(nullptr);
    // SourceSetup takes a pointer to a pointer so that it can hand back a packet of its own. Here
    // it is already set, which makes the messages land in this object's list.
    anInformationPacket* information = &informationField;
    blockField.reset(SourceSetup(static_cast<int32_t>(wordsField.size()), pointersField.data(),
                                 &information));
  }

  // Null means either that the set-up failed or that it returned a block of another type; failed()
  // tells the two apart.
  aSourceDataBlock* block() const { return dynamic_cast<aSourceDataBlock*>(blockField.get()); }
  bool failed() const { return blockField == nullptr; }
  // Declared before informationField, which takes its address: members are built in declaration
  // order and destroyed in reverse, so the list outlives the packet and the block.
  aMessageList messages{true};

  // Keeps the order of the list, so a test can check which message came first as well as which
  // ones came.
  std::vector<uint16_t> numbers() const {
    std::vector<uint16_t> result;
    for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
      result.push_back(m->messageNumber());
    return result;
  }

 private:
  std::vector<std::string> wordsField;
  std::vector<char*> pointersField;
  anInformationPacket informationField{0, 0, 0, &messages};
  // Owns the block that SourceSetup returned. As the last member it is destroyed first, while the
  // words and the information packet still exist.
  std::unique_ptr<aModuleParameterBlock> blockField;
};

class SourceModuleTest : public ::testing::Test {
 protected:
  // The process id and the test name keep parallel runs out of each other's folders. Removing the
  // folder first clears what a broken-off run may have left; a folder that does not exist is no
  // error there.
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("source_module_test_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string path(const char* name) const { return (folder / name).string(); }

  // A finished one-phrase tree in a tree packet reporting to `messages`.
  std::unique_ptr<aChannelSpeechTreePacket> treePacket(aTimedTreeBuilder& builder) {
    // Sonorant indexes 1 and 2 select a and n, a stretch from 1100 to 1300. The packet gets a
    // plain pointer to the tree, so the builder has to outlive the packet.
    builder.minorPhrase(1000, 2000,
                        {aTimedWord{{{'t', 1050, 50}, {'a', 1100, 100}, {'n', 1200, 100}}, 1, 2}});
    return std::make_unique<aChannelSpeechTreePacket>(1, 0, 7, builder.tree.get(), &messages);
  }

  static std::string ReadFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The search resumes one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  fs::path folder;
  // Separate from the list in aSetupRun, so a count of zero here speaks for the packet's
  // processing alone.
  aMessageList messages{true};
};

TEST(SourceSetupTest, NoArgumentsGiveTheDefaults) {
  aSetupRun run({});
  ASSERT_NE(run.block(), nullptr);
  EXPECT_TRUE(run.block()->getInputFileName().isEmpty());
  EXPECT_TRUE(run.block()->getOutputFileName().isEmpty());
  EXPECT_TRUE(run.block()->getXMLOutputFileName().isEmpty());
  EXPECT_EQ(run.block()->getTraceFlag(), 0);
  EXPECT_EQ(run.messages.messageCount(), 0u);
}

// The two file options each take the following word as their value, while -dts stands alone and
// moves the trace flag from its default 0 to 1.
TEST(SourceSetupTest, OptionsReachTheBlock) {
  aSetupRun run({"-o", "out.tree", "-xmloutput", "out.xml", "-dts"});
  ASSERT_NE(run.block(), nullptr) << run.messages.messageCount();
  EXPECT_STREQ(run.block()->getOutputFileName().text(), "out.tree");
  EXPECT_STREQ(run.block()->getXMLOutputFileName().text(), "out.xml");
  EXPECT_EQ(run.block()->getTraceFlag(), 1);
}

// Asking for help counts as a failed set-up: there is no block, just the usage message. The three
// spellings show that case is ignored and that a shortened keyword is accepted.
TEST(SourceSetupTest, HelpPostsTheUsageAndFails) {
  for (const char* help : {"-help", "-HELP", "-h"}) {
    aSetupRun run({help});
    EXPECT_TRUE(run.failed()) << help;
    ASSERT_EQ(run.numbers(), std::vector<uint16_t>{47102}) << help;
    EXPECT_EQ(run.messages.firstMessage()->severity(), usageSeverity);
    EXPECT_EQ(run.messages.firstMessage()->messageText(),
              "Usage: source [-file \"TreeFile\"] [-o \"Output TreeFile\"] [-help]");
  }
}

// The missing file is noted first, yet it does not end the set-up before the help request is
// answered, so both numbers appear in this order.
TEST(SourceSetupTest, HelpFailsEvenAfterOtherErrors) {
  aSetupRun run({"-file", "/nonexistent/input.tree", "-help"});
  EXPECT_TRUE(run.failed());
  EXPECT_EQ(run.numbers(), (std::vector<uint16_t>{47101, 47102}));
}

// Three kinds of fault: an unknown keyword, a keyword without its value, and a word left over
// after the value has been taken.
TEST(SourceSetupTest, BadOptionFailsWithACommandLineError) {
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"-bogus"}, {"-output"}, {"-file", "a", "b"}}) {
    aSetupRun run(words);
    EXPECT_TRUE(run.failed()) << words.front();
    EXPECT_EQ(run.messages.highestSeverity(), errorSeverity) << words.front();
    ASSERT_NE(run.messages.firstMessage(), nullptr);
    EXPECT_NE(run.messages.formatMessage(*run.messages.firstMessage(), false).find("Command Line Error"),
              std::string::npos);
  }
}

// The file is looked for during set-up, so a wrong name shows up before a packet arrives.
TEST(SourceSetupTest, MissingInputFileFails) {
  aSetupRun run({"-file", "/nonexistent/input.tree"});
  EXPECT_TRUE(run.failed());
  ASSERT_EQ(run.numbers(), std::vector<uint16_t>{47101});
  EXPECT_EQ(run.messages.firstMessage()->severity(), errorSeverity);
  EXPECT_EQ(run.messages.firstMessage()->messageText(),
            "*** Command Line Error:  specified input file not found");
}

// With a null packet pointer the set-up makes a packet, complete with a message list, and stores
// it through the argument; the caller then has to delete it. Without a place to store one the
// result is null.
TEST(SourceSetupTest, WithoutAnInformationPacketTheSetupMakesOne) {
  std::string argv0 = "argv0";
  char* arguments[] = {argv0.data(), nullptr, nullptr};
  anInformationPacket* information = nullptr;
  std::unique_ptr<aModuleParameterBlock> block(SourceSetup(1, arguments, &information));
  std::unique_ptr<anInformationPacket> made(information);
  EXPECT_NE(block, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->messageList(), nullptr);
  EXPECT_EQ(SourceSetup(1, arguments, nullptr), nullptr);
}

// A packet without a speech tree is not treated as an error: the result is null and the message
// list stays empty.
TEST_F(SourceModuleTest, TextPacketGivesNullAndNoMessage) {
  aSetupRun run({});
  aChannelTextPacket text(1, 0, 3, 0, "hello", 5, 2, &messages);
  EXPECT_EQ(SourceModule(run.block(), &text), nullptr);
  EXPECT_EQ(messages.messageCount(), 0u);
}

// Without an input file the same packet and the same tree come back. The four open quotient points
// lie at 1000, 1100, 1200 and 2000. The message handler is attached just for the work, so the tree
// has none afterwards.
TEST_F(SourceModuleTest, TreePacketComesBackWithItsContours) {
  aSetupRun run({});
  aTimedTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(SourceModule(run.block(), packet.get()), packet.get());
  EXPECT_EQ(packet->tree(), builder.tree.get());
  EXPECT_EQ(messages.messageCount(), 0u);
  const aMinorPhrase* minor = static_cast<aMinorPhrase*>(builder.tree->minorPhraseLevel().first());
  EXPECT_EQ(minor->openQuotientSourcePointsField.size(), 4u);
  EXPECT_FALSE(builder.tree->hasMessageHandler());
}

// Without a block the packet is not handed on, and the fatal message goes to the list that the
// packet itself carries.
TEST_F(SourceModuleTest, WrongBlockIsReported) {
  aTimedTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(SourceModule(nullptr, packet.get()), nullptr);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 47106);
  EXPECT_EQ(messages.highestSeverity(), fatalErrorSeverity);
}

// Both packets go through one block, and the second image is added after the first instead of
// replacing it. Two trees with four open quotient points each give the 8 elements counted below.
TEST_F(SourceModuleTest, XMLOutputAccumulatesOneImagePerTree) {
  const std::string xml = path("trees.xml");
  aSetupRun run({"-xmloutput", xml});
  for (int i = 0; i < 2; ++i) {
    aTimedTreeBuilder builder;
    auto packet = treePacket(builder);
    EXPECT_EQ(SourceModule(run.block(), packet.get()), packet.get());
  }
  EXPECT_EQ(messages.messageCount(), 0u);
  const std::string text = ReadFile(xml);
  EXPECT_EQ(Count(text, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                        "<!DOCTYPE tts-tree:tree SYSTEM \"tree.dtd\">\n"),
            2u);
  EXPECT_EQ(Count(text, "</tts-tree:tree>"), 2u);
  EXPECT_EQ(Count(text, "<tts-openquot:anOpenQuotientSourcePoint"), 8u);
}

// A failed XML image costs nothing but the image: the packet is still handed on, and the severity
// stays at error, below fatal. The message text has to contain the path.
TEST_F(SourceModuleTest, UnwritableXMLOutputIsAnError) {
  // A file in a folder that is not there cannot be made (a folder itself
  // is refused at setup).
  aSetupRun run({"-xmloutput", (folder / "missing" / "out.xml").string()});
  aTimedTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(SourceModule(run.block(), packet.get()), packet.get());
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 47107);
  EXPECT_EQ(messages.highestSeverity(), errorSeverity);
  EXPECT_NE(messages.formatMessage(*messages.firstMessage(), false).find(folder.string()),
            std::string::npos);
}

// The checks ask for at least one message of at least error severity, so the storing code may add
// further detail without breaking the test.
TEST_F(SourceModuleTest, UnwritableOutputIsReported) {
  aSetupRun run({"-output", (folder / "missing" / "out.tree").string()});
  aTimedTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(SourceModule(run.block(), packet.get()), packet.get());
  EXPECT_GE(messages.messageCount(), 1u);
  EXPECT_GE(messages.highestSeverity(), errorSeverity);
}

// Runs in two halves: a writer stores a tree phrased from 1000 to 2000, then a reader receives a
// packet whose own tree runs from 5000 to 6000. The differing times show which tree the packet
// ends up with.
TEST_F(SourceModuleTest, InputFileReplacesTheTreeButLeavesTheBuildersTreeAlone) {
  const std::string stored = path("stored.tree");
  {
    aSetupRun writer({"-output", stored});
    aTimedTreeBuilder builder;
    auto packet = treePacket(builder);
    // Asserted rather than expected, since the second half means nothing without a properly stored
    // file.
    ASSERT_EQ(SourceModule(writer.block(), packet.get()), packet.get());
    ASSERT_EQ(messages.messageCount(), 0u);
  }
  aSetupRun reader({"-file", stored});
  ASSERT_NE(reader.block(), nullptr);
  aTimedTreeBuilder other;
  other.minorPhrase(5000, 6000, {aTimedWord{{{'a', 5100, 100}}, 0, 0}});
  aChannelSpeechTreePacket packet(1, 0, 8, other.tree.get(), &messages);
  ASSERT_EQ(SourceModule(reader.block(), &packet), &packet);
  if (messages.messageCount() != 0)
    ADD_FAILURE() << messages.formatMessage(*messages.firstMessage(), false);
  ASSERT_NE(packet.tree(), other.tree.get());
  // The block owns the loaded tree and the packet merely points to it, so the reader must stay
  // alive for as long as the packet's tree is used.
  EXPECT_EQ(packet.tree(), reader.block()->storedTree().get());
  const auto* minor = static_cast<aMinorPhrase*>(packet.tree()->minorPhraseLevel().first());
  ASSERT_NE(minor, nullptr);
  // 1000 is the start given to the writer's phrase; 5000 here would mean that the packet still had
  // the builder's tree.
  EXPECT_EQ(minor->initialSilence().startTime(), 1000u);
  EXPECT_EQ(minor->openQuotientSourcePointsField.size(), 4u);
  // The builder's tree is still whole and untouched by the module.
  EXPECT_TRUE(other.tree->isValid());
  EXPECT_TRUE(static_cast<aMinorPhrase*>(other.tree->minorPhraseLevel().first())
                  ->openQuotientSourcePointsField.empty());
}

// Set-up accepts the file because it exists; its content is judged when a packet is processed. The
// failure is fatal in severity, yet the packet goes on with the tree it came with, and the block
// holds no half-read tree.
TEST_F(SourceModuleTest, DamagedInputFileIsReportedAndThePacketKeepsItsTree) {
  const std::string damaged = path("damaged.tree");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // set-up looks for the file.
  std::ofstream(damaged, std::ios::binary) << "not a tree file";
  aSetupRun reader({"-file", damaged});
  aTimedTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(SourceModule(reader.block(), packet.get()), packet.get());
  EXPECT_EQ(packet->tree(), builder.tree.get());
  EXPECT_EQ(messages.highestSeverity(), fatalErrorSeverity);
  EXPECT_EQ(reader.block()->storedTree(), nullptr);
}

}  // namespace
