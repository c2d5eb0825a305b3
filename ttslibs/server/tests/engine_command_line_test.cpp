// The engine process from its command line: usage, banner, errors, streams,
// the log, and registration.

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "tts_run_on_files.h"
#include "testdata/test_data.h"
#include "tts_test_client.h"

namespace {

const std::string usageText =
    "Usage: tts [-d] [-dir  <channel setup directory>] [-file <input\n"
    "file>][-help][-log <log file>][-nonproduction][-output <output\n"
    "file>][-production][-setup <channel setup file>][-version]";
const std::string equalsLine(54, '=');

std::string banner(const std::string &number, const std::string &severity) {
  return ">>>>>>>>>   [TTS" + number + "]   " + severity + "   <<<<<<<<<\n";
}

// A fresh folder for one test's files.
class EngineFiles : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tts-engine-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const std::string &name) const { return (folder / name).string(); }
  static std::string readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }
  std::filesystem::path folder;
};

} // namespace

TEST(EngineCommandLine, HelpWritesTheUsageMessageAndDoesNotStart) {
  for (auto arguments : std::vector<std::vector<std::string>>{{"-help"}, {"-d", "-help", "-dir", "/tmp"}, {"-HEL"}}) {
    aTTSRunResult result = RunTTS(arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, banner("46805", "Usage") + usageText + "\n" + equalsLine + "\n");
    EXPECT_TRUE(result.output.empty());
  }
}

TEST(EngineCommandLine, VersionWritesTheBannerAndStillStarts) {
  aTTSRunResult result = RunTTS({"-version"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors.rfind(banner("46801", "Information") + "Vornical Phonivex 4.0 Build 010309\n" + equalsLine, 0),
            0u)
      << result.errors;
}

TEST(EngineCommandLine, ErrorsPreventTheStart) {
  struct aCase {
    std::vector<std::string> arguments;
    std::string expected;
  } cases[] = {
      {{"-bogus"}, banner("15612", "Error")},
      {{"-file", "/nonexistent/input.pkt"},
       banner("46802", "Error") + "*** Command Line Error:  specified input file not found\n"},
      {{"-setup"}, "Command Line Error"},
  };
  for (const aCase &c : cases) {
    aTTSRunResult result = RunTTS(c.arguments);
    EXPECT_EQ(result.exitCode, 1) << c.arguments[0];
    EXPECT_NE(result.errors.find(c.expected), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("readFromPipe"), std::string::npos) << "the server must not have run";
  }
}

TEST(EngineCommandLine, ALoneHyphenIsOnlyAWarning) {
  aTTSRunResult result = RunTTS({"-"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.errors.find("Warning"), std::string::npos) << result.errors;
}

TEST(EngineCommandLine, StandardStreamNamesActAsAbsentOptions) {
  aPackageBytes request = Concatenate({OpenPackage(7, "/nonexistent.chn"), CommandStringPackage(0, "EXIT")});
  aTTSRunResult plain = RunTTS({}, request, {}, false);
  aTTSRunResult named = RunTTS({"-file", "stdin", "-output", "stdout"}, request, {}, false);
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(named.exitCode, 0);
  ASSERT_EQ(DecodePackages(plain.output).size(), 1u);
  EXPECT_EQ(named.output, plain.output);
}

TEST_F(EngineFiles, InputAndOutputFiles) {
  {
    std::ofstream input(path("in.pkt"), std::ios::binary);
    aPackageBytes bytes = Concatenate({OpenPackage(3, "/nonexistent.chn"), CommandStringPackage(0, "EXIT")});
    input.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  aTTSRunResult result = RunTTS({"-file", path("in.pkt"), "-output", path("out.pkt")});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(result.output.empty());
  std::string written = readFile(path("out.pkt"));
  auto packages = DecodePackages(std::vector<uint8_t>(written.begin(), written.end()));
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0].type(), channelOpenNotifyPacketType);
  EXPECT_EQ(packages[0].referenceId(), 3);
}

TEST_F(EngineFiles, ANamedPipeAsInputLosesNothing) {
  ASSERT_EQ(::mkfifo(path("in.fifo").c_str(), 0600), 0);
  aTTSProcess engine({"-file", path("in.fifo")});
  // Opening blocks until the engine has opened its end; what is written
  // right after must all arrive.
  int writer = ::open(path("in.fifo").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  aPackageBytes bytes = Concatenate({OpenPackage(3, "/nonexistent.chn"), CommandStringPackage(0, "CHANNELS")});
  EXPECT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(writer);
  aTTSRunResult result = engine.finish();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_FALSE(result.timedOut);
  auto packages = DecodePackages(result.output);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0].referenceId(), 3);
  EXPECT_NE(result.errors.find("E n d o f S e r v e r I n f o r m a t i o n"), std::string::npos) << result.errors;
}

