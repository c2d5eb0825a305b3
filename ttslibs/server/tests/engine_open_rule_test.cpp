// One rule for every OPEN, over the engine process on both models: it is
// refused with a numbered message naming its set-up file, before any module
// is set up (no module's Fatal Error), or it opens a channel on which every
// request is answered and every text ends exactly once. The files are drawn
// from the set-up file's grammar with a fixed seed (setup_file_draws.h) and
// each opened at its voice's rate, at 0 and at 22,050 Hz; what a draw must
// do is known from how it was drawn, not from the engine's check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "listening_client.h"
#include "server/channel_setup_file.h"
#include "setup_file_draws.h"

namespace {

struct anOpenCase {
  std::string file;
  aDraw draw;
  unsigned rate;
  bool opens;
  bool rateRefused;
};

// A 32-bit word's four bytes in either order.
std::string Word32(uint32_t value, bool bigEndian) {
  std::string bytes(4, '\0');
  for (size_t b = 0; b < 4; ++b)
    bytes[bigEndian ? 3 - b : b] = static_cast<char>((value >> (8 * b)) & 0xFF);
  return bytes;
}

// A file the rule refuses before any module is set up: no module line, a
// line too long, a variable that cannot be expanded.
bool RefusedBeforeSetUp(const aDraw &draw) {
  for (const char *number : {"46510", "46521", "46581"})
    if (draw.refusedBy.count(number) != 0)
      return true;
  return false;
}

class EngineOpenRuleTest : public ::testing::TestWithParam<uint8_t> {};

TEST_P(EngineOpenRuleTest, EveryOpenIsRefusedByNameOrEndsEveryText) {
  const uint8_t model = GetParam();
  if (!HasDefaultVoiceData() || !HasItalianVoiceData())
    GTEST_SKIP() << "the build generated no voice data";
  const std::string folder = "/tmp/open-rule-" + std::to_string(getpid()) + "-" + std::to_string(model);
  std::filesystem::create_directories(folder);
  struct aRemover {
    std::string path;
    ~aRemover() { std::filesystem::remove_all(path); }
  } remover{folder};

  // A fixed seed, CI's; TTS_TEST_SEED draws others.
  const char *seedText = std::getenv("TTS_TEST_SEED");
  const unsigned seed = seedText != nullptr ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 143;
  aSetupDrawer drawer(seed + model);
  std::vector<anOpenCase> cases;
  const unsigned englishRates[] = {8000, 11025, 16000};
  // Drawn files; each stage of each language in a chain of the other; and
  // whatever the seed, chains that speak: whole, and stopping before their
  // unit selection; and in each language every form of synthesis that
  // cannot speak, each stage left without the one it needs, each role given
  // to a module of each other kind, a synthesis line of each keyword.
  const int drawn = 48, mixed = drawn + 2 * stageCount, speaking = mixed + 4;
  std::vector<std::pair<int, int>> forms; // kind, variant
  for (int form = 0; form < static_cast<int>(SynthesisForms().size()); ++form)
    forms.emplace_back(12, form);
  for (int variant = 0; variant < 2; ++variant)
    forms.emplace_back(13, variant);
  for (int variant = 0; variant < static_cast<int>(RoleSwaps().size()); ++variant)
    forms.emplace_back(14, variant);
  for (int keyword = 0; keyword < static_cast<int>(synthesisKeywords.size()); ++keyword)
    forms.emplace_back(7, keyword);
  const int formed = speaking + 2 * static_cast<int>(forms.size());
  for (int i = 0; i < formed; ++i) {
    drawer.englishRate = englishRates[i % 3];
    const int f = (i - speaking) / 2;
    const aDraw d = i < drawn      ? drawer.draw()
                    : i < mixed    ? drawer.draw(5, (i - drawn) / stageCount, (i - drawn) % stageCount)
                    : i < speaking ? drawer.draw(i - mixed < 2 ? 0 : 1, (i - mixed) % 2, (i - mixed) % 3)
                                   : drawer.draw(forms[f].first, (i - speaking) % 2, forms[f].second);
    const std::string file = folder + "/drawn" + std::to_string(i) + ".chn";
    std::ofstream(file, std::ios::binary) << d.content;
    // A role given to another kind at its voice's rate alone.
    const unsigned voiceRate = d.synthesisLine ? d.voiceRate : 16000u;
    const std::vector<unsigned> rates =
        d.settingsDecide ? std::vector<unsigned>{voiceRate} : std::vector<unsigned>{voiceRate, 0u, 22050u};
    for (const unsigned rate : rates) {
      const bool rateRefused = d.planned && (rate == 0 || (d.synthesisLine && rate != d.voiceRate));
      // An English unit selection without a voice of the rate asked for is
      // not set up.
      aDraw atRate = d;
      if (!rateRefused && rate == 22050 && atRate.refusedBy.empty() &&
          d.content.find("getaie getaie -i ${QVOX_ROOT}/data/voices/kal${QVOX_FREQUENCY_SUFFIX}") != std::string::npos)
        atRate.refusedBy = {"46505"};
      cases.push_back({file, atRate, rate, atRate.refusedBy.empty() && !rateRefused, rateRefused});
    }
  }
  // Rows the early check must not let through: an Italian file whose front
  // end would fail if set up, and a voice whose header is in the other byte
  // order, each at rates its voice does not hold; and a synthesizer that
  // reads its voice only when set up, held to its rate then.
  const auto refusedRow = [&](const std::string &name, const std::vector<std::string> &lines, unsigned voiceRate,
                              const std::string &what, std::initializer_list<unsigned> rates) {
    std::string content;
    for (const std::string &line : lines)
      content += line + "\n";
    const std::string file = folder + "/" + name + ".chn";
    std::ofstream(file) << content;
    const aDraw d{content, false, true, true, voiceRate, what};
    for (const unsigned rate : rates)
      cases.push_back({file, d, rate, false, true});
  };
  std::vector<std::string> italian = ShippedLines("xitaits.16m.chn");
  italian[frontEnd] = "frontend fslmlfrend -italian -malevoice -dd /nonexistent/itaits";
  refusedRow("brokenfront", italian, 16000, "Italian, a front end that would fail", {0, 8000, 22050});

  // The count and rate words big-endian, at the voice's own rate and at one
  // (65536 Hz) whose rate word alone would pass for 256 Hz read the other way.
  for (const uint32_t rate : {16000u, 65536u}) {
    const std::string inventory = folder + "/swapped" + std::to_string(rate) + ".inv";
    std::ofstream(inventory, std::ios::binary) << Word32(1000, true) << Word32(rate, true);
    italian = ShippedLines("xitaits.16m.chn");
    italian[synthesis] = "reslpccs reslpccs -gain 0.4 -i " + inventory;
    refusedRow("swapped" + std::to_string(rate), italian, rate, "Italian, its inventory in the other byte order",
               {0, 22050});
  }

  // The concatenative synthesizer's inventory: a header alone, its units
  // picked from the English voice's index under the same name.
  const std::string voice = std::string(TTS_BINARY_DIR) + "/data/voices/kal16usenm";
  std::filesystem::create_symlink(voice + ".ndx", folder + "/cat.ndx");
  std::filesystem::create_symlink(voice + ".ctx", folder + "/cat.ctx");
  std::ofstream(folder + "/cat.inv", std::ios::binary) << Word32(16000, false) << Word32(0, false)
                                                       << std::string("01.00\0\0\0", 8);
  std::vector<std::string> english = ShippedLines("xengusg.16m.chn");
  english[selection] =
      "getaie getaie -i " + folder + "/cat.ndx -c " + folder + "/cat.ctx -s ${QVOX_DATADIR_engusg}/kal16usenm.rules";
  english[synthesis] = "catsynth catsynth -i " + folder + "/cat.inv";
  refusedRow("catsynth", english, 16000, "English, the concatenative synthesizer's voice", {0, 8000, 22050});

  // A line of the longest a set-up file holds opens; one a byte longer is
  // refused by its number, naming the file and the line.
  for (const size_t length : {maximumSetupLineLength, maximumSetupLineLength + 1}) {
    const std::vector<std::string> shipped = ShippedLines("xengusg.16m.chn");
    std::string content = "#" + std::string(length - 1, 'x') + "\n";
    for (int stage = 0; stage < stageCount; ++stage)
      content += shipped[static_cast<size_t>(stage)] + "\n";
    const std::string file = folder + "/long" + std::to_string(length) + ".chn";
    std::ofstream(file, std::ios::binary) << content;
    aDraw d{"(a comment of " + std::to_string(length) + " bytes before the shipped chain)",
            length == maximumSetupLineLength, true, true, 16000, "a line of " + std::to_string(length) + " bytes"};
    if (!d.speaks)
      d.refusedBy = {"46510"};
    cases.push_back({file, d, 16000, d.speaks, false});
  }

  aListeningClient client;
  std::map<uint16_t, uint16_t> results;
  const auto hear = [&] {
    client.engine().collectFor(std::chrono::milliseconds(2));
    for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages())) {
      client.record.heard(package);
      if (package.type() == channelOpenNotifyPacketType)
        results[package.referenceId()] = package.resultCode();
    }
  };
  // Far above what the draws take (well under a second in a Release
  // build), and below the test's own time limit: a channel that never ends
  // a text fails here, by name, not by the limit.
  const auto until = [&](auto done) {
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30); !done();)
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      else
        hear();
    return true;
  };
  aPackageBytes opens;
  for (size_t i = 0; i < cases.size(); ++i)
    Append(opens, OpenRequestPackage(aChannelOpenPacket(0, 0, static_cast<uint16_t>(100 + i), 4,
                                                        Linear16Format(cases[i].rate), model, 2, 0,
                                                        aSpeakerParameterBlock(), cases[i].file.c_str())));
  client.send(opens);
  ASSERT_TRUE(until([&] { return results.size() == cases.size(); })) << ModelName(model) << ": OPENs unanswered";

  // Every channel that opened: a text, a value, a transcription, PAUSE,
  // RESUME and a second text; then a DISCARDSPEECH and its CLOSE.
  const auto id = [](size_t i, int k) { return static_cast<uint16_t>(1000 + 10 * i + k); };
  std::vector<size_t> opened;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string at = std::string(ModelName(model)) + ", " + cases[i].draw.what + ", " +
                           std::to_string(cases[i].rate) + " Hz, " + cases[i].file + ":\n" + cases[i].draw.content;
    // Set up whole, a chain whose roles are another kind's opens as the
    // channel's settings, sent by role, find its modules.
    if (cases[i].draw.settingsDecide)
      cases[i].opens = results[static_cast<uint16_t>(100 + i)] == 0;
    EXPECT_EQ(results[static_cast<uint16_t>(100 + i)], cases[i].opens ? 0 : 1) << at;
    if (client.record.opened.count(static_cast<uint16_t>(100 + i)) == 0)
      continue;
    opened.push_back(i);
    const uint16_t channel = client.record.opened.at(static_cast<uint16_t>(100 + i));
    // The second text of two sentences: a chain that stops before its
    // synthesis ends it once, not at each sentence's tree. (The first is of
    // one: queued texts may run on as one speech, the first's end then
    // given to the second.)
    client.send(Concatenate({TextPackage(channel, "Good day.", id(i, 0)), GetValuePackage(channel, id(i, 1), "QVOX_LANGUAGE_SUBDIR"),
                             GetTranscriptionPackage(channel, id(i, 2), "Hello."),
                             CommandPackage(channel, pauseCommandId), CommandPackage(channel, resumeCommandId),
                             TextPackage(channel, "Thank you. Goodbye.", id(i, 3))}));
  }
  const auto answered = [&] {
    for (const size_t i : opened)
      if (!client.record.ended(id(i, 0)) || !client.record.ended(id(i, 3)) ||
          client.record.replies.count(id(i, 1)) == 0 || client.record.replies.count(id(i, 2)) == 0)
        return false;
    return true;
  };
  EXPECT_TRUE(until(answered)) << ModelName(model) << ": a request on an opened channel unanswered";
  for (const size_t i : opened) {
    const uint16_t channel = client.record.opened.at(static_cast<uint16_t>(100 + i));
    client.send(Concatenate({CommandPackage(channel, discardSpeechCommandId), CommandPackage(channel, closeCommandId)}));
  }
  hear();
  const aTTSRunResult result = client.exit();
  const std::string said = OneLineMessages(result.errors);

  size_t rateRefusals = 0, ruleRefusals = 0, faultsTold = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const anOpenCase &c = cases[i];
    const std::string at = std::string(ModelName(model)) + ", " + c.draw.what + ", " + std::to_string(c.rate) +
                           " Hz:\n" + c.draw.content;
    if (c.opens) {
      for (int k : {0, 3})
        EXPECT_EQ(client.record.endsByText[id(i, k)], 1u) << at << "text " << k << ": ends";
      for (int k : {1, 2})
        EXPECT_EQ(client.record.replies[id(i, k)].size(), 1u) << at << "request " << k << ": replies";
      // A chain that cannot speak is told of, for what it is drawn to be.
      if (!c.draw.speaks) {
        ++faultsTold;
        EXPECT_NE(said.find(c.file + c.draw.says), std::string::npos)
            << at << "no message says \"" << c.draw.says << "\"";
      }
      continue;
    }
    // Refused by the channel's settings, it was set up whole: what its
    // chain lacks is told first.
    if (c.draw.settingsDecide) {
      ++faultsTold;
      EXPECT_NE(said.find(c.file + c.draw.says), std::string::npos) << at << "no message says \"" << c.draw.says << "\"";
      continue;
    }
    if (c.rateRefused) {
      ++rateRefusals;
      const std::string named = "open failed for " + c.file + ". Audio format " +
                                std::to_string(Linear16Format(c.rate)) + " asks for " + std::to_string(c.rate) + " Hz";
      EXPECT_NE(said.find(named), std::string::npos) << at << "no message names \"" << named << "\"";
      // The rate read from the header, in its own byte order, before or
      // after set-up.
      if (c.draw.what.find("byte order") != std::string::npos) {
        EXPECT_NE(said.find(named + "; the synthesis module reslpccs makes " + std::to_string(c.draw.voiceRate) + " Hz"),
                  std::string::npos)
            << at;
      }
      if (c.draw.what.find("concatenative") != std::string::npos) {
        EXPECT_NE(said.find(named + "; the synthesis module catsynth makes " +
                            std::string(c.rate == 0 ? "other than 0" : "16000") + " Hz"),
                  std::string::npos)
            << at;
      }
      continue;
    }
    for (const std::string &number : c.draw.refusedBy)
      EXPECT_NE(said.find("[TTS" + number + "]"), std::string::npos) << at << "not refused by " << number;
    if (RefusedBeforeSetUp(c.draw)) {
      ++ruleRefusals;
      EXPECT_NE(said.find(c.file), std::string::npos) << at << "no message names the file";
    }
  }
  // Each message by the files it names: an opened file only by the message
  // that tells what its chain lacks, a file refused before its set-up only
  // by its refusal.
  std::map<std::string, std::set<std::string>> numbersByFile;
  for (size_t at = said.find("[TTS"); at != std::string::npos;) {
    const size_t next = said.find("[TTS", at + 4);
    const std::string message = said.substr(at, next == std::string::npos ? std::string::npos : next - at);
    for (const anOpenCase &c : cases)
      for (const char after : {' ', '.', ':'})
        if (message.find(c.file + after) != std::string::npos)
          numbersByFile[c.file].insert(message.substr(4, 5));
    at = next;
  }
  for (const anOpenCase &c : cases) {
    std::set<std::string> numbers = numbersByFile[c.file];
    numbers.erase("46147");
    const std::string at = std::string(ModelName(model)) + ", " + c.draw.what + ":\n" + c.draw.content;
    // A refused module line is named by its file and line beside the
    // loader's word, which names neither.
    const bool linePlaced = numbers.erase("46516") + numbers.erase("46517") != 0;
    if (c.draw.refusedBy.count("46505") != 0 && !c.rateRefused) {
      EXPECT_TRUE(linePlaced) << at << "the refused line is not named by its file and line";
    }
    const bool beforeSetUp = RefusedBeforeSetUp(c.draw);
    if (c.draw.speaks || beforeSetUp || (c.draw.refusedBy.empty() && !c.draw.refusals.empty())) {
      for (const std::string &number : numbers)
        EXPECT_EQ(c.draw.refusals.count(number) + c.draw.refusedBy.count(number), 1u) << at << "told by " << number;
    }
  }
  // The draws reach both sides of the rule, chains that speak too.
  EXPECT_GE(opened.size(), 6u) << ModelName(model);
  EXPECT_GE(faultsTold, 6u) << ModelName(model);
  EXPECT_GE(ruleRefusals, 2u) << ModelName(model);
  size_t faultMessages = 0;
  for (const char *number : {"[TTS46541]", "[TTS46551]", "[TTS46561]", "[TTS46571]"})
    faultMessages += CountOccurrences(result.errors, number);
  // One message for each refused OPEN, one for each chain that cannot speak.
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46147]"), rateRefusals) << said.substr(0, 6000);
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46521]") + CountOccurrences(result.errors, "[TTS46581]") +
                CountOccurrences(result.errors, "[TTS46510]"),
            ruleRefusals)
      << said.substr(0, 6000);
  EXPECT_EQ(faultMessages, faultsTold) << said.substr(0, 6000);
  for (const char *unwanted : {"not found in", "Variable "})
    EXPECT_EQ(said.find(unwanted), std::string::npos) << ModelName(model) << ": \"" << unwanted << "\"\n"
                                                      << said.substr(0, 6000);
  EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineOpenRuleTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(info.param == ownThreadModel ? "threaded" : "inline"); });

} // namespace
