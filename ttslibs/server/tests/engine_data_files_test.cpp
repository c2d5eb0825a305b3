// Data files that are not what they were: a pipe in place of one of the
// e-mail preprocessor's files must not hold the engine, and a file replaced
// on disk must be read anew by the next open.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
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
};

class EngineReplacedDataTest : public ::testing::TestWithParam<aReplacedFile> {};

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
  } steps[] = {{bytes, true}, {bytes.substr(0, bytes.size() / 2), false}, {bytes, true}};
  uint16_t packetId = 20, firstChannel = 0;
  std::optional<std::vector<uint8_t>> firstSpeech;
  for (const auto &step : steps) {
    put(step.content);
    const size_t errorsBefore = engine.soFar().errors.size();
    ASSERT_TRUE(engine.send(OpenAtVoiceRate(++packetId, copy.setupFile())));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_NE(reply, nullptr) << packetId << ": the open was not answered";
    const std::string said = engine.soFar().errors.substr(errorsBefore);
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

// Every kind of data that is shared between channels: a voice's inventory,
// index and context, the e-mail reader's machines, the Italian machines,
// their label file and the voice's durations.
INSTANTIATE_TEST_SUITE_P(
    Files, EngineReplacedDataTest,
    ::testing::Values(aReplacedFile{english, "voices/kal16usenm.ctx", "The fox jumps over the dog."},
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
