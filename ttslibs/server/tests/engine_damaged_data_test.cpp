// Channels opened on damaged copies of the English kit's and the voice's
// data files: each open is refused, naming the file with a numbered message,
// without waiting on a pipe or asking for memory the file cannot justify;
// a good channel opens afterwards and EXIT is answered at once.
#include <algorithm>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "default_voice_client.h"
#include "tts_run_on_files.h"
#include "server/server_commands.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// An open of the set-up file at the rate of the 16 kHz voice it names.
aPackageBytes OpenAtVoiceRate(uint16_t packetId, const std::string &setupFile) {
  return OpenRequestPackage(aChannelOpenPacket(0, 0, packetId, 4, Linear16Format(16000), 1, 2, 1,
                                               aSpeakerParameterBlock(), setupFile.c_str()));
}

enum aDamage { emptied, truncated, zeroed, junk, folder, pipe };
const char *DamageName(aDamage d) {
  static const char *names[] = {"empty", "truncated", "zeroed", "junk", "folder", "pipe"};
  return names[d];
}

// The data a channel of the default voice reads, as the build made it.
struct aVoiceData {
  std::string kit = std::string(TTS_BINARY_DIR) + "/data/languages/engusg";
  std::string voices = std::string(TTS_BINARY_DIR) + "/data/voices";
  std::string source = DefaultVoiceSetupFolder() + "/../languages/engusg";
};

// A copy of the voice's data made of links to the real files, but for one
// file, which is damaged; and a set-up file naming it.
class aDamagedCopy {
public:
  // With Email, the chain reads e-mail first, the preprocessor's data
  // linked as well.
  aDamagedCopy(const fs::path &Root, const aVoiceData &Data, bool Email = false) : root(Root) {
    link(Data.kit, root / "kit");
    link(Data.voices, root / "voices");
    link(Data.source, root / "source");
    link(Data.source + "/intonation", root / "source/intonation");
    std::ofstream setup(root.string() + ".chn");
    if (Email) {
      for (const char *folder : {"", "/rules", "/dict"}) link(Data.kit + "/emupp" + folder, root / ("emupp" + std::string(folder)));
      setup << "emupp emupp -americanenglish -fsmbase " << (root / "emupp/rules").string() << " -dictdir "
            << (root / "emupp/dict").string() << " -params " << (root / "emupp/params.txt").string() << "\n";
    }
    setup << "frontend vezudeza -americanenglish -dd " << (root / "kit").string() << "\nduration dur\n"
        << "intonation intonation -directory " << (root / "source/intonation").string() << " -parameters "
        << (root / "source/intonation/nnparams").string() << "\n"
        << "getaie getaie -i " << (root / "voices/kal16usenm.ndx").string() << " -c "
        << (root / "voices/kal16usenm.ctx").string() << " -s " << (root / "source/kal16usenm.rules").string() << "\n"
        // The inventory picked by the rate, as the shipped files pick it: a
        // broken one beside the other rates' whole ones is named as broken.
        << "reslpccs reslpccs -i " << (root / "voices/kal${QVOX_FREQUENCY_SUFFIX}usenm.inv").string()
        << " -audioformat 303054464\n";
  }

