// Values at their bounds over the engine process, both models. Each value
// at and around each of its bounds, in the spellings a client may use, is
// taken or refused as the README states, with its message word for word,
// and GETVALUE gives what was kept. A Pitch the front end takes is one a
// later Pitch undoes: after any sequence of Pitches, taken or refused, the
// speech is a fresh channel's given the last one taken, on English and
// Italian (male, female) voices; a Pitch within one line step of the one
// held is spoken as the lines it gives say, worked out here as the front
// end works them out. The plain variables a client sets, tiny ones by the
// thousand, stop where their bound's formula says and keep the engine near
// the memory the README states.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "listening_client.h"
#include "server/queue_bounds.h"

using namespace std::chrono_literals;

namespace {

// ---------------------------------------------------------------------------
// Each value at its bounds

struct aBoundRow {
  const char *name, *value;
  uint16_t result;
  const char *kept;    // what GETVALUE gives afterwards
  const char *message; // the one message it makes (none when empty), as one line
};

// The open's voice has a reference of 90 Hz, a base line of 65 Hz and a top
// line of 160 Hz: a Pitch below 0.0068 Hz would make the base line 0, one
// above 359.994 Hz the top line more than 639.99 Hz.
const aBoundRow boundRows[] = {
    {"Speed", "0.01", 0, "0.01", ""},
    {"Speed", "0.0099999999", 1, "0.01",
     "[TTS46135] Error <<<<<<<<< aChannel :: processSetValuePacket failed on channel 1. Value 0.0099999999 for "
     "Speed is out of range"},
    {"Speed", "0.00999999999999999999999", 1, "0.01", "Value 0.00999999999999999999999 for Speed is out of range"},
    {"Speed", "1e-2", 0, "0.01", ""}, // the same number: the spelling stored stays
    {"Speed", "1E-2", 0, "0.01", ""},
    {"Speed", "1e-999999999", 1, "0.01", "Value 1e-999999999 for Speed is out of range"},
    {"Speed", "-1E999", 1, "0.01", "Value -1E999 for Speed is out of range"},
    {"Speed", "0.010000001", 0, "0.010000001", ""},
    {"Speed", "4", 0, "4", ""},
    {"Speed", "4.00000001", 0, "4.00000001",
     "[TTS46139] Warning <<<<<<<<< aChannel :: speech rate 4.00000001 on channel 1 is above the slowest rate 4.0; "
     "4.0 is used"},
    {"Speed", "+2", 0, "+2", ""},
    {"Speed", "2.0", 0, "+2", ""},
    {"Speed", "2e0", 0, "+2", ""},
    {"Speed", "0.5e1", 0, "0.5e1", "speech rate 0.5e1 on channel 1 is above the slowest rate 4.0; 4.0 is used"},
    {"Speed", "1e999", 0, "1e999", "speech rate 1e999 on channel 1 is above the slowest rate 4.0; 4.0 is used"},
    {"Pitch", "0.0048", 1, "", "Value 0.0048 for Pitch is out of range"},
    {"Pitch", "0.0067", 1, "",
     "[TTS27137] Fatal Error <<<<<<<<< After the adjustment 7.44444e-05 is applied to 65.0, the current base line "
     "frequency, the resulting base line frequency of 0.00483889 would be outside the required range 0.00488281 .. "
     "639.99."},
    {"Pitch", "0.0068", 0, "0.0068", ""},
    {"Pitch", "359.994", 0, "359.994", ""},
    {"Pitch", "359.995", 1, "359.994",
     "[TTS27138] Fatal Error <<<<<<<<< After the adjustment 3.99994 is applied to 160.0, the current top line "
     "frequency, the resulting top line frequency of 639.991 would be outside the required range 0.00488281 .. "
     "639.99."},
    {"Pitch", "1E2", 0, "1E2", ""},
    {"Pitch", "+97", 0, "+97", ""},
    {"Pitch", "97.0", 0, "+97", ""},
    // The voice's own format word, 303054464, in each spelling.
    {"AudioFormat", "+303054464", 0, "+303054464", ""},
    {"AudioFormat", "303054464.0", 0, "+303054464", ""},
    {"AudioFormat", "3.03054464e8", 0, "+303054464", ""},
    {"AudioFormat", "3.03054464E8", 0, "+303054464", ""},
    {"AudioFormat", "303054464.5", 1, "+303054464",
     "[TTS46135] Error <<<<<<<<< aChannel :: processSetValuePacket failed on channel 1. Value 303054464.5 for "
     "AudioFormat is out of range"},
    {"AudioFormat", "4597021760", 1, "+303054464", "Value 4597021760 for AudioFormat is out of range"}, // 2^32 + word
    {"AudioFormat", "-303054464", 1, "+303054464", "Value -303054464 for AudioFormat is out of range"},
    {"AudioFormat", "0x12100000", 1, "+303054464",
     "[TTS46136] Error <<<<<<<<< aChannel :: processSetValuePacket failed on channel 1. Value 0x12100000 for "
     "AudioFormat is not a number"},
};

class EngineValueBoundsTest : public anEnglishVoiceTest {};

TEST_P(EngineValueBoundsTest, EachValueAtItsBoundsInEverySpelling) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}})) << ModelName(model);
  aPackageBytes requests;
  uint16_t id = 100;
  for (const aBoundRow &row : boundRows) {
    Append(requests, SetValuePackage(1, id, row.name, row.value));
    Append(requests, GetValuePackage(1, static_cast<uint16_t>(id + 1), row.name));
    id = static_cast<uint16_t>(id + 2);
  }
  client.send(requests);
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(static_cast<uint16_t>(id - 1)) != 0; }))
      << ModelName(model);
  const aTTSRunResult result = client.exit();
  const std::string messages = OneLineMessages(result.errors);
  id = 100;
  for (const aBoundRow &row : boundRows) {
    const std::string at = std::string(ModelName(model)) + ", " + row.name + " \"" + row.value + "\"";
    ASSERT_EQ(client.record.replies[id].size(), 1u) << at;
    EXPECT_EQ(client.record.replies[id].front().result, row.result) << at;
    const auto &got = client.record.replies[static_cast<uint16_t>(id + 1)];
    ASSERT_EQ(got.size(), 1u) << at;
    EXPECT_EQ(got.front().data, row.kept) << at;
    if (*row.message != 0) {
      EXPECT_EQ(CountOccurrences(messages, row.message), 1u) << at << ": " << row.message << "\n" << messages;
    }
    id = static_cast<uint16_t>(id + 2);
  }
  // Only the messages the rows owe.
  const std::map<std::string, size_t> owed = {{"[TTS46135]", 8}, {"[TTS46136]", 1}, {"[TTS46139]", 3},
                                              {"[TTS27137]", 1}, {"[TTS27138]", 1}, {"[TTS46117]", 2}};
  for (const auto &[number, count] : owed)
    EXPECT_EQ(CountOccurrences(messages, number), count) << ModelName(model) << ", " << number << "\n" << messages;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineValueBoundsTest, ::testing::Values(uint8_t(1), ownThreadModel));

