// A value the channel takes is the value it speaks with, over the engine
// process on both models and every channel kind (English, e-mail, Italian
// male and female; the rate drawn by seed): after a control that changes
// what the front end holds (speaker parameters, a text's escape, an e-mail
// message's speaker switches, PAUSE and RESUME, the same value set before),
// a Speed or Pitch set again is spoken as a fresh channel given the control
// and the value once speaks it, and a value taken that differs from the
// voice's own is heard. A format word at another rate than the voice's is
// refused (46145) and the samples keep their label; one at its rate is
// labelled so and carries bytes per sample x the voice's samples. A value
// no module on the channel owns is checked by the channel (46135). Each
// run's messages of these numbers are those its rows owe, as often.
// TTS_VALUE_SEEDS (how many) and TTS_VALUE_SEED (the first) run more seeds.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "listening_client.h"

namespace {

size_t EnvironmentValue(const char *name, size_t otherwise) {
  const char *value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? static_cast<size_t>(std::atoi(value)) : otherwise;
}

struct aVoiceKind {
  const char *name;
  uint16_t language, gender;
  uint8_t email; // 1: the e-mail preprocessor before the front end
  const char *text;
};
const aVoiceKind voiceKinds[] = {
    {"English", 4, 2, 2, "The committee met on Tuesday."},
    {"English e-mail", 4, 2, 1,
     "From: Ann <ann@example.com>\n\n> At noon?\nFine.\n"},
    {"Italian male", 9, 2, 2, "Il comitato si \xe8 riunito marted\xec."},
    {"Italian female", 9, 1, 2, "Il comitato si \xe8 riunito marted\xec."},
};
const unsigned voiceRates[] = {8000, 11025, 16000};

// What changes the front end's voice or rate between the two SETVALUEs.
enum aControl : unsigned { speakerControl, escapeControl, pauseControl, sameValueControl, controlCount };
const char *const controlNames[] = {"speaker parameters", "a text's escape (an e-mail message's speakers)",
                                    "PAUSE and RESUME", "the same value set before"};

// Accepted values around the bounds, each in some spelling: Speed above 4
// is 4; the open's voice has a reference of 90 Hz and a top line of 160 Hz.
const char *const speeds[] = {"2", "0.5", "1e300", "4e38", "4.5", "0.01", "3.99"};
const char *const pitches[] = {"60", "120", "200", "1.2e2", "359", "45.5"};

aPackageBytes SpeakerPackage(uint16_t channel, uint16_t id, uint16_t gender) {
  aSpeakerParameterBlock block;
  block.genderCode = gender;
  std::vector<uint8_t> body(sizeof block);
  std::memcpy(body.data(), &block, sizeof block);
  return EncodePackage(speakerParametersPacketType, channel, id, body, std::string());
}

class EngineValueEffectTest : public ::testing::TestWithParam<std::tuple<uint8_t, size_t>> {};

// One engine per kind and model: for each control, a channel given the
// control and the text alone (plain), and for Speed or Pitch a channel
// given the value, the control, the value again and the text, beside a
// fresh one given the control, the value once and the text.
TEST_P(EngineValueEffectTest, AValueTakenIsTheValueSpokenWith) {
  const auto [model, k] = GetParam();
  const aVoiceKind &kind = voiceKinds[k];
  if (!(kind.language == 9 ? HasItalianVoiceData() : HasDefaultVoiceData()))
    GTEST_SKIP() << "the build generated no voice data for " << kind.name;
  const size_t seeds = EnvironmentValue("TTS_VALUE_SEEDS", 1), first = EnvironmentValue("TTS_VALUE_SEED", 7);
  for (size_t seed = first; seed < first + seeds; ++seed) {
    const unsigned rate = voiceRates[(seed + k) % std::size(voiceRates)];
    const uint32_t format = 0x12100000u | rate;
    const std::string at = std::string(kind.name) + ", " + ModelName(model) + ", " + std::to_string(rate) +
                           " Hz, seed " + std::to_string(seed);
    struct aChannelRole {
      aControl control;
      const char *name; // "" plain, else the value's name
      std::string value;
      bool fresh;
      uint16_t open = 0;
    };
    std::vector<aChannelRole> roles;
    for (unsigned c = 0; c < controlCount; ++c) {
      const aControl control = static_cast<aControl>(c);
      roles.push_back({control, "", "", false});
      // Speed after two of the controls, Pitch after the other two, turn
      // about by seed; on the e-mail channel, which takes no Pitch, Speed
      // after the speaker parameters always.
      const bool speed = kind.email == 1 ? c % 2 == 0 : (seed + c + k) % 2 == 0;
      const std::string value = speed ? speeds[(seed + c + k) % std::size(speeds)]
                                      : pitches[(seed * 3 + c + k) % std::size(pitches)];
      for (const bool fresh : {false, true})
        roles.push_back({control, speed ? "Speed" : "Pitch", value, fresh});
    }
    // Format words: one at another rate than the voice's (refused), one
    // 8-bit word at its rate (taken).
    const uint32_t otherRates[] = {1, 500, 1000, rate - 1, rate + 1, 2 * rate, 0xFFFFF};
    const uint32_t refusedFormat = 0x12100000u | otherRates[(seed + k) % std::size(otherRates)];
    const uint32_t eightBit[] = {0x11200000, 0x21200000, 0x31200000, 0x71200000};
    const uint32_t takenFormat = eightBit[(seed + k) % std::size(eightBit)] | rate;
    roles.push_back({sameValueControl, "AudioFormat", std::to_string(refusedFormat), true});
    roles.push_back({sameValueControl, "AudioFormat", "0" + std::to_string(takenFormat), true});

    aListeningClient client;
    std::vector<std::pair<uint16_t, aPackageBytes>> opens;
    for (size_t r = 0; r < roles.size(); ++r) {
      roles[r].open = static_cast<uint16_t>(100 + r);
      aSpeakerParameterBlock voice;
      voice.genderCode = kind.gender;
      opens.push_back({roles[r].open, OpenRequestPackage(aChannelOpenPacket(0, 0, roles[r].open, kind.language, format,
                                                                            model, kind.email, 0, voice, ""))});
    }
    ASSERT_TRUE(client.open(opens)) << at;
    const auto channel = [&](size_t r) { return client.record.opened.at(roles[r].open); };
    const auto setId = [&](size_t r, unsigned n) { return static_cast<uint16_t>(1000 + r * 4 + n); };
    const auto textId = [&](size_t r, unsigned n) { return static_cast<uint16_t>(3000 + r * 4 + n); };
    // The control, with the value before it where the row asks for that;
    // the texts of the controls end before the value is set again.
    const std::string escapeText = kind.email == 1 ? kind.text : "\\spd=100\\ Hello there.";
    for (size_t r = 0; r < roles.size(); ++r) {
      const aChannelRole &role = roles[r];
      const uint16_t c = channel(r);
      aPackageBytes write;
      if (*role.name != 0 && !role.fresh)
        Append(write, SetValuePackage(c, setId(r, 0), role.name, role.value));
      if (role.control == speakerControl)
        Append(write, SpeakerPackage(c, setId(r, 1), kind.gender));
      if (role.control == escapeControl)
        Append(write, TextPackage(c, escapeText, textId(r, 0)));
      if (role.control == pauseControl)
        Append(write, Concatenate({CommandPackage(c, pauseCommandId, setId(r, 1)),
                                   CommandPackage(c, resumeCommandId, setId(r, 2))}));
      if (role.control == sameValueControl && *role.name != 0 && !role.fresh)
        Append(write, SetValuePackage(c, setId(r, 1), role.name, role.value));
      client.send(write);
    }
    ASSERT_TRUE(client.listenUntil([&] {
      for (size_t r = 0; r < roles.size(); ++r)
        if (roles[r].control == escapeControl && !client.record.ended(textId(r, 0)))
          return false;
      return true;
    })) << at;
    for (size_t r = 0; r < roles.size(); ++r) {
      aPackageBytes write;
      if (*roles[r].name != 0)
        Append(write, SetValuePackage(channel(r), setId(r, 3), roles[r].name, roles[r].value));
      Append(write, TextPackage(channel(r), kind.text, textId(r, 1)));
      client.send(write);
    }
    // Every wave package's label, by text.
    std::map<uint16_t, std::vector<uint32_t>> labels;
    const auto allEnded = [&] {
      for (size_t r = 0; r < roles.size(); ++r)
        if (!client.record.ended(textId(r, 1)))
          return false;
      return true;
    };
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
         !allEnded() && std::chrono::steady_clock::now() < deadline;) {
      client.engine().collectFor(std::chrono::milliseconds(2));
      for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages())) {
        client.record.heard(package);
        if (package.type() == waveSyntPacketType && !package.data.empty())
          labels[package.referenceId()].push_back(GetU32(package.body.data() + 4));
      }
    }
    ASSERT_TRUE(allEnded()) << at;
    const aTTSRunResult result = client.exit();

    const auto plainOf = [&](aControl control) {
      for (size_t r = 0; r < roles.size(); ++r)
        if (roles[r].control == control && *roles[r].name == 0)
          return r;
      return size_t(0);
    };
    const auto samples = [&](size_t r) { return client.record.samplesByText[textId(r, 1)]; };
    const auto resultOf = [&](size_t r, unsigned n) {
      const auto found = client.record.replies.find(setId(r, n));
      return found == client.record.replies.end() || found->second.size() != 1 ? -1 : int(found->second.front().result);
    };
    std::map<std::string, size_t> owed;
    for (size_t r = 0; r < roles.size(); ++r) {
      const aChannelRole &role = roles[r];
      if (*role.name == 0)
        continue;
      const std::string what = at + ": " + role.name + " \"" + role.value + "\" after " + controlNames[role.control] +
                               (role.fresh ? ", fresh channel" : "");
      const size_t plain = plainOf(role.control);
      const bool formatWord = std::string(role.name) == "AudioFormat";
      const bool emailPitch = kind.email == 1 && std::string(role.name) == "Pitch";
      const int expected = emailPitch || (formatWord && role.value == std::to_string(refusedFormat)) ? 1 : 0;
      const unsigned sets = role.fresh ? 1 : role.control == sameValueControl ? 3 : 2;
      for (const unsigned n : {0u, 1u, 3u}) {
        if ((n == 3 || !role.fresh) && (n != 1 || role.control == sameValueControl)) {
          EXPECT_EQ(resultOf(r, n), expected) << what << ", SETVALUE " << n;
        }
      }
      if (emailPitch)
        owed["46146"] += sets;
      if (std::string(role.name) == "Speed" && std::strtod(role.value.c_str(), nullptr) > 4)
        owed["46139"] += sets;
      if (formatWord) {
        owed["46145"] += expected;
        // Bytes: bytes per sample x duration x the label's rate, the
        // duration the voice's samples (16-bit, at its rate) say.
        const std::vector<uint32_t> &heardLabels = labels[textId(r, 1)];
        ASSERT_FALSE(heardLabels.empty()) << what;
        const double owed = ((heardLabels.front() >> 24) & 0xF) * (samples(plain).size() / 2.0) *
                            (heardLabels.front() & 0xFFFFF) / rate;
        EXPECT_LE(std::abs(double(samples(r).size()) - owed), owed / 100) << what << ": labelled " << heardLabels.front();
        const uint32_t label = expected == 1 ? format : takenFormat;
        for (const uint32_t heard : heardLabels)
          if (heard != label) {
            ADD_FAILURE() << what << ": a wave package labelled " << heard << ", not " << label;
            break;
          }
        continue;
      }
      if (role.fresh) {
        // A value taken that is not the voice's own is heard.
        const bool voiceOwn = resultOf(r, 3) != 0 || std::strtod(role.value.c_str(), nullptr) ==
                                                         (std::string(role.name) == "Speed" ? 1.0 : 90.0);
        EXPECT_EQ(samples(r) == samples(plain), voiceOwn)
            << what << ": " << samples(r).size() << " bytes, without the value " << samples(plain).size();
        continue;
      }
      // After a text, the voice's history differs from a fresh channel's
      // (it spoke that text at another pitch): the Pitch is to be heard.
      if (role.control == escapeControl && std::string(role.name) == "Pitch" && expected == 0) {
        EXPECT_FALSE(samples(r) == samples(plain)) << what << ": not heard";
        continue;
      }
      // The same as a fresh channel given the control and the value once.
      const size_t fresh = r + 1;
      EXPECT_TRUE(samples(r) == samples(fresh))
          << what << ": " << samples(r).size() << " bytes, a fresh channel's " << samples(fresh).size();
    }
    for (const char *number : {"46135", "46139", "46145", "46146", "27136", "27137", "27138"})
      EXPECT_EQ(CountOccurrences(result.errors, std::string("[TTS") + number + "]"), owed[number])
          << at << ": message " << number << "\n"
          << result.errors.substr(0, 3000);
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOnBothModels, EngineValueEffectTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Range(size_t(0), std::size(voiceKinds))),
                         [](const auto &info) {
                           return KindOnModelName(voiceKinds[std::get<1>(info.param)].name, std::get<0>(info.param));
                         });

