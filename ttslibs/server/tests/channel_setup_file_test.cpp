// The channel set-up file: variable and module lines, ${NAME} references,
// the default variables and module folders, refused module lines, and the
// sequence cleared by any failing line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "server/channel_setup_file.h"
#include "server/module_sequence.h"
#include "test_modules.h"

namespace {

// Sets an environment variable for one scope.
class anEnvironmentVariable {
public:
  // Remembers the value found at the start so that the destructor can put it back. hadField keeps
  // a variable that was unset apart from one that was set but empty.
  anEnvironmentVariable(const char *name, const char *value) : nameField(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char *old = std::getenv(name))
      oldField = old, hadField = true;
    setenv(name, value, 1);
  }
  ~anEnvironmentVariable() {
    if (hadField)
      setenv(nameField.c_str(), oldField.c_str(), 1);
    else
      unsetenv(nameField.c_str());
  }

private:
  std::string nameField;
  std::string oldField;
  bool hadField = false;
};

// Gives each test a folder for set-up files and a sequence to load them into. The process id in
// the folder's name keeps test processes running side by side apart; tests within one process use
// the same name in turn, which works because TearDown removes the folder.
class SetupFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("setup_file_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string write(const std::string &content, const std::string &name = "test.chn") {
    const std::string path = (folder / name).string();
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before the path is handed to a reader.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // Overwrites the same test.chn each time. The variables and the message list carry over from one
  // load to the next, so a test that loads repeatedly clears what it wants to check afresh.
  bool load(const std::string &content) {
    return sequence.loadChannelInitializationFile(write(content).c_str(), variables, true);
  }
  // The cast is unchecked: the index must be that of a module whose data block is an
  // aTestModuleBlock.
  const aTestModuleBlock &block(uint16_t index) {
    return *static_cast<aTestModuleBlock *>(sequence.moduleAt(index)->dataBlock());
  }

  std::filesystem::path folder;
  // The order of these members matters. The sequence is given the address of listPointer, which
  // points to list, and members are destroyed in reverse order, so the sequence goes before the
  // list and the module registration.
  aTestModuleRegistration modules;
  aMessageList list{true, 80, 3};
  aMessageList *listPointer = &list;
  aModuleSequence sequence{&listPointer};
  aChannelVariables variables;
};

TEST_F(SetupFileTest, VariableLinesSetChannelVariables) {
  struct aCase {
    const char *line;
    const char *value;
  };
  // A value ends at the first blank, and quotes do not hold words together: "a b" in quotes gives
  // the opening quote and a. Further equals signs and blanks before the value are passed over, so
  // "NAME == = value" still gives value.
  const aCase cases[] = {
      {"NAME = word", "word"},         {"NAME = first second", "first"}, {"NAME\t=\tvalue", "value"},
      {"  NAME =value", "value"},      {"NAME == = value", "value"},     {"NAME = ${EARLIER}/x", "e/x"},
      {"NAME = \"a b\"", "\"a"},       {"NAME =", ""},
  };
  for (const aCase &c : cases) {
    // Set anew for every case, or the NAME of the case before could satisfy the check.
    variables = {{"EARLIER", "e"}};
    EXPECT_TRUE(load(std::string(c.line) + "\n")) << c.line;
    EXPECT_EQ(variables["NAME"], c.value) << c.line;
    EXPECT_EQ(sequence.size(), 0u);
  }
  EXPECT_EQ(list.messageCount(), 0u);
}

TEST_F(SetupFileTest, CommentsBlankLinesAndCarriageReturnsAreSkipped) {
  // The last line has no line end and must still be read; the line with two carriage returns
  // counts as blank.
  EXPECT_TRUE(load("# a comment\r\n\r\n   \t\r\n\r\r\n  # indented comment\r\nA = 1\r\nfrontend testpass -x\r\n"
                   "source testpass"));
  EXPECT_EQ(variables["A"], "1");
  ASSERT_EQ(sequence.size(), 2u);
  EXPECT_EQ(sequence.moduleAt(0)->argumentString(), "-x");
  // The argument vector starts with argv0, so a module's own arguments begin at index 1, while
  // argumentString holds just the text after the module's name.
  EXPECT_EQ(block(0).arguments, (std::vector<std::string>{"argv0", "-x"}));
  EXPECT_EQ(sequence.moduleAt(1)->name(), "source");
  EXPECT_EQ(sequence.moduleAt(1)->moduleId(), 1);
  // A byte-order mark before the first line is read as nothing, before a
  // comment, a variable or a module line alike; anywhere else it is text.
  for (const char *first : {"# a comment", "A = 1", "frontend testpass -x"}) {
    sequence.clear();
    list.clear();
    EXPECT_TRUE(load(std::string("\xef\xbb\xbf") + first + "\nsource testpass\n")) << first;
    // The source line makes one module in every case; a first line that is itself a module line
    // makes the second.
    EXPECT_EQ(sequence.size(), first[0] == 'f' ? 2u : 1u) << first;
    EXPECT_EQ(list.messageCount(), 0u) << first;
  }
  sequence.clear();
  // On the second line the mark stands before the #, so the line is no longer a comment and the
  // load fails.
  EXPECT_FALSE(load("source testpass\n\xef\xbb\xbf# not first\n"));
}