// ---------------------------------------------------------------------------
// Pitch sequences

// Line values: 102.4 a hertz.
struct aLines {
  int reference, base, top;
  bool operator==(const aLines &) const = default;
};

// The lines the front end gives the open's voice for a Pitch, in single
// precision as it computes them from the voice's lines; none when it
// refuses it (a line past 639.99 Hz, or one that would be 0).
std::optional<aLines> PitchLines(float hertz) {
  const aSpeakerParameterBlock voice;
  const auto line = [](float value) { return static_cast<int>(std::floor(value * 102.4f + 0.5f)); };
  const float ratio = hertz / (static_cast<float>(line(voice.referenceLine)) / 102.4f);
  const float base = static_cast<float>(line(voice.baseLine)) / 102.4f * ratio;
  const float top = static_cast<float>(line(voice.topLine)) / 102.4f * ratio;
  for (const float value : {hertz, base, top})
    if (!(value <= 639.990234375f) || line(value) == 0)
      return std::nullopt;
  return aLines{line(hertz), line(base), line(top)};
}

struct aPitchKind {
  const char *name;
  uint16_t language, gender;
  uint8_t email; // 1: the e-mail preprocessor, which takes no Pitch
};
const aPitchKind pitchKinds[] = {
    {"English", 4, 2, 2}, {"English e-mail", 4, 2, 1}, {"Italian male", 9, 2, 2}, {"Italian female", 9, 1, 2}};

