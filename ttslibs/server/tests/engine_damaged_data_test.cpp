// Channels opened on damaged copies of every data file of the shipped
// chains (English, e-mail, Italian) and their voices: each open is refused,
// naming the file with a numbered message, without waiting on a pipe or
// asking for memory the file cannot justify, or the channel speaks as on
// whole data; a good channel opens afterwards and EXIT is answered at once.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "damaged_data_copy.h"
#include "server/server_commands.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using namespace damagedData;

namespace {

const std::string spokenText = "The quick brown fox, 12 years old, jumps over the lazy dog.";

// Where a damaged file may open and speak otherwise: another language's
// file of the same kind in the kit, or another voice's durations, is data
// of its kind (only a voice's unit-selection files and inventory belong to
// each other); and the disambiguation table and the phoneme definitions are
// read line by line, a bad or unended last line warned or taken, so a cut
// leaves a smaller file of the kind.
bool SpeaksOtherwiseByRight(const fs::path &File, aDamage Damage) {
  return (Damage == swapped && (File.parent_path() != "voices" || File.extension() == ".dur")) ||
         (Damage == truncated && (File == "kit/xengusg.disamb.unc" || File == "kit/xitaits.v001.phondef"));
}

// What each chain is given to speak: a text, or for e-mail a message.
std::string SpokenText(aKit Kit) {
  if (Kit == italian) return "Buongiorno a tutti, il treno parte alle 12 e 30 dal binario 4.";
  if (Kit == email)
    return "From: Ann Smith <ann@example.com>\nSubject: The meeting\n\nThe quick brown fox, 12 years old, jumps "
           "over the lazy dog.\n\nAnn\n";
  return spokenText;
}

bool HasKitData(aKit Kit) { return Kit == italian ? HasItalianVoiceData() : HasDefaultVoiceData(); }

class EngineDamagedDataTest : public ::testing::TestWithParam<std::tuple<aKit, aDamage>> {};

TEST_P(EngineDamagedDataTest, EachDamagedFileIsRefusedByNameAndAGoodChannelOpensAfter) {
  const auto [kit, damage] = GetParam();
  if (!HasKitData(kit)) GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup(std::string("damaged") + KitName(kit) + DamageName(damage));
  const aVoiceData data(kit);
  const std::string text = SpokenText(kit);
  // No single allocation may pass what any of the files could justify.
  aTTSProcess engine({"-dir", setup.path()}, {{"ASAN_OPTIONS", "max_allocation_size_mb=256:allocator_may_return_null=0"}});
  // A reader that took a device's bytes without end would grow until stopped.
  ASSERT_TRUE(CapEngineAddressSpace(engine, rlim_t{6} << 30));
  std::vector<aDecodedPackage> replies;
  const std::vector<fs::path> files = aDamagedCopy(fs::path(setup.path()) / "probe", data).files();
  ASSERT_FALSE(files.empty());
  uint16_t packetId = 100;
  // What a channel on whole data says: an open on damaged data says the same
  // or is refused.
  const aDamagedCopy whole(fs::path(setup.path()) / "whole", data);
  ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, whole.setupFile())));
  const aDecodedPackage *opened = WaitForReply(engine, packetId, replies, 60s);
  ASSERT_TRUE(opened != nullptr && opened->resultCode() == 0) << engine.soFar().errors;
  const uint16_t wholeChannel = opened->openChannelId();
  const std::optional<std::vector<uint8_t>> wholeSpeech = SpeechOf(engine, wholeChannel, text, ++packetId);
  ASSERT_TRUE(wholeSpeech.has_value() && !wholeSpeech->empty()) << engine.soFar().errors;
  for (size_t f = 0; f < files.size(); ++f) {
    const fs::path &file = files[f];
    // A voice's index and context give their own sizes: one longer is not
    // the voice's. (An inventory only has to hold every unit placed.)
    const bool sized = file.parent_path() == "voices" && (file.extension() == ".ndx" || file.extension() == ".ctx");
    if (damage == padded && !sized) continue;
    // Each copy has paths of its own: nothing loaded before is shared with it.
    const aDamagedCopy copy(fs::path(setup.path()) / ("c" + std::to_string(f)), data);
    const std::string damaged = copy.damage(file, damage);
    if (damaged.empty()) continue;  // no other file of its kind to swap in
    const size_t errorsBefore = engine.soFar().errors.size();
    ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile())));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_NE(reply, nullptr) << file << ": the open was not answered";
    const std::string said = engine.soFar().errors.substr(errorsBefore);
    if (reply->resultCode() == 0) {
      // Some damage leaves a file its format accepts (an empty rule file,
      // a text file cut at a line, a dictionary whose every line is
      // refused with a warning); the channel then works and is closed again.
      EXPECT_TRUE(damage != folder && damage != fifo && damage != deviceLink && damage != padded) << file << '\n' << said;
      const uint16_t channel = reply->openChannelId();
      const std::optional<std::vector<uint8_t>> speech = SpeechOf(engine, channel, text, ++packetId);
      EXPECT_TRUE(speech.has_value()) << file << ": the text never ended";
      if (!SpeaksOtherwiseByRight(file, damage)) {
        EXPECT_TRUE(speech == wholeSpeech) << file << ": opened, but speaks "
                                           << (speech ? std::to_string(speech->size()) + " bytes" : "no end")
                                           << " where whole data speaks " << wholeSpeech->size() << '\n'
                                           << engine.soFar().errors.substr(errorsBefore);
      }
      engine.send(CommandPackage(channel, closeCommand, ++packetId));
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

// Damage inside a file's fields that its sizes and counts do not show: each
// is refused at open with its numbered message naming the file, where it
// once opened and spoke otherwise without a word.
struct aFieldDamage {
  const char *name;
  aKit kit;
  const char *file;
  // Every message the refusal must hold: the reader's own and the one
  // naming the file, where the reader does not.
  std::vector<const char *> numbers;
  // Changes the bytes of the file; the index beside an inventory tells
  // where its units lie.
  void (*damage)(std::string &Bytes, const std::string &Index);
};

uint32_t Little32(const std::string &Bytes, size_t At) {
  uint32_t value;
  std::memcpy(&value, Bytes.data() + At, sizeof value);
  return value;
}

// Every unit the index places: its segment table (starts and closure ends)
// drawn anew, its counts and pitchmarks kept.
void RandomSegmentTables(std::string &Bytes, const std::string &Index) {
  std::mt19937 random(7);
  for (size_t at = 0; at + 24 <= Index.size(); at += 24) {
    const uint32_t offset = Little32(Index, at + 16);
    if (offset == 0 || offset + 6 > Bytes.size()) continue;
    uint16_t segments;
    std::memcpy(&segments, Bytes.data() + offset, sizeof segments);
    for (size_t word = 0; word < 2u * segments + 1 && offset + 6 + 2 * word + 2 <= Bytes.size(); ++word) {
      const uint16_t value = static_cast<uint16_t>(random());
      std::memcpy(Bytes.data() + offset + 6 + 2 * word, &value, sizeof value);
    }
  }
}

// A duration file's magic text changed, in the file's order and in the
// other byte order (its length word swapped).
void OtherMagic(std::string &Bytes, const std::string &) { Bytes[4] = 'X'; }
void OtherMagicSwapped(std::string &Bytes, const std::string &) {
  std::swap(Bytes[0], Bytes[3]);
  std::swap(Bytes[1], Bytes[2]);
  Bytes[4] = 'X';
}

// A context file's records zeroed, its header (counts, sizes) kept.
void ZeroedContextBody(std::string &Bytes, const std::string &) {
  uint32_t count;
  std::memcpy(&count, Bytes.data(), sizeof count);
  std::fill_n(Bytes.begin() + 8, std::min<size_t>(size_t{count} * 20, Bytes.size() - 8), '\0');
}

TEST(EngineFieldDamageTest, DamageInsideAFilesFieldsIsRefusedByName) {
  if (!HasDefaultVoiceData() || !HasItalianVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  const aFieldDamage damages[] = {
      {"segment tables", english, "voices/kal16usenm.inv", {"[TTS10162]"}, RandomSegmentTables},
      {"context body", english, "voices/kal16usenm.ctx", {"[TTS39133]"}, ZeroedContextBody},
      {"duration magic", italian, "voices/lp16ititf.dur", {"[TTS42602]", "[TTS15110]"}, OtherMagic},
      {"duration magic, other order", italian, "voices/lp16ititf.dur", {"[TTS42602]", "[TTS15110]"},
       OtherMagicSwapped},
  };
  aSetupFolder setup("fielddamage");
  aTTSProcess engine({"-dir", setup.path()});
  ASSERT_TRUE(CapEngineAddressSpace(engine, rlim_t{6} << 30));
  std::vector<aDecodedPackage> replies;
  uint16_t packetId = 10;
  for (const aFieldDamage &damage : damages) {
    const aVoiceData data(damage.kit);
    std::ifstream indexFile(data.voices() + "/" + data.voice() + ".ndx", std::ios::binary);
    const std::string index((std::istreambuf_iterator<char>(indexFile)), {});
    const aDamagedCopy copy(fs::path(setup.path()) / ("f" + std::to_string(packetId)), data);
    const std::string path = copy.own(damage.file);
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    damage.damage(bytes, index);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const size_t errorsBefore = engine.soFar().errors.size();
    ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile())));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_NE(reply, nullptr) << damage.name << ": the open was not answered";
    EXPECT_NE(reply->resultCode(), 0) << damage.name << ": opened";
    engine.waitForErrorText("aModuleSequence::", 10s, errorsBefore);
    const std::string message = engine.soFar().errors.substr(errorsBefore);
    for (const char *number : damage.numbers)
      EXPECT_NE(message.find(number), std::string::npos) << damage.name << ": no " << number << '\n' << message;
    EXPECT_NE(message.find(path), std::string::npos) << damage.name << ": the file is not named\n" << message;
  }
  engine.send(CommandPackage(0, exitCommandId));
  EXPECT_EQ(engine.finish(false, 10s).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, EngineDamagedDataTest,
                         ::testing::Combine(::testing::Values(english, email, italian),
                                            ::testing::Values(emptied, truncated, zeroed, junk, folder, fifo, swapped,
                                                              deviceLink)),
                         [](const auto &info) {
                           return std::string(KitName(std::get<0>(info.param))) + "_" +
                                  DamageName(std::get<1>(info.param));
                         });
// Only voices' files give their sizes; the e-mail reader's give none.
INSTANTIATE_TEST_SUITE_P(VoiceDamages, EngineDamagedDataTest,
                         ::testing::Combine(::testing::Values(english, italian), ::testing::Values(padded)),
                         [](const auto &info) {
                           return std::string(KitName(std::get<0>(info.param))) + "_" +
                                  DamageName(std::get<1>(info.param));
                         });

} // namespace