TEST_F(EngineFiles, OutputToStandardError) {
  aPackageBytes request = Concatenate({OpenPackage(3, "/nonexistent.chn"), CommandStringPackage(0, "EXIT")});
  aTTSRunResult toErrors = RunTTS({"-output", "stderr"}, request, {}, false);
  EXPECT_EQ(toErrors.exitCode, 0);
  EXPECT_TRUE(toErrors.output.empty());
  // The failed open's message shares the stream; it may come before or after the reply.
  EXPECT_NE(toErrors.errors.find(std::string("\x01\x01\x00\x56", 4)), std::string::npos)
      << "the packet goes to standard error";
}

TEST_F(EngineFiles, TheLogReceivesTheMessageStream) {
  aTTSRunResult result = RunTTS({"-log", path("engine.log"), "-version"},
                                Concatenate({CommandStringPackage(0, "CHANNELS"), CommandStringPackage(0, "EXIT")}),
                                {}, false);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  std::string log = readFile(path("engine.log"));
  EXPECT_NE(log.find("Vornical Phonivex 4.0 Build 010309"), std::string::npos) << log;
  EXPECT_NE(log.find("S e r v e r I n f o r m a t i o n"), std::string::npos) << log;
}

// An output or log file that cannot be made stops the run before a packet
// is read or written: nothing on the standard output, the request left
// unread, exit code 1, the reason on standard error; and an existing
// output file named beside the bad log is left as it was.
TEST_F(EngineFiles, AnOutputOrLogFileThatCannotBeMadeStopsTheStart) {
  std::ofstream(path("kept.pkt")) << "kept";
  // Named as given (a long path would be broken across lines).
  const std::string missing = "no/such/folder/file";
  struct aCase {
    std::vector<std::string> arguments;
    std::string expected;
    std::string reason; // the system's, said after the name
  } cases[] = {
      {{"-output", missing}, banner("46804", "Error") + "tts_main failed : Could not create output file " + missing,
       "No such file or directory"},
      {{"-output", folder.string()}, banner("46804", "Error") + "tts_main failed : Could not create output file",
       "Is a directory"},
      {{"-log", missing, "-output", path("kept.pkt")},
       banner("46806", "Error") + "tts_main failed : Could not create log file " + missing, "No such file or directory"},
      {{"-log", folder.string(), "-version"}, banner("46806", "Error"), "Is a directory"},
  };
  aPackageBytes request = Concatenate({OpenPackage(3, "/nonexistent.chn"), CommandStringPackage(0, "EXIT")});
  for (const aCase &c : cases) {
    aTTSRunResult result = RunTTS(c.arguments, request, {}, false);
    EXPECT_EQ(result.exitCode, 1) << c.expected;
    EXPECT_TRUE(result.output.empty()) << c.expected;
    EXPECT_NE(result.errors.find(c.expected), std::string::npos) << result.errors;
    // Long lines are broken at a blank.
    std::string said = result.errors;
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_NE(said.find(": " + c.reason), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("loadChannelInitializationFile"), std::string::npos) << "a packet was read";
  }
  EXPECT_EQ(readFile(path("kept.pkt")), "kept");
}

