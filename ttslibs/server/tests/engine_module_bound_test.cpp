// Every module the engine registers, in an English and an Italian chain,
// with and without the durations module before it, over the engine process
// on both models: silence escapes at their extremes end each text once,
// with no more speech than the longest sentence spoken, and the engine
// stays within bounded memory (its address space capped where no sanitizer
// reserves shadow memory). Without a durations module the sentence is held
// to the bound before the first module that takes its times as given.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/tree/sentence_length.h"
#include "listening_client.h"
#include "server/internal_module_registry.h"
#include "setup_file_draws.h"

using namespace std::chrono_literals;

namespace module_bound {

constexpr rlim_t addressSpaceCap = rlim_t{6} * 1024 * 1024 * 1024;
// A sentence cut to the bound costs some 120 MB; one that is not grows by
// gigabytes.
constexpr long residentCapKilobytes = engineMemoryIsMeasurable ? 1024L * 1024 : 3L * 1024 * 1024;
constexpr unsigned rate = 16000;
// The speech of one sentence of the longest spoken, in bytes.
constexpr size_t sentenceBytes = size_t{2} * rate * (maximumSentenceMilliseconds / 1000);

struct aLanguage {
  const char *name;
  const char *file;
  uint16_t code;
  std::vector<std::string> texts; // each of one sentence after its escape
};

const aLanguage languages[] = {
    {"English", "xengusg.16me.chn", 4,
     {"\\!sf4294967294 Hello there.", "\\!si2147483647 Good day.", "\\!sf10000000 Hi."}},
    {"Italian", "xitaits.16m.chn", 9, {"\\!sf4294967294 Piove.", "\\!si2147483647 Buongiorno.", "\\!sf10000000 Ciao."}},
};

// The line a module is set up with: the shipped file's for the modules it
// holds (an English module's from the English file), else the module's name
// alone.
std::string ModuleLine(const std::string &name, const std::vector<std::string> &own,
                       const std::vector<std::string> &other) {
  for (const std::vector<std::string> *lines : {&own, &other})
    for (const std::string &line : *lines) {
      const size_t space = line.find(' ');
      if (space != std::string::npos && line.compare(space + 1, name.size() + 1, name + " ") == 0)
        return line;
    }
  return name + " " + name;
}

class EngineModuleBoundTest : public ::testing::TestWithParam<uint8_t> {};

TEST_P(EngineModuleBoundTest, EveryModuleKeepsASentenceWithinTheBound) {
  const uint8_t model = GetParam();
  if (!HasDefaultVoiceData() || !HasItalianVoiceData())
    GTEST_SKIP() << "the build generated no voice data";
  const std::string folder = "/tmp/module-bound-" + std::to_string(getpid()) + "-" + std::to_string(model);
  std::filesystem::create_directories(folder);
  struct aRemover {
    std::string path;
    ~aRemover() { std::filesystem::remove_all(path); }
  } remover{folder};

  // The engine's own modules, as it registers them.
  registerInternalModules();
  std::vector<std::string> modules;
  for (const auto &[name, entries] : theInternalModuleRegistry)
    if (findModuleKind(name) != nullptr)
      modules.push_back(name);
  ASSERT_GE(modules.size(), 15u);

  struct aChain {
    std::string file, what;
    const aLanguage *language;
  };
  std::vector<aChain> chains;
  const std::vector<std::string> english = ShippedLines("xengusg.16me.chn"), italian = ShippedLines("xitaits.16m.chn");
  for (const aLanguage &language : languages) {
    const std::vector<std::string> &own = language.code == 9 ? italian : english;
    const std::vector<std::string> &other = language.code == 9 ? english : italian;
    for (const std::string &module : modules)
      for (const bool durationsToo : {false, true}) {
        std::vector<std::string> lines = {own[frontEnd]};
        if (durationsToo)
          lines.push_back(own[durations]);
        const std::string line = ModuleLine(module, own, other);
        if (std::find(lines.begin(), lines.end(), line) == lines.end() && line != own[selection] &&
            line != own[synthesis])
          lines.push_back(line);
        lines.push_back(own[selection]);
        lines.push_back(own[synthesis]);
        std::string content;
        for (const std::string &each : lines)
          content += each + "\n";
        const std::string file = folder + "/chain" + std::to_string(chains.size()) + ".chn";
        std::ofstream(file) << content;
        chains.push_back({file, std::string(language.name) + ", " + module + (durationsToo ? " after durations" : ""),
                          &language});
      }
  }

  aListeningClient client;
  std::map<uint16_t, uint16_t> results;
  ASSERT_TRUE(CapEngineAddressSpace(client.engine(), addressSpaceCap));
  const auto listenUntil = [&](auto done) -> std::string {
    for (const auto deadline = std::chrono::steady_clock::now() + 120s; !done();) {
      if (const long resident = client.engine().statusKilobytes("VmRSS"); resident > residentCapKilobytes)
        return "the engine held " + std::to_string(resident) + " kB";
      if (std::chrono::steady_clock::now() >= deadline)
        return "no end within 120 s";
      client.engine().collectFor(5ms);
      for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages())) {
        client.record.heard(package);
        if (package.type() == channelOpenNotifyPacketType)
          results[package.referenceId()] = package.resultCode();
      }
    }
    return "";
  };
  aPackageBytes opens;
  for (size_t i = 0; i < chains.size(); ++i)
    Append(opens, OpenRequestPackage(aChannelOpenPacket(0, 0, static_cast<uint16_t>(100 + i), chains[i].language->code,
                                                        Linear16Format(rate), model, 2, 0, aSpeakerParameterBlock(),
                                                        chains[i].file.c_str())));
  client.send(opens);
  ASSERT_EQ(listenUntil([&] { return results.size() == chains.size(); }), "") << ModelName(model) << ": OPENs unanswered";

  const auto id = [](size_t chain, size_t text) { return static_cast<uint16_t>(1000 + 10 * chain + text); };
  std::vector<size_t> opened;
  for (size_t i = 0; i < chains.size(); ++i) {
    const auto found = client.record.opened.find(static_cast<uint16_t>(100 + i));
    if (found == client.record.opened.end())
      continue;
    opened.push_back(i);
    aPackageBytes texts;
    for (size_t k = 0; k < chains[i].language->texts.size(); ++k)
      Append(texts, TextPackage(found->second, chains[i].language->texts[k], id(i, k)));
    client.send(texts);
  }
  const auto ended = [&] {
    for (const size_t i : opened)
      for (size_t k = 0; k < chains[i].language->texts.size(); ++k)
        if (!client.record.ended(id(i, k)))
          return false;
    return true;
  };
  EXPECT_EQ(listenUntil(ended), "") << ModelName(model);
  const aTTSRunResult result = client.exit();

  // Each module in both languages with the synthesis after it opens; every
  // text ends once, within the bound.
  std::set<std::string> openedModules;
  for (const size_t i : opened) {
    openedModules.insert(chains[i].what);
    for (size_t k = 0; k < chains[i].language->texts.size(); ++k) {
      const std::string at = std::string(ModelName(model)) + ", " + chains[i].what + ", \"" +
                             chains[i].language->texts[k] + "\"";
      EXPECT_EQ(client.record.endsByText[id(i, k)], 1u) << at;
      EXPECT_LE(client.record.sampleBytes(id(i, k)), sentenceBytes) << at;
    }
  }
  for (const char *module : {"champ", "source", "wavesynt", "dur", "duration", "intonation"})
    for (const char *language : {"English, ", "Italian, "})
      EXPECT_EQ(openedModules.count(language + std::string(module)), 1u) << ModelName(model) << ": " << module;
  // The chains without a durations module are cut where they take their
  // times; the others by their durations module.
  EXPECT_NE(result.errors.find("[TTS46311]"), std::string::npos) << ModelName(model);
  EXPECT_NE(result.errors.find("[TTS34108]"), std::string::npos) << ModelName(model);
  EXPECT_NE(result.errors.find("[TTS42813]"), std::string::npos) << ModelName(model);
  EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineModuleBoundTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(info.param == ownThreadModel ? "threaded" : "inline"); });

} // namespace module_bound