  // The linked files the channel reads, relative to the copy's root: the
  // kit and source folders are one folder of the build tree, and the voices
  // folder holds every rate's voice.
  std::vector<fs::path> files() const {
    std::vector<fs::path> found;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_symlink()) continue;
      const fs::path relative = entry.path().lexically_relative(root);
      const std::string folder = relative.parent_path().string(), name = relative.filename().string();
      const bool read = name.find(".NOTICE") == std::string::npos && folder.rfind("emupp", 0) != 0 &&
                        (folder == "kit" ? name != "kal16usenm.rules"
                         : folder == "source" ? name == "kal16usenm.rules"
                         : folder == "voices" ? name.rfind("kal16usenm.", 0) == 0
                                              : true);
      if (read) found.push_back(relative);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // Replaces the link Relative by a damaged copy of its file.
  std::string damage(const fs::path &Relative, aDamage Damage) const {
    const fs::path at = root / Relative;
    const fs::path real = fs::read_symlink(at);
    const auto size = fs::file_size(real);
    std::string bytes;
    if (Damage == truncated || Damage == junk || Damage == zeroed) {
      std::ifstream in(real, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(at);
    if (Damage == folder) {
      fs::create_directory(at);
    } else if (Damage == pipe) {
      EXPECT_EQ(::mkfifo(at.c_str(), 0600), 0);
    } else {
      if (Damage == truncated) bytes.resize(size > 16 ? size - size / 3 : 0);
      if (Damage == zeroed) bytes.assign(size, '\0');
      if (Damage == junk) {
        std::mt19937 random(static_cast<unsigned>(size));
        for (char &c : bytes) c = static_cast<char>(random());
      }
      std::ofstream(at, std::ios::binary) << bytes;
    }
    return at.string();
  }

  std::string setupFile() const { return root.string() + ".chn"; }

private:
  static void link(const fs::path &From, const fs::path &To) {
    fs::create_directories(To);
    for (const auto &entry : fs::directory_iterator(From))
      if (entry.is_regular_file()) fs::create_symlink(fs::absolute(entry.path()), To / entry.path().filename());
  }
  fs::path root;
};

// The reply to the request with this packet id, or null within the limit.
const aDecodedPackage *WaitForReply(aTTSProcess &Engine, uint16_t PacketId, std::vector<aDecodedPackage> &Replies,
                                    std::chrono::milliseconds Limit) {
  const auto deadline = std::chrono::steady_clock::now() + Limit;
  for (size_t seen = 1;; ++seen) {
    Replies = DecodePackages(Engine.soFar().output);
    for (const aDecodedPackage &reply : Replies)
      if (reply.referenceId() == PacketId) return &reply;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Engine.waitForPackages(Replies.size() + 1, left)) return nullptr;
  }
}

class EngineDamagedDataTest : public ::testing::TestWithParam<aDamage> {};

TEST_P(EngineDamagedDataTest, EachDamagedFileIsRefusedByNameAndAGoodChannelOpensAfter) {
  if (!HasDefaultVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  const aDamage damage = GetParam();
  aSetupFolder setup(std::string("damaged") + DamageName(damage));
  const aVoiceData data;
  // No single allocation may pass what any of the files could justify.
  aTTSProcess engine({"-dir", setup.path()}, {{"ASAN_OPTIONS", "max_allocation_size_mb=256:allocator_may_return_null=0"}});
  std::vector<aDecodedPackage> replies;
  const std::vector<fs::path> files = aDamagedCopy(fs::path(setup.path()) / "probe", data).files();
  ASSERT_FALSE(files.empty());
  uint16_t packetId = 100;
  for (const fs::path &file : files) {
    // Each copy has paths of its own: nothing loaded before is shared with it.
    const aDamagedCopy copy(fs::path(setup.path()) / ("c" + std::to_string(packetId)), data);
    const std::string damaged = copy.damage(file, damage);
    const size_t errorsBefore = engine.soFar().errors.size();
    ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile())));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_NE(reply, nullptr) << file << ": the open was not answered";
    const std::string said = engine.soFar().errors.substr(errorsBefore);
    if (reply->resultCode() == 0) {
      // Some damage leaves a file its format accepts (an empty rule file,
      // a text file cut at a line, a dictionary whose every line is
      // refused with a warning); the channel then works and is closed again.
      EXPECT_TRUE(damage != folder && damage != pipe) << file << '\n' << said;
      engine.send(CommandPackage(reply->openChannelId(), closeCommand, ++packetId));
      continue;
    }
    // The messages may still be on their way through the error pipe; the
    // channel loader's own comes last.
    engine.waitForErrorText("aModuleSequence::", 10s, errorsBefore);
    const std::string message = engine.soFar().errors.substr(errorsBefore);
    EXPECT_NE(message.find("[TTS"), std::string::npos) << file << ": refused without a numbered message\n" << message;
    EXPECT_NE(message.find(damaged), std::string::npos) << file << ": the message does not name the file\n" << message;
  }
  // The data itself still opens, on a channel of its own.
  const aDamagedCopy good(fs::path(setup.path()) / "good", data);
  ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, good.setupFile())));
  const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->resultCode(), 0) << engine.soFar().errors;
  // The good channel's own data is the most any of the opens could hold.
  EXPECT_LT(engine.statusKilobytes("VmHWM"), 1536L * 1024) << "a damaged file made the engine grow";
  engine.send(CommandPackage(0, exitCommandId));
  const aTTSRunResult result = engine.finish(false, 10s);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
  EXPECT_EQ(result.errors.find("runtime error"), std::string::npos) << result.errors;
}