// The input, output and log named twice, however spelt: refused before the
// log or the output is made, so that the input is never emptied nor
// overwritten and a file named twice is not made. Devices are no file to
// lose: naming one twice is no error.
TEST_F(EngineFiles, AFileNamedTwiceIsRefusedBeforeAnythingIsWritten) {
  const aPackageBytes bytes = Concatenate({OpenPackage(3, "/nonexistent.chn"), CommandStringPackage(0, "EXIT")});
  const std::string packets(bytes.begin(), bytes.end());
  std::ofstream(path("in.pkt"), std::ios::binary) << packets;
  std::filesystem::create_symlink("in.pkt", path("link.pkt"));
  std::filesystem::create_hard_link(path("in.pkt"), path("hard.pkt"));
  std::filesystem::create_symlink("new.pkt", path("dangling.pkt"));
  std::filesystem::create_directory(path("sub"));
  const std::string in = path("in.pkt"), fresh = path("new.pkt");
  const std::string sameFile = banner("46807", "Error") + "tts_main failed : ";
  const std::string setupFolder = banner("46810", "Error") + "tts_main failed : ";
  struct aCase {
    std::vector<std::string> arguments;
    std::string expected; // empty: the run starts
  } cases[] = {
      {{"-file", in, "-output", in}, sameFile + "-file and -output name the same file"},
      {{"-file", in, "-log", in}, sameFile + "-file and -log name the same file"},
      {{"-file", path("link.pkt"), "-output", path("sub/../in.pkt")}, sameFile + "-file and -output"},
      {{"-file", path("hard.pkt"), "-log", folder.string() + "//./in.pkt", "-version"}, sameFile + "-file and -log"},
      {{"-output", fresh, "-log", path("sub/../new.pkt")}, sameFile + "-output and -log name the same file"},
      {{"-output", path("dangling.pkt"), "-log", fresh}, sameFile + "-output and -log"},
      {{"-file", in, "-output", path("out.pkt"), "-log", path("out.pkt")}, sameFile + "-output and -log"},
      // The set-up file, as the server names it, is read: never made the
      // output or the log. An input may be it.
      {{"-setup", "in.pkt", "-dir", folder.string(), "-log", in}, sameFile + "-log and -setup name the same file"},
      {{"-setup", in, "-output", path("link.pkt")}, sameFile + "-output and -setup"},
      // Nor a file of the "-dir" folder, whose set-up files an open request
      // may choose (the default one when it names none).
      {{"-dir", path("sub"), "-output", path("sub/xengusg.11m.chn")}, setupFolder + "-output"},
      {{"-dir", folder.string(), "-log", path("sub/../engine.log")}, setupFolder + "-log"},
      {{"-file", "/dev/null", "-dir", path("sub"), "-output", path("sub/../beside.pkt")}, ""},
      {{"-file", "/dev/null", "-output", "/dev/null", "-log", "/dev/null"}, ""},
      {{"-file", in, "-output", path("out.pkt"), "-log", path("engine.log")}, ""},
      {{"-file", in, "-setup", in, "-output", path("out.pkt")}, ""},
  };
  for (const aCase &c : cases) {
    aTTSRunResult result = RunTTS(c.arguments, {}, {}, false);
    const std::string label = c.arguments[1] + " " + c.arguments[3];
    EXPECT_EQ(readFile(in), packets) << label;
    if (c.expected.empty()) {
      EXPECT_EQ(result.exitCode, 0) << label << '\n' << result.errors;
      continue;
    }
    EXPECT_EQ(result.exitCode, 1) << label;
    EXPECT_NE(result.errors.find(c.expected), std::string::npos) << label << '\n' << result.errors;
    EXPECT_EQ(result.errors.find("loadChannelInitializationFile"), std::string::npos) << "a packet was read";
    EXPECT_FALSE(std::filesystem::exists(fresh)) << label;
    EXPECT_FALSE(std::filesystem::exists(path("out.pkt"))) << label;
  }
  // The standard input is the input when "-file" is not given, and the
  // file behind "/dev/stdin" when it is named.
  const std::pair<std::vector<std::string>, std::string> throughStandardInput[] = {
      {{"-output", in}, "the standard input and -output name the same file"},
      {{"-file", "/dev/stdin", "-output", in}, "-file and -output name the same file"},
  };
  for (const auto &[arguments, expected] : throughStandardInput) {
    EXPECT_EQ(RunTTSOnStreams(arguments, {in, "/dev/null", path("errors.txt")}).exitCode, 1) << expected;
    EXPECT_EQ(readFile(in), packets);
    EXPECT_NE(readFile(path("errors.txt")).find(sameFile + expected), std::string::npos) << readFile(path("errors.txt"));
  }
}