// A value no module on the channel owns is checked by the channel: on a
// channel of the wave synthesizer without a front end a Pitch, on one of the front end
// alone an audio format word.
class EngineUnownedValueTest : public anEnglishVoiceTest {};

TEST_P(EngineUnownedValueTest, TheChannelChecksWhatNoModuleOwns) {
  const uint8_t model = GetParam();
  const std::string folder = ::testing::TempDir() + "unowned_values_" + std::to_string(model);
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  // The tree-file source module before it: the wave synthesizer alone is no
  // chain that speaks a text, and its OPEN is refused.
  std::ofstream(folder + "/wave.chn") << "source source\nwavesynt wavesynt\n";
  {
    // The English front end's line of the English set-up file.
    std::ifstream english(DefaultVoiceSetupFolder() + "/xengusg.16m.chn");
    std::ofstream frontOnly(folder + "/front.chn");
    for (std::string line; std::getline(english, line);)
      if (line.rfind("frontend ", 0) == 0)
        frontOnly << line << "\n";
  }
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenPackage(1, folder + "/wave.chn", model)},
                           {2, OpenPackage(2, folder + "/front.chn", model)}}));
  const struct {
    uint16_t open;
    const char *name, *value;
    uint16_t result;
  } cases[] = {
      {1, "Pitch", "700", 1},      {1, "Pitch", "-5", 1},      {1, "Pitch", "1e39", 1},
      {1, "Pitch", "640", 1},      {1, "Pitch", "0.004", 1},   {1, "Pitch", "639.99", 0},
      {1, "Pitch", "120", 0},      {1, "Speed", "1e300", 0},   {2, "AudioFormat", "1", 1},
      {2, "AudioFormat", "0", 1},  {2, "AudioFormat", "4294967295", 1},
      {2, "AudioFormat", "303054464", 0}, {2, "AudioFormat", "287325824", 0}, {2, "Volume", "8.5", 1},
      {2, "Volume", "8", 0},
  };
  uint16_t id = 500;
  size_t refused = 0;
  for (const auto &row : cases) {
    client.send(SetValuePackage(client.record.opened.at(row.open), id, row.name, row.value));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(id) != 0; })) << row.name << row.value;
    EXPECT_EQ(client.record.replies[id].front().result, row.result)
        << ModelName(model) << ", " << row.name << " \"" << row.value << "\"";
    refused += row.result;
    ++id;
  }
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46135]"), refused) << ModelName(model) << "\n" << result.errors;
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46139]"), 1u) << ModelName(model);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineUnownedValueTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(info.param == ownThreadModel ? "threaded" : "inline"); });

} // namespace
