// A transcription is a question, over the engine process on both models:
// one of a text with escapes or control tags leaves no setting behind, one
// between two texts of a write neither flushes nor splits them, and a long
// one is done a sentence a step, so that another channel, a PAUSE, a
// DISCARDSPEECH and an EXIT each meet it between two steps.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "listening_client.h"

using namespace std::chrono_literals;

namespace {

// Texts that set something of the speech with an escape or a control tag.
const char *const settingTexts[] = {"\\!Rw250 Hello \\!Mw77 world.", "\\spd=250\\ Call me at nine.",
                                    "\\!uSf The river bank is green."};

class EngineTranscriptionTest : public aKindOnModelTest {};

// Channel 1 speaks a text, transcribes the texts with settings, and speaks
// the text again; channel 2 speaks the two texts alone: the same samples.
// Channel 1's replies are those of channel 3, which speaks nothing; a plain
// transcription after them too.
TEST_P(EngineTranscriptionTest, ATranscriptionOfEscapesAndTagsLeavesNoSetting) {
  const auto [model, kind] = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(*kind, 1, model)}, {2, OpenKind(*kind, 2, model)},
                           {3, OpenKind(*kind, 3, model)}}))
      << at();
  client.send(GetTranscriptionPackage(3, 600, kind->transcribed));
  client.send(TextPackage(1, kind->text, 100));
  client.send(TextPackage(2, kind->text, 200));
  ASSERT_TRUE(client.listenUntil([&] {
    return client.record.ended(100) && client.record.ended(200) && client.record.replies.count(600);
  })) << at();
  aPackageBytes asked;
  for (uint16_t i = 0; i < std::size(settingTexts); ++i) {
    Append(asked, GetTranscriptionPackage(1, static_cast<uint16_t>(500 + i), settingTexts[i]));
    client.send(GetTranscriptionPackage(3, static_cast<uint16_t>(510 + i), settingTexts[i]));
  }
  Append(asked, GetTranscriptionPackage(1, 520, kind->transcribed));
  Append(asked, TextPackage(1, kind->text, 101));
  client.send(asked);
  client.send(TextPackage(2, kind->text, 201));
  ASSERT_TRUE(client.listenUntil([&] {
    return client.record.ended(101) && client.record.ended(201) && client.record.replies.count(512);
  })) << at();
  EXPECT_TRUE(client.record.samplesByText[101] == client.record.samplesByText[201])
      << at() << ": " << client.record.sampleBytes(101) << " bytes of audio, without the requests "
      << client.record.sampleBytes(201);
  EXPECT_EQ(client.record.endsByText[101], 1u) << at();
  for (uint16_t i = 0; i < std::size(settingTexts); ++i) {
    ASSERT_EQ(client.record.replies[500 + i].size(), 1u) << at() << ", " << settingTexts[i];
    EXPECT_EQ(client.record.replies[500 + i], client.record.replies[510 + i]) << at() << ", " << settingTexts[i];
  }
  ASSERT_EQ(client.record.replies[520].size(), 1u) << at();
  EXPECT_EQ(client.record.replies[520].front(), client.record.replies[600].front()) << at();
  EXPECT_EQ(client.record.replies[600].front().result, 0) << at();
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

// TEXT A, a transcription, TEXT B in one write speak as TEXT A, TEXT B: the
// same samples for each text (A's last sentence and B may be one speech,
// with or without the request), the same ends.
TEST_P(EngineTranscriptionTest, ATranscriptionBetweenTwoTextsSplitsNothing) {
  const auto [model, kind] = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(*kind, 1, model)}, {2, OpenKind(*kind, 2, model)}})) << at();
  const std::string second = kind->transcribed;
  client.send(Concatenate({TextPackage(1, kind->text, 100), TextPackage(1, second, 101)}));
  client.send(Concatenate({TextPackage(2, kind->text, 200), GetTranscriptionPackage(2, 500, kind->transcribed),
                           TextPackage(2, second, 201)}));
  ASSERT_TRUE(client.listenUntil([&] {
    return client.record.ended(101) && client.record.ended(201) && client.record.replies.count(500) != 0;
  })) << at();
  client.send(GetTranscriptionPackage(1, 501, kind->transcribed));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(501) != 0; })) << at();
  for (const auto &[alone, asked] : {std::pair<uint16_t, uint16_t>{100, 200}, {101, 201}}) {
    EXPECT_TRUE(client.record.samplesByText[alone] == client.record.samplesByText[asked])
        << at() << ", text " << asked << ": " << client.record.sampleBytes(asked) << " bytes of audio, without the request "
        << client.record.sampleBytes(alone);
    EXPECT_EQ(client.record.endsByText[alone], client.record.endsByText[asked]) << at() << ", text " << asked;
  }
  EXPECT_EQ(client.record.replies[500], client.record.replies[501]) << at();
  client.exit();
}