// Output that could not be written (a full disk) is a failed run: one
// message, status 1.
TEST_F(EngineFiles, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
  const aPackageBytes bytes = Concatenate({OpenPackage(3, "/nonexistent.chn"), OpenPackage(4, "/nonexistent.chn"),
                                           CommandStringPackage(0, "EXIT")});
  std::ofstream(path("in.pkt"), std::ios::binary) << std::string(bytes.begin(), bytes.end());
  aTTSRunResult result = RunTTS({"-file", path("in.pkt"), "-output", "/dev/full"});
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_EQ(CountOccurrences(result.errors, "An exception caught on writing to a pipe"), 1u) << result.errors;
}

// A standard descriptor the engine is started without is taken by nothing
// of its own: a closed input reads as an empty one (the engine ends at
// once), a closed error stream loses nothing of the log or the output, and
// packets meant for a closed standard output or error stream are refused
// before the start (46808) rather than lost. The launcher passes the
// descriptors on as they are.
TEST_F(EngineFiles, AStandardDescriptorClosedAtStartIsTakenByNothingOfTheEngines) {
  const aPackageBytes bytes = OpenPackage(3, "/nonexistent.chn");
  std::ofstream(path("in.pkt"), std::ios::binary) << std::string(bytes.begin(), bytes.end());
  const std::string in = path("in.pkt"), out = path("out.txt"), errors = path("errors.txt"), log = path("l.txt"),
                    packets = path("o.pkt");
  const std::string endOfInput = "readFromPipe failed", served = "loadChannelInitializationFile",
                    closedOutput = banner("46808", "Error") + "tts_main failed : Could not write output to the standard "
                                                              "output: it is closed";
  struct aCase {
    const char *label;
    std::vector<std::string> arguments;
    std::array<std::string, 3> streams; // empty: closed
    int status;
    std::string errorsHold; // in errors.txt (or l.txt with "-log")
    size_t packetsInFile;   // in o.pkt
  } cases[] = {
      {"<&-", {}, {"", out, errors}, 0, endOfInput, 0},
      {"-log, 2>&-", {"-log", log, "-output", packets}, {in, out, ""}, 0, served, 1},
      {"-file, 2>&-", {"-file", in, "-output", packets}, {in, out, ""}, 0, "", 1},
      {">&-", {}, {in, "", errors}, 1, closedOutput, 0},
      {"-output stdout, >&-", {"-output", "stdout"}, {in, "", errors}, 1, closedOutput, 0},
      {"-output stderr, 2>&-", {"-log", log, "-output", "stderr"}, {in, out, ""}, 0, served, 0},
      {"-output stderr, 2>&- without a log", {"-output", "stderr"}, {in, out, ""}, 1, "", 0},
      {"all closed", {}, {"", "", ""}, 1, "", 0},
      {"all closed, -log and -output", {"-log", log, "-output", packets}, {"", "", ""}, 0, endOfInput, 0},
  };
  for (const char *program : {TTS_EXE, TTS_LAUNCHER}) {
    for (const aCase &c : cases) {
      const std::string label = std::string(program) + ": " + c.label;
      for (const std::string &file : {out, errors, log, packets})
        std::filesystem::remove(file);
      const aFinishedRun run = RunTTSOnStreams(c.arguments, c.streams, 0, program);
      EXPECT_FALSE(run.timedOut) << label;
      EXPECT_EQ(run.exitCode, c.status) << label << '\n' << readFile(errors) << readFile(log);
      const std::string said = readFile(c.arguments.size() > 1 && c.arguments[0] == "-log" ? log : errors);
      EXPECT_NE(said.find(c.errorsHold), std::string::npos) << label << '\n' << said;
      if (c.status != 0) {
        EXPECT_EQ(said.find(served), std::string::npos) << label << ": a packet was read";
      }
      const std::string written = readFile(packets);
      EXPECT_EQ(DecodePackages(std::vector<uint8_t>(written.begin(), written.end())).size(), c.packetsInFile) << label;
      EXPECT_EQ(readFile(out), "") << label << ": nothing on the standard output";
    }
  }
}

