// Data files that are not what they were: a pipe in place of one of the
// e-mail preprocessor's files must not hold the engine, a file replaced
// on disk must be read anew by the next open, and one cut or rewritten in
// place while a channel speaks from it changes nothing of that channel.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "damaged_data_copy.h"
#include "server/server_commands.h"

using namespace std::chrono_literals;
using namespace damagedData;
namespace fs = std::filesystem;

namespace {

// The e-mail preprocessor's data files, each replaced by a pipe no one
// writes: the open is refused at once, naming the pipe, and the engine
// still ends at an EXIT. Before, the open waited for a writer for ever and
// held the whole engine.
TEST(EngineEmailDataTest, APipeInPlaceOfAnyOfItsFilesIsRefusedByNameAtOnce) {
  if (!HasDefaultVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup("emailpipes");
  const aVoiceData data(email);
  aTTSProcess engine({"-dir", setup.path()});
  std::vector<aDecodedPackage> replies;
  uint16_t packetId = 10;
  for (const char *file : {"emupp/params.txt", "emupp/dict/xengusg.country.dat", "emupp/rules/lengusg.www.rfs"}) {
    const aDamagedCopy copy(fs::path(setup.path()) / ("e" + std::to_string(packetId)), data);
    const std::string damaged = copy.damage(file, fifo);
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
// disk go unseen: a cut file put in place of the whole one must refuse the
// next open, naming it, and the whole one put back must open again, on one
// engine; the channel opened before keeps what it read and speaks as
// before. A voice's context file, and the Italian label file that every
// machine is read against.
struct aReplacedFile {
  aKit kit;
  const char *file;
  const char *text;
  // What is put in place to be refused: the file's first half; else, for a
  // file whose readers take any bytes with warnings, bytes drawn at random,
  // which the next open must say it read (refused or warned of).
  bool drawn = false;
};

class EngineReplacedDataTest : public ::testing::TestWithParam<aReplacedFile> {};

std::string Drawn(size_t Size) {
  std::mt19937 random(static_cast<unsigned>(Size));
  std::string bytes(Size, '\0');
  for (char &c : bytes) c = static_cast<char>(random());
  return bytes;
}

TEST_P(EngineReplacedDataTest, AFileReplacedOnDiskIsReadAnewByTheNextOpen) {
  const aReplacedFile row = GetParam();
  if (!(row.kit == italian ? HasItalianVoiceData() : HasDefaultVoiceData()))
    GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup("replaced");
  const aDamagedCopy copy(fs::path(setup.path()) / "r", aVoiceData(row.kit));
  const fs::path replaced = fs::path(setup.path()) / "r" / row.file;
  std::ifstream in(fs::read_symlink(replaced), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Each file is put in place by a rename, as an installer does.
  const auto put = [&](const std::string &Content) {
    const fs::path next = replaced.string() + ".new";
    std::ofstream(next, std::ios::binary) << Content;
    fs::rename(next, replaced);
  };
  aTTSProcess engine({"-dir", setup.path()});
  std::vector<aDecodedPackage> replies;
  const struct {
    std::string content;
    bool opens;
  } steps[] = {{bytes, true}, {row.drawn ? Drawn(bytes.size()) : bytes.substr(0, bytes.size() / 2), false}, {bytes, true}};
  uint16_t packetId = 20, firstChannel = 0;
  std::optional<std::vector<uint8_t>> firstSpeech;
  for (const auto &step : steps) {
    put(step.content);
    const size_t errorsBefore = engine.soFar().errors.size();
    ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile())));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_NE(reply, nullptr) << packetId << ": the open was not answered";
    std::string said = engine.soFar().errors.substr(errorsBefore);
    if (row.drawn && !step.opens && reply->resultCode() == 0) {
      // Taken with warnings: read anew all the same, unless nothing was said.
      // (The messages may still be on their way through the error pipe.)
      engine.waitForErrorText("[TTS", 10s, errorsBefore);
      said = engine.soFar().errors.substr(errorsBefore);
      EXPECT_NE(said.find("[TTS"), std::string::npos) << "the drawn bytes were not read: the old data was shared";
      const auto again = SpeechOf(engine, firstChannel, row.text, ++packetId);
      EXPECT_TRUE(again && again->size() == firstSpeech->size()) << "the open channel lost what it read";
      engine.send(CommandPackage(reply->openChannelId(), closeCommand, ++packetId));
      continue;
    }
    EXPECT_EQ(reply->resultCode() == 0, step.opens) << packetId << " (" << step.content.size() << " bytes)\n" << said;
    if (firstChannel == 0 && reply->resultCode() == 0) {
      firstChannel = reply->openChannelId();
      // The first speech of a channel begins otherwise: the second is the
      // one later speeches of the text repeat.
      SpeechOf(engine, firstChannel, row.text, ++packetId);
      firstSpeech = SpeechOf(engine, firstChannel, row.text, ++packetId);
      ASSERT_TRUE(firstSpeech.has_value()) << engine.soFar().errors;
    }
    if (!step.opens) {
      engine.waitForErrorText("aModuleSequence::", 10s, errorsBefore);
      const std::string message = engine.soFar().errors.substr(errorsBefore);
      EXPECT_NE(message.find(replaced.string()), std::string::npos) << "the message does not name the file\n" << message;
      // The channel opened on the whole file still has it.
      // (Its intonation's random draws go on from text to text: the length
      // repeats, not every sample.)
      const auto again = SpeechOf(engine, firstChannel, row.text, ++packetId);
      EXPECT_TRUE(again && again->size() == firstSpeech->size()) << "the open channel lost what it read: "
                                        << (again ? std::to_string(again->size()) : std::string("no end")) << " vs "
                                        << firstSpeech->size() << "\n" << engine.soFar().errors.substr(errorsBefore);
    }
  }
  engine.send(CommandPackage(0, exitCommandId));
  const aTTSRunResult result = engine.finish(false, 10s);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
}

// What is done to a data file on disk while a channel that read it is open.
enum aChange { cutToNothing, cutToHalf, rewritten, replacedByRename };
const char *ChangeName(aChange Change) {
  static const char *names[] = {"cut0", "cuthalf", "rewritten", "replaced"};
  return names[Change];
}

void Change(const std::string &Path, aChange Change) {
  const auto size = fs::file_size(Path);
  if (Change == cutToNothing || Change == cutToHalf) {
    // In place, as truncate(1), "cp new old" and "> old" do.
    ASSERT_EQ(::truncate(Path.c_str(), Change == cutToNothing ? 0 : static_cast<off_t>(size / 2)), 0) << Path;
    return;
  }
  std::mt19937 random(static_cast<unsigned>(size));
  std::string bytes(size, '\0');
  for (char &c : bytes) c = static_cast<char>(random());
  if (Change == rewritten) {
    // Other bytes of the same size, written over the old ones.
    std::fstream(Path, std::ios::binary | std::ios::in | std::ios::out) << bytes;
    return;
  }
  std::ofstream(Path + ".new", std::ios::binary) << bytes;
  fs::rename(Path + ".new", Path);
}

struct aChangedFile {
  aKit kit;
  const char *file;
  aChange change;
  // Changed at the first samples of a text, else between two texts.
  bool whileSpeaking;
  uint8_t model;
};

class EngineChangedDataTest : public ::testing::TestWithParam<aChangedFile> {};

// A warm-up, two texts, then the two again (the first speech of a channel
// begins otherwise, and the intonation's random draws go on from text to
// text, so each place of the sequence has a length of its own).
std::vector<std::string> ChangeTexts(aKit Kit) {
  const std::string first = Kit == italian ? "Il gatto dorme sul divano." : "The fox jumps over the dog.";
  const std::string second =
      Kit == italian ? "Domani piove sulle colline toscane." : "Zebras graze near the old aqueduct at dawn.";
  return {first, first, second, first, second};
}

// The lengths of the sequence on whole data, once per kit and model.
std::vector<size_t> WholeSpeechLengths(aKit Kit, uint8_t Model) {
  static std::map<std::pair<aKit, uint8_t>, std::vector<size_t>> known;
  auto &lengths = known[{Kit, Model}];
  if (!lengths.empty()) return lengths;
  aSetupFolder setup("wholelengths");
  const aDamagedCopy copy(fs::path(setup.path()) / "w", aVoiceData(Kit));
  aTTSProcess engine({"-dir", setup.path()});
  std::vector<aDecodedPackage> replies;
  if (!engine.send(OpenAtVoiceRate(1, copy.setupFile(), Model))) return {};
  const aDecodedPackage *opened = WaitForReply(engine, 1, replies, 60s);
  if (opened == nullptr || opened->resultCode() != 0) return {};
  const uint16_t channel = opened->openChannelId();
  uint16_t packetId = 1;
  for (const std::string &text : ChangeTexts(Kit)) {
    const auto speech = SpeechOf(engine, channel, text, ++packetId);
    if (!speech) return lengths = {};
    lengths.push_back(speech->size());
  }
  engine.send(CommandPackage(0, exitCommandId));
  engine.finish(false, 10s);
  return lengths;
}

// The files read whole into a channel's shared data: a file cut under the
// engine once killed it (SIGBUS, every channel lost), and one rewritten in
// place changed what an open channel said. The open channel speaks on as
// it began; the next open reads the new file or refuses it by name.
TEST_P(EngineChangedDataTest, AnOpenChannelKeepsWhatItReadAndTheNextOpenReadsTheFileAnew) {
  const aChangedFile row = GetParam();
  if (!(row.kit == italian ? HasItalianVoiceData() : HasDefaultVoiceData()))
    GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup("changed");
  const aDamagedCopy copy(fs::path(setup.path()) / "c", aVoiceData(row.kit));
  const std::string path = copy.own(row.file);
  aTTSProcess engine({"-dir", setup.path()});
  ASSERT_TRUE(CapEngineAddressSpace(engine, rlim_t{6} << 30));
  std::vector<aDecodedPackage> replies;
  uint16_t packetId = 30;
  ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile(), row.model)));
  const aDecodedPackage *opened = WaitForReply(engine, packetId, replies, 60s);
  ASSERT_TRUE(opened != nullptr && opened->resultCode() == 0) << engine.soFar().errors;
  const uint16_t channel = opened->openChannelId();
  // Lengths of the speeches of the sequence before and after the change.
  std::vector<size_t> before, after;
  const std::vector<size_t> whole = WholeSpeechLengths(row.kit, row.model);
  ASSERT_EQ(whole.size(), 5u);
  const std::vector<std::string> texts = ChangeTexts(row.kit);
  for (size_t t = 0; t < 3; ++t) {
    const auto speech = SpeechOf(engine, channel, texts[t], ++packetId);
    ASSERT_TRUE(speech.has_value()) << engine.soFar().errors;
    before.push_back(speech->size());
  }
  ASSERT_EQ(before, std::vector<size_t>(whole.begin(), whole.begin() + 3)) << "the sequence is not repeatable";
  const size_t errorsBefore = engine.soFar().errors.size();
  if (!row.whileSpeaking) Change(path, row.change);
  for (size_t t = 3; t < texts.size(); ++t) {
    const auto speech = SpeechOf(engine, channel, texts[t], ++packetId, 60s, [&] {
      if (row.whileSpeaking && t == 3) Change(path, row.change);
    });
    ASSERT_TRUE(speech.has_value()) << "the channel was lost\n" << engine.soFar().errors.substr(errorsBefore);
    after.push_back(speech->size());
  }
  EXPECT_EQ(after, std::vector<size_t>(whole.begin() + 3, whole.end()))
      << "the open channel speaks otherwise\n" << engine.soFar().errors.substr(errorsBefore);
  // The next open reads the file as it is now: whatever it makes of it,
  // a refusal names the file.
  const size_t openErrors = engine.soFar().errors.size();
  ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile(), row.model)));
  const aDecodedPackage *next = WaitForReply(engine, packetId, replies, 60s);
  ASSERT_NE(next, nullptr) << "the next open was not answered\n" << engine.soFar().errors.substr(openErrors);
  if (next->resultCode() != 0) {
    engine.waitForErrorText("aModuleSequence::", 10s, openErrors);
    const std::string message = engine.soFar().errors.substr(openErrors);
    EXPECT_NE(message.find(path), std::string::npos) << "the refusal does not name the file\n" << message;
  }
  engine.send(CommandPackage(0, exitCommandId));
  const aTTSRunResult result = engine.finish(false, 10s);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