TEST_F(SetupFileTest, ModuleLinesCreateInternalModulesInFileOrder) {
  // The word internal may stand between role and module name, in capitals or not, or be left out.
  // Role names keep the case they were written in.
  EXPECT_TRUE(load("frontend testpass -d \"two words\" last\n"
                   "Duration INTERNAL testnocontrol\n"
                   "wavesynt internal\ttestpass   -rate  11\n"));
  ASSERT_EQ(sequence.size(), 3u);
  EXPECT_EQ(block(0).arguments, (std::vector<std::string>{"argv0", "-d", "two words", "last"}));
  EXPECT_EQ(block(0).trailingNulls, 2);
  EXPECT_EQ(sequence.moduleAt(1)->name(), "Duration");
  EXPECT_EQ(static_cast<anInternalModule *>(sequence.moduleAt(1))->internalModuleName(), "testnocontrol");
  EXPECT_EQ(block(1).arguments, std::vector<std::string>{"argv0"});
  // The argument string keeps the blanks between its words but not those before the first;
  // splitting into words happens separately for the vector.
  EXPECT_EQ(sequence.moduleAt(2)->argumentString(), "-rate  11");
  EXPECT_EQ(block(2).arguments, (std::vector<std::string>{"argv0", "-rate", "11"}));
  EXPECT_EQ(list.messageCount(), 0u);
}

TEST_F(SetupFileTest, RefusedLinesClearTheSequenceAndStopReading) {
  struct aCase {
    const char *line;
    std::vector<uint16_t> messages;
  };
  // The messages are listed in the order they are written, from the particular cause to the
  // general one. A variable line needs a blank before its equals sign: "name=value word" is
  // refused with 46591 although "NAME =value" is accepted. A module that throws ends in 46508, one
  // that merely fails in 46505, and a fault in a variable gives 46581 alone.
  const aCase cases[] = {
      {"frontend THREAD testpass", {46517, 46505}},
      {"frontend thread testpass", {46517, 46505}},
      {"frontend LOCAL testpass", {46517, 46505}},
      {"frontend REMOTE HOST me@host:99 VIA tcp testpass", {46517, 46505}},
      {"frontend REMOTE host h VIA tcp testpass", {46504, 46517, 46505}},
      {"frontend REMOTE HOST h via tcp testpass", {46503, 46517, 46505}},
      {"frontend REMOTE", {46504, 46517, 46505}},
      {"name=value word", {46591}},
      {"VOICE=${QVOX_ROOT}", {46591}},
      {"frontend", {46401, 46502, 46517, 46505}},
      {"frontend testnomodule", {46402, 46502, 46516, 46505}},
      {"frontend testfail -x", {59001, 46516, 46505}},
      {"frontend testthrow", {59002, 46516, 46508}},
      {"frontend testthrow -std", {46516, 46508}},
      {"frontend testpass ${NO_SUCH_VARIABLE}", {46581}},
      {"frontend testpass ${OPEN", {46581}},
      {"LOOP = ${LOOP}x", {46581}},
  };
  // Two good modules precede each refused line, so a return to this count shows that they were
  // destroyed, not just dropped from the sequence. It is compared with the count at the start and
  // not with zero.
  const int before = aTestModuleBlock::live;
  for (const aCase &c : cases) {
    list.clear();
    variables.clear();
    // Captured to keep the test's output quiet; the text is not compared here.
    testing::internal::CaptureStderr();
    // The AFTER line would set a variable if reading went on past the refused line.
    EXPECT_FALSE(load(std::string("first testpass\nsecond testpass\n") + c.line + "\nAFTER = 1\n")) << c.line;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(MessageNumbers(list), c.messages) << c.line;
    EXPECT_EQ(sequence.size(), 0u) << c.line;
    EXPECT_EQ(aTestModuleBlock::live, before) << c.line;
    EXPECT_EQ(variables.count("AFTER"), 0u) << c.line;
  }
}

