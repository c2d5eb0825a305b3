// An OPEN speaks only at a rate its voice really holds, over the engine
// process on both models and every channel kind (English, e-mail, Italian
// male and female). The set-up file and the voice are picked by the whole
// kilohertz of the rate; a rate beside the voice's (8001, 11000, 16500...)
// fails the OPEN (result 1, 46147) rather than label the voice's samples
// with a rate they do not have. At 8000, 11025 and 16000 the channel opens
// and every wave package is labelled with the rate in the voice file's
// header, and a sentence lasts as long at each of them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "listening_client.h"

namespace {

struct aRateKind {
  const char *name;
  uint16_t language, gender;
  uint8_t email; // 1: the e-mail preprocessor before the front end
  const char *voice, *voiceEnd; // the voice file: voice + two-digit kHz + voiceEnd
  const char *text;
};
const aRateKind rateKinds[] = {
    {"English", 4, 2, 2, "kal", "usenm", "The committee met on Tuesday."},
    {"English e-mail", 4, 2, 1, "kal", "usenm", "From: Ann <ann@example.com>\n\n> At noon?\nFine.\n"},
    {"Italian male", 9, 2, 2, "pc", "ititm", "Il comitato si \xe8 riunito marted\xec."},
    {"Italian female", 9, 1, 2, "lp", "ititf", "Il comitato si \xe8 riunito marted\xec."},
};

// The rate the voice file really holds: its first 32-bit word.
uint32_t VoiceFileRate(const aRateKind &kind, unsigned rate) {
  const std::string kilohertz = (rate < 10000 ? "0" : "") + std::to_string(rate / 1000);
  std::ifstream file(std::string(TTS_BINARY_DIR) + "/data/voices/" + kind.voice + kilohertz + kind.voiceEnd + ".inv",
                     std::ios::binary);
  uint8_t bytes[4] = {};
  file.read(reinterpret_cast<char *>(bytes), 4);
  return file ? GetU32(bytes) : 0;
}

struct aRateRow {
  unsigned rate;
  bool opens;
};
// The voices' own rates, and rates of the same kilohertz beside them.
const aRateRow rateRows[] = {
    {8000, true},   {11025, true},  {16000, true},  {8001, false},  {8999, false}, {11000, false},
    {11024, false}, {11026, false}, {16001, false}, {16500, false}, {16999, false},
};

class EngineOpenRateTest : public ::testing::TestWithParam<std::tuple<uint8_t, size_t>> {};

TEST_P(EngineOpenRateTest, AnOpenSpeaksOnlyAtARateItsVoiceHolds) {
  const auto [model, k] = GetParam();
  const aRateKind &kind = rateKinds[k];
  if (!(kind.language == 9 ? HasItalianVoiceData() : HasDefaultVoiceData()))
    GTEST_SKIP() << "the build generated no voice data for " << kind.name;
  const std::string at = std::string(kind.name) + ", " + ModelName(model);

  aListeningClient client;
  std::map<uint16_t, uint16_t> openResults; // open request id -> result
  const auto hear = [&](std::chrono::milliseconds time, std::map<uint16_t, std::vector<uint32_t>> *labels) {
    client.engine().collectFor(time);
    for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages())) {
      client.record.heard(package);
      if (package.type() == channelOpenNotifyPacketType)
        openResults[package.referenceId()] = package.resultCode();
      if (labels != nullptr && package.type() == waveSyntPacketType && !package.data.empty())
        (*labels)[package.referenceId()].push_back(GetU32(package.body.data() + 4));
    }
  };
  const auto until = [&](auto done, std::map<uint16_t, std::vector<uint32_t>> *labels) {
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180); !done();)
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      else
        hear(std::chrono::milliseconds(2), labels);
    return true;
  };

  const auto openId = [](size_t r) { return static_cast<uint16_t>(100 + r); };
  const auto textId = [](size_t r) { return static_cast<uint16_t>(300 + r); };
  aPackageBytes opens;
  for (size_t r = 0; r < std::size(rateRows); ++r) {
    aSpeakerParameterBlock voice;
    voice.genderCode = kind.gender;
    Append(opens, OpenRequestPackage(aChannelOpenPacket(0, 0, openId(r), kind.language,
                                                        Linear16Format(rateRows[r].rate), model, kind.email, 0,
                                                        voice, "")));
  }
  client.send(opens);
  ASSERT_TRUE(until([&] { return openResults.size() == std::size(rateRows); }, nullptr)) << at;

  size_t refused = 0;
  for (size_t r = 0; r < std::size(rateRows); ++r) {
    const aRateRow &row = rateRows[r];
    EXPECT_EQ(openResults[openId(r)], row.opens ? 0 : 1) << at << ", " << row.rate << " Hz";
    refused += row.opens ? 0 : 1;
    // Every channel that opened speaks, so that a wrong label is heard.
    if (client.record.opened.count(openId(r)) != 0)
      client.send(TextPackage(client.record.opened.at(openId(r)), kind.text, textId(r)));
  }
  std::map<uint16_t, std::vector<uint32_t>> labels;
  const auto allEnded = [&] {
    for (size_t r = 0; r < std::size(rateRows); ++r)
      if (client.record.opened.count(openId(r)) != 0 && !client.record.ended(textId(r)))
        return false;
    return true;
  };
  ASSERT_TRUE(until(allEnded, &labels)) << at;
  const aTTSRunResult result = client.exit();

  // Each voice's rate from its file; the sentence's length in seconds at it.
  std::vector<double> seconds;
  for (size_t r = 0; r < std::size(rateRows); ++r) {
    const aRateRow &row = rateRows[r];
    if (client.record.opened.count(openId(r)) == 0)
      continue;
    const std::string what = at + ", " + std::to_string(row.rate) + " Hz";
    const uint32_t held = VoiceFileRate(kind, row.rate);
    ASSERT_NE(held, 0u) << what << ": no voice file";
    const std::vector<uint32_t> &heard = labels[textId(r)];
    ASSERT_FALSE(heard.empty()) << what << ": no samples";
    for (const uint32_t label : heard)
      if ((label & 0xFFFFF) != held || label != Linear16Format(row.rate)) {
        ADD_FAILURE() << what << ": a wave package labelled " << label << ", the voice holds " << held << " Hz";
        break;
      }
    if (row.opens)
      seconds.push_back(client.record.sampleBytes(textId(r)) / 2.0 / held);
  }
  for (const double length : seconds)
    EXPECT_NEAR(length, seconds.front(), seconds.front() * 0.05) << at << ": the sentence's seconds by rate";

  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46147]"), refused) << at << "\n" << result.errors.substr(0, 3000);
  for (const aRateRow &row : rateRows) {
    if (!row.opens) {
      EXPECT_NE(result.errors.find("asks for " + std::to_string(row.rate) + " Hz"), std::string::npos)
          << at << ", " << row.rate << " Hz: the message does not name the rate";
    }
  }
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryKindOnBothModels, EngineOpenRateTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Range(size_t(0), std::size(rateKinds))),
                         [](const auto &info) {
                           return KindOnModelName(rateKinds[std::get<1>(info.param)].name, std::get<0>(info.param));
                         });

} // namespace
