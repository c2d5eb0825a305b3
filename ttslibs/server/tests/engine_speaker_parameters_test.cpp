// Speaker parameters over the engine process, English and Italian, both
// models: a block's rate is held to the bounds SETVALUE Speed applies.
// Rates across and beyond them, fixed ones and ones drawn from a fixed
// seed: a block SETVALUE's verdict takes is spoken as a channel opened with
// the block's voice and given that Speed; one it refuses is refused whole
// (46134), before the voice's lines are touched, so that the channel speaks
// as a fresh one. GETVALUE keeps the values stored (speaker parameters do
// not change them).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "listening_client.h"

namespace {

constexpr unsigned rateSeed = 146; // CI's

// The rate as a client writes it: the shortest spelling of the float.
std::string Spelled(float rate) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, rate);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::vector<float> Rates() {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> rates = {-1.0f,  -0.0f, 0.0f,  1e-30f, 0.005f,  0.0099999f, 0.01f, 0.0100001f,
                              0.37f, 1.0f,  2.5f, 4.0f,   4.5f,   1000.0f,    inf,   std::nanf("")};
  std::mt19937 random(rateSeed);
  std::uniform_real_distribution<float> exponent(-3.5f, 1.0f);
  for (int i = 0; i < 12; ++i)
    rates.push_back(std::pow(10.0f, exponent(random)));
  return rates;
}

const char *ShortText(const aChannelKind &kind) {
  return kind.languageCode == 9 ? "Il comitato si \xe8 riunito." : "The committee met on Tuesday.";
}

// The block every speaker packet carries, rate aside: a voice not the
// open's, so that lines set before a refusal would be heard.
aSpeakerParameterBlock OtherVoice(float rate) {
  aSpeakerParameterBlock voice;
  voice.topLine = 190.0f;
  voice.baseLine = 72.0f;
  voice.speechRate = rate;
  return voice;
}

class EngineSpeakerParametersTest : public aKindOnModelTest {};

