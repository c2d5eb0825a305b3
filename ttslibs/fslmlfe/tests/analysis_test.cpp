// The transducer cascade: machine names, debug machine files, empty results.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "chanpack/channel_text_packet.h"
#include "chanpack/module_step_control.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "fslmlfe_test_support.h"
#include "fslmlfe/message_list_sink.h"
#include "fslmlfe/message_list_sink.h"
#include "handler_loan.h"
#include "ovfsl/fsm_read.h"
#include "ovfsl/fsm_read.h"

namespace {

// Debug machine files go to the current folder: each test runs in its own.
class aCurrentFolder {
 public:
  // The old folder is stored before the change, as the member is initialized ahead of the body.
  explicit aCurrentFolder(const std::string& Path) : previousField(std::filesystem::current_path()) {
    std::filesystem::current_path(Path);
  }
  ~aCurrentFolder() { std::filesystem::current_path(previousField); }

 private:
  std::filesystem::path previousField;
};

// Runs a German front end over a kit of small machine files; the tests judge it by its messages,
// its tree and the debug files in the scratch folder.
class FSLMLFrontEndAnalysisTest : public ::testing::Test {
 protected:
  // Each call makes a new front end, whose machine counter starts again at 1. The messages of
  // earlier runs stay until a test clears them.
  void open(const std::vector<std::string>& extra) {
    std::vector<std::string> words = {"-german", "-dd", kit.path()};
    words.insert(words.end(), extra.begin(), extra.end());
    run = std::make_unique<aSetupRun>(words);
    ASSERT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
  }
  // True when text is left in the buffer.
  bool analyse(const std::string& text, const aModuleStepControl* control = nullptr) {
    // An exception ends up in messages and gives false, the same as a text used up, so a test that
    // cares has to look at the messages.
    anFSLBasedMLFrontEnd& frontEnd = *run->frontEnd();
    anFSLMLFEHandlerLoan loan(frontEnd, messages, control);
    frontEnd.takeText(0, text.data(), static_cast<uint32_t>(text.size()));
    try {
      return frontEnd.process();
    } catch (const anException& failure) {
      failure.report(messages);
    }
    return false;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(work.path() + "/" + name); }

  // Destruction runs backwards through these members: the front end goes before its kit, and the
  // former folder is current again before the scratch folder goes.
  aGermanKit kit{theFullLabelFile, IdentityMachine(15)};
  aScratchFolder work;
  aCurrentFolder here{work.path()};
  std::unique_ptr<aSetupRun> run;
  aMessageList messages{true};
};

// Asks for a stop once it has been consulted Allowed times.
class aCountingStepControl : public aModuleStepControl {
 public:
  explicit aCountingStepControl(int Allowed) : allowedField(Allowed) {}
  // Counts its own calls, hence the mutable field in a const method. With 1 allowed, the first
  // call compares 1 > 1 and lets the work go on, the second compares 2 > 1 and stops it; with 0
  // the first call stops it.
  bool stopRequested() const override { return ++askedField > allowedField; }
  bool takesAudio() override { return false; }
  bool handOnAudio(std::unique_ptr<aWaveSyntPacket>&) override { return false; }