// Sequences of Pitches sent before a text; a held Pitch and one within a
// line step of it (0.0098 Hz) that moves a line or none.
const std::vector<std::vector<const char *>> pitchSequences = {
    {"0.0049", "97"},     {"97", "0.0049", "97"}, {"97", "639.99", "97"}, {"200", "97"},
    {"359", "45.5", "97"}, {"0.0068", "97"},      {"97", "0.0068"},       {"97", "97.001"},
    {"97", "97.004"},     {"120", "120.003"},    {"200", "200.002"},     {"200", "200.006"},
    {"80", "80.001"},     {"84", "84.004"},
    // Refusals between Pitches whose lines differ: the lines the next Pitch
    // scales from are the voice's, not the ones the last Pitch gave (at
    // 0.0068 Hz every line is 1; scaled from those, 97 Hz would give three
    // lines of 97 Hz).
    {"0.0068", "0.0049", "97"}, {"0.0068", "639.99", "97"}, {"0.0068", "0.0048", "97"},
    {"359", "0.0049", "45.5"},  {"200", "359.995", "0.0068", "97"},
};

class EnginePitchSequenceTest : public ::testing::TestWithParam<std::tuple<uint8_t, size_t>> {};

TEST_P(EnginePitchSequenceTest, ThePitchLastTakenIsSpokenAsOnAFreshChannel) {
  const auto [model, k] = GetParam();
  const aPitchKind &kind = pitchKinds[k];
  if (!(kind.language == 9 ? HasItalianVoiceData() : HasDefaultVoiceData()))
    GTEST_SKIP() << "the build generated no voice data for " << kind.name;
  const std::string where = std::string(kind.name) + ", " + ModelName(model);
  const char *text = kind.language == 9 ? "Il comitato si \xe8 riunito." : "The committee met on Tuesday.";
  const bool takesPitch = kind.email != 1;
  const auto taken = [&](const std::string &pitch) { return takesPitch && PitchLines(std::stof(pitch)).has_value(); };

  // A channel per sequence, and a fresh one for the Pitch each sequence
  // last takes (the voice's own: none) and for the Pitch it starts with.
  std::vector<std::vector<std::string>> channels;
  for (const auto &sequence : pitchSequences)
    channels.emplace_back(sequence.begin(), sequence.end());
  const auto lastTaken = [&](const std::vector<const char *> &sequence) {
    std::string last;
    for (const char *pitch : sequence)
      if (taken(pitch))
        last = pitch;
    return last;
  };
  std::map<std::string, size_t> fresh;
  for (const auto &sequence : pitchSequences)
    for (const std::string &pitch : {lastTaken(sequence), std::string(sequence.front())})
      if (fresh.emplace(pitch, channels.size()).second)
        channels.push_back(pitch.empty() ? std::vector<std::string>{} : std::vector<std::string>{pitch});
  aListeningClient client;
  std::vector<std::pair<uint16_t, aPackageBytes>> opens;
  for (size_t c = 0; c < channels.size(); ++c) {
    aSpeakerParameterBlock voice;
    voice.genderCode = kind.gender;
    opens.push_back({static_cast<uint16_t>(100 + c),
                     OpenRequestPackage(aChannelOpenPacket(0, 0, static_cast<uint16_t>(100 + c), kind.language,
                                                           defaultVoiceFormat, model, kind.email, 0, voice, ""))});
  }
  ASSERT_TRUE(client.open(opens)) << where;
  const auto channel = [&](size_t c) { return client.record.opened.at(static_cast<uint16_t>(100 + c)); };
  const auto setId = [](size_t c, size_t n) { return static_cast<uint16_t>(1000 + c * 8 + n); };
  const auto textId = [](size_t c) { return static_cast<uint16_t>(5000 + c); };
  for (size_t c = 0; c < channels.size(); ++c) {
    aPackageBytes write;
    for (size_t n = 0; n < channels[c].size(); ++n)
      Append(write, SetValuePackage(channel(c), setId(c, n), "Pitch", channels[c][n]));
    Append(write, TextPackage(channel(c), text, textId(c)));
    client.send(write);
  }
  ASSERT_TRUE(client.listenUntil([&] {
    for (size_t c = 0; c < channels.size(); ++c)
      if (!client.record.ended(textId(c)))
        return false;
    return true;
  })) << where;
  const aTTSRunResult result = client.exit();
  const auto samples = [&](size_t c) { return client.record.samplesByText[textId(c)]; };

  size_t refusedByChannel = 0, refusedByFrontEnd = 0, moved = 0, heardMoved = 0, kept = 0;
  for (size_t c = 0; c < channels.size(); ++c)
    for (size_t n = 0; n < channels[c].size(); ++n) {
      const std::string &pitch = channels[c][n];
      const bool lineZero = std::floor(std::stof(pitch) * 102.4f + 0.5f) == 0;
      const auto &reply = client.record.replies[setId(c, n)];
      ASSERT_EQ(reply.size(), 1u) << where << ", Pitch " << pitch;
      EXPECT_EQ(reply.front().result, taken(pitch) ? 0 : 1) << where << ", Pitch " << pitch;
      // A Pitch of line value 0 is no Pitch, on an e-mail channel too.
      refusedByChannel += lineZero;
      refusedByFrontEnd += takesPitch && !taken(pitch) && !lineZero;
    }
  for (size_t s = 0; s < pitchSequences.size(); ++s) {
    const auto &sequence = pitchSequences[s];
    std::string shown;
    for (const char *pitch : sequence)
      shown += std::string(shown.empty() ? "" : " -> ") + pitch;
    const std::string at = where + ", " + shown;
    const size_t last = fresh.at(lastTaken(sequence));
    EXPECT_TRUE(samples(s) == samples(last))
        << at << ": " << samples(s).size() << " bytes, a fresh channel given the last taken " << samples(last).size();
    // Within a line step of the held Pitch: heard when it moves a line,
    // else the held speech exactly.
    const float held = std::stof(sequence.front()), next = std::stof(sequence.back());
    if (takesPitch && sequence.size() == 2 && std::abs(next - held) < 1 / 102.4f && taken(sequence.front())) {
      // (Equal to the fresh channel's above; a line of one step more is
      // not always heard in a short text.)
      const bool moves = !(PitchLines(held) == PitchLines(next));
      const bool heard = !(samples(s) == samples(fresh.at(sequence.front())));
      kept += !moves;
      moved += moves;
      heardMoved += moves && heard;
      EXPECT_TRUE(moves || !heard) << at << ": no line moved, yet heard otherwise";
    }
  }
  if (takesPitch) {
    EXPECT_GE(heardMoved, 2u) << where << ": no Pitch within a step of the one held moves a line and is heard, of "
                              << moved;
    EXPECT_GE(kept, 2u) << where << ": the table has no Pitch within a step that moves none";
  }
  const std::string messages = OneLineMessages(result.errors);
  EXPECT_EQ(CountOccurrences(messages, "[TTS46135]"), refusedByChannel) << where << "\n" << messages;
  EXPECT_EQ(CountOccurrences(messages, "[TTS46117]"), refusedByFrontEnd) << where << "\n" << messages;
  size_t pitches = 0;
  for (const auto &sent : channels)
    pitches += sent.size();
  EXPECT_EQ(CountOccurrences(messages, "[TTS46146]"), takesPitch ? 0 : pitches - refusedByChannel) << where;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryKindOnBothModels, EnginePitchSequenceTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Range(size_t(0), std::size(pitchKinds))),
                         [](const auto &info) {
                           return KindOnModelName(pitchKinds[std::get<1>(info.param)].name, std::get<0>(info.param));
                         });

