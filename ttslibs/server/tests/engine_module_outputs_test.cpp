// The files a set-up line or a SIPHON names for writing, over the engine
// process on both models: each output option of each tree module of the
// English chain, and the siphon, given a pipe (read or not), a device, the
// engine's own streams by their other names, a data file or the set-up file
// it reads, and a new regular file. Only the regular file is written; every
// other refuses the OPEN (or the SIPHON) at once with 15111 saying what it
// is, the module line named by its set-up file and line (46516), nothing is
// emptied, and the packet stream stays in step.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "open_replies.h"
#include "setup_file_draws.h"

namespace {

namespace fs = std::filesystem;

struct anOutputOption {
  aStage stage;
  const char *keyword;
};
// The output keywords as each module takes them ("-ouput" is intonation's),
// the synthesizer's wave file last.
const anOutputOption outputOptions[] = {{durations, "-output"}, {durations, "-xmloutput"}, {intonation, "-ouput"},
                                        {intonation, "-xmloutput"}, {selection, "-o"},     {selection, "-xmloutput"},
                                        {synthesis, "-o"}};

struct aTarget {
  const char *what;
  std::string path;
  const char *why; // what 15111 says it is
};

std::string FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class EngineModuleOutputsTest : public ::testing::TestWithParam<uint8_t> {};

TEST_P(EngineModuleOutputsTest, OnlyARegularFileOfItsOwnIsWritten) {
  const uint8_t model = GetParam();
  if (!HasDefaultVoiceData())
    GTEST_SKIP() << "the build generated no voice data";
  const aTestFolder scratch("mo", model);
  const std::string &folder = scratch.path();

  // The voice copied, so that a fault would damage only the copy.
  const std::string voice = std::string(TTS_BINARY_DIR) + "/data/voices/kal16usenm", copy = folder + "/voice";
  for (const char *extension : {".ndx", ".ctx", ".inv"})
    fs::copy_file(voice + extension, copy + extension);
  std::vector<std::string> lines = ShippedLines("xengusg.16m.chn");
  lines.resize(stageCount);
  const std::string shipped = "${QVOX_ROOT}/data/voices/kal${QVOX_FREQUENCY_SUFFIX}usenm";
  for (std::string &line : lines)
    for (size_t at = line.find(shipped); at != std::string::npos; at = line.find(shipped))
      line.replace(at, shipped.size(), copy);
  const auto write = [&](const std::string &file, const std::vector<std::string> &fileLines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string &line : fileLines)
      out << line << "\n";
  };

