// One rule for every OPEN, over the engine process on both models: it is
// refused with a numbered message naming its set-up file, before any module
// is set up (no module's Fatal Error), or it opens a channel on which every
// request is answered and every text ends exactly once. The set-up files are
// drawn from the set-up file's grammar with a fixed seed: subsets, orders
// and repeats of the shipped module lines, unknown modules and the lines of
// the other language, LOCAL synthesis lines, variables used before they are
// set, no module line at all, with blank, whitespace and comment lines, CR
// and CRLF line ends and a leading byte-order mark. Each file is opened at
// its voice's rate, at 0 and at 22,050 Hz. What a draw must do is known
// from how it was drawn, not from the engine's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "listening_client.h"

namespace {

enum aStage { frontEnd, durations, intonation, selection, synthesis, stageCount };

// The module lines of a shipped set-up file by stage, its own variables
// (the voice, the e-mail data) written out (the English voice still by the
// kilohertz, as the shipped file names it); the e-mail preprocessor's line
// last.
std::vector<std::string> ShippedLines(const std::string &file) {
  std::ifstream in(DefaultVoiceSetupFolder() + "/" + file);
  std::map<std::string, std::string> variables;
  std::vector<std::string> lines(stageCount + 1);
  const char *roles[] = {"frontend ", "duration ", "intonation ", "getaie ", "reslpccs ", "emupp "};
  for (std::string line; std::getline(in, line);) {
    for (const auto &[name, value] : variables)
      for (size_t at = line.find("${" + name + "}"); at != std::string::npos; at = line.find("${" + name + "}"))
        line.replace(at, name.size() + 3, value);
    if (const size_t equals = line.find(" = "); equals != std::string::npos && line[0] != '#')
      variables[line.substr(0, equals)] = line.substr(equals + 3);
    for (int s = 0; s <= stageCount; ++s)
      if (line.rfind(roles[s], 0) == 0)
        lines[s] = line;
  }
  return lines;
}

struct aDraw {
  std::string content;
  bool speaks = false;     // a chain that opens
  bool planned = true;     // its lines read (no variable fault)
  bool synthesisLine = false;
  unsigned voiceRate = 0;  // the rate its synthesis line's voice holds
  std::string what;        // how it was drawn
  std::set<std::string> refusals = {}; // the messages that may refuse it
};

class aSetupDrawer {
public:
  explicit aSetupDrawer(unsigned seed) : random(seed) {
    lines[0] = ShippedLines("xengusg.16me.chn");
    lines[1] = ShippedLines("xitaits.16m.chn");
  }