// An EXIT that comes while a channel's modules are still set up (the first
// open reads every table) ends the open early: the open is answered (or,
// not yet begun, discarded with a warning), the engine ends at once and
// cleanly. The limit only guards against a hang.
TEST(EngineExitDuringOpenTest, AnExitQueuedDuringAnOpenIsAnsweredAndEndsTheEngine) {
  if (!HasDefaultVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup("exitduringopen");
  const aDamagedCopy good(fs::path(setup.path()) / "good", aVoiceData());
  aTTSProcess engine({"-dir", setup.path()});
  ASSERT_TRUE(engine.send(Concatenate({OpenAtVoiceRate(7, good.setupFile()), CommandPackage(0, exitCommandId)})));
  const aTTSRunResult result = engine.finish(false, 120s);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  const std::vector<aDecodedPackage> replies = DecodePackages(result.output);
  const auto reply = std::find_if(replies.begin(), replies.end(), [](const aDecodedPackage &r) {
    return r.referenceId() == 7;
  });
  if (reply == replies.end()) {
    // The EXIT came before the server took the open from its queue: the
    // open is discarded, and said so.
    EXPECT_NE(result.errors.find("[TTS46705]"), std::string::npos) << "the open was not answered\n" << result.errors;
    return;
  }
  // Refused only because the engine was ending.
  if (reply->resultCode() != 0) {
    EXPECT_NE(result.errors.find("[TTS46512]"), std::string::npos) << result.errors;
  }
}

// Out of descriptors (a limit set before the engine starts), each limit
// fails a different open first: the output file, the pipes, the set-up
// file, a data file opened beside another. None of them is called missing or damaged: the
// system's reason is said, and with enough descriptors the channel opens.
// (Not under the sanitizers: their checks need descriptors of their own.)
TEST(EngineOutOfDescriptorsTest, EachLimitIsSaidWithTheSystemsReasonAndNoFileIsCalledDamaged) {
#ifdef TTS_SANITIZED
  GTEST_SKIP() << "the sanitizers' own checks need descriptors the limit takes";
#endif
  if (!HasDefaultVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup("descriptors");
  const std::string in = setup.path() + "/in.pkt", out = setup.path() + "/out.pkt", errors = setup.path() + "/errors.txt";
  const aPackageBytes request = OpenPackage(3, "xengusg.16m.chn");
  std::ofstream(in, std::ios::binary) << std::string(request.begin(), request.end());
  const std::string reason = "Too many open files";
  bool opened = false;
  for (rlim_t limit = 4; limit <= 12; ++limit) {
    const aFinishedRun run =
        RunTTSOnStreams({"-dir", DefaultVoiceSetupFolder(), "-file", in, "-output", out}, {"/dev/null", "/dev/null", errors}, limit);
    std::ifstream errorsFile(errors), outFile(out, std::ios::binary);
    std::string said((std::istreambuf_iterator<char>(errorsFile)), {});
    std::replace(said.begin(), said.end(), '\n', ' ');  // long lines are broken at a blank
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(outFile)), {});
    EXPECT_FALSE(run.timedOut) << limit;
    // At the lowest limits the dynamic loader may fail before the engine runs.
    if (said.find("error while loading shared libraries") != std::string::npos) continue;
    EXPECT_EQ(said.find("damaged"), std::string::npos) << limit << '\n' << said;
    const std::vector<aDecodedPackage> replies = DecodePackages(written);
    const bool thisOpened = replies.size() == 1 && replies[0].resultCode() == 0;
    if (!thisOpened) {
      EXPECT_NE(said.find(reason), std::string::npos) << limit << ": refused without the reason\n" << said;
    }
    opened = opened || thisOpened;
  }
  EXPECT_TRUE(opened) << "the channel never opened";
}

