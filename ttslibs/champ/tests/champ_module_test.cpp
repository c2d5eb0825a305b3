// The "champ" module's entries: options, traces, messages, packets and files.

#include "champ/champ_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

// Runs ChampSetup on a list of option words. The parameter block is null when the setup refuses
// them, and the messages it gave stay in the run for the tests to read.
struct aChampSetupRun : aModuleSetupRun<aChampParameterBlock> {
  explicit aChampSetupRun(std::vector<std::string> words)
      : aModuleSetupRun<aChampParameterBlock>(ChampSetup, std::move(words)) {}
};

// Checks which option words yield a parameter block, which print flags they set, and which message
// explains a refusal.
TEST(ChampSetupTest, OptionsAndTheirMessages) {
  const struct {
    std::vector<std::string> words;
    bool made;
    // Each print option sets a bit of its own: -printsmooth alone gives 4, and all four together
    // give 15, whatever their order.
    uint32_t flags;
  } cases[] = {
      {{}, true, 0},
      {{"-o", "x.tree"}, true, 0},
      {{"-printsmooth"}, true, 4},
      {{"-printcoarse", "-printprosodic", "-printsmooth", "-printtree"}, true, 15},
      // The usage names "-output", but the keyword is "-o".
      {{"-output", "x.tree"}, false, 0},
      {{"-help"}, false, 0},
  };
  for (const auto& c : cases) {
    aChampSetupRun run(c.words);
    ASSERT_EQ(run.block() != nullptr, c.made) << c.words.front();
    if (c.made) {
      EXPECT_EQ(run.block()->champ().printFlags(), c.flags) << c.words.size();
    }
  }
  aChampSetupRun output({"-o", "x.tree"});
  EXPECT_STREQ(output.block()->getOutputFileName().text(), "x.tree");
  aChampSetupRun refused({"-output", "x.tree"});
  EXPECT_EQ(refused.messages.highestSeverity(), errorSeverity);
  // Asking for help also ends without a block, but its message has usage severity instead of error
  // severity.
  aChampSetupRun help({"-help"});
  ASSERT_EQ(help.numbers(), std::vector<uint16_t>{33103});
  EXPECT_EQ(help.messages.firstMessage()->severity(), usageSeverity);
  EXPECT_EQ(help.messages.firstMessage()->messageText(),
            "champ [-file <input-file>] [-help] [-output <output-file>] [-printcoarse] "
            "[-printprosodic] [-printsmooth] [-printtree]");
  // The input file is looked for during setup, so a wrong name is reported before any packet
  // arrives.
  aChampSetupRun missing({"-file", "/nonexistent/in.tree"});
  ASSERT_EQ(missing.numbers(), std::vector<uint16_t>{33102});
  EXPECT_EQ(missing.messages.firstMessage()->messageText(),
            "*** Command Line Error:  specified input file not found");
}

// Gives each test an empty folder for its tree files and a message list for its packets to report
// to.
class ChampModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs that go on at the same time out of each other's
    // files.
    folder = fs::temp_directory_path() /
             ("champ_module_test_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would otherwise bring old files
    // into the test.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The builder keeps ownership of the tree and the packet gets a plain pointer, so the builder
  // must outlive the packet's use. The sounds end at 330 ms, which at one frame every 5 ms makes
  // the 66 frames expected below.
  std::unique_ptr<aChannelSpeechTreePacket> treePacket(anEnglishTreeBuilder& builder) {
    builder.majorPhrase({{{"sat", {{"sat"}}, {}, {{0, 100}, {100, 250}, {250, 330, 50}}}}});
    return std::make_unique<aChannelSpeechTreePacket>(1, 0, 7, builder.tree.get(), &messages);
  }
  static const aMajorPhrase& FirstMajor(aTTSTree& tree) {
    return *static_cast<aMajorPhrase*>(tree.majorPhraseLevel().first());
  }

  fs::path folder;
  aMessageList messages{true};
};

// Covers the three kinds of input: a packet of another class, a tree packet with its tree, and a
// tree packet without one.
TEST_F(ChampModuleTest, OnlyTreePacketsWithATreeAreHandedOn) {
  aChampSetupRun run({});
  aChannelTextPacket text(1, 0, 3, 0, "hello", 5, 2, &messages);
  // A text packet is not passed on, and the module returns null for it.
  EXPECT_EQ(ChampModule(run.block(), &text), nullptr);

  anEnglishTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(ChampModule(run.block(), packet.get()), packet.get());
  EXPECT_EQ(messages.messageCount(), 0u);
  EXPECT_EQ(FirstMajor(*builder.tree).amplitudeBufferField.size(), 66u);
  // The tree must not keep a message handler after the call, since it may live longer than the
  // list.
  EXPECT_FALSE(builder.tree->hasMessageHandler());

  packet->setTree(nullptr);
  // A tree packet whose tree is gone is the fatal case: null comes back together with message
  // 33105.
  EXPECT_EQ(ChampModule(run.block(), packet.get()), nullptr);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 33105);
  EXPECT_EQ(messages.firstMessage()->severity(), fatalErrorSeverity);
  EXPECT_EQ(messages.firstMessage()->messageText(), "champ: There is no TTSTree to process.");
}