  // A file of a kind drawn, or of the kind asked for: then in the language
  // and with the stage of the other language (kind 5) asked for.
  aDraw draw(int kind = -1, int language = -1, int mixed = -1) {
    aDraw d;
    if (kind < 0)
      kind = static_cast<int>(pick(12));
    if (language < 0)
      language = static_cast<int>(pick(2));
    const int other = 1 - language;
    std::vector<std::string> body;
    std::vector<int> stages = {frontEnd, durations, intonation, selection, synthesis};
    d.what = std::string(language == 0 ? "English" : "Italian") + ", kind " + std::to_string(kind);
    d.speaks = true;
    const std::map<int, std::set<std::string>> refusals = {
        {1, {"46551"}}, {2, {"46551"}}, {3, {"46541", "46551"}}, {4, {"46541"}}, {5, {"46561", "46571"}},
        {6, {"46531"}}, {7, {"46531"}}, {8, {"46581"}}, {9, {"46521"}}, {10, {"46541"}}, {11, {"46551"}}};
    if (const auto found = refusals.find(kind); found != refusals.end())
      d.refusals = found->second;
    switch (kind) {
    case 0: // the whole chain, intonation maybe left out
      if (pick(3) == 0)
        stages.erase(stages.begin() + intonation);
      break;
    case 1: { // a chain that stops before its synthesis
      // Stopping after the unit selection is refused: its units are for a
      // synthesis.
      const std::vector<std::vector<int>> prefixes = {
          {frontEnd}, {frontEnd, durations}, {frontEnd, durations, intonation},
          {frontEnd, durations, selection}, {frontEnd, durations, intonation, selection}};
      const size_t p = pick(prefixes.size());
      stages = prefixes[p];
      d.speaks = p < 3;
      break;
    }
    case 2: { // any subset, in order
      std::vector<int> kept;
      for (int s : stages)
        if (pick(2) == 0)
          kept.push_back(s);
      stages = kept;
      const auto has = [&](int s) { return std::find(kept.begin(), kept.end(), s) != kept.end(); };
      const bool front = has(frontEnd), stepsNeedDurations = (has(intonation) || has(selection)) && !has(durations);
      d.speaks = front && !stepsNeedDurations && has(synthesis) == has(selection);
      break;
    }
    case 3: { // two neighbours swapped
      const size_t at = pick(stages.size() - 1);
      std::swap(stages[at], stages[at + 1]);
      d.speaks = false;
      break;
    }
    case 4: { // a stage twice
      const size_t at = pick(stages.size());
      stages.insert(stages.begin() + static_cast<long>(at), stages[at]);
      d.speaks = false;
      break;
    }
    default:
      break;
    }
    for (int s : stages)
      body.push_back(lines[language][s]);
    switch (kind) {
    case 5: { // a stage's line of the other language
      const size_t at = mixed >= 0 ? static_cast<size_t>(mixed) : pick(body.size());
      body[at] = lines[other][stages[at]];
      d.what += ", the other language's " + std::to_string(stages[at]);
      d.speaks = false;
      break;
    }
    case 10: // the e-mail preprocessor after the front end
      body.insert(body.begin() + 1, lines[0][stageCount]);
      d.speaks = false;
      break;
    case 11: // the e-mail preprocessor alone
      body = {lines[0][stageCount]};
      d.speaks = false;
      break;
    case 6: // a module no engine has
      body.insert(body.begin() + static_cast<long>(pick(body.size() + 1)), "frontend nosuchmodule -x");
      d.speaks = false;
      break;
    case 7: // a LOCAL synthesis line
      body.back().replace(0, std::string("reslpccs reslpccs").size(), "reslpccs LOCAL reslpccs");
      d.speaks = false;
      break;
    case 8: // a variable used before it is set
      body.insert(body.begin() + static_cast<long>(pick(body.size())), "LATER = ${LATE_143}");
      body.push_back("LATE_143 = 1");
      d.speaks = false;
      d.planned = false;
      break;
    case 9: // no module line at all
      body.clear();
      d.speaks = false;
      break;
    default:
      break;
    }
    // The e-mail preprocessor before an English chain changes nothing.
    if (language == 0 && kind != 9 && kind < 10 && pick(3) == 0) {
      body.insert(body.begin(), lines[0][stageCount]);
      d.what += ", e-mail";
    }
    for (const std::string &line : body)
      if (line.rfind("reslpccs ", 0) == 0) {
        d.synthesisLine = true;
        d.voiceRate = line.find("kal${") != std::string::npos ? englishRate : 16000;
        break;
      }
    // The forms: line ends, blank, whitespace and comment lines, a mark.
    const std::string end = pick(2) == 0 ? "\n" : "\r\n";
    if (pick(4) == 0)
      d.content += "\xef\xbb\xbf";
    const char *fillers[] = {"", " \t ", "# a comment", "\r"};
    for (const std::string &line : body) {
      if (pick(3) == 0)
        d.content += fillers[pick(4)] + end;
      d.content += line + end;
    }
    if (body.empty())
      d.content += fillers[pick(4)] + end;
    return d;
  }

  unsigned englishRate = 16000;

private:
  size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }
  std::mt19937 random;
  std::vector<std::string> lines[2];
};