// Each way a line's variables cannot be expanded is one numbered message
// naming the file and the line, and the reason; no plain line is written.
TEST_F(SetupFileTest, AVariableFaultIsNamedByFileAndLine) {
  // SELF comes from the client, not from the file. In the last case each replacement puts two
  // references in place of one, so the text would grow as well as never settle.
  const struct {
    const char *self; // the client's value of SELF
    const char *line;
    const char *reason;
  } cases[] = {
      {"x", "frontend testpass ${NEVER_SET_ANYWHERE}", "not set"},
      {"x", "frontend testpass ${SELF", "no closing brace"},
      {"${SELF}", "frontend testpass ${SELF}", "without end"},
      {"a${SELF}${SELF}", "V = ${SELF}", "without end"},
  };
  for (const auto &c : cases) {
    list.clear();
    variables = {{"SELF", c.self}};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load(std::string("# first\n") + c.line + "\n")) << c.line;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.line;
    ASSERT_EQ(MessageNumbers(list), std::vector<uint16_t>{46581}) << c.line;
    const aMessage *message = FindMessage(list, 46581);
    // Insert 2 is the line number: the comment line counts, so the faulty line is the second.
    // Insert 3 holds the reason.
    EXPECT_EQ(message->insertImage(2), "2") << c.line;
    EXPECT_NE(message->insertImage(3).find(c.reason), std::string::npos) << c.line;
  }
}

// A client may name any file as a set-up file: one that is not is refused
// by its name and line number, and nothing of its lines reaches a message or
// the error stream.
TEST_F(SetupFileTest, AFileThatIsNoSetupFileIsNamedNeverQuoted) {
  struct aCase {
    const char *content;
    const char *line;
  };
  const aCase cases[] = {
      {"root:$6$SECRETSALT$SECRETHASH:19000:0:99999:7:::\n", "line 1"},
      {"# comment\n\nSECRET-first-word SECRET second words\n", "line 3"},
      {"first testpass\nSECRET${SECRET_UNSET_NAME}word\n", "line 2"},
      {"SECRET x${SECRET_OPEN\n", "line 1"},
      {"SECRET = ${SECRET_UNSET_NAME}\n", "line 1"},
  };
  for (const aCase &c : cases) {
    list.clear();
    variables.clear();
    const std::string path = write(c.content);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sequence.loadChannelInitializationFile(path.c_str(), variables, true)) << c.content;
    const std::string errors = testing::internal::GetCapturedStderr();
    std::string shown = errors;
    for (const aMessage *message = list.firstMessage(); message != nullptr; message = message->next()) {
      // The inserts are searched as well as the formatted text, since an insert could carry a word
      // from the file that the formatted text does not show.
      for (unsigned i = 1; i <= 5; ++i)
        shown += message->insertImage(i) + "\n";
      shown += list.formatMessage(*message, false) + "\n";
    }
    EXPECT_EQ(shown.find("SECRET"), std::string::npos) << shown;
    // Without this a load that said nothing at all would pass the check above; the message must
    // still say which line of which file.
    EXPECT_NE(shown.find(std::string(c.line) + " of " + path), std::string::npos) << shown;
    EXPECT_EQ(sequence.size(), 0u);
  }
  // Outside a file the module's own name is shown, as before.
  list.clear();
  // Called directly, with no set-up file being read, so the role may appear in the message.
  EXPECT_FALSE(sequence.addInternalModule("role", "unknown", "", 0));
  ASSERT_NE(FindMessage(list, 46401), nullptr);
  EXPECT_EQ(FindMessage(list, 46401)->insertImage(1), "role");
}

// An engine asked to end stops reading before the next module line: the
// modules set up so far go again and the message says where it stopped.
TEST_F(SetupFileTest, AStopRequestEndsTheReadingBeforeTheNextModule) {
  int asked = 0;
  // Answers yes at the second question. The request is put before each module line and not before
  // a variable line: first is asked about and set up, A = 1 passes unasked, and second is where
  // the reading ends.
  sequence.setStopRequest([&] { return ++asked == 2; });
  const int before = aTestModuleBlock::live;
  EXPECT_FALSE(load("first testpass\nA = 1\nsecond testpass\nthird testpass\n"));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(MessageNumbers(list), std::vector<uint16_t>{46512});
  // The module line that was not carried out is the third line of the file, though it would have
  // been the second module.
  EXPECT_EQ(FindMessage(list, 46512)->insertImage(2), "3");
  EXPECT_EQ(sequence.size(), 0u);
  EXPECT_EQ(aTestModuleBlock::live, before);
  // The request refers to the local variable asked, while the sequence outlives this function, so
  // it is taken out before the end. Loading then works as before.
  sequence.setStopRequest(nullptr);
  list.clear();
  EXPECT_TRUE(load("first testpass\nsecond testpass\n"));
  EXPECT_EQ(sequence.size(), 2u);
}