// A log that could not be written or flushed (a full disk) fails the run
// as lost output does: the run goes on, then status 1 and 46809 on the
// standard error the engine was started with (when it has one).
TEST_F(EngineFiles, ALogThatLosesMessagesFailsTheRun) {
  const aPackageBytes bytes = OpenPackage(3, "/nonexistent.chn");
  std::ofstream(path("in.pkt"), std::ios::binary) << std::string(bytes.begin(), bytes.end());
  const std::string in = path("in.pkt"), errors = path("errors.txt"), packets = path("o.pkt");
  const std::string lost = banner("46809", "Error") + "tts_main failed : Could not write log file /dev/full: No space "
                                                      "left on device\n" +
                           equalsLine + "\n";
  struct aCase {
    const char *label;
    std::vector<std::string> arguments;
    std::string errorsPath; // empty: closed
    int status;
    std::string said; // the whole of errors.txt
  } cases[] = {
      {"full", {"-log", "/dev/full", "-version", "-output", packets}, errors, 1, lost},
      {"full, 2>&-", {"-log", "/dev/full", "-output", packets}, "", 1, ""},
      {"a log that takes it", {"-log", path("l.txt"), "-version", "-output", packets}, errors, 0, ""},
  };
  for (const char *program : {TTS_EXE, TTS_LAUNCHER}) {
    for (const aCase &c : cases) {
      const std::string label = std::string(program) + ": " + c.label;
      std::filesystem::remove(errors);
      const aFinishedRun run = RunTTSOnStreams(c.arguments, {in, "/dev/null", c.errorsPath}, 0, program);
      EXPECT_FALSE(run.timedOut) << label;
      EXPECT_EQ(run.exitCode, c.status) << label;
      EXPECT_EQ(readFile(errors), c.said) << label;
      const std::string written = readFile(packets);
      EXPECT_EQ(DecodePackages(std::vector<uint8_t>(written.begin(), written.end())).size(), 1u)
          << label << ": the run went on";
    }
  }
}

TEST_F(EngineFiles, RegistrationWritesTheProgramPathAndArguments) {
  std::map<std::string, std::string> environment{{"XDG_CONFIG_HOME", folder.string()}};
  std::string valueFile = path("Vornical/QVOX/4.0/default");

  aTTSRunResult late = RunTTS({"-dir", "x", "/REGENGINE"}, {}, environment);
  EXPECT_EQ(late.exitCode, 160);
  EXPECT_FALSE(std::filesystem::exists(valueFile));

  aTTSRunResult result = RunTTS({"/regengine", "-dir", "setups"}, {}, environment);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  std::string expectedPath = std::filesystem::canonical(TTS_EXE).string();
  EXPECT_EQ(readFile(valueFile), expectedPath + " -dir setups");
}