struct anOpenCase {
  std::string file;
  aDraw draw;
  unsigned rate;
  bool opens;
  bool rateRefused;
};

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
  // Drawn files, and each stage of each language in a chain of the other.
  for (int i = 0; i < 58; ++i) {
    drawer.englishRate = englishRates[i % 3];
    const aDraw d = i < 48 ? drawer.draw() : drawer.draw(5, (i - 48) / stageCount, (i - 48) % stageCount);
    const std::string file = folder + "/drawn" + std::to_string(i) + ".chn";
    std::ofstream(file, std::ios::binary) << d.content;
    for (const unsigned rate : {d.synthesisLine ? d.voiceRate : 16000u, 0u, 22050u}) {
      const bool rateRefused = d.planned && (rate == 0 || (d.synthesisLine && rate != d.voiceRate));
      cases.push_back({file, d, rate, d.speaks && !rateRefused, rateRefused});
    }
  }
  // Rows the early check must not let through: an Italian file whose front
  // end would fail if set up, and a voice whose header is in the other byte
  // order, each at rates its voice does not hold.
  {
    std::vector<std::string> italian = ShippedLines("xitaits.16m.chn");
    italian[frontEnd] = "frontend fslmlfrend -italian -malevoice -dd /nonexistent/itaits";
    std::string content;
    for (const std::string &line : italian)
      content += line + "\n";
    const std::string file = folder + "/brokenfront.chn";
    std::ofstream(file) << content;
    aDraw d{content, false, true, true, 16000, "Italian, a front end that would fail"};
    for (const unsigned rate : {0u, 8000u, 22050u})
      cases.push_back({file, d, rate, false, true});

    // The voice's header in the other byte order: its count and rate words
    // big-endian, at its own rate and at one (65536 Hz) whose rate word
    // alone would pass for 256 Hz read the other way.
    for (const uint32_t rate : {16000u, 65536u}) {
      std::string header(8, '\0');
      for (int b = 0; b < 4; ++b) {
        header[static_cast<size_t>(3 - b)] = static_cast<char>((1000u >> (8 * b)) & 0xFF); // the count
        header[static_cast<size_t>(7 - b)] = static_cast<char>((rate >> (8 * b)) & 0xFF);
      }
      const std::string inventory = folder + "/swapped" + std::to_string(rate) + ".inv";
      std::ofstream(inventory, std::ios::binary) << header;
      italian = ShippedLines("xitaits.16m.chn");
      italian[synthesis] = "reslpccs reslpccs -gain 0.4 -i " + inventory;
      content.clear();
      for (const std::string &line : italian)
        content += line + "\n";
      const std::string swapped = folder + "/swapped" + std::to_string(rate) + ".chn";
      std::ofstream(swapped) << content;
      aDraw s{content, false, true, true, rate, "Italian, its inventory in the other byte order"};
      for (const unsigned asked : {0u, 22050u})
        cases.push_back({swapped, s, asked, false, true});
    }
  }
  {
    // The concatenative synthesizer reads its inventory's rate only when it
    // is set up: the check after set-up holds it to that rate. Its units
    // are picked from the English voice's index, under the same name.
    const std::string voices = std::string(TTS_BINARY_DIR) + "/data/voices/kal16usenm";
    std::filesystem::create_symlink(voices + ".ndx", folder + "/cat.ndx");
    std::filesystem::create_symlink(voices + ".ctx", folder + "/cat.ctx");
    std::string header(16, '\0');
    const uint32_t rate = 16000; // the header's first word, little-endian
    for (int b = 0; b < 4; ++b)
      header[static_cast<size_t>(b)] = static_cast<char>((rate >> (8 * b)) & 0xFF);
    header.replace(8, 5, "01.00");
    std::ofstream(folder + "/cat.inv", std::ios::binary) << header;
    std::vector<std::string> english = ShippedLines("xengusg.16m.chn");
    english[selection] = "getaie getaie -i " + folder + "/cat.ndx -c " + folder +
                         "/cat.ctx -s ${QVOX_DATADIR_engusg}/kal16usenm.rules";
    english[synthesis] = "catsynth catsynth -i " + folder + "/cat.inv";
    std::string content;
    for (const std::string &line : english)
      content += line + "\n";
    const std::string file = folder + "/catsynth.chn";
    std::ofstream(file) << content;
    aDraw d{content, false, true, true, 16000, "English, the concatenative synthesizer's voice"};
    for (const unsigned rate : {0u, 8000u, 22050u})
      cases.push_back({file, d, rate, false, true});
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
  const auto until = [&](auto done) {
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120); !done();)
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
                           std::to_string(cases[i].rate) + " Hz:\n" + cases[i].draw.content;
    EXPECT_EQ(results[static_cast<uint16_t>(100 + i)], cases[i].opens ? 0 : 1) << at;
    if (client.record.opened.count(static_cast<uint16_t>(100 + i)) == 0)
      continue;
    opened.push_back(i);
    const uint16_t channel = client.record.opened.at(static_cast<uint16_t>(100 + i));
    client.send(Concatenate({TextPackage(channel, "Good day.", id(i, 0)), GetValuePackage(channel, id(i, 1), "QVOX_LANGUAGE_SUBDIR"),
                             GetTranscriptionPackage(channel, id(i, 2), "Hello."),
                             CommandPackage(channel, pauseCommandId), CommandPackage(channel, resumeCommandId),
                             TextPackage(channel, "Thank you.", id(i, 3))}));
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

  size_t rateRefusals = 0, chainRefusals = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const anOpenCase &c = cases[i];
    const std::string at = std::string(ModelName(model)) + ", " + c.draw.what + ", " + std::to_string(c.rate) +
                           " Hz:\n" + c.draw.content;
    if (c.opens) {
      for (int k : {0, 3})
        EXPECT_EQ(client.record.endsByText[id(i, k)], 1u) << at << "text " << k << ": ends";
      for (int k : {1, 2})
        EXPECT_EQ(client.record.replies[id(i, k)].size(), 1u) << at << "request " << k << ": replies";
      continue;
    }
    (c.rateRefused ? rateRefusals : chainRefusals) += 1;
    const std::string named = c.rateRefused ? "open failed for " + c.file + ". Audio format " +
                                                  std::to_string(Linear16Format(c.rate)) + " asks for " +
                                                  std::to_string(c.rate) + " Hz"
                                            : c.file;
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
  }
  // Each message by the files it names: a refused file only by the messages
  // of its kind, an opened one by none.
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
    if (c.draw.speaks || !c.draw.refusals.empty()) {
      for (const std::string &number : numbers)
        EXPECT_EQ(c.draw.refusals.count(number), 1u) << at << "refused by " << number;
    }
    if (!c.opens && !c.rateRefused && !c.draw.refusals.empty()) {
      EXPECT_FALSE(numbers.empty()) << at << "refused by no message of its kind";
    }
  }
  // The draws reach both sides of the rule, chains that speak too.
  EXPECT_GE(opened.size(), 4u) << ModelName(model);
  EXPECT_GE(chainRefusals, 6u) << ModelName(model);
  size_t setupMessages = 0;
  for (const char *number : {"[TTS46521]", "[TTS46531]", "[TTS46541]", "[TTS46551]", "[TTS46561]", "[TTS46571]",
                             "[TTS46581]", "[TTS46591]"})
    setupMessages += CountOccurrences(result.errors, number);
  // One message for each refused OPEN, and no module set up said anything.
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46147]"), rateRefusals) << said.substr(0, 6000);
  EXPECT_EQ(setupMessages, chainRefusals) << said.substr(0, 6000);
  for (const char *unwanted : {"Fatal", "not found in", "Variable "})
    EXPECT_EQ(said.find(unwanted), std::string::npos) << ModelName(model) << ": \"" << unwanted << "\"\n"
                                                      << said.substr(0, 6000);
  EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineOpenRuleTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(info.param == ownThreadModel ? "threaded" : "inline"); });

} // namespace