TEST_F(SetupFileTest, LaterSetupsSeeTheTreeAFrontEndLeft) {
  // With -tree the second module leaves a tree of its own behind after its set-up. It therefore
  // sees none itself, nor does the module before it, while both later ones are given the same
  // tree.
  ASSERT_TRUE(load("first testpass\nfront testpass -tree\nsecond testpass\nthird testpass\n"));
  ASSERT_EQ(sequence.size(), 4u);
  EXPECT_EQ(block(0).setupTree, nullptr);
  EXPECT_EQ(block(1).setupTree, nullptr);
  ASSERT_NE(block(1).ownTree, nullptr);
  EXPECT_EQ(block(2).setupTree, block(1).ownTree.get());
  EXPECT_EQ(block(3).setupTree, block(1).ownTree.get());
  // A new file starts without one.
  sequence.clear();
  ASSERT_TRUE(load("after testpass\n"));
  EXPECT_EQ(block(0).setupTree, nullptr);
}

TEST_F(SetupFileTest, FileThatCannotBeOpened) {
  const std::string missing = (folder / "missing.chn").string(), loop = (folder / "loop.chn").string();
  // The link names itself as its target, so following it never reaches a file.
  std::filesystem::create_symlink(loop, loop);
  // The reason after the file's name; as root a file of mode 000 is read.
  const std::pair<std::string, std::string> cases[] = {{missing, "it does not exist"},
                                                       {folder.string(), "it is a folder, not a regular file"},
                                                       {"/dev/null", "it is a device, not a regular file"},
                                                       {loop, "its name is a loop of links"},
                                                       {std::string(), "no file is named"}};
  for (const auto &[name, why] : cases) {
    list.clear();
    EXPECT_FALSE(sequence.loadChannelInitializationFile(name.c_str(), variables, true));
    // Every failure gives the same pair of messages: the first names the function and the file,
    // the last gives the reason in words.
    ASSERT_EQ(MessageNumbers(list), (std::vector<uint16_t>{46507, 46519})) << name;
    EXPECT_EQ(list.formatMessage(*list.firstMessage(), false),
              "aModuleSequence::loadChannelInitializationFile: " + name);
    EXPECT_EQ(list.formatMessage(*list.lastMessage(), false),
              "The set-up file " + name + " cannot be read: " + why);
  }
}

TEST_F(SetupFileTest, ModuleSubfolderDuringAModuleLine) {
  // The language folder becomes part of QVOX_TARGET_DIR, and the module's subfolder is added at
  // its end: engusg and then the dot that stands for duration.
  variables["QVOX_LANGUAGE_SUBDIR"] = "engusg";
  EXPECT_TRUE(load("duration testpass ${QVOX_MODULE_SUBDIR} ${QVOX_TARGET_DIR}\n"
                   "mine testpass ${QVOX_MODULE_SUBDIR}\n"));
  EXPECT_EQ(block(0).arguments, (std::vector<std::string>{"argv0", ".", "../../data/languages/engusg/."}));
  // A role with no folder of its own in the defaults uses its own name as the subfolder.
  EXPECT_EQ(block(1).arguments, (std::vector<std::string>{"argv0", "mine"}));
  EXPECT_EQ(variables["QVOX_MODULE_SUBDIR"], "");

  sequence.clear();
  // The variable's name ends in the role's default folder, mldur, and not in the role duration.
  // Set by the channel, it wins over the default.
  variables["QVOX_MODULE_SUBDIR_mldur"] = "durations";
  EXPECT_TRUE(load("duration testpass ${QVOX_MODULE_SUBDIR}\n"));
  EXPECT_EQ(block(0).arguments[1], "durations");

  // A folder the file chooses serves every later module.
  sequence.clear();
  EXPECT_TRUE(load("QVOX_MODULE_SUBDIR = common\nduration testpass ${QVOX_MODULE_SUBDIR}\n"
                   "frontend testpass ${QVOX_MODULE_SUBDIR}\n"));
  EXPECT_EQ(block(0).arguments[1], "common");
  EXPECT_EQ(block(1).arguments[1], "common");
  // A value the file set itself is still in the map after the load.
  EXPECT_EQ(variables["QVOX_MODULE_SUBDIR"], "common");
}