// A transcription that writes nothing names why: the encoding asked for, or
// the symbol without a text in it; never an empty tree. The encoding the
// phoneme sets hold (1) is written; the others fail, result 1.
TEST_P(EngineTranscriptionTest, ATranscriptionThatWritesNothingNamesItsCause) {
  const auto [model, kind] = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(*kind, 1, model)}})) << at();
  const struct {
    uint16_t encoding;
    uint16_t result;
    const char *cause; // in 46113
  } cases[] = {
      {1, 0, nullptr},
      {3, 1, "has no Worldbet transcription (message 28203)"},
      {2, 1, "has no Unicode transcription (message 28202)"},
      {0, 1, "character encoding 0 is none the engine writes"},
      {7, 1, "character encoding 7 is none the engine writes"},
      {65535, 1, "character encoding 65535 is none the engine writes"},
  };
  aPackageBytes asked;
  for (uint16_t i = 0; i < std::size(cases); ++i)
    Append(asked, GetTranscriptionPackage(1, static_cast<uint16_t>(700 + i), kind->transcribed, cases[i].encoding, 0));
  client.send(asked);
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.size() == std::size(cases); })) << at();
  const aTTSRunResult result = client.exit();
  for (uint16_t i = 0; i < std::size(cases); ++i) {
    const auto &c = cases[i];
    ASSERT_EQ(client.record.replies[700 + i].size(), 1u) << at() << ", encoding " << c.encoding;
    EXPECT_EQ(client.record.replies[700 + i].front().result, c.result) << at() << ", encoding " << c.encoding;
    if (c.cause != nullptr) {
      EXPECT_EQ(MessagesNaming(result.errors, "46113", c.cause), 1u) << at() << ", encoding " << c.encoding << "\n"
                                                                    << result.errors;
    }
  }
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46113]"), std::size(cases) - 1) << at();
  EXPECT_EQ(OneLineMessages(result.errors).find("empty tts tree"), std::string::npos) << at() << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryFrontEndOnBothModels, EngineTranscriptionTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &emailKind, &italianKind)));

class EngineLongTranscriptionTest : public anEnglishVoiceTest {
protected:
  // Some 900 KB: seconds of work, however fast the build.
  const std::string longText = LongEnglishText(10000);
  // Lets the engine read the request and begin it.
  static void letBegin() { std::this_thread::sleep_for(100ms); }
};

// Another channel's text sent while a long transcription is in progress is
// spoken before the transcription is done (in-line, the loop takes turns
// between its steps); a DISCARDSPEECH ends speech only: the transcription
// goes on, answered once (at the EXIT, cut), before the one behind it.
TEST_P(EngineLongTranscriptionTest, AnotherChannelAndADiscardMeetItBetweenSteps) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}, {2, EnglishOpenPackage(2, model)}}));
  client.send(GetTranscriptionPackage(1, 500, longText));
  letBegin();
  client.send(TextPackage(2, englishKind.transcribed, 100));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(100) || client.record.replies.count(500); }));
  EXPECT_TRUE(client.record.ended(100) && client.record.replies.count(500) == 0)
      << ModelName(model) << ": the other channel's text waited for the transcription";
  client.send(CommandPackage(1, discardSpeechCommandId, 9));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(0); })) << ModelName(model);
  client.send(GetTranscriptionPackage(1, 501, englishKind.transcribed));
  const aTTSRunResult result = client.exit();
  ASSERT_EQ(client.record.replies[500].size(), 1u) << ModelName(model) << result.errors;
  // Behind it, once the EXIT's quarter second is spent, cut too.
  ASSERT_EQ(client.record.replies[501].size(), 1u) << ModelName(model) << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

// A PAUSE holds it (a paused channel sends no reply); after the RESUME it
// goes on, and it and the request behind it are answered once each.
TEST_P(EngineLongTranscriptionTest, APauseHoldsIt) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}}));
  client.send(GetTranscriptionPackage(1, 500, longText));
  letBegin();
  client.send(CommandStringPackage(1, "PAUSE"));
  // Long enough for the step in progress to end and the paused channel to
  // take its next one.
  std::this_thread::sleep_for(1s);
  client.listen(10ms);
  EXPECT_EQ(client.record.replies.count(500), 0u) << ModelName(model) << ": a reply while paused";
  client.send(Concatenate({CommandStringPackage(1, "RESUME"), GetTranscriptionPackage(1, 501, englishKind.transcribed)}));
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(client.record.replies[500].size(), 1u) << ModelName(model) << result.errors;
  EXPECT_EQ(client.record.replies[501].size(), 1u) << ModelName(model) << result.errors;
}

// An EXIT read while it is in progress does not wait for it: what is not
// done within the end's allowance is cut, answered as failed and named
// (46143); the engine ends with status 0.
TEST_P(EngineLongTranscriptionTest, AnExitCutsIt) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}}));
  client.send(GetTranscriptionPackage(1, 500, longText));
  letBegin();
  const aTTSRunResult result = client.exit();
  ASSERT_EQ(client.record.replies[500].size(), 1u) << ModelName(model) << result.errors;
  EXPECT_EQ(client.record.replies[500].front(), (aHeardReply{channelTranscriptionPacketType, 1, ""}))
      << ModelName(model);
  EXPECT_NE(result.errors.find("[TTS46143]"), std::string::npos) << ModelName(model) << result.errors;
  EXPECT_EQ(result.exitCode, 0) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineLongTranscriptionTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