TEST_P(EngineSpeakerParametersTest, ABlocksRateIsHeldToSetValuesBoundsAndARefusedBlockChangesNothing) {
  const std::vector<float> rates = Rates();
  // Per rate: channel 2r gets the block, channel 2r + 1 is opened with the
  // block's voice and given SETVALUE Speed of its rate; the last is fresh.
  const size_t fresh = 2 * rates.size();
  std::vector<std::pair<uint16_t, aPackageBytes>> opens;
  for (size_t c = 0; c <= fresh; ++c) {
    const bool voiced = c < fresh && c % 2 == 1;
    opens.push_back({static_cast<uint16_t>(100 + c),
                     OpenRequestPackage(aChannelOpenPacket(0, 0, static_cast<uint16_t>(100 + c), kind().languageCode,
                                                           defaultVoiceFormat, model(), kind().emailSupport, 0,
                                                           voiced ? OtherVoice(1.0f) : aSpeakerParameterBlock(), ""))});
  }
  aListeningClient client;
  ASSERT_TRUE(client.open(opens)) << at();
  const auto channel = [&](size_t c) { return client.record.opened.at(static_cast<uint16_t>(100 + c)); };
  const auto id = [](size_t c, size_t n) { return static_cast<uint16_t>(1000 + c * 8 + n); };
  for (size_t c = 0; c <= fresh; ++c) {
    aPackageBytes write;
    const uint16_t to = channel(c);
    Append(write, SetValuePackage(to, id(c, 0), "Speed", "1.0"));
    if (c < fresh && c % 2 == 0)
      Append(write, SpeakerParametersPackage(to, id(c, 1), OtherVoice(rates[c / 2])));
    if (c < fresh && c % 2 == 1)
      Append(write, SetValuePackage(to, id(c, 1), "Speed", Spelled(rates[c / 2])));
    Append(write, GetValuePackage(to, id(c, 2), "Speed"));
    Append(write, GetValuePackage(to, id(c, 3), "Pitch"));
    Append(write, TextPackage(to, ShortText(kind()), id(c, 4)));
    client.send(write);
  }
  ASSERT_TRUE(client.listenUntil([&] {
    for (size_t c = 0; c <= fresh; ++c)
      if (!client.record.ended(id(c, 4)))
        return false;
    return true;
  })) << at();
  // An OPEN's block is held to the same bounds: one of zeros (rate 0) or
  // with a rate below the fastest fails it; the OPEN behind them opens.
  aSpeakerParameterBlock zeros;
  zeros.topLine = zeros.referenceLine = zeros.baseLine = zeros.frontScaling = zeros.backScaling = zeros.speechRate = 0.0f;
  zeros.genderCode = 0;
  const auto openWith = [&](uint16_t openId, const aSpeakerParameterBlock &voice) {
    return OpenRequestPackage(aChannelOpenPacket(0, 0, openId, kind().languageCode, defaultVoiceFormat, model(),
                                                 kind().emailSupport, 0, voice, ""));
  };
  client.send(Concatenate({openWith(97, zeros), openWith(98, OtherVoice(0.005f)), openWith(99, OtherVoice(0.01f))}));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.opened.count(99) != 0; })) << at();
  EXPECT_EQ(client.record.opened.count(97) + client.record.opened.count(98), 0u) << at();
  const aTTSRunResult result = client.exit();
  // (Once for the OPEN, once for the speaker packet of that rate.)
  EXPECT_EQ(CountOccurrences(OneLineMessages(result.errors), "Value 0 of the speech rate is out of range"), 2u) << at();
  EXPECT_EQ(CountOccurrences(OneLineMessages(result.errors), "Value 0.005 of the speech rate is out of range"), 2u)
      << at();
  const auto samples = [&](size_t c) { return client.record.samplesByText[id(c, 4)]; };
  const auto said = [&](const char *number, size_t c) {
    return MessagesNaming(result.errors, number, "channel " + std::to_string(channel(c)));
  };

  size_t taken = 0, refused = 0;
  for (size_t r = 0; r < rates.size(); ++r) {
    const size_t block = 2 * r, speed = 2 * r + 1;
    const std::string where = at() + ", rate " + Spelled(rates[r]);
    const auto &reply = client.record.replies[id(speed, 1)];
    ASSERT_EQ(reply.size(), 1u) << where;
    const bool takes = reply.front().result == 0;
    (takes ? taken : refused) += 1;
    EXPECT_EQ(said("46134", block), takes ? 0u : 1u) << where << ": SETVALUE Speed " << (takes ? "takes" : "refuses")
                                                      << " it\n" << OneLineMessages(result.errors);
    EXPECT_EQ(said("46139", block), said("46139", speed)) << where;
    const size_t like = takes ? speed : fresh;
    EXPECT_TRUE(samples(block) == samples(like))
        << where << ": " << samples(block).size() << " bytes, " << (takes ? "the channel given the Speed " : "a fresh channel ")
        << samples(like).size();
    // The values stored stay the ones set.
    for (const size_t c : {block, speed}) {
      ASSERT_EQ(client.record.replies[id(c, 2)].size(), 1u) << where;
      // (1 is the number stored: its spelling stays.)
      const bool stored = c == speed && takes && rates[r] != 1.0f;
      EXPECT_EQ(client.record.replies[id(c, 2)].front().data, stored ? Spelled(rates[r]) : "1.0") << where;
      ASSERT_EQ(client.record.replies[id(c, 3)].size(), 1u) << where;
      EXPECT_EQ(client.record.replies[id(c, 3)].front().result, client.record.replies[id(fresh, 3)].front().result)
          << where;
    }
  }
  // The rates reach both sides of the bound.
  EXPECT_GE(taken, 8u) << at();
  EXPECT_GE(refused, 7u) << at();
  // A rate the block is refused for never reaches a front end.
  for (const char *number : {"[TTS37569]", "[TTS49571]", "[TTS46123]", "[TTS27201]"})
    EXPECT_EQ(CountOccurrences(result.errors, number), 0u) << at() << ", " << number << "\n" << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