TEST(ModuleSubfolderTest, ChannelVariableThenCvsLayoutThenDefaults) {
  aChannelVariables variables;
  EXPECT_EQ(moduleSubfolder("duration", variables), ".");
  EXPECT_EQ(moduleSubfolder("intonation", variables), ".");
  EXPECT_EQ(moduleSubfolder("not a role", variables), "not a role");
  EXPECT_EQ(moduleSubfolder("Duration", variables), "Duration"); // roles compare exactly
  {
    // Set for this block alone, so the checks after it run with the variable's former state
    // restored.
    anEnvironmentVariable cvs("QVOX_CVS_MODULE_SUBDIR", "1");
    EXPECT_EQ(moduleSubfolder("duration", variables), "mldur");
    EXPECT_EQ(moduleSubfolder("intonation", variables), "qinton");
    EXPECT_EQ(moduleSubfolder("wavesynt", variables), "wavesynt");
    // The channel's own variable wins even while the environment asks for the other layout. It is
    // again keyed by the folder, qinton, not by the role intonation.
    variables["QVOX_MODULE_SUBDIR_qinton"] = "pitch";
    EXPECT_EQ(moduleSubfolder("intonation", variables), "pitch");
  }
  variables["QVOX_MODULE_SUBDIR_qinton"] = "";
  EXPECT_EQ(moduleSubfolder("intonation", variables), "");
  EXPECT_EQ(defaultModuleFolder("duration"), "mldur");
  EXPECT_EQ(defaultModuleFolder("frontend"), "frontend");
  EXPECT_EQ(defaultModuleFolder("vezudeza"), "");
}

TEST(DefaultSetupVariablesTest, TwoFolderLayouts) {
  const aChannelVariables production = buildDefaultSetupVariables(true);
  const aChannelVariables other = buildDefaultSetupVariables(false);
  EXPECT_EQ(production.at("QVOX_ROOT"), "../..");
  EXPECT_EQ(other.at("QVOX_ROOT"), "../../../../..");
  EXPECT_EQ(production.at("QVOX_MODULE_SUBDIR_mldur"), ".");
  EXPECT_EQ(other.at("QVOX_MODULE_SUBDIR_mldur"), "mldur");
  EXPECT_EQ(other.at("QVOX_MODULE_SUBDIR_qinton"), "qinton");
  EXPECT_EQ(production.at("QVOX_LANGUAGE_eslmxm"), "eslmxm");
  // Defaults are stored with their references unexpanded, so a channel that changes QVOX_DATADIR
  // or QVOX_LANGUAGE_chixxm also changes what this one expands to.
  EXPECT_EQ(production.at("QVOX_DATADIR_chixxm"), "${QVOX_DATADIR}/${QVOX_LANGUAGE_chixxm}");
  EXPECT_EQ(production.at("QVOX_ENDIANNESS"), "l");
  int languages = 0;
  for (const auto &[name, value] : production)
    languages += name.rfind("QVOX_LANGUAGE_", 0) == 0;
  EXPECT_EQ(languages, 9);

  aChannelVariables variables;
  std::string text = "${QVOX_DATADIR}";
  // Expansion repeats on its own result: QVOX_DATADIR brings in a reference to QVOX_ROOT, which is
  // then replaced by ../.. from the production map.
  EXPECT_TRUE(expandVariables(text, variables, production));
  EXPECT_EQ(text, "../../data/languages");
  text = "${QVOX_DATADIR_deudes}|${QVOX_DATADIR_common}";
  EXPECT_TRUE(expandVariables(text, variables, other));
  EXPECT_EQ(text, "../../../../../qvoxr4/work/data/deudes|../../../../../qvoxr4/work/data/common");
  // One process-wide map: the first caller's layout holds for every later call.
  const aChannelVariables &first = defaultSetupVariables(true);
  // The addresses are compared, not the contents, since an earlier test in the same process may
  // already have fixed the layout.
  EXPECT_EQ(&defaultSetupVariables(false), &first);
}