// Breaks the tree on purpose and checks that the exception does not leave ChampModule.
TEST_F(ChampModuleTest, EveryFailureIsTheCatchAllMessage) {
  aChampSetupRun run({});
  anEnglishTreeBuilder builder;
  auto packet = treePacket(builder);
  // A word without phonemes: the tree's accessor throws its own message.
  static_cast<aWord*>(builder.tree->wordLevel().first())->firstPhonemeField = nullptr;
  // The packet is still handed on after the failure, and the list holds only the general message
  // 33101, not the one the accessor threw.
  EXPECT_EQ(ChampModule(run.block(), packet.get()), packet.get());
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 33101);
  EXPECT_EQ(messages.firstMessage()->messageText(),
            "champ: ChampModule caught an unexpected exception.");
  // The handler must be detached on the failing path as well.
  EXPECT_FALSE(builder.tree->hasMessageHandler());
}

// Writes the processed tree, reads it into a fresh one and compares the contours, which shows that
// the amplitude buffer is part of the file format.
TEST_F(ChampModuleTest, OutputWritesTheTreeWithItsContour) {
  const std::string tree = (folder / "amplitude.tree").string();
  aChampSetupRun writer({"-o", tree});
  anEnglishTreeBuilder builder;
  auto packet = treePacket(builder);
  ASSERT_EQ(ChampModule(writer.block(), packet.get()), packet.get());
  ASSERT_EQ(messages.messageCount(), 0u);

  aTTSTree read(100, nullptr, maleVoice);
  read.read(aString(tree.c_str()), false);
  EXPECT_EQ(FirstMajor(read).amplitudeBufferField, FirstMajor(*builder.tree).amplitudeBufferField);
}

// A tree read from a file brings times no durations module has kept: one
// whose last sound ends past the longest sentence is cut there, with the
// warning, before its profile is made.
TEST_F(ChampModuleTest, ATreeFileIsHeldToTheSentenceBound) {
  // An end of 330 ms is within the bound and must pass without a message; 700000 ms is past it and
  // must be cut.
  for (const uint32_t end : {330u, 700000u}) {
    // A file of its own for each: one the process has read is no output.
    const std::string tree = (folder / ("long" + std::to_string(end) + ".tree")).string();
    anEnglishTreeBuilder builder;
    builder.majorPhrase({{{"sat", {{"sat"}}, {}, {{0, 100}, {100, 250}, {250, end, 50}}}}});
    builder.tree->write(aString(tree.c_str()), false);

    aChampSetupRun reader({"-file", tree});
    // The packet arrives with a tree of its own, but -file makes the module work on the tree it
    // reads. The contour is therefore looked up through packet->tree(), not through this builder.
    anEnglishTreeBuilder other;
    auto packet = treePacket(other);
    ASSERT_EQ(ChampModule(reader.block(), packet.get()), packet.get());
    const std::vector<int32_t> &profile = FirstMajor(*packet->tree()).amplitudeBufferField;
    if (end == 330u) {
      EXPECT_EQ(messages.messageCount(), 0u);
      EXPECT_EQ(profile.size(), 66u);
    } else {
      ASSERT_EQ(messages.messageCount(), 1u);
      EXPECT_EQ(messages.firstMessage()->messageNumber(), 25204);
      const aMessage &warning = *messages.firstMessage();
      EXPECT_EQ(warning.severity(), warningSeverity);
      EXPECT_EQ(warning.insertImage(1), "TTS Engine's champ module");
      EXPECT_EQ(warning.insertImage(2), "sat");
      EXPECT_EQ(warning.insertImage(3), tree);
      EXPECT_EQ(warning.insertImage(4), "600");
      // Uncut, 700000 ms would need about 140000 frames at 5 ms each.
      EXPECT_LE(profile.size(), 66u) << "the sound past the bound is cut";
    }
    // Both rounds share the fixture's list, so the warning of one must not be counted in the next.
    messages.clear();
  }
}

// The folder "missing" is never created, so the output file cannot be opened. This is reported as
// an error, yet the packet is passed on.
TEST_F(ChampModuleTest, UnwritableXMLOutputIs33104) {
  aChampSetupRun run({"-xmloutput", (folder / "missing" / "out.xml").string()});
  anEnglishTreeBuilder builder;
  auto packet = treePacket(builder);
  EXPECT_EQ(ChampModule(run.block(), packet.get()), packet.get());
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 33104);
  EXPECT_EQ(messages.firstMessage()->severity(), errorSeverity);
}

TEST_F(ChampModuleTest, PrintFlagsTraceTheirSteps) {
  // Pairs an option with a piece of text that its trace must contain somewhere. The 't' runs from
  // 250 to 330 with a closure of 50, so its mid is 250 + 50 + 30 / 2 = 315.
  const struct {
    const char* option;
    const char* trace;
  } cases[] = {
      {"-printtree", "aChamp::processWord ("},
      {"-printtree", ") 'sat'"},
      {"-printtree", "aChamp::processTree, major "},
      {"-printprosodic", "anAmpInfo 's', start: 0 mid: 50 end 100, stress, c_left 0"},
      {"-printprosodic", "anAmpInfo 't', start: 250 mid: 315 end 330, attr: 4, stress, final"},
      {"-printcoarse", "aChamp::computeProfile "},
      {"-printcoarse", "anAmpProfile: 330, 705"},
      {"-printsmooth", "aChamp :: computeSmooth ()"},
  };
  for (const auto& c : cases) {
    aChampSetupRun run({c.option});
    std::ostringstream trace;
    // Sends the trace to a string in place of std::cerr; this must happen before ChampModule runs.
    run.block()->champ().setTraceStream(trace);
    anEnglishTreeBuilder builder;
    auto packet = treePacket(builder);
    ASSERT_EQ(ChampModule(run.block(), packet.get()), packet.get());
    EXPECT_NE(trace.str().find(c.trace), std::string::npos) << c.option << "\n" << trace.str();
  }
}

}  // namespace