// ---------------------------------------------------------------------------
// Many tiny variables

class EngineSourceChannelTest : public ::testing::TestWithParam<uint8_t> {
protected:
  aSetupFolder setup{"source_channels"}; // x.chn: one source module
};

// Names of one byte, then of two, values empty: each new variable costs its
// name and channelVariableCost, and a channel takes them until the next
// would pass the bound. Each channel is sent batches until one is refused
// (at most twelve times what the bound takes); the engine grows by about
// the bound for each channel, not by what was sent.
TEST_P(EngineSourceChannelTest, TinyVariablesStopWhereTheFormulaSaysAndTheMemoryStaysNearTheBound) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  std::vector<std::string> names;
  for (int first = 1; first < 256; ++first)
    names.push_back(std::string(1, static_cast<char>(first)));
  for (int first = 1; first < 256; ++first)
    for (int second = 1; second < 256; ++second)
      names.push_back(std::string{static_cast<char>(first), static_cast<char>(second)});
  size_t expected = 0;
  for (size_t added = 0; added + names[expected].size() + channelVariableCost <= maximumChannelVariableBytes;
       ++expected)
    added += names[expected].size() + channelVariableCost;
  ASSERT_EQ(expected, 255u + (maximumChannelVariableBytes - 255 * (1 + channelVariableCost)) / (2 + channelVariableCost));
  const size_t most = std::min(names.size(), 12 * expected);

  constexpr uint16_t channels = 2;
  constexpr size_t batch = 500;
  aTTSProcess engine({"-dir", setup.path()});
  aPackageBytes opens;
  for (uint16_t c = 1; c <= channels; ++c)
    Append(opens, OpenPackage(c, "x.chn", model));
  engine.send(opens);
  ASSERT_TRUE(engine.waitForPackages(channels)) << where;
  engine.takeWholePackages();
  const long before = engine.statusKilobytes("VmRSS");
  size_t taken[channels + 1] = {}, refused[channels + 1] = {}, sent[channels + 1] = {};
  for (bool more = true; more;) {
    more = false;
    aPackageBytes requests;
    size_t asked = 0;
    for (uint16_t c = 1; c <= channels; ++c)
      for (size_t i = 0; refused[c] == 0 && i < batch && sent[c] < most; ++i, ++asked)
        Append(requests, SetValuePackage(c, static_cast<uint16_t>(c * 10000 + i), names[sent[c]++], ""));
    if (asked == 0)
      break;
    ASSERT_TRUE(engine.send(requests)) << where;
    ASSERT_TRUE(engine.waitForPackages(asked, 60s)) << where;
    aSpeechRecord record;
    record.heard(engine.takeWholePackages());
    for (const auto &[id, replies] : record.replies)
      for (const aHeardReply &reply : replies)
        (reply.result == 0 ? taken : refused)[id / 10000] += 1;
    more = true;
  }
  const long after = engine.statusKilobytes("VmRSS");
  engine.send(CommandPackage(0, exitCommandId, 9));
  const aTTSRunResult result = engine.finish(false);
  for (uint16_t c = 1; c <= channels; ++c) {
    EXPECT_EQ(taken[c], expected) << where << ", channel " << c << ": sent " << sent[c];
    EXPECT_EQ(CountOccurrences(result.errors, "failed on channel " + std::to_string(c) + ".  Variable "),
              refused[c])
        << where << ", channel " << c;
  }
  if (engineMemoryIsMeasurable) {
    EXPECT_LT(after - before, static_cast<long>(channels * 2 * maximumChannelVariableBytes / 1024 + 2048))
        << where << ": the engine grew by " << after - before << " kB for " << channels << " channels";
  }
  EXPECT_EQ(result.exitCode, 0) << where << result.errors.substr(0, 2000);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors.substr(0, 2000);
}