TEST(ExpandVariablesTest, ChannelThenEnvironmentThenDefaults) {
  aChannelVariables variables;
  std::string text = "${QVOX_DATADIR}";
  {
    anEnvironmentVariable root("QVOX_ROOT", "/opt/voices");
    EXPECT_TRUE(expandVariables(text, variables));
    // QVOX_DATADIR itself comes from the defaults, but the QVOX_ROOT inside it is looked up afresh
    // and found in the environment.
    EXPECT_EQ(text, "/opt/voices/data/languages");
    // The environment variable is still set here, so the new result shows that the channel's value
    // goes first.
    variables["QVOX_ROOT"] = "/channel";
    text = "a${QVOX_DATADIR}b${QVOX_ROOT}";
    EXPECT_TRUE(expandVariables(text, variables));
    EXPECT_EQ(text, "a/channel/data/languagesb/channel");
  }
  std::string value;
  variables["EMPTY"] = "";
  // A lookup finds a variable that is set but empty, whereas expanding a reference to it fails, as
  // the cases of the next test show.
  EXPECT_TRUE(lookupVariable("EMPTY", value, variables));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(lookupVariable("NO_SUCH_VARIABLE_ANYWHERE", value, variables));
}

TEST(ExpandVariablesTest, FailuresWriteOneLine) {
  struct aCase {
    const char *text;
    const char *line;
  };
  // The line quotes the text as it was passed in, not as far as it was expanded: the PING case
  // names ${PING}, although by then the text has gone through PONG as well. An empty name leaves
  // two blanks in its message.
  const aCase cases[] = {
      {"x${OPEN", "End of variable not found in x${OPEN\n"},
      {"${NO_SUCH_VARIABLE_ANYWHERE}", "Variable NO_SUCH_VARIABLE_ANYWHERE not found.\n"},
      {"${EMPTY}", "Variable EMPTY not found.\n"},
      {"${}", "Variable  not found.\n"},
      {"${SELF}", "Variable expansion does not end in ${SELF}\n"},
      {"${PING}", "Variable expansion does not end in ${PING}\n"},
      {"${GROWS}", "Variable expansion does not end in ${GROWS}\n"},
  };
  // Three ways of never ending: a variable that names itself, two that name each other, and one
  // whose text doubles with each replacement.
  const aChannelVariables variables = {{"EMPTY", ""},         {"SELF", "${SELF}"},
                                       {"PING", "a${PONG}"},  {"PONG", "b${PING}"},
                                       {"GROWS", "${GROWS}${GROWS}"}};
  for (const aCase &c : cases) {
    std::string text = c.text;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(expandVariables(text, variables)) << c.text;
    // The whole captured text is compared, so a second line would fail the test too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
  // A reference starts with a dollar sign directly followed by a brace; either one alone is plain
  // text.
  std::string plain = "no references, a lone $ and { } stay";
  EXPECT_TRUE(expandVariables(plain, variables));
  EXPECT_EQ(plain, "no references, a lone $ and { } stay");
}

TEST(SplitModuleArgumentsTest, QuotedWordsAndBlanks) {
  struct aCase {
    const char *text;
    std::vector<std::string> words;
  };
  // A quote opens a quoted word at the start of a word and is an ordinary character inside one, so
  // a"b c" becomes a"b and c". The closing quote ends the word without a blank, which makes x a
  // word of its own after lead. Blanks just after an opening quote are dropped, and a lone quote
  // at the end gives an empty word.
  const aCase cases[] = {
      {"", {"argv0"}},
      {" \t ", {"argv0"}},
      {"-a  b\tc", {"argv0", "-a", "b", "c"}},
      {"-f \"C:/my files/x.dat\" -v", {"argv0", "-f", "C:/my files/x.dat", "-v"}},
      {"\"unclosed quote", {"argv0", "unclosed quote"}},
      {"\"\" \"  lead\"x \"", {"argv0", "", "lead", "x", ""}},
      {"a\"b c\" \t\"", {"argv0", "a\"b", "c\"", ""}},
  };
  for (const aCase &c : cases) {
    aModuleArgumentVector arguments;
    // The returned count includes argv0, so a text without words gives 1.
    EXPECT_EQ(splitModuleArguments(c.text, arguments), static_cast<int32_t>(c.words.size())) << c.text;
    std::vector<std::string> words;
    for (int32_t i = 0; i < arguments.count(); ++i)
      words.emplace_back(arguments.vector()[i]);
    EXPECT_EQ(words, c.words);
    // Two null pointers follow the last word, and neither is part of the count.
    EXPECT_EQ(arguments.vector()[arguments.count()], nullptr);
    EXPECT_EQ(arguments.vector()[arguments.count() + 1], nullptr);
  }
}

} // namespace