TEST_F(EngineFiles, RegistrationFailureShowsTheMessageBox) {
  // The configuration folder is a file: no key can be made under it.
  std::ofstream(path("config")) << "not a folder";
  aTTSRunResult result = RunTTS({"/REGENGINE"}, {}, {{"XDG_CONFIG_HOME", path("config")}});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.errors, "QVOX Engine Error: Cannot register the Engine\n");
}

TEST(EngineCommandLine, TheSetupDirectoryPrefixesRelativeNamesOfOpenRequestsOnly) {
  auto missing = [](const std::string &name) { return MissingSetupFileMessages(name); };
  struct aCase {
    std::vector<std::string> arguments;
    aPackageBytes packages;
    std::string expected;
  } cases[] = {
      {{"-dir", "/setups"}, OpenPackage(1, "x.chn"), missing("/setups/x.chn")},
      {{"-dir", "/setups"}, OpenPackage(1, "/other/x.chn"), missing("/other/x.chn")},
      {{}, OpenPackage(1, "x.chn"), missing("x.chn")},
      {{"-dir", "/setups", "-setup", "z.chn"}, {}, missing("/setups/z.chn")},
      // The server's own OPENCHANNEL names its file as it is.
      {{"-dir", "/setups"}, CommandStringPackage(0, "OPENCHANNEL x.chn"),
       "CMD_OpenChannel is not supported yet\n" + missing("x.chn")},
  };
  for (const aCase &c : cases) {
    aTTSProcess engine(c.arguments);
    engine.send(c.packages);
    // The EXIT follows once the open is answered or reported, so that the
    // "-setup" request is served before it.
    ASSERT_TRUE(engine.waitForErrorText("loadChannelInitializationFile")) << engine.soFar().errors;
    engine.send(CommandStringPackage(0, "EXIT"));
    aTTSRunResult result = engine.finish(false);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, c.expected) << c.expected;
  }
}

// An open request that names the run's own output or log as its set-up
// file (by a path the start could not foresee) is refused (46811): the
// packets written are never read as set-up lines. The standard output sent
// to a file counts as the output.
TEST_F(EngineFiles, AnOpenRequestNamingTheOutputOrTheLogIsRefused) {
  const std::string out = path("out.chn"), log = path("engine.log"), in = path("in.pkt");
  const std::string refused = banner("46811", "Error") + "aServer :: openChannel failed : the set-up file";
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {out, {"-file", in, "-output", out}},
      {log, {"-file", in, "-output", path("o.pkt"), "-log", log}},
  };
  for (const auto &[named, arguments] : cases) {
    const aPackageBytes bytes = Concatenate({OpenPackage(3, named), CommandStringPackage(0, "EXIT")});
    std::ofstream(in, std::ios::binary) << std::string(bytes.begin(), bytes.end());
    aTTSRunResult result = RunTTS(arguments, {}, {}, false);
    const std::string messages = result.errors + (std::filesystem::exists(log) ? readFile(log) : "");
    EXPECT_NE(messages.find(refused), std::string::npos) << named << '\n' << messages;
    EXPECT_EQ(messages.find("46303"), std::string::npos) << named << '\n' << messages;
  }
  const aPackageBytes bytes = Concatenate({OpenPackage(3, out), CommandStringPackage(0, "EXIT")});
  std::ofstream(in, std::ios::binary) << std::string(bytes.begin(), bytes.end());
  RunTTSOnStreams({"-file", in}, {"/dev/null", out, path("errors.txt")});
  EXPECT_NE(readFile(path("errors.txt")).find(refused), std::string::npos) << readFile(path("errors.txt"));
}

// With no "-dir" the set-up files are found in the engine's own folder: a
// set-up file's name there is no output (46810).
TEST_F(EngineFiles, ASetupFileNameInTheEnginesFolderIsNoOutput) {
  const std::string made = (std::filesystem::canonical(TTS_EXE).parent_path() / "output-of-a-test.chn").string();
  aTTSRunResult result = RunTTS({"-file", "/dev/null", "-output", made}, {}, {}, false);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errors.find(banner("46810", "Error") + "tts_main failed : -output"), std::string::npos)
      << result.errors;
  EXPECT_FALSE(std::filesystem::exists(made));
  std::filesystem::remove(made);
}