  const std::string unread = folder + "/unread.fifo", read = folder + "/read.fifo";
  ASSERT_EQ(::mkfifo(unread.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(read.c_str(), 0600), 0);
  const int reader = ::open(read.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  struct aCloser {
    int descriptor;
    ~aCloser() { ::close(descriptor); }
  } closer{reader};
  const std::string setupTarget = folder + "/itself.chn";
  const std::vector<aTarget> targets = {
      {"a pipe no one reads", unread, "a pipe"},
      {"a pipe read", read, "a pipe"},
      {"a device", "/dev/null", "a device"},
      {"the standard output", "/dev/stdout", "the engine's own standard output"},
      {"the standard output by descriptor", "/proc/self/fd/1", "the engine's own standard output"},
      {"the standard input by descriptor", "/proc/self/fd/0", "the engine's own standard input"},
      {"the standard error by descriptor", "/dev/fd/2", "the engine's own standard error"},
      {"a data file the engine read", copy + ".inv", "a file the engine reads"},
      {"the set-up file itself", setupTarget, "a file the engine reads"},
  };
  const std::string inventory = FileBytes(copy + ".inv");

  aListeningClient client;
  anOpenListener listener(client, 6);
  ASSERT_TRUE(listener.capped);
  std::map<uint16_t, uint16_t> &results = listener.results;
  // A module that waits on its output fails here, by name.
  const auto until = [&](auto done) { return listener.until(done); };
  const auto open = [&](uint16_t id, const std::string &file) {
    client.send(OpenRequestPackage(aChannelOpenPacket(0, 0, id, 4, Linear16Format(16000), model, 2, 0,
                                                      aSpeakerParameterBlock(), file.c_str())));
    return until([&] { return results.count(id) != 0; });
  };

  // Every option at once, each to a new file of its own: the channel speaks
  // and each file is written.
  std::vector<std::string> good = lines;
  for (size_t o = 0; o < std::size(outputOptions); ++o)
    good[outputOptions[o].stage] += std::string(" ") + outputOptions[o].keyword + " " + folder + "/new" +
                                    std::to_string(o);
  write(folder + "/good.chn", good);
  ASSERT_TRUE(open(10, folder + "/good.chn")) << ModelName(model) << ": the OPEN unanswered";
  ASSERT_EQ(results[10], 0) << ModelName(model);
  const uint16_t channel = client.record.opened.at(10);
  client.send(TextPackage(channel, "Good day.", 11));
  ASSERT_TRUE(until([&] { return client.record.ended(11); })) << ModelName(model) << ": the text did not end";
  for (size_t o = 0; o < std::size(outputOptions); ++o)
    EXPECT_GT(fs::file_size(folder + "/new" + std::to_string(o)), 0u) << outputOptions[o].keyword;

  // Each target on each option: refused at OPEN, none waited on.
  struct aCase {
    size_t target, option;
    std::string file;
  };
  std::vector<aCase> cases;
  for (size_t t = 0; t < targets.size(); ++t)
    for (size_t o = 0; o < std::size(outputOptions); ++o) {
      const aCase c{t, o, t + 1 == targets.size() ? setupTarget : folder + "/case" + std::to_string(cases.size()) + ".chn"};
      std::vector<std::string> refused = lines;
      refused[outputOptions[o].stage] += std::string(" ") + outputOptions[o].keyword + " " + targets[t].path;
      write(c.file, refused);
      cases.push_back(c);
      // The set-up file that names itself, once: the others name it too.
      if (t + 1 == targets.size())
        break;
    }
  const std::string setupBytes = FileBytes(setupTarget);
  for (size_t i = 0; i < cases.size(); ++i) {
    const aCase &c = cases[i];
    const std::string at = std::string(ModelName(model)) + ": " + outputOptions[c.option].keyword + " " +
                           targets[c.target].what;
    ASSERT_TRUE(open(static_cast<uint16_t>(100 + i), c.file)) << at << ": the OPEN unanswered";
    EXPECT_EQ(results[static_cast<uint16_t>(100 + i)], 1) << at;
  }
  // The siphon of the channel's first module, to each target and to a new file.
  for (size_t t = 0; t < targets.size(); ++t)
    client.send(CommandStringPackage(channel, "SIPHON 1 " + targets[t].path, static_cast<uint16_t>(300 + t)));
  client.send(CommandStringPackage(channel, "SIPHON 1 " + folder + "/siphon", 399));
  // A text after all of it: the stream is still in step.
  client.send(TextPackage(channel, "Thank you.", 12));
  EXPECT_TRUE(until([&] { return client.record.ended(12); })) << ModelName(model) << ": the last text did not end";
  const aTTSRunResult result = client.exit();
  EXPECT_FALSE(result.timedOut) << ModelName(model);
  EXPECT_EQ(result.exitCode, 0) << ModelName(model);
  EXPECT_EQ(client.record.endsByText[11], 1u);
  EXPECT_EQ(client.record.endsByText[12], 1u);

  for (size_t t = 0; t < targets.size(); ++t) {
    const size_t options = t + 1 == targets.size() ? 1 : std::size(outputOptions);
    // Each refused option and the siphon, by the file's name and what it is.
    EXPECT_EQ(MessagesNaming(result.errors, "15111",
                             "The output file \"" + targets[t].path + "\" is " + targets[t].why + ";"),
              options + 1)
        << ModelName(model) << ", " << targets[t].what << "\n"
        << OneLineMessages(result.errors).substr(0, 4000);
  }
  for (const aCase &c : cases) {
    const std::string line = "line " + std::to_string(outputOptions[c.option].stage + 1) + " of " + c.file;
    EXPECT_EQ(MessagesNaming(result.errors, "46516", line), 1u)
        << ModelName(model) << ": " << outputOptions[c.option].keyword << " " << targets[c.target].what;
  }
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46108]"), targets.size()) << ModelName(model);
  EXPECT_TRUE(fs::exists(folder + "/siphon"));
  // Nothing refused was emptied or written.
  EXPECT_EQ(FileBytes(copy + ".inv"), inventory);
  EXPECT_EQ(FileBytes(setupTarget), setupBytes);
  EXPECT_EQ(result.errors.find("out of step"), std::string::npos) << ModelName(model);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineModuleOutputsTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(info.param == ownThreadModel ? "threaded" : "inline"); });

} // namespace
