// An OPEN at a rate no voice of its set-up file holds, over the engine
// process on both models: the English files pick their voice by the whole
// kilohertz of the rate, and a kilohertz they hold no voice for (1, 7999,
// 15999, 22050, 44100 Hz, the largest rate a format word holds) fails the
// OPEN with 46147 alone, naming the rate asked for and the rates the voices
// hold, before any module is set up: no module's Fatal Error about a voice
// file missing under the data folder. The Italian files name one voice
// each, and refuse every other rate the same way. Each file still opens at
// its own rate, and so does the OPEN that names no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "listening_client.h"

namespace {

// The rate in the header of a voice file (its second 32-bit word).
uint32_t VoiceRate(const std::string &voice) {
  std::ifstream file(std::string(TTS_BINARY_DIR) + "/data/voices/" + voice + ".inv", std::ios::binary);
  uint8_t bytes[8] = {};
  file.read(reinterpret_cast<char *>(bytes), 8);
  return file ? GetU32(bytes + 4) : 0;
}

struct aSetupRow {
  const char *file; // "" lets the engine name the file
  uint16_t language, gender;
  uint8_t email;
  unsigned ownRate;
  std::vector<const char *> voices; // what the rates its voices hold are read from
};

const std::vector<aSetupRow> &SetupRows() {
  static const std::vector<const char *> english = {"kal08usenm", "kal11usenm", "kal16usenm"};
  static const std::vector<aSetupRow> rows = {
      {"xengusg.08m.chn", 4, 2, 2, 8000, english},   {"xengusg.08me.chn", 4, 2, 1, 8000, english},
      {"xengusg.11m.chn", 4, 2, 2, 11025, english},  {"xengusg.11me.chn", 4, 2, 1, 11025, english},
      {"xengusg.16m.chn", 4, 2, 2, 16000, english},  {"xengusg.16me.chn", 4, 2, 1, 16000, english},
      {"xitaits.08f.chn", 9, 1, 2, 8000, {"lp08ititf"}},  {"xitaits.08m.chn", 9, 2, 2, 8000, {"pc08ititm"}},
      {"xitaits.11f.chn", 9, 1, 2, 11025, {"lp11ititf"}}, {"xitaits.11m.chn", 9, 2, 2, 11025, {"pc11ititm"}},
      {"xitaits.16f.chn", 9, 1, 2, 16000, {"lp16ititf"}}, {"xitaits.16m.chn", 9, 2, 2, 16000, {"pc16ititm"}},
      // Named by the engine: below 8 kHz and past 48 kHz the 11 kHz file.
      {"", 4, 2, 2, 11025, english}, {"", 4, 2, 1, 11025, english}, {"", 9, 2, 2, 11025, {"pc11ititm"}},
  };
  return rows;
}

// Format words: 16-bit samples at kilohertz no voice is made for, and a
// word of all ones but the top bit (its rate field 1048575 Hz).
const uint32_t refusedFormats[] = {Linear16Format(1),     Linear16Format(7999),  Linear16Format(15999),
                                   Linear16Format(22050), Linear16Format(44100), 0x7FFFFFFF};

// "8000, 11025 or 16000".
std::string RatesText(const aSetupRow &row) {
  std::string text;
  for (size_t i = 0; i < row.voices.size(); ++i)
    text += (i == 0 ? "" : i + 1 == row.voices.size() ? " or " : ", ") + std::to_string(VoiceRate(row.voices[i]));
  return text;
}

class EngineOpenKilohertzTest : public ::testing::TestWithParam<uint8_t> {};

TEST_P(EngineOpenKilohertzTest, ARateNoVoiceHoldsFailsTheOpenWith46147Alone) {
  const uint8_t model = GetParam();
  if (!HasDefaultVoiceData() || !HasItalianVoiceData())
    GTEST_SKIP() << "the build generated no voice data";
  struct anOpen {
    const aSetupRow *row;
    uint32_t format;
    bool opens;
  };
  std::vector<anOpen> opens;
  for (const aSetupRow &row : SetupRows()) {
    if (*row.file != 0 || row.language == 4)
      opens.push_back({&row, Linear16Format(row.ownRate), true});
    for (const uint32_t format : refusedFormats)
      // The engine names no file for 8 to 48 kHz it has none for.
      if (*row.file != 0 || (format & 0xFFFFF) < 8000 || (format & 0xFFFFF) > 48000)
        opens.push_back({&row, format, false});
  }
  aListeningClient client;
  std::map<uint16_t, uint16_t> results; // open request id -> result
  aPackageBytes write;
  for (size_t i = 0; i < opens.size(); ++i) {
    aSpeakerParameterBlock voice;
    voice.genderCode = opens[i].row->gender;
    const std::string file = *opens[i].row->file == 0 ? "" : DefaultVoiceSetupFolder() + "/" + opens[i].row->file;
    Append(write, OpenRequestPackage(aChannelOpenPacket(0, 0, static_cast<uint16_t>(100 + i), opens[i].row->language,
                                                        opens[i].format, model, opens[i].row->email, 0, voice,
                                                        file.c_str())));
  }
  client.send(write);
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
       results.size() < opens.size() && std::chrono::steady_clock::now() < deadline;) {
    client.engine().collectFor(std::chrono::milliseconds(2));
    for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages()))
      if (package.type() == channelOpenNotifyPacketType)
        results[package.referenceId()] = package.resultCode();
  }
  ASSERT_EQ(results.size(), opens.size()) << ModelName(model);
  const aTTSRunResult result = client.exit();
  // The messages as one line: the banner form wraps them at blanks.
  std::string said = result.errors;
  std::replace(said.begin(), said.end(), '\n', ' ');

  size_t refused = 0;
  for (size_t i = 0; i < opens.size(); ++i) {
    const anOpen &open = opens[i];
    const uint32_t rate = open.format & 0xFFFFF;
    const std::string what = std::string(ModelName(model)) + ", " +
                             (*open.row->file == 0 ? "no file named" : open.row->file) + " (language " +
                             std::to_string(open.row->language) + ", e-mail " + std::to_string(open.row->email) +
                             "), " + std::to_string(rate) + " Hz";
    EXPECT_EQ(results[static_cast<uint16_t>(100 + i)], open.opens ? 0 : 1) << what;
    if (open.opens)
      continue;
    ++refused;
    const std::string named = "Audio format " + std::to_string(open.format) + " asks for " + std::to_string(rate) +
                              " Hz; the synthesis module reslpccs makes " + RatesText(*open.row) + " Hz";
    EXPECT_NE(said.find(named), std::string::npos) << what << ": no message \"" << named << "\"";
  }
  // 46147 for each refused open, and nothing else.
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46147]"), refused) << ModelName(model) << "\n"
                                                                    << result.errors.substr(0, 4000);
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS"), refused) << ModelName(model) << "\n"
                                                              << result.errors.substr(0, 4000);
  for (const char *unwanted : {"Fatal", "data/voices", ".ctx", ".inv"})
    EXPECT_EQ(result.errors.find(unwanted), std::string::npos) << ModelName(model) << ": \"" << unwanted << "\"\n"
                                                               << result.errors.substr(0, 4000);
  EXPECT_EQ(result.exitCode, 0) << result.errors.substr(0, 4000);
}

