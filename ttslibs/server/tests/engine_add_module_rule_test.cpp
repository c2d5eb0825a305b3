// ADDMODULE is held to the rule an OPEN is, over the engine process on both
// models: on an open English or Italian channel, a line no module of the
// engine is set up from is refused with its numbered messages and the
// channel speaks on as before; a module set up is told of at once with a
// message naming the channel, and what keeps the new chain from speaking
// when something does (a second synthesis, a synthesis before the front end,
// a tree module behind the synthesis). Every text after it ends once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "listening_client.h"
#include "open_replies.h"

using namespace std::chrono_literals;

namespace add_module_rule {

struct aChangeKind {
  std::string line;      // after "addmodule"
  std::string number;    // the message that tells of it
  std::string says;      // what it says after "addModule on channel N: "; empty: nothing asked
  bool speaksAsBefore;   // the chain unchanged, or changed beside its stages
};

struct aLanguage {
  const char *name;
  const char *file;
  uint16_t code;
  const char *text;
};
const aLanguage languages[] = {{"English", "xengusg.16m.chn", 4, "Good day to you."},
                               {"Italian", "xitaits.16m.chn", 9, "Buongiorno a tutti."}};

class EngineAddModuleRuleTest : public ::testing::TestWithParam<uint8_t> {};

TEST_P(EngineAddModuleRuleTest, EveryChangeIsRefusedOrToldAndEveryTextEndsOnce) {
  const uint8_t model = GetParam();
  if (!HasDefaultVoiceData() || !HasItalianVoiceData())
    GTEST_SKIP() << "the build generated no voice data";
  const std::string voice = std::string(TTS_BINARY_DIR) + "/data/voices/kal16usenm.inv";
  const std::vector<aChangeKind> kinds = {
      {"BEFORE getaie champ champ", "46149", "module champ is module 4 of 6 of its chain", true},
      {"BEFORE 3 source source", "46149", "module source is module 4 of 6 of its chain", true},
      {"x nosuchmodule -x", "46401", "", true},
      {"reslpccs THREAD reslpccs -i " + voice, "46505", "", true},
      {"reslpccs LOCAL reslpccs -i " + voice, "46505", "", true},
      {"wavesynt wavesynt", "46541", "line 6 of the chain: the wave synthesizer cannot come after the synthesizer", false},
      {"champ champ", "46541", "line 6 of the chain: the tree module cannot come after the synthesizer", false},
      {"BEFORE frontend reslpccs reslpccs -i " + voice, "46551", "line 1 of the chain: the synthesizer needs a unit selection before it", false},
      {"BEFORE intonation duration dur", "46541", "line 3 of the chain holds a second durations module", false},
  };

  aListeningClient client;
  anOpenListener listener(client, 4);
  ASSERT_TRUE(listener.capped);
  const std::map<uint16_t, uint16_t> &results = listener.results;
  const auto listenUntil = [&](auto done) { return listener.until(done, 60s); };
  // One channel for each change in each language.
  struct aRow {
    const aChangeKind *kind;
    const aLanguage *language;
  };
  std::vector<aRow> rows;
  aPackageBytes opens;
  for (const aChangeKind &kind : kinds)
    for (const aLanguage &language : languages) {
      rows.push_back({&kind, &language});
      Append(opens, OpenRequestPackage(aChannelOpenPacket(0, 0, static_cast<uint16_t>(100 + rows.size() - 1),
                                                          language.code, Linear16Format(16000), model, 2, 0,
                                                          aSpeakerParameterBlock(), language.file)));
    }
  client.send(opens);
  ASSERT_TRUE(listenUntil([&] { return results.size() == rows.size(); })) << ModelName(model);
  ASSERT_EQ(client.record.opened.size(), rows.size()) << ModelName(model);

  // A text before the change and two after it.
  const auto id = [](size_t row, int k) { return static_cast<uint16_t>(1000 + 10 * row + k); };
  aPackageBytes requests;
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint16_t channel = client.record.opened.at(static_cast<uint16_t>(100 + i));
    Append(requests, TextPackage(channel, rows[i].language->text, id(i, 0)));
    Append(requests, CommandStringPackage(0, "channel " + std::to_string(channel) + " addmodule " + rows[i].kind->line,
                                          id(i, 1)));
    Append(requests, TextPackage(channel, rows[i].language->text, id(i, 2)));
    Append(requests, TextPackage(channel, rows[i].language->text, id(i, 3)));
  }
  client.send(requests);
  const auto ended = [&] {
    for (size_t i = 0; i < rows.size(); ++i)
      for (int k : {0, 2, 3})
        if (!client.record.ended(id(i, k)))
          return false;
    return true;
  };
  EXPECT_TRUE(listenUntil(ended)) << ModelName(model) << ": a text never ended";
  const aTTSRunResult result = client.exit();
  const std::string said = OneLineMessages(result.errors);

  for (size_t i = 0; i < rows.size(); ++i) {
    const aChangeKind &kind = *rows[i].kind;
    const uint16_t channel = client.record.opened.at(static_cast<uint16_t>(100 + i));
    const std::string at = std::string(ModelName(model)) + ", " + rows[i].language->name + ", addmodule " + kind.line;
    for (int k : {0, 2, 3})
      EXPECT_EQ(client.record.endsByText[id(i, k)], 1u) << at << ": text " << k;
    EXPECT_NE(said.find("[TTS" + kind.number + "]"), std::string::npos) << at;
    if (!kind.says.empty()) {
      const std::string told = "addModule on channel " + std::to_string(channel) + ": " + kind.says;
      EXPECT_NE(said.find(told), std::string::npos) << at << ": no message says \"" << told << "\"";
    }
    // Speech as before the change, beside its stages or refused (a
    // channel's first speech opens from silence: the later ones alike).
    if (kind.speaksAsBefore) {
      for (int k : {0, 2})
        EXPECT_GT(client.record.sampleBytes(id(i, k)), 0u) << at << ": text " << k;
      EXPECT_EQ(client.record.sampleBytes(id(i, 3)), client.record.sampleBytes(id(i, 2))) << at;
    }
  }
  EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineAddModuleRuleTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(info.param == ownThreadModel ? "threaded" : "inline"); });

} // namespace add_module_rule