// A paused channel left at the EXIT names the requests it owes: the first
// by 46144, the rest by 46713, one of them as one.
TEST_P(EngineSourceChannelTest, OneMoreRequestOwedIsSaidAsOne) {
  const uint8_t model = GetParam();
  aPackageBytes requests = Concatenate({OpenPackage(1, "x.chn", model), OpenPackage(2, "x.chn", model)});
  for (uint16_t c = 1; c <= 2; ++c) {
    Append(requests, CommandPackage(c, pauseCommandId, static_cast<uint16_t>(c * 100)));
    for (uint16_t i = 1; i <= c + 1; ++i)
      Append(requests, GetValuePackage(c, static_cast<uint16_t>(c * 100 + i), "QVOX_GENDER_SUFFIX"));
  }
  Append(requests, CommandPackage(0, exitCommandId, 9));
  const aTTSRunResult result = RunTTS({"-dir", setup.path()}, requests, {}, false);
  const std::string messages = OneLineMessages(result.errors);
  for (const std::string said :
       {"[TTS46713] Warning <<<<<<<<< aChannel :: channel 1 ends paused; 1 more request waiting for a RESUME, id 102, "
        "is not answered",
        "[TTS46713] Warning <<<<<<<<< aChannel :: channel 2 ends paused; 2 more requests waiting for a RESUME, ids 202 "
        "to 203, are not answered"})
    EXPECT_EQ(CountOccurrences(messages, said), 1u) << ModelName(model) << ": " << said << "\n" << messages;
  EXPECT_EQ(CountOccurrences(messages, "[TTS46713]"), 2u) << ModelName(model) << "\n" << messages;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineSourceChannelTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