// The e-mail preprocessor's data files, each replaced by a pipe no one
// writes: the open is refused at once, naming the pipe, and the engine
// still ends at an EXIT. Before, the open waited for a writer for ever and
// held the whole engine.
TEST(EngineEmailDataTest, APipeInPlaceOfAnyOfItsFilesIsRefusedByNameAtOnce) {
  if (!HasDefaultVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup("emailpipes");
  const aVoiceData data;
  aTTSProcess engine({"-dir", setup.path()});
  std::vector<aDecodedPackage> replies;
  uint16_t packetId = 10;
  for (const char *file : {"emupp/params.txt", "emupp/dict/xengusg.country.dat", "emupp/rules/lengusg.www.rfs"}) {
    const aDamagedCopy copy(fs::path(setup.path()) / ("e" + std::to_string(packetId)), data, true);
    const std::string damaged = copy.damage(file, pipe);
    const size_t errorsBefore = engine.soFar().errors.size();
    ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile())));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_NE(reply, nullptr) << file << ": the open was not answered";
    EXPECT_NE(reply->resultCode(), 0) << file;
    engine.waitForErrorText("aModuleSequence::", 10s, errorsBefore);
    const std::string message = engine.soFar().errors.substr(errorsBefore);
    EXPECT_NE(message.find("[TTS15106]"), std::string::npos) << file << ": not refused as a pipe\n" << message;
    EXPECT_NE(message.find(damaged), std::string::npos) << file << ": the message does not name the file\n" << message;
  }
  engine.send(CommandPackage(0, exitCommandId));
  const aTTSRunResult result = engine.finish(false, 10s);
  EXPECT_FALSE(result.timedOut) << "the EXIT was not answered";
  EXPECT_EQ(result.exitCode, 0) << result.errors;
}

// Data shared by file name for the engine's life let a file replaced on
// disk go unseen: a cut context file put in place of the whole one must
// refuse the next open, and the whole one put back must open again, on one
// engine; the channel opened before keeps what it read.
TEST(EngineReplacedDataTest, AFileReplacedOnDiskIsReadAnewByTheNextOpen) {
  if (!HasDefaultVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup("replaced");
  const aDamagedCopy copy(fs::path(setup.path()) / "r", aVoiceData());
  const fs::path context = fs::path(setup.path()) / "r/voices/kal16usenm.ctx";
  const fs::path whole = fs::read_symlink(context);
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Each file is put in place by a rename, as an installer does.
  const auto put = [&](const std::string &Content) {
    const fs::path next = context.string() + ".new";
    std::ofstream(next, std::ios::binary) << Content;
    fs::rename(next, context);
  };
  aTTSProcess engine({"-dir", setup.path()});
  std::vector<aDecodedPackage> replies;
  const struct {
    std::string content;
    bool opens;
  } steps[] = {{bytes, true}, {bytes.substr(0, bytes.size() / 2), false}, {bytes, true}};
  uint16_t packetId = 20;
  for (const auto &step : steps) {
    put(step.content);
    const size_t errorsBefore = engine.soFar().errors.size();
    ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile())));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_NE(reply, nullptr) << packetId << ": the open was not answered";
    const std::string said = engine.soFar().errors.substr(errorsBefore);
    EXPECT_EQ(reply->resultCode() == 0, step.opens) << packetId << " (" << step.content.size() << " bytes)\n" << said;
    if (!step.opens) {
      engine.waitForErrorText("aModuleSequence::", 10s, errorsBefore);
      const std::string message = engine.soFar().errors.substr(errorsBefore);
      EXPECT_NE(message.find(context.string()), std::string::npos) << "the message does not name the file\n" << message;
    }
  }
  engine.send(CommandPackage(0, exitCommandId));
  const aTTSRunResult result = engine.finish(false, 10s);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Damages, EngineDamagedDataTest,
                         ::testing::Values(emptied, truncated, zeroed, junk, folder, pipe),
                         [](const auto &info) { return std::string(DamageName(info.param)); });

} // namespace
