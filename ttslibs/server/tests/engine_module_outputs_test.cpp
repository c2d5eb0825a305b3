// The files a set-up line or a SIPHON names for writing, over the engine
// process on both models: each output option of every module that writes
// one (the English chain's, the front end's tree files, the concatenative
// synthesizer's, the concatenation's, the wave synthesizer's and the e-mail
// preprocessor's), and the siphon, given a pipe (read or not), a device, the
// engine's own streams by their other names, a folder, a data file or the
// set-up file it reads, and a new regular file. Only the regular file is
// written; every other refuses the OPEN (or the SIPHON) at once with 15111
// saying what it is, the module line named by its set-up file and line
// (46516), nothing is emptied, and the packet stream stays in step.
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

// The chains an option's line is in: the shipped English one, the same
// with the concatenative synthesizer, and lines alone.
enum aChain { shippedChain, catSynthChain, waveSynthLine, mailLine, concatenationLine, chainCount };

struct anOutputOption {
  aChain chain;
  size_t line;
  const char *keyword;
  // The front end's tree files: the file written is the name given and 1.
  bool numbered = false;
  // The concatenation's line names no inventory: refused whatever it writes.
  bool opensWhenGood = true;
};
// The output keywords as each module takes them ("-ouput" is intonation's).
const anOutputOption outputOptions[] = {
    {shippedChain, durations, "-output"},      {shippedChain, durations, "-xmloutput"},
    {shippedChain, intonation, "-ouput"},      {shippedChain, intonation, "-xmloutput"},
    {shippedChain, selection, "-o"},           {shippedChain, selection, "-xmloutput"},
    {shippedChain, synthesis, "-o"},           {shippedChain, frontEnd, "-wtf -output", true},
    {catSynthChain, synthesis, "-o"},          {catSynthChain, synthesis, "-xmloutput"},
    {waveSynthLine, 0, "-output"},             {mailLine, 0, "-o"},
    {concatenationLine, 0, "-o", false, false}, {concatenationLine, 0, "-xmloutput", false, false}};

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
  // The concatenative synthesizer's inventory: a header alone, its units
  // picked from the English voice's index under the same name.
  fs::create_symlink(copy + ".ndx", folder + "/cat.ndx");
  fs::create_symlink(copy + ".ctx", folder + "/cat.ctx");
  std::ofstream(folder + "/cat.inv", std::ios::binary)
      << std::string("\x80\x3e\0\0\0\0\0\0", 8) << std::string("01.00\0\0\0", 8);
  std::vector<std::string> chains[chainCount] = {lines, lines, {"wavesynt wavesynt"},
                                                 {ShippedLines("xengusg.16me.chn")[stageCount]},
                                                 {"cataie cataie -i /nonexistent/voice.inv"}};
  chains[catSynthChain][selection] = "getaie getaie -i " + folder + "/cat.ndx -c " + folder +
                                     "/cat.ctx -s ${QVOX_DATADIR_engusg}/kal16usenm.rules";
  chains[catSynthChain][synthesis] = "catsynth catsynth -i " + folder + "/cat.inv";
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
  fs::create_directories(folder + "/a-folder");
  const std::string setupTarget = folder + "/itself.chn";
  const std::vector<aTarget> targets = {
      {"a pipe no one reads", unread, "a pipe"},
      {"a pipe read", read, "a pipe"},
      {"a device", "/dev/null", "a device"},
      {"the standard output", "/dev/stdout", "the engine's own standard output"},
      {"the standard output by descriptor", "/proc/self/fd/1", "the engine's own standard output"},
      {"the standard input by descriptor", "/proc/self/fd/0", "the engine's own standard input"},
      {"the standard error by descriptor", "/dev/fd/2", "the engine's own standard error"},
      {"a folder", folder + "/a-folder", "a folder"},
      {"a data file the engine read", copy + ".inv", "a file the engine reads"},
      {"the set-up file itself", setupTarget, "a file the engine reads"},
  };
  // A numbered option's first file, the name and 1, is each target by a link.
  const auto numberedName = [&](size_t t) { return folder + "/tree-" + std::to_string(t); };
  for (size_t t = 0; t + 1 < targets.size(); ++t)
    fs::create_symlink(targets[t].path, numberedName(t) + "1");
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

  // Each chain with every option at once, each to a new file of its own:
  // it opens; the chains that speak write each file.
  uint16_t channel = 0;
  for (int chain = shippedChain; chain < chainCount; ++chain) {
    std::vector<std::string> good = chains[chain];
    bool any = false;
    for (size_t o = 0; o < std::size(outputOptions); ++o)
      if (outputOptions[o].chain == chain && outputOptions[o].opensWhenGood) {
        good[outputOptions[o].line] += std::string(" ") + outputOptions[o].keyword + " " + folder + "/new" +
                                       std::to_string(o);
        any = true;
      }
    if (!any)
      continue;
    const std::string file = folder + "/good" + std::to_string(chain) + ".chn";
    write(file, good);
    const auto request = static_cast<uint16_t>(10 + chain), text = static_cast<uint16_t>(20 + chain);
    ASSERT_TRUE(open(request, file)) << ModelName(model) << ", chain " << chain << ": the OPEN unanswered";
    ASSERT_EQ(results[request], 0) << ModelName(model) << ", chain " << chain;
    if (chain == shippedChain)
      channel = client.record.opened.at(request);
    if (chain != shippedChain && chain != catSynthChain)
      continue;
    client.send(TextPackage(client.record.opened.at(request), "Good day.", text));
    ASSERT_TRUE(until([&] { return client.record.ended(text); }))
        << ModelName(model) << ", chain " << chain << ": the text did not end";
  }
  for (size_t o = 0; o < std::size(outputOptions); ++o) {
    const anOutputOption &option = outputOptions[o];
    const std::string written = folder + "/new" + std::to_string(o) + (option.numbered ? "1" : "");
    if (option.opensWhenGood) {
      EXPECT_TRUE(fs::exists(written)) << option.keyword << " of chain " << option.chain;
    }
    // The concatenative synthesizer's voice has no units: no samples.
    if (option.chain == shippedChain || (option.chain == catSynthChain && std::string(option.keyword) != "-o")) {
      EXPECT_GT(fs::file_size(written), 0u) << option.keyword << " of chain " << option.chain;
    }
  }

  // Names swapped after the OPEN, for the engine's own output and for a pipe
  // no one reads: the next text writes neither, nor waits (15111 by name).
  // (A module's tree file that fails ends its outputs: the pipe is the
  // next module's XML file.)
  const std::string swappedToStream = folder + "/new0", swappedToPipe = folder + "/new3";
  fs::remove(swappedToStream);
  fs::create_symlink("/proc/self/fd/1", swappedToStream);
  fs::remove(swappedToPipe);
  ASSERT_EQ(::mkfifo(swappedToPipe.c_str(), 0600), 0);

  // Each target on each option: refused at OPEN, none waited on.
  struct aCase {
    size_t target, option;
    std::string file;
  };
  std::vector<aCase> cases;
  for (size_t t = 0; t < targets.size(); ++t)
    for (size_t o = 0; o < std::size(outputOptions); ++o) {
      const anOutputOption &option = outputOptions[o];
      const bool itself = t + 1 == targets.size();
      if (itself && option.numbered)
        continue;
      const aCase c{t, o, itself ? setupTarget : folder + "/case" + std::to_string(cases.size()) + ".chn"};
      std::vector<std::string> refused = chains[option.chain];
      refused[option.line] +=
          std::string(" ") + option.keyword + " " + (option.numbered ? numberedName(t) : targets[t].path);
      write(c.file, refused);
      cases.push_back(c);
      // The set-up file that names itself, once: the others name it too.
      if (itself)
        break;
    }
  const std::string setupBytes = FileBytes(setupTarget);
  for (size_t i = 0; i < cases.size(); ++i) {
    const aCase &c = cases[i];
    const std::string at = std::string(ModelName(model)) + ": " + outputOptions[c.option].keyword + " of chain " +
                           std::to_string(outputOptions[c.option].chain) + ", " + targets[c.target].what;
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
  EXPECT_EQ(client.record.endsByText[20], 1u);
  EXPECT_EQ(client.record.endsByText[12], 1u);

  size_t named = 0;
  for (const anOutputOption &option : outputOptions)
    named += option.numbered ? 0 : 1;
  for (size_t t = 0; t < targets.size(); ++t) {
    const size_t options = t + 1 == targets.size() ? 1 : named;
    // Each refused option and the siphon, by the file's name and what it is.
    EXPECT_EQ(MessagesNaming(result.errors, "15111",
                             "The output file \"" + targets[t].path + "\" is " + targets[t].why + ";"),
              options + 1)
        << ModelName(model) << ", " << targets[t].what << "\n"
        << OneLineMessages(result.errors).substr(0, 4000);
    // The front end's first tree file, by its own name.
    if (t + 1 < targets.size()) {
      EXPECT_EQ(MessagesNaming(result.errors, "15111",
                               "The output file \"" + numberedName(t) + "1\" is " + targets[t].why + ";"),
                1u)
          << ModelName(model) << ", the front end's tree file, " << targets[t].what;
    }
  }
  for (const aCase &c : cases) {
    const std::string line = "line " + std::to_string(outputOptions[c.option].line + 1) + " of " + c.file;
    EXPECT_EQ(MessagesNaming(result.errors, "46516", line), 1u)
        << ModelName(model) << ": " << outputOptions[c.option].keyword << " of chain "
        << outputOptions[c.option].chain << ", " << targets[c.target].what;
  }
  EXPECT_EQ(MessagesNaming(result.errors, "15111",
                           "The output file \"" + swappedToStream + "\" is the engine's own standard output;"),
            1u)
      << ModelName(model) << ": a name swapped for the engine's stream";
  EXPECT_EQ(MessagesNaming(result.errors, "15111", "The output file \"" + swappedToPipe + "\" is a pipe;"), 1u)
      << ModelName(model) << ": a name swapped for a pipe";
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