// The default English file with its synthesis line grown to some 600 KB
// of a flag the module takes again and again (within the line and file
// bounds), in a folder of its own; its path.
std::string GrownSetupFile(const std::string &folder) {
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/grown.chn";
  std::ifstream in(DefaultVoiceSetupFolder() + "/xengusg.16m.chn");
  std::ofstream out(path);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("reslpccs ", 0) == 0)
      for (size_t grown = 0; grown < 600000; grown += 10)
        line += " -zeromean";
    out << line << '\n';
  }
  return path;
}

// The rate check reads the synthesis line's arguments once and each
// voice's header once: a refused OPEN costs about what an accepted one
// does, however long the line, and holds the server loop no longer. Not a
// measure of speed: the bound is many times what either costs, and a
// refusal that read the line again for each kilohertz took some 300 times
// an accepted OPEN.
TEST_P(EngineOpenKilohertzTest, ARefusalCostsAboutWhatAnAcceptedOpenDoes) {
  const uint8_t model = GetParam();
  if (!HasDefaultVoiceData())
    GTEST_SKIP() << "the build generated no voice data";
  const std::string folder = (std::filesystem::temp_directory_path() /
                              ("open_kilohertz_" + std::to_string(getpid()) + "_" + std::to_string(model)))
                                 .string();
  const std::string file = GrownSetupFile(folder);
  aListeningClient client;
  // The quickest of a few OPENs at the rate: its result and how long its
  // reply took.
  uint16_t next = 100;
  const auto quickest = [&](unsigned rate, int &result) {
    auto best = std::chrono::steady_clock::duration::max();
    for (int tries = 0; tries < 3; ++tries) {
      const uint16_t id = next++;
      aSpeakerParameterBlock voice;
      voice.genderCode = 2;
      const auto start = std::chrono::steady_clock::now();
      client.send(OpenRequestPackage(
          aChannelOpenPacket(0, 0, id, 4, Linear16Format(rate), model, 2, 0, voice, file.c_str())));
      result = -1;
      uint16_t channel = 0;
      for (const auto deadline = start + std::chrono::seconds(120);
           result < 0 && std::chrono::steady_clock::now() < deadline;) {
        client.engine().collectFor(std::chrono::milliseconds(5));
        for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages()))
          if (package.type() == channelOpenNotifyPacketType && package.referenceId() == id) {
            result = package.resultCode();
            channel = package.openChannelId();
          }
      }
      best = std::min(best, std::chrono::steady_clock::now() - start);
      if (result == 0)
        client.send(CommandPackage(channel, closeCommandId, next++));
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(best);
  };
  int accepted = -1, refused = -1;
  const std::chrono::milliseconds acceptedTime = quickest(16000, accepted);
  const std::chrono::milliseconds refusedTime = quickest(22050, refused);
  const aTTSRunResult result = client.exit();
  std::filesystem::remove_all(folder);
  EXPECT_EQ(accepted, 0) << ModelName(model) << "\n" << result.errors.substr(0, 2000);
  EXPECT_EQ(refused, 1) << ModelName(model);
  EXPECT_LT(refusedTime, std::chrono::milliseconds(500) + 10 * acceptedTime)
      << ModelName(model) << ": refused in " << refusedTime.count() << " ms, accepted in " << acceptedTime.count()
      << " ms";
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46147]"), 3u) << result.errors.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineOpenKilohertzTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(info.param == ownThreadModel ? "threaded" : "inline"); });

} // namespace