// The data folder of the engine's root (two folders above the engine's),
// whose language and voice files channels read, takes no output or log
// (46812); where the build has none there is nothing to check.
TEST_F(EngineFiles, AnOutputOrALogInTheDataFolderIsRefused) {
  const std::filesystem::path data = std::filesystem::path(TTS_EXE).parent_path() / "../../data";
  if (!HasTestData(data))
    GTEST_SKIP() << "no data folder beside the engine";
  const std::string made = (std::filesystem::canonical(data) / "output-of-a-test.pkt").string();
  for (const char *option : {"-output", "-log"}) {
    aTTSRunResult result = RunTTS({"-file", "/dev/null", option, made}, {}, {}, false);
    EXPECT_EQ(result.exitCode, 1) << option;
    EXPECT_NE(result.errors.find(banner("46812", "Error") + "tts_main failed : " + option), std::string::npos)
        << result.errors;
    EXPECT_FALSE(std::filesystem::exists(made)) << option;
    std::filesystem::remove(made);
  }
}

// The programs that run the engine take no output or log: the engine's own
// (46813) and the launcher that started it (46814: named to the engine in
// QVOX_LAUNCHER, else its root's bin/tts). A copy of the launcher (and of
// the engine, for a root of its own) stands in, so that a fault overwrites
// no program of the build.
TEST_F(EngineFiles, TheProgramsThatRunTheEngineAreNoOutput) {
  std::filesystem::create_directories(folder / "bin");
  std::filesystem::create_directories(folder / "ttslibs/server");
  const std::string launcher = path("bin/tts"), engine = path("ttslibs/server/tts");
  std::filesystem::copy_file(TTS_LAUNCHER, launcher);
  std::filesystem::copy_file(TTS_EXE, engine);
  const std::string program = "[TTS46813]   Error   <<<<<<<<< tts_main failed : ",
                    starter = "[TTS46814]   Error   <<<<<<<<< tts_main failed : ";
  std::filesystem::create_symlink(engine, path("engine-link"));
  const std::string kept[] = {readFile(launcher), readFile(engine)};
  struct aCase {
    const char *label;
    const std::string &program;
    std::vector<std::string> arguments;
    std::string expected;
  } cases[] = {
      {"launcher: -output", launcher, {"-file", "/dev/null", "-output", launcher},
       starter + "-output " + launcher + " is the launcher that runs the engine"},
      {"launcher: -log", launcher, {"-file", "/dev/null", "-log", "bin/../bin/tts"}, starter + "-log "},
      {"launcher: its engine", launcher, {"-file", "/dev/null", "-output", engine},
       program + "-output " + engine + " is the engine's own program"},
      {"engine: -log", engine, {"-file", "/dev/null", "-log", path("engine-link")}, program + "-log "},
      {"engine: its root's bin/tts", engine, {"-file", "/dev/null", "-output", launcher},
       starter + "-output " + launcher},
  };
  const std::string here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  for (const aCase &c : cases) {
    const aFinishedRun run = RunTTSOnStreams(c.arguments, {"/dev/null", path("out.txt"), path("errors.txt")}, 0,
                                             c.program.c_str());
    // The message's lines are wrapped: read as one.
    std::string said = readFile(path("errors.txt"));
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_EQ(run.exitCode, 1) << c.label << '\n' << said;
    EXPECT_NE(said.find(c.expected), std::string::npos) << c.label << '\n' << said;
    EXPECT_TRUE(readFile(launcher) == kept[0]) << c.label << ": the launcher changed";
    EXPECT_TRUE(readFile(engine) == kept[1]) << c.label << ": the engine changed";
  }
  std::filesystem::current_path(here);
}