// A field past what the voice holds (a line past 639.99 Hz or below 0, a
// vocal-tract scaling other than 0 or 0.01 to 25, a NaN) refuses the block
// whole, a good rate and lines with it: the channel speaks as a fresh one.
TEST_P(EngineSpeakerParametersTest, ABlockWithAFieldPastItsBoundChangesNothing) {
  const float nan = std::nanf("");
  struct aRow {
    const char *what;
    aSpeakerParameterBlock voice;
    bool taken;
  };
  std::vector<aRow> rows;
  const auto row = [&](const char *what, bool taken, auto change) {
    aSpeakerParameterBlock voice = OtherVoice(2.0f);
    change(voice);
    rows.push_back({what, voice, taken});
  };
  row("top line 640", false, [](aSpeakerParameterBlock &v) { v.topLine = 640.0f; });
  row("base line -0.01", false, [](aSpeakerParameterBlock &v) { v.baseLine = -0.01f; });
  row("reference line NaN", false, [&](aSpeakerParameterBlock &v) { v.referenceLine = nan; });
  row("front scaling 30", false, [](aSpeakerParameterBlock &v) { v.frontScaling = 30.0f; });
  row("back scaling 0.005", false, [](aSpeakerParameterBlock &v) { v.backScaling = 0.005f; });
  row("top line 639.99", true, [](aSpeakerParameterBlock &v) { v.topLine = 639.99f; });
  row("scalings 0.01 and 25", true, [](aSpeakerParameterBlock &v) { v.frontScaling = 0.01f, v.backScaling = 25.0f; });
  std::vector<std::pair<uint16_t, aPackageBytes>> opens;
  for (size_t c = 0; c <= rows.size(); ++c)
    opens.push_back({static_cast<uint16_t>(100 + c), OpenKind(kind(), static_cast<uint16_t>(100 + c), model())});
  aListeningClient client;
  ASSERT_TRUE(client.open(opens)) << at();
  const auto channel = [&](size_t c) { return client.record.opened.at(static_cast<uint16_t>(100 + c)); };
  const auto textId = [](size_t c) { return static_cast<uint16_t>(2000 + c); };
  for (size_t c = 0; c <= rows.size(); ++c) {
    aPackageBytes write;
    if (c < rows.size())
      Append(write, SpeakerParametersPackage(channel(c), static_cast<uint16_t>(1000 + c), rows[c].voice));
    Append(write, TextPackage(channel(c), ShortText(kind()), textId(c)));
    client.send(write);
  }
  ASSERT_TRUE(client.listenUntil([&] {
    for (size_t c = 0; c <= rows.size(); ++c)
      if (!client.record.ended(textId(c)))
        return false;
    return true;
  })) << at();
  const aTTSRunResult result = client.exit();
  const auto &fresh = client.record.samplesByText[textId(rows.size())];
  for (size_t c = 0; c < rows.size(); ++c) {
    const std::string where = at() + ", " + rows[c].what;
    EXPECT_EQ(MessagesNaming(result.errors, "46134", "channel " + std::to_string(channel(c))), rows[c].taken ? 0u : 1u)
        << where;
    EXPECT_EQ(client.record.samplesByText[textId(c)] == fresh, !rows[c].taken)
        << where << ": " << client.record.samplesByText[textId(c)].size() << " bytes, a fresh channel " << fresh.size();
  }
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EnglishAndItalianOnBothModels, EngineSpeakerParametersTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &italianKind)),
                         [](const auto &info) { return KindOnModelName(std::get<1>(info.param)->name, std::get<0>(info.param)); });

} // namespace
