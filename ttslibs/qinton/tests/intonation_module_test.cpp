/*
 * Runs the intonation module as its host would: a setup call over command words makes a parameter
 * block, and the module entry then takes that block with a packet holding a speech tree. The tests
 * look at the messages posted, the block's settings and the targets left in each major phrase.
 * Setup and module calls report to separate message lists, one in the setup helper and one in the
 * fixture. A refused setup gives no block, so tests check for null before they go on to run the
 * module.
 */
#include "qinton/intonation_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "chanpack/tree_module.h"
#include "cppbase/message_list.h"
#include "intonation_tree.h"
#include "model_fixture.h"

namespace {

// Runs the setup entry over words as a set-up line would give them.
class aSetupRun {
public:
  // Puts a program name first, as in a real argument list, then takes the pointers; inserting
  // afterwards could move the strings and leave the pointers dangling. The closing nulls are not
  // part of the count.
  explicit aSetupRun(std::vector<std::string> words) : wordsField(std::move(words)) {
    wordsField.insert(wordsField.begin(), "argv0");
    for (std::string &word : wordsField) pointersField.push_back(word.data());
    pointersField.push_back(nullptr);
    pointersField.push_back(nullptr);
    anInformationPacket *information = &informationField;
    blockField.reset(IntonationSetup(static_cast<int32_t>(wordsField.size()), pointersField.data(), &information));
  }

  // Null when setup refused, as the cast of a null pointer gives null.
  anIntonationDataBlock *block() const { return dynamic_cast<anIntonationDataBlock *>(blockField.get()); }
  // Declared before the information packet that takes its address, and so also destroyed after the
  // block and the packet.
  aMessageList messages{true};

  // In the order of posting, so a test can compare the whole list and notice an extra message.
  std::vector<uint16_t> numbers() const {
    std::vector<uint16_t> result;
    for (const aMessage *m = messages.firstMessage(); m != nullptr; m = m->next()) result.push_back(m->messageNumber());
    return result;
  }
  std::string text() {
    std::string all;
    for (const aMessage *m = messages.firstMessage(); m != nullptr; m = m->next())
      all += messages.formatMessage(*m, false);
    return all;
  }

private:
  std::vector<std::string> wordsField;
  std::vector<char *> pointersField;
  anInformationPacket informationField{0, 0, 0, &messages};
  std::unique_ptr<aModuleParameterBlock> blockField;
};

class IntonationModuleTest : public ::testing::Test {
protected:
  void SetUp() override { folder.write(); }
  // The smallest set of words that setup accepts with this folder.
  std::vector<std::string> model() const { return {"-directory", folder.folder(), "-parameters", folder.path("nnparams")}; }
  // The additions come last, so a repeated keyword such as "-parameters" follows the good one.
  std::vector<std::string> model(std::vector<std::string> more) const {
    std::vector<std::string> words = model();
    words.insert(words.end(), more.begin(), more.end());
    return words;
  }
  // A tree of two major phrases.
  static void TwoMajorPhrases(anIntonationTreeBuilder &tree) {
    tree.minorPhrase({Plain("ta"), Accented("na")});
    // The flag true opens a second major phrase; without it the words would join the first.
    tree.minorPhrase({Accented("da")}, true);
  }
  // Hands the tree to the module in a tree packet; true when the same
  // packet comes back.
  bool intonate(aModuleParameterBlock *block, aTTSTree &tree) {
    // The packet lives for this call only, while the tree stays with the caller and can be
    // examined afterwards.
    aChannelSpeechTreePacket packet(1, 0, 7, &tree, &messages);
    return IntonationModule(block, &packet) == &packet;
  }
  // Steps along the phrases without looking for the end, so the index must be below their number.
  // The result is a copy.
  static std::vector<int32_t> Targets(aTTSTree &tree, int index) {
    auto *phrase = static_cast<aMajorPhrase *>(tree.majorPhraseLevel().first());
    for (int i = 0; i < index; ++i) phrase = static_cast<aMajorPhrase *>(phrase->nextNode());
    return phrase->f0BufferField;
  }

