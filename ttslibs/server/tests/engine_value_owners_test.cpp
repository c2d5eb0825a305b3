// Each value is checked where the module that owns it checks it, over the
// engine process on both models: a Pitch the voice's lines cannot take is
// the front end's refusal (27138), a Volume out of range on a channel of
// the wave synthesizer alone the module's (48010), of the residual-LPC
// synthesizer alone, which takes no Volume, its (10061); an audio format word is taken only when the
// synthesizer produces it, and every wave package's label says what its
// bytes are; a value set to what it is changes nothing, on an e-mail channel
// too; a plain variable keeps every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "listening_client.h"

namespace {

using namespace std::string_literals;

class EngineValueOwnersTest : public anEnglishVoiceTest {
protected:
  static uint16_t Result(aListeningClient &client, uint16_t id) {
    const auto found = client.record.replies.find(id);
    return found == client.record.replies.end() || found->second.size() != 1 ? 99 : found->second.front().result;
  }
};

// The open's voice has a top line of 160 Hz and a reference of 90 Hz: the
// top line leaves 0..639.99 Hz above a Pitch of 639.99 x 90 / 160, about
// 360 Hz. Each refusal is the owner's, with its message only.
TEST_P(EngineValueOwnersTest, PitchAndVolumeAreRefusedByTheModulesThatOwnThem) {
  const uint8_t model = GetParam();
  const std::string folder = ::testing::TempDir() + "wavesynt_channel_" + std::to_string(model);
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  // A synthesizer alone takes its set-up and its values.
  std::ofstream(folder + "/wave.chn") << "wavesynt wavesynt\n";
  std::ofstream(folder + "/lpc.chn") << "reslpccs reslpccs -i " << TTS_BINARY_DIR << "/data/voices/kal11usenm.inv\n";
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)},
                           {2, OpenPackage(2, folder + "/wave.chn", model)},
                           {3, OpenPackage(3, folder + "/lpc.chn", model)}}));
  const struct {
    uint16_t channel;
    const char *name, *value;
    uint16_t result;
    const char *message; // the owner's, or none
  } cases[] = {
      {1, "Pitch", "359", 0, nullptr},          {1, "Pitch", "400", 1, "27138"}, {1, "Pitch", "639.99", 1, "27138"},
      {1, "Pitch", "700", 1, "27136"},          {1, "Pitch", "0", 1, "46135"},   {1, "Pitch", "0.004", 1, "46135"},
      {2, "Volume", "8.5", 1, "48010"},         {2, "Volume", "-1", 1, "48010"}, {2, "Volume", "2", 0, nullptr},
      {2, "Volume", "8", 0, nullptr},
      // Just past a bound, as written: not rounded onto it on the way to the module.
      {2, "Volume", "8.0000000000000000001", 1, "48010"}, {2, "Volume", "-1e-999999999", 1, "48010"},
      {2, "Volume", "1e-999999999", 0, nullptr},          {2, "Volume", "8E0", 0, nullptr},
      {3, "Volume", "8.5", 1, "10061"},                   {3, "Volume", "2", 1, "10061"},
  };
  uint16_t id = 500;
  for (const auto &row : cases) {
    client.send(SetValuePackage(row.channel, id, row.name, row.value));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(id) != 0; })) << row.name << row.value;
    EXPECT_EQ(Result(client, id), row.result) << ModelName(model) << ", " << row.name << " " << row.value;
    ++id;
  }
  const aTTSRunResult result = client.exit();
  for (const auto &row : cases) {
    if (row.message != nullptr) {
      EXPECT_NE(result.errors.find("[TTS"s + row.message + "]"), std::string::npos)
          << ModelName(model) << ", " << row.name << " " << row.value;
    }
  }
  // The channel's own range message never stands in front of a module's.
  const size_t ownRange = std::count_if(std::begin(cases), std::end(cases), [](const auto &row) {
    return row.message != nullptr && std::string(row.message) == "46135";
  });
  size_t heard = 0;
  for (size_t at = result.errors.find("[TTS46135]"); at != std::string::npos; at = result.errors.find("[TTS46135]", at + 1))
    ++heard;
  EXPECT_EQ(heard, ownRange) << ModelName(model) << "\n" << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