 private:
  int allowedField;
  mutable int askedField = 0;
};

// Six digits with leading zeros, as the front end names its files: 2 and "ilex" give
// "debug000002.ilex.fsm".
std::string Numbered(int n, const char* tag) {
  char name[64];
  std::snprintf(name, sizeof name, "debug%06d.%s.fsm", n, tag);
  return name;
}

// One call numbers 43 machines: 1 is the normalized text, 2 to 9 come from the eight lexical
// steps, 10 is the lexical result, 11 to 42 come from the 32 phonetic steps and 43 is the phonetic
// result. Flag 28 writes the steps, flag 26 the lexical result.
TEST_F(FSLMLFrontEndAnalysisTest, StepFilesFollowTheCounterAndTheirFlags) {
  const struct {
    uint32_t flags;
    bool lexicalWritten;
  } cases[] = {{1u << 28, false}, {(1u << 28) | (1u << 26), true}};
  for (const auto& c : cases) {
    // Both cases use the same file names, so files left by the first could pass for output of the
    // second.
    for (const auto& entry : std::filesystem::directory_iterator(work.path())) std::filesystem::remove(entry);
    open({"-debugflags", std::to_string(c.flags)});
    analyse("ab ab");
    EXPECT_FALSE(HasMessage(messages, 49123)) << ::testing::PrintToString(MessageNumbers(messages));
    // The last normalization step is never written.
    EXPECT_FALSE(exists(Numbered(1, "normalized.text")));
    for (int n = 2; n <= 9; ++n) EXPECT_TRUE(exists(Numbered(n, "ilex"))) << n;
    EXPECT_EQ(exists(Numbered(10, "lexical")), c.lexicalWritten);
    EXPECT_TRUE(exists(Numbered(11, "iphon")));
    EXPECT_TRUE(exists(Numbered(42, "iphon")));
    EXPECT_FALSE(exists(Numbered(43, "phonetic")));
    // A written file is a machine file again.
    aMessageList readMessages;
    aMessageListSink sink(readMessages);
    const std::string written = work.path() + "/" + Numbered(2, "ilex");
    std::unique_ptr<anFSM> back = FSMRead(sink, written.c_str(), nullptr, nullptr, false, "back");
    ASSERT_NE(back, nullptr);
    // Six labels in a row need seven states.
    EXPECT_EQ(back->numberOfStates(), 7u);  // a b ## a b ##
  }
}

// The second call numbers its machines 44 to 86, so its lexical result is 10 + 43 = 53, and the
// next name asked for gets 87.
TEST_F(FSLMLFrontEndAnalysisTest, TheCounterGoesOnAcrossCalls) {
  open({"-debugflags", std::to_string(1u << 26)});
  analyse("ab");
  analyse("ab");
  EXPECT_TRUE(exists(Numbered(10, "lexical")));
  EXPECT_TRUE(exists(Numbered(53, "lexical")));  // 43 machines a call
  EXPECT_EQ(run->frontEnd()->debugMachineName("x"), aString("debug000087.x.fsm"));
}

TEST_F(FSLMLFrontEndAnalysisTest, ALinkAtADebugFileNameIsReplacedNotFollowed) {
  const std::string target = work.path() + "/elsewhere";
  std::ofstream(target) << "keep";
  // The link has to be in place before the analysis, under the name that the first lexical result
  // will take.
  ASSERT_EQ(::symlink(target.c_str(), (work.path() + "/" + Numbered(10, "lexical")).c_str()), 0);
  open({"-debugflags", std::to_string(1u << 26)});
  analyse("ab");
  EXPECT_EQ(ReadFile(target), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(work.path() + "/" + Numbered(10, "lexical")));
  EXPECT_GT(std::filesystem::file_size(work.path() + "/" + Numbered(10, "lexical")), 0u);
}

// The folder loses its write permission only after the front end is open and gets it back before
// the fixture clears up. The warning must name the file that could not be written, while the
// absence of 49123 shows that no composition came out empty.
TEST_F(FSLMLFrontEndAnalysisTest, AnUnwritableFolderCostsOnlyAWarning) {
  open({"-debugflags", std::to_string(1u << 26)});
  ::chmod(work.path().c_str(), 0500);
  {
    // Permissions do not bind the superuser; no one makes a file in /proc.
    const aCurrentFolder unwritable(::geteuid() == 0 ? "/proc" : work.path());
    analyse("ab");
  }
  ::chmod(work.path().c_str(), 0700);
  EXPECT_TRUE(HasMessage(messages, 49150));
  EXPECT_NE(MessageText(messages, 49150).find("debug000010.lexical.fsm"), std::string::npos);
  EXPECT_FALSE(HasMessage(messages, 49123));
}

TEST_F(FSLMLFrontEndAnalysisTest, AStopEndsTheChunkBetweenCompositionsAndLeavesNoTree) {
  // The kit makes 41 compositions a chunk.
  const struct {
    int allowed;
    uint32_t compositions;
    bool treeMade;
  } cases[] = {{0, 0, false}, {1, 1, false}, {20, 20, false}, {1000, 41, true}};
  // The control is asked once before each composition, so the number allowed is the number made,
  // up to all 41: one normalizing, eight lexical and 32 phonetic.
  for (const auto& c : cases) {
    // Verbose is needed because the compositions are counted by their 49121 messages.
    open({"-verbose"});
    messages.clear();
    // Starts from a tree without words, so that a word found later comes from this analysis.
    run->frontEnd()->tree()->clear(false, false);
    const aCountingStepControl control(c.allowed);
    // The blank line ends the first chunk, so the last "ab" is still waiting, whether the chunk
    // was stopped or finished.
    EXPECT_TRUE(analyse("ab ab\n\nab", &control)) << "the next chunk waits: " << c.allowed;
    EXPECT_EQ(CountMessages(messages, 49121), c.compositions) << c.allowed;
    // A stop is no error, and nothing of that severity may be reported.
    EXPECT_LT(messages.highestSeverity(), errorSeverity) << c.allowed << ::testing::PrintToString(MessageNumbers(messages));
    EXPECT_EQ(run->frontEnd()->tree()->wordLevel().first() != nullptr, c.treeMade) << c.allowed;
    EXPECT_EQ(run->frontEnd()->lexicalAnalysisMachine(), nullptr) << "the chunk's machines are freed";
  }
}

TEST_F(FSLMLFrontEndAnalysisTest, VerboseReportsEveryStepAndTheWhole) {
  open({"-verbose"});
  analyse("ab");
  EXPECT_EQ(CountMessages(messages, 49121), 41u);
  EXPECT_EQ(CountMessages(messages, 49122), 41u);
  EXPECT_EQ(CountMessages(messages, 49113), 2u);
  EXPECT_EQ(CountMessages(messages, 49112), 1u);
  EXPECT_EQ(CountMessages(messages, 49120), 1u);
  // The text "ab" is a chain of a, b and ##: three arcs between four states.
  EXPECT_NE(MessageText(messages, 49122).find("debug000001.normalized.text.fsm\"; it has 4 state(s) and 3 arc(s)"),
            std::string::npos)
      << MessageText(messages, 49122);
}

// With flag 28 set, a cascade that ran would write file 2, so its absence shows that the steps
// were skipped.
TEST_F(FSLMLFrontEndAnalysisTest, ATextOfEscapesOnlySkipsTheCascadeAndFillsTheTree) {
  open({"-debugflags", std::to_string(1u << 28)});
  analyse("  \\(ta\\) \\!*H*  ");
  EXPECT_FALSE(exists(Numbered(2, "ilex")));
  // The text after << is evaluated only when the check fails, and then there is at least one
  // message for back() to return.
  EXPECT_LT(messages.highestSeverity(), errorSeverity) << MessageText(messages, MessageNumbers(messages).back());
  aTTSTree& tree = *run->frontEnd()->tree();
  auto* word = static_cast<aWord*>(tree.wordLevel().first());
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(std::string(word->lemmaField.text()), "[TTS phonetic transcription]");
  // Two spaces stand before the first escape, so it begins at position 2.
  EXPECT_EQ(word->positionField, 2u);
  EXPECT_EQ(std::string(word->orthographyField.text()), "\\(ta\\)");  // no braces: the escape as written
  // Every escape has to be taken off the queue, or it would be left for the next chunk.
  EXPECT_TRUE(run->frontEnd()->escapesQueue().isEmpty());
}

// Each case sets a single flag and looks for a line of that stage, and for the lack of one that
// belongs to another stage.
TEST_F(FSLMLFrontEndAnalysisTest, EachTraceFlagTracesItsOwnStage) {
  const struct {
    unsigned member;
    const char* present;
    const char* absent;
  } cases[] = {
      {6, "[fslmlfe.analyzeText] Entered; input normalizers = 1; lexical analyzers = 8; phonetic analyzers = 32.",
       "[fslmlfe.compose] Entered"},
      {8, "[fslmlfe.compose] Entered; RightMachine is \"", "[fslmlfe.normalizeInput] Entered"},
      {10, "[fslmlfe.buildTree] Entered; input machine states = 4; has escapes = false.", "[fslmlfe.compose]"},
      {11, "[fslmll1x.getInputText] The input text machine as built by the lexer:\n~~~~~~", "[fslmlfe."},
  };
  for (const auto& c : cases) {
    open({"-debugflags", std::to_string(1u << c.member)});
    ::testing::internal::CaptureStderr();
    // Captured only from here, so traces written while the front end opens do not count.
    analyse("ab");
    const std::string traced = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(traced.find(c.present), std::string::npos) << c.member << "\n" << traced;
    EXPECT_EQ(traced.find(c.absent), std::string::npos) << c.member << "\n" << traced;
  }
}

TEST(FSLMLFrontEndEmptyResultTest, ALexicalModelAcceptingNothingIsNamedAndTheClientGetsATree) {
  aGermanKit kit{theFullLabelFile, IdentityMachine(15)};
  // Replaces the kit's lexical model, under the default name made for German, before the front end
  // is set up.
  kit.folder.write("ldeudes.i2m.fsm", EmptyStringMachine());
  aSetupRun run({"-german", "-dd", kit.path()});
  ASSERT_FALSE(run.failed());
  aMessageList messages{true};
  const std::string text = "ab ba\n\nab";
  // The text starts at position 100, and its first chunk "ab ba\n\n" has seven characters, so the
  // second begins at 107.
  aChannelTextPacket packet(1, 2, 3, 100, text.data(), static_cast<uint32_t>(text.size()), 0, &messages);
  std::unique_ptr<aPacket> result(FSLMLFrontEndModule(run.block(), &packet));
  // The client still gets a speech tree packet, although the composition came out empty.
  ASSERT_NE(dynamic_cast<aChannelSpeechTreePacket*>(result.get()), nullptr);
  const std::string reported = MessageText(messages, 49123);
  EXPECT_NE(reported.find("[fslmlfe.compose] The composition with \""), std::string::npos) << reported;
  EXPECT_NE(reported.find("i2m.fsm\" resulted in an empty machine.  The input text being processed is at buffer "
                          "position 100 and has the value \"ab ba\\n\\n\"."),
            std::string::npos)
      << reported;
  // The chunk is not read again: the next call goes on after it.
  messages.clear();
  // Brings no text of its own, so what is analysed now is the "ab" left in the buffer.
  aChannelTextPacket empty(1, 2, 4, noTextPosition, "", 0, 0, &messages);
  std::unique_ptr<aPacket> next(FSLMLFrontEndModule(run.block(), &empty));
  EXPECT_NE(MessageText(messages, 49123).find("position 107 and has the value \"ab\""), std::string::npos)
      << MessageText(messages, 49123);
}

}  // namespace