  aModelFolder folder;
  aMessageList messages{true};
};

// Each case expects its one message and no other. An empty "-parameters" after a good one is
// refused, a missing directory has its own number, and a directory name of 301 characters is
// refused before any file is looked for by name.
TEST_F(IntonationModuleTest, SetupRefusals) {
  struct aCase {
    std::vector<std::string> words;
    std::vector<uint16_t> numbers;
  };
  const aCase cases[] = {
      {model({"-file", folder.path("absent.tree")}), {40302}},
      {model({"-parameters", ""}), {40303}},
      {{"-parameters", folder.path("nnparams")}, {15401}},
      {{"-directory", folder.folder(), "-parameters", folder.path("absent")}, {40205}},
      {{"-directory", "/" + std::string(300, 'd'), "-parameters", "nnparams"}, {40309}},
  };
  for (const aCase &c : cases) {
    aSetupRun run(c.words);
    EXPECT_EQ(run.block(), nullptr) << run.text();
    EXPECT_EQ(run.numbers(), c.numbers) << run.text();
  }
}

TEST_F(IntonationModuleTest, HelpPostsTheUsage) {
  aSetupRun run({"-help"});
  // No block comes back, as after an error, but the message has the severity of a usage text.
  EXPECT_EQ(run.block(), nullptr);
  ASSERT_EQ(run.numbers(), std::vector<uint16_t>{40305});
  EXPECT_EQ(run.messages.firstMessage()->severity(), usageSeverity);
  EXPECT_EQ(run.messages.firstMessage()->messageText(),
            "Usage: inton [-directory <dataFileDir> ] [-d0 {DebugFZero} ] [-da {DebugAnchors} ] [-dc "
            "{DebugAccentCurve} ] [-dd {DebugFZeroDeviation} ] [-de {DebugPredictNiso} ] [-dg {DebugAccentGroup} ] "
            "[-di {DebugImposeNiso} ] [-dn {DebugNisoHat} ] [-do {DebugOveralls} ] [-dp {DebugPhraseCurve} ] [-dr "
            "{DebugFZeroRescale} ] [-du {DebugAugmentedPhraseCurve} ] [-f0file <input-file> ] [-file <input-file> ] "
            "[-help][-output <output-file>]-parameters <parameter-file>");
}

TEST_F(IntonationModuleTest, OptionsReachTheBlock) {
  aSetupRun run(model({"-dg", "-da", "-f0file", "f0.txt", "-xmloutput", "x.xml"}));
  ASSERT_NE(run.block(), nullptr) << run.text();
  EXPECT_TRUE(run.block()->debugFlag(DebugAccentGroup));
  EXPECT_TRUE(run.block()->debugFlag(DebugAnchors));
  // A flag not given stays off, which shows that the debug switches do not set one another.
  EXPECT_FALSE(run.block()->debugFlag(DebugFZero));
  EXPECT_EQ(run.block()->f0FileName(), aString("f0.txt"));
  EXPECT_EQ(run.block()->getXMLOutputFileName(), aString("x.xml"));
  // The name under which the model is shared holds the full path of the parameter file, followed
  // by a bar.
  const std::string key = run.block()->resourceName().text();
  EXPECT_EQ(key.front(), '/');
  EXPECT_NE(key.find("/nnparams|"), std::string::npos) << key;
}

TEST_F(IntonationModuleTest, OutputKeywordIsSpelledOuput) {
  aSetupRun wrong(model({"-output", folder.path("t.tree")}));
  EXPECT_EQ(wrong.block(), nullptr);
  EXPECT_EQ(wrong.messages.highestSeverity(), errorSeverity);
  EXPECT_EQ(wrong.messages.messageCount(), 2u) << "the unknown keyword and the stray path: " << wrong.text();

  for (const char *keyword : {"-o", "-ouput"}) {
    // An output file for each keyword, so the second round cannot pass on what the first one
    // wrote.
    const std::string out = folder.path(std::string("t") + keyword + ".tree");
    aSetupRun run(model({keyword, out}));
    ASSERT_NE(run.block(), nullptr) << run.text();
    anIntonationTreeBuilder tree;
    TwoMajorPhrases(tree);
    EXPECT_TRUE(intonate(run.block(), *tree.tree));
    EXPECT_EQ(messages.messageCount(), 0u);
    // Reads the written tree back into a new one, to prove that the targets were computed before
    // the file was written.
    aTTSTree reread(100, nullptr, maleVoice);
    reread.read(aString(out.c_str()), false);
    EXPECT_EQ(Targets(reread, 1), Targets(*tree.tree, 1)) << keyword;
    // Two empty lists would also be equal, so the comparison above needs this check.
    EXPECT_FALSE(Targets(reread, 1).empty());
  }
}

TEST_F(IntonationModuleTest, InputFileReplacesThePacketsTree) {
  const std::string stored = folder.path("stored.tree");
  {
    // The builder goes out of scope once the tree is on disk, and what the module uses later comes
    // from the file.
    anIntonationTreeBuilder tree;
    TwoMajorPhrases(tree);
    tree.tree->write(aString(stored.c_str()), false);
  }
  aSetupRun run(model({"-file", stored}));
  ASSERT_NE(run.block(), nullptr) << run.text();
  anIntonationTreeBuilder other;
  // This tree has a single major phrase and the stored one has two, so targets at index 1 can come
  // from the stored tree alone.
  other.minorPhrase({Accented("ta")});
  EXPECT_TRUE(intonate(run.block(), *other.tree));
  EXPECT_EQ(messages.messageCount(), 0u) << run.text();
  ASSERT_NE(run.block()->storedTree(), nullptr);
  EXPECT_FALSE(Targets(*run.block()->storedTree(), 1).empty());
  EXPECT_TRUE(Targets(*other.tree, 0).empty()) << "the packet's own tree is left alone";
}

TEST_F(IntonationModuleTest, ModelGivesEveryMajorPhraseItsTargets) {
  aSetupRun run(model());
  ASSERT_NE(run.block(), nullptr) << run.text();
  anIntonationTreeBuilder tree;
  TwoMajorPhrases(tree);
  EXPECT_TRUE(intonate(run.block(), *tree.tree));
  EXPECT_EQ(messages.messageCount(), 0u);
  const aMajorPhrase *first = tree.firstMajor();
  // The same count as in computePhraseIntonation, with each end cut to 5 ms before subtracting.
  EXPECT_EQ(Targets(*tree.tree, 0).size(), (first->endTime() / 5) - (first->startTime() / 5));
  EXPECT_EQ(Targets(*tree.tree, 1).size(), (tree.major->endTime() / 5) - (tree.major->startTime() / 5));
  // The module must take its message handler off the tree again, since the tree outlives the call.
  EXPECT_FALSE(tree.tree->hasMessageHandler());

  // A packet that holds no tree is not passed on; the entry returns null for it.
  aChannelTextPacket text(1, 0, 3, 0, "hello", 5, 2, &messages);
  EXPECT_EQ(IntonationModule(run.block(), &text), nullptr);
}

TEST_F(IntonationModuleTest, TargetsFileReplacesTheModel) {
  const std::string f0 = folder.path("f0.txt");
  // The -1 closes the list for the first phrase, and the "x" ends reading, so 150 is not taken.
  std::ofstream(f0) << "120 130\n-1 140 x 150";
  aSetupRun run(model({"-f0file", f0}));
  ASSERT_NE(run.block(), nullptr) << run.text();

  anIntonationTreeBuilder two;
  TwoMajorPhrases(two);
  EXPECT_TRUE(intonate(run.block(), *two.tree));
  EXPECT_EQ(Targets(*two.tree, 0), (std::vector<int32_t>{120, 130}));
  EXPECT_EQ(Targets(*two.tree, 1), (std::vector<int32_t>{140}));

  anIntonationTreeBuilder one;
  // With one major phrase the numbers after -1 have nowhere to go and are dropped.
  one.minorPhrase({Accented("ta")});
  ReadTargetsFile(aString(f0.c_str()), *one.tree);
  EXPECT_EQ(Targets(*one.tree, 0), (std::vector<int32_t>{120, 130}));

  anIntonationTreeBuilder none;
  none.minorPhrase({Accented("ta")});
  testing::internal::CaptureStderr();
  // A file that cannot be opened is noted on stderr and leaves the tree as it was, without an
  // exception.
  ReadTargetsFile(aString(folder.path("absent").c_str()), *none.tree);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not open input file '" + folder.path("absent") + "'\n");
  EXPECT_TRUE(Targets(*none.tree, 0).empty());
}

// The same words first fail and then succeed once the scale file is there, so a failed build must
// not be kept under its key. The two later runs are alive together and must hold the very same
// model object, not just equal ones.
TEST_F(IntonationModuleTest, ChannelsShareOneModelAndAFailedBuildIsRetried) {
  aModelFolder other;
  other.files["Scalefile"] = aModelFolder::missing;
  other.write();
  const std::vector<std::string> words = {"-directory", other.folder(), "-parameters", other.path("nnparams")};
  aSetupRun failed(words);
  EXPECT_EQ(failed.block(), nullptr);
  EXPECT_EQ(failed.numbers(), std::vector<uint16_t>{40203});

  other.files["Scalefile"] = "Accent * 1\n";
  other.write();
  aSetupRun first(words), second(words);
  ASSERT_NE(first.block(), nullptr) << first.text();
  ASSERT_NE(second.block(), nullptr);
  EXPECT_EQ(&first.block()->model(), &second.block()->model());

  // The key keeps letter case: another spelling is another model.
  aSetupRun upper({"-directory", other.folder(), "-parameters", other.path("NNPARAMS")});
  EXPECT_EQ(upper.block(), nullptr) << "no such file";
}

TEST_F(IntonationModuleTest, UnwritableXMLOutputIsReported) {
  // The folder in the path does not exist, so the file cannot be created. Setup does not try it;
  // the error comes when a tree is handled, and the packet is still returned.
  aSetupRun run(model({"-xmloutput", folder.folder() + "/missing/out.xml"}));
  ASSERT_NE(run.block(), nullptr);
  anIntonationTreeBuilder tree;
  tree.minorPhrase({Accented("ta")});
  EXPECT_TRUE(intonate(run.block(), *tree.tree));
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 40304);
  EXPECT_EQ(messages.firstMessage()->severity(), errorSeverity);
}