// Format words in the fields' ranges but with no encoder are refused, in a
// SETVALUE and in the OPEN; an 8-bit word taken labels every wave package
// with itself and carries one byte a sample.
TEST_P(EngineValueOwnersTest, AnAudioFormatIsTakenOnlyWhenTheSynthesizerProducesIt) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}, {2, EnglishOpenPackage(2, model)}}));
  const uint32_t noEncoder[] = {0x41203E80, 0x11103E80, 0x21103E80, 0x18203E80, 0x11303E80};
  uint16_t id = 500;
  for (const uint32_t word : noEncoder)
    client.send(SetValuePackage(1, id++, "AudioFormat", std::to_string(word)));
  const uint32_t eightBit = 0x11203E80;
  client.send(SetValuePackage(1, id, "AudioFormat", std::to_string(eightBit)));
  client.send(OpenRequestPackage(aChannelOpenPacket(0, 0, 3, 4, noEncoder[0], model, 2, 0, aSpeakerParameterBlock(), "")));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(id) != 0; }));
  for (uint16_t refused = 500; refused < id; ++refused)
    EXPECT_EQ(Result(client, refused), 1) << ModelName(model) << ", " << std::hex << noEncoder[refused - 500];
  EXPECT_EQ(Result(client, id), 0) << ModelName(model);
  // Both channels speak the text; the labels are looked at package by package.
  client.send(Concatenate({TextPackage(1, englishKind.text, 100), TextPackage(2, englishKind.text, 200)}));
  std::vector<uint8_t> bytes;
  size_t wrongLabels = 0;
  uint32_t wrongLabel = 0;
  const aTTSRunResult result = [&] {
    aTTSProcess &engine = client.engine();
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         !(client.record.ended(100) && client.record.ended(200)) && std::chrono::steady_clock::now() < deadline;) {
      engine.collectFor(std::chrono::milliseconds(2));
      for (const aDecodedPackage &package : DecodePackages(engine.takeWholePackages())) {
        client.record.heard(package);
        if (package.type() == waveSyntPacketType && package.header.channelId == 1 && !package.data.empty() &&
            GetU32(package.body.data() + 4) != eightBit)
          ++wrongLabels, wrongLabel = GetU32(package.body.data() + 4);
      }
    }
    return client.exit();
  }();
  EXPECT_EQ(client.record.opened.count(3), 0u) << ModelName(model) << ": opened with a word no encoder writes";
  EXPECT_EQ(wrongLabels, 0u) << ModelName(model) << ": labelled " << std::hex << wrongLabel;
  EXPECT_NE(client.record.sampleBytes(200), 0u) << ModelName(model);
  EXPECT_EQ(client.record.sampleBytes(100) * 2, client.record.sampleBytes(200))
      << ModelName(model) << ": 8-bit bytes against the 16-bit bytes of the same text";
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

// A plain variable keeps every byte, a NUL too.
TEST_P(EngineValueOwnersTest, APlainVariableKeepsEveryByte) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}}));
  const std::string value = "v\0w"s;
  client.send(Concatenate({SetValuePackage(1, 500, "Note", value), GetValuePackage(1, 501, "Note")}));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(501) != 0; }));
  EXPECT_EQ(Result(client, 500), 0) << ModelName(model);
  EXPECT_EQ(client.record.replies[501].front().data, value) << ModelName(model);
  client.exit();
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineValueOwnersTest, ::testing::Values(uint8_t(1), ownThreadModel));

// A value set to what it is while a text speaks changes nothing: channel 1
// hears Pitch and Speed set again at its text's first samples, channel 2
// not; the same samples, on the e-mail channel (whose messages switch
// speakers) and the English one.
class EngineSameValueTest : public aKindOnModelTest {};

TEST_P(EngineSameValueTest, AValueSetToWhatItIsChangesNothing) {
  const auto [model, kind] = GetParam();
  const std::string text =
      kind->emailSupport == 1
          ? "From: Ann Smith <ann@example.com>\nTo: John Brown <john@example.com>\nSubject: the meeting\n\nHi John,\n\n"
            "The meeting moved to the second floor. Bring the report.\n\n> Shall we meet at noon today?\n> I will bring "
            "the maps.\n\nFine with me. Call me at five if the train is late.\n\nThanks,\nAnn\n"
          : std::string(kind->text);
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(*kind, 1, model)}, {2, OpenKind(*kind, 2, model)}}));
  for (uint16_t c = 1; c <= 2; ++c)
    client.send(Concatenate({SetValuePackage(c, static_cast<uint16_t>(400 + c), "Pitch", "123.45"),
                             SetValuePackage(c, static_cast<uint16_t>(410 + c), "Speed", "1.1"),
                             TextPackage(c, text, static_cast<uint16_t>(100 * c))}));
  bool sent = false;
  ASSERT_TRUE(client.listenUntil([&] {
    if (!sent && client.record.sampleBytes(100) != 0)
      client.send(Concatenate({SetValuePackage(1, 500, "Pitch", "123.45"), SetValuePackage(1, 501, "Speed", "1.10"),
                               SetValuePackage(1, 502, "Pitch", "123.450")})),
          sent = true;
    return client.record.ended(100) && client.record.ended(200) && client.record.replies.count(502);
  })) << ModelName(model);
  // The e-mail reader's speakers set their own lines: no Pitch is taken there.
  for (uint16_t id = 500; id <= 502; ++id)
    EXPECT_EQ(client.record.replies[id].front().result, kind->emailSupport == 1 && id != 501 ? 1 : 0)
        << ModelName(model) << ", " << id;
  EXPECT_TRUE(client.record.samplesByText[100] == client.record.samplesByText[200])
      << kind->name << ", " << ModelName(model) << ": " << client.record.sampleBytes(100)
      << " bytes of audio, without the requests " << client.record.sampleBytes(200);
  client.exit();
}

INSTANTIATE_TEST_SUITE_P(EnglishAndEmailOnBothModels, EngineSameValueTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &emailKind)));

} // namespace
