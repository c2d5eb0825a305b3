// An OPEN whose voice files are not as shipped, over the engine process: a
// rate no voice holds fails with 46147 alone, listing only the rates of the
// voices found under their own kilohertz's name (an 8 kHz inventory under
// the 16 kHz name is none of them), rate 0 included, whether the voice
// picked for the rate is whole, broken or missing; a rate whose voice file
// is broken, misplaced or missing while no voice is left is refused by the
// synthesizer's set-up, naming the file, and never taken for a rate. A
// set-up file that names its one voice outright offers that voice's rate,
// or none when it is broken. What the rates are comes from the voice
// files' own headers, read here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "damaged_data_copy.h"
#include "server/server_commands.h"

using namespace std::chrono_literals;
using namespace damagedData;
namespace fs = std::filesystem;

namespace {

// The rate in a voice file's header (its second 32-bit word, little-endian
// as the build writes it); 0 when the file has no header.
uint32_t HeaderRate(const fs::path &Inventory) {
  std::ifstream file(Inventory, std::ios::binary);
  uint8_t bytes[8] = {};
  file.read(reinterpret_cast<char *>(bytes), 8);
  return file ? GetU32(bytes + 4) : 0;
}

// What the voices folder of a copy holds for the kit: the rates of the
// inventories whose header agrees with the kilohertz their name is for,
// as 46147 lists them.
std::string RatesUnderTheirOwnNames(const fs::path &Voices, const aVoiceData &Data) {
  std::vector<uint32_t> rates;
  for (const char *kilohertz : {"08", "11", "16"}) {
    const fs::path inventory = Voices / (Data.voice(kilohertz) + ".inv");
    const uint32_t rate = fs::exists(inventory) ? HeaderRate(inventory) : 0;
    if (rate != 0 && rate / 1000 == std::stoul(kilohertz)) rates.push_back(rate);
  }
  std::string text;
  for (size_t i = 0; i < rates.size(); ++i)
    text += (i == 0 ? "" : i + 1 == rates.size() ? " or " : ", ") + std::to_string(rates[i]);
  return text.empty() ? "no" : text;
}

enum aVoiceChange { none, another, broken, missing, allMissing };

struct aVoiceRow {
  aKit kit;
  aVoiceChange change; // what is done to the 16 kHz inventory
  unsigned rate;       // asked for
  bool rateRefused;    // 46147 alone; else the set-up names the inventory
  const char *what;
  bool named = false;  // the set-up file names the 16 kHz voice outright
};

const aVoiceRow voiceRows[] = {
    {english, another, 22050, true, "an 8 kHz inventory under the 16 kHz name, at 22,050 Hz"},
    {english, another, 0, true, "an 8 kHz inventory under the 16 kHz name, at 0 Hz"},
    {english, another, 16000, false, "an 8 kHz inventory under the 16 kHz name, at its 16,000 Hz"},
    {english, broken, 0, true, "an empty 16 kHz inventory, at 0 Hz"},
    {english, broken, 22050, true, "an empty 16 kHz inventory, at 22,050 Hz"},
    {english, broken, 16000, false, "an empty 16 kHz inventory, at its 16,000 Hz"},
    {english, missing, 16000, true, "no 16 kHz inventory, at 16,000 Hz"},
    {italian, broken, 0, true, "an empty 16 kHz inventory, at 0 Hz"},
    {italian, allMissing, 16000, false, "no inventory at any rate, at 16,000 Hz"},
    {italian, allMissing, 0, true, "no inventory at any rate, at 0 Hz"},
    {italian, none, 22050, true, "the 16 kHz voice named outright, at 22,050 Hz", true},
    {italian, none, 0, true, "the 16 kHz voice named outright, at 0 Hz", true},
    {italian, broken, 0, true, "an empty inventory named outright, at 0 Hz", true},
    {italian, broken, 16000, false, "an empty inventory named outright, at 16,000 Hz", true},
};

TEST(EngineOpenVoiceFilesTest, ARateNoVoiceHoldsIs46147AloneAndAFileAtTheAskedRateIsNamed) {
  if (!HasDefaultVoiceData() || !HasItalianVoiceData()) GTEST_SKIP() << "the build generated no voice data";
  aSetupFolder setup("voicefiles");
  aTTSProcess engine({"-dir", setup.path()});
  std::vector<aDecodedPackage> replies;
  uint16_t packetId = 10;
  for (size_t r = 0; r < std::size(voiceRows); ++r) {
    const aVoiceRow &row = voiceRows[r];
    const std::string at = std::string(KitName(row.kit)) + ": " + row.what;
    const aVoiceData data(row.kit);
    const fs::path root = fs::path(setup.path()) / ("v" + std::to_string(r));
    const aDamagedCopy copy(root, data);
    const fs::path inventory = root / "voices" / (data.voice() + ".inv");
    if (row.named) {
      std::ifstream in(copy.setupFile());
      std::string setupText((std::istreambuf_iterator<char>(in)), {});
      for (size_t at; (at = setupText.find("${QVOX_FREQUENCY_SUFFIX}")) != std::string::npos;)
        setupText.replace(at, std::string("${QVOX_FREQUENCY_SUFFIX}").size(), "16");
      std::ofstream(copy.setupFile()) << setupText;
    }
    if (row.change == another) {
      fs::remove(inventory);
      fs::create_symlink(fs::read_symlink(root / "voices" / (data.voice("08") + ".inv")), inventory);
    } else if (row.change == broken) {
      copy.damage(inventory.lexically_relative(root), emptied);
    } else if (row.change != none) {
      for (const char *kilohertz : {"08", "11", "16"})
        if (row.change == allMissing || std::string(kilohertz) == "16")
          fs::remove(root / "voices" / (data.voice(kilohertz) + ".inv"));
    }
    const size_t errorsBefore = engine.soFar().errors.size();
    ASSERT_TRUE(engine.send(OpenRequestPackage(aChannelOpenPacket(0, 0, ++packetId, 4, Linear16Format(row.rate), 1, 2,
                                                                  1, aSpeakerParameterBlock(),
                                                                  copy.setupFile().c_str()))));
    const aDecodedPackage *reply = WaitForReply(engine, packetId, replies, 60s);
    ASSERT_NE(reply, nullptr) << at << ": the open was not answered";
    EXPECT_NE(reply->resultCode(), 0) << at;
    engine.waitForErrorText(row.rateRefused ? "open failed for" : "aModuleSequence::", 10s, errorsBefore);
    const std::string said = OneLineMessages(engine.soFar().errors.substr(errorsBefore));
    if (row.rateRefused) {
      const std::string refusal = "open failed for " + copy.setupFile() + ". Audio format " +
                                  std::to_string(Linear16Format(row.rate)) + " asks for " + std::to_string(row.rate) +
                                  " Hz; the synthesis module reslpccs makes " +
                                  (!row.named ? RatesUnderTheirOwnNames(root / "voices", data)
                                   : row.change == broken ? std::string("no")
                                                          : std::to_string(HeaderRate(inventory))) +
                                  " Hz";
      EXPECT_NE(said.find(refusal), std::string::npos) << at << ": no \"" << refusal << "\"\n" << said;
      EXPECT_EQ(CountOccurrences(said, "[TTS"), 1u) << at << ": 46147 is not alone\n" << said;
    } else {
      EXPECT_EQ(said.find("[TTS46147]"), std::string::npos) << at << ": taken for a rate\n" << said;
      EXPECT_NE(said.find(inventory.string()), std::string::npos) << at << ": the inventory is not named\n" << said;
    }
  }
  engine.send(CommandPackage(0, exitCommandId));
  const aTTSRunResult result = engine.finish(false, 10s);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
}

} // namespace