std::vector<aChangedFile> ChangedFiles() {
  std::vector<aChangedFile> rows;
  const std::pair<aKit, const char *> files[] = {{english, "voices/kal16usenm.inv"},
                                                 {english, "kit/xengusg.cache.image"},
                                                 {english, "kit/yengusg.dict_ci"},
                                                 {italian, "voices/lp16ititf.inv"}};
  for (const auto &[kit, file] : files)
    for (aChange change : {cutToNothing, cutToHalf, rewritten, replacedByRename})
      for (bool whileSpeaking : {true, false})
        // Both models over the English inventory; in-line channels for the rest.
        for (uint8_t model : {uint8_t(1), ownThreadModel})
          if (model == 1 || std::string(file) == "voices/kal16usenm.inv")
            rows.push_back({kit, file, change, whileSpeaking, model});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Files, EngineChangedDataTest, ::testing::ValuesIn(ChangedFiles()), [](const auto &info) {
  std::string name = std::string(KitName(info.param.kit)) + "_" + info.param.file + "_" + ChangeName(info.param.change) +
                     (info.param.whileSpeaking ? "_speaking" : "_between") +
                     (info.param.model == ownThreadModel ? "_threaded" : "_inline");
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// An installer that puts a voice in place again and again: the data of a
// replaced file is let go once no channel uses it, so the engine holds
// about one round's data after many.
TEST(EngineReplacedDataLeakTest, DataOfAReplacedFileIsLetGoOnceNoChannelUsesIt) {
  if (!HasDefaultVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  if (!engineMemoryIsMeasurable) GTEST_SKIP() << "the sanitizers' shadow memory hides the engine's own";
  aSetupFolder setup("leak");
  const aDamagedCopy copy(fs::path(setup.path()) / "l", aVoiceData(english));
  const std::string path = copy.own("voices/kal16usenm.inv");
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  aTTSProcess engine({"-dir", setup.path()});
  ASSERT_TRUE(CapEngineAddressSpace(engine, rlim_t{6} << 30));
  std::vector<aDecodedPackage> replies;
  uint16_t packetId = 40;
  long afterOne = 0;
  for (int round = 0; round < 12; ++round) {
    std::ofstream(path + ".new", std::ios::binary) << bytes;
    fs::rename(path + ".new", path);
    ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile())));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_TRUE(reply != nullptr && reply->resultCode() == 0) << round << '\n' << engine.soFar().errors;
    const uint16_t channel = reply->openChannelId();
    ASSERT_TRUE(SpeechOf(engine, channel, "The fox jumps over the dog.", ++packetId).has_value());
    ASSERT_TRUE(engine.send(CommandPackage(channel, closeCommand, ++packetId)));
    if (round == 1) afterOne = engine.statusKilobytes("VmRSS");
  }
  // Each round's inventory alone is 8 MB; one old copy may wait for the next open.
  EXPECT_LT(engine.statusKilobytes("VmRSS") - afterOne, 12L * 1024) << "the engine grows with each replaced file";
  engine.send(CommandPackage(0, exitCommandId));
  EXPECT_EQ(engine.finish(false, 10s).exitCode, 0);
}