// A failure in the module entry names this module, not another one.
TEST(IntonationModuleMessages, EachMessageOfTheModuleEntryNamesTheModule) {
  const aTreeModuleDescription &module = IntonationModuleDescription();
  for (const aTreeModuleMessage *message :
       {&module.noTree, &module.moduleException, &module.invalidBlock, &module.xmlOutputFailed})
    EXPECT_EQ(std::string(message->text).rfind("intonation: ", 0), 0u) << message->number << ": " << message->text;
}

TEST_F(IntonationModuleTest, ModelFailureIsReportedAndThePacketGoesOn) {
  aSetupRun run(model());
  ASSERT_NE(run.block(), nullptr);
  anIntonationTreeBuilder tree;
  tree.minorPhrase({Accented("ta")});
  tree.minorPhrase({Accented("da")}, true);
  // Takes away the end time of the second major phrase, which computePhraseIntonation refuses with
  // 40312. The first phrase was finished by then and keeps its targets.
  tree.major->lastMinorPhrase()->finalSilence().endTimeField = UndefinedTiming;
  EXPECT_TRUE(intonate(run.block(), *tree.tree));
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 40312);
  EXPECT_FALSE(Targets(*tree.tree, 0).empty()) << "targets made before the failure stay";
  // The handler must come off on the failure path as well.
  EXPECT_FALSE(tree.tree->hasMessageHandler());
}

} // namespace