// Every kind of data that is shared between channels: a voice's inventory,
// index and context, its substitution rules, the English front end's
// tables, the intonation model's files, the e-mail reader's machines, the
// Italian machines, their label file and the voice's durations.
INSTANTIATE_TEST_SUITE_P(
    Files, EngineReplacedDataTest,
    ::testing::Values(aReplacedFile{english, "voices/kal16usenm.ctx", "The fox jumps over the dog."},
                      aReplacedFile{english, "source/kal16usenm.rules", "The fox jumps over the dog.", true},
                      aReplacedFile{english, "kit/lengusg.comngram", "The fox jumps over the dog."},
                      aReplacedFile{english, "source/intonation/Scalefile", "The fox jumps over the dog."},
                      aReplacedFile{english, "source/intonation/gen1.dep", "The fox jumps over the dog.", true},
                      aReplacedFile{italian, "source/ititsubs.rules", "Il gatto dorme sul divano.", true},
                      aReplacedFile{english, "voices/kal16usenm.inv", "The fox jumps over the dog."},
                      aReplacedFile{english, "voices/kal16usenm.ndx", "The fox jumps over the dog."},
                      aReplacedFile{email, "emupp/rules/lengusg.www.rfs",
                                    "From: Ann Smith <ann@example.com>\nSubject: Links\n\nSee www.example.com today.\n"},
                      aReplacedFile{italian, "kit/xitaits.v001.lab", "Il gatto dorme sul divano."},
                      aReplacedFile{italian, "kit/litaits.l2p.fsm", "Il gatto dorme sul divano."},
                      aReplacedFile{italian, "voices/lp16ititf.dur", "Il gatto dorme sul divano."}),
    [](const auto &info) {
      std::string name = std::string(KitName(info.param.kit)) + "_" + info.param.file;
      for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

} // namespace
