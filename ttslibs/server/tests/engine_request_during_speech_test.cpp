// Requests that meet a speech in progress, over the engine process, on the
// in-line and the threaded model: a transcription answers its own text and
// the speech loses nothing, on every front end; a CLOSE the loop refuses
// leaves its channel as it was; at EXIT a text queued behind the text in
// progress is counted the same way on both models; a SETVALUE behind a
// text takes effect between its sentences; a PAUSE in the middle of a step
// loses no speech, lets no transcription behind it be answered and stops
// the step's audio until the RESUME.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "listening_client.h"

using namespace std::chrono_literals;

namespace {

class EngineTranscriptionDuringSpeechTest
    : public ::testing::TestWithParam<std::tuple<uint8_t, const aChannelKind *>> {};

// Four channels of one kind: A speaks the text alone and then answers the
// request idle; B gets the request in the write of its text, C at the
// text's first samples, D with the text and an EXIT.
TEST_P(EngineTranscriptionDuringSpeechTest, ARequestAnswersItsOwnTextAndTheSpeechLosesNothing) {
  const auto [model, kind] = GetParam();
  if (!HasKindData(*kind))
    GTEST_SKIP() << "the build generated no voice data for " << kind->name;
  const std::string at = std::string(kind->name) + ", " + ModelName(model);
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(*kind, 1, model)}, {2, OpenKind(*kind, 2, model)},
                           {3, OpenKind(*kind, 3, model)}}))
      << at;
  constexpr uint16_t a = 1, b = 2, c = 3;
  client.send(TextPackage(a, kind->text, 100));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(100); }))
      << at << "\n" << client.engine().soFar().errors.substr(0, 3000);
  client.send(GetTranscriptionPackage(a, 500, kind->transcribed));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(500) != 0; })) << at;
  const aHeardReply idle = client.record.replies[500].front();
  ASSERT_EQ(idle.result, 0) << at;

  client.send(Concatenate({TextPackage(b, kind->text, 200), GetTranscriptionPackage(b, 501, kind->transcribed)}));
  client.send(TextPackage(c, kind->text, 300));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(300) != 0; })) << at;
  client.send(GetTranscriptionPackage(c, 502, kind->transcribed));
  ASSERT_TRUE(client.listenUntil([&] {
    return client.record.ended(200) && client.record.ended(300) && client.record.replies.count(501) != 0 &&
           client.record.replies.count(502) != 0;
  })) << at;
  for (const uint16_t request : {501, 502}) {
    ASSERT_EQ(client.record.replies[request].size(), 1u) << at;
    EXPECT_EQ(client.record.replies[request].front(), idle)
        << at << ", request " << request << ": " << Describe(client.record.replies[request].front());
  }
  for (const uint16_t text : {200, 300}) {
    EXPECT_EQ(client.record.endsByText[text], 1u) << at << ", text " << text;
    EXPECT_TRUE(client.record.samplesByText[text] == client.record.samplesByText[100])
        << at << ", text " << text << ": " << client.record.sampleBytes(text) << " bytes of audio, alone "
        << client.record.sampleBytes(100);
  }

  // Read before EXIT, behind the text in progress.
  client.send(Concatenate({TextPackage(a, kind->text, 400), GetTranscriptionPackage(a, 503, kind->transcribed)}));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(400) != 0; })) << at;
  const aTTSRunResult result = client.exit();
  ASSERT_EQ(client.record.replies[503].size(), 1u) << at << result.errors;
  EXPECT_EQ(client.record.replies[503].front(), idle) << at << ": " << Describe(client.record.replies[503].front());
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryFrontEndOnBothModels, EngineTranscriptionDuringSpeechTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &emailKind, &italianKind)));

class EngineRequestDuringSpeechTest : public anEnglishVoiceTest {};

// A text sent in the EXIT's write, behind a text in progress, is not spoken
// and is counted by 46705, and the text in progress is named by 46710,
// whichever the model; a few rounds. The text is routed to its channel
// before the EXIT is read, and however short that moment a channel's step
// may run in it (on the threaded model beside the reading, on the in-line
// one between the loop's turns): such a step takes the text into the speech
// in progress, says so with notification 3, and from there that speech,
// which the EXIT cuts, is this text's.
TEST_P(EngineRequestDuringSpeechTest, AtExitATextQueuedBehindTheSpeechIsCounted) {
  const uint8_t model = GetParam();
  for (int round = 0; round < 4; ++round) {
    aListeningClient client;
    ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}}));
    // Some half an hour of speech: still in progress when the EXIT is read.
    client.send(TextPackage(1, LongEnglishText(300), 100));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(100) != 0; }));
    client.listen(std::chrono::milliseconds(round * 7));
    const aTTSRunResult result = client.exit(TextPackage(1, "Good morning.", 101));
    const bool taken = client.record.taken.count(101) != 0;
    const std::string at = std::string(ModelName(model)) + ", round " + std::to_string(round) +
                           (taken ? ", text 101 taken" : "") + "\n" + result.errors;
    // Either counted or taken, never both nor neither.
    const bool counted = result.errors.find("the engine ends with 1 requests still queued") != std::string::npos;
    EXPECT_NE(counted, taken) << at;
    // Not taken, it is not spoken; taken, it is heard only after the channel
    // said it took it, and it is cut, never ended.
    if (!taken) {
      EXPECT_EQ(client.record.sampleBytes(101), 0u) << at;
    }
    EXPECT_EQ(client.record.heardBeforeTaken.count(101), 0u) << at;
    EXPECT_FALSE(client.record.ended(101)) << at;
    // The text the EXIT cut is named, whichever the model (the banner
    // wraps its lines).
    std::string unwrapped = result.errors;
    std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
    EXPECT_NE(unwrapped.find("[TTS46710]"), std::string::npos) << at;
    const std::string cut = std::string("channel 1 is in the middle of text ") + (taken ? "101" : "100");
    EXPECT_NE(unwrapped.find(cut), std::string::npos) << cut << "\n" << at;
    EXPECT_EQ(result.exitCode, 0) << at;
  }
}

// A value or transcription request read before a CLOSE gets its reply, as
// the same request gets it on an idle channel: in the CLOSE's write behind a
// text in progress, and on an idle channel. The text is not spoken on.
TEST_P(EngineRequestDuringSpeechTest, RequestsReadBeforeACloseAreAnswered) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}, {2, EnglishOpenPackage(2, model)},
                           {3, EnglishOpenPackage(3, model)}}));
  const auto requests = [](uint16_t channel, uint16_t first) {
    return Concatenate({GetValuePackage(channel, first, "Speed"),
                        GetTranscriptionPackage(channel, first + 1, englishKind.transcribed)});
  };
  client.send(requests(1, 500));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(501) != 0; }));
  client.send(TextPackage(2, LongEnglishText(300), 100));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(100) != 0; }));
  client.send(Concatenate({requests(2, 510), CommandPackage(2, closeCommandId, 9)}));
  client.send(Concatenate({requests(3, 520), CommandPackage(3, closeCommandId, 9)}));
  ASSERT_TRUE(client.listenUntil([&] {
    return client.record.replies.count(511) != 0 && client.record.replies.count(521) != 0;
  })) << ModelName(model);
  for (const uint16_t base : {510, 520})
    for (const uint16_t offset : {0, 1}) {
      const uint16_t request = static_cast<uint16_t>(base + offset);
      ASSERT_EQ(client.record.replies[request].size(), 1u) << ModelName(model) << ", request " << request;
      EXPECT_EQ(client.record.replies[request].front(), client.record.replies[500 + offset].front())
          << ModelName(model) << ", request " << request;
    }
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(result.exitCode, 0) << result.errors;
}

// The specified moment of a value request behind a text: between two of its
// sentences. The text sent with "Speed" 2.0 right behind it is longer than
// the text alone and shorter than the text spoken wholly at that speed.
TEST_P(EngineRequestDuringSpeechTest, ASetValueBehindATextTakesEffectAfterItsFirstSentence) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}, {2, EnglishOpenPackage(2, model)}}));
  const std::string text = englishKind.text;
  client.send(TextPackage(1, text, 100));
  client.send(Concatenate({TextPackage(2, text, 200), SetValuePackage(2, 500, "Speed", "2.0")}));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(100) && client.record.ended(200); }));
  client.send(TextPackage(2, text, 201));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(201); }));
  // Speed is a factor of the durations: 2.0 speaks slower.
  EXPECT_GT(client.record.sampleBytes(200), client.record.sampleBytes(100)) << ModelName(model);
  EXPECT_LT(client.record.sampleBytes(200), client.record.sampleBytes(201)) << ModelName(model);
  ASSERT_EQ(client.record.replies[500].size(), 1u);
  EXPECT_EQ(client.record.replies[500].front().result, 0);
  client.exit();
}

// A PAUSE at a text's first samples, in the middle of its first step, with
// a transcription behind it in the same write, and a RESUME after pauses of
// several lengths (the step the PAUSE met still running at the RESUME, or
// done before it): the text is spoken byte for byte as without the pause,
// with one end, and the transcription, held while paused, is answered once
// after the RESUME.
TEST_P(EngineRequestDuringSpeechTest, APauseMidStepLosesNoSpeechAndHoldsTheTranscription) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}, {2, EnglishOpenPackage(2, model)}}));
  const std::string text = englishKind.text;
  uint16_t id = 200;
  for (const std::chrono::milliseconds pause : {0ms, 20ms, 150ms, 600ms}) {
    const std::string at = std::string(ModelName(model)) + ", paused " + std::to_string(pause.count()) + " ms";
    // Channel 1 speaks the same texts without a pause: the modules' history
    // of the texts before is alike.
    const auto alone = static_cast<uint16_t>(id - 100);
    client.send(TextPackage(1, text, alone));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(alone); })) << at;
    client.send(TextPackage(2, text, id));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(id) != 0; })) << at;
    client.send(Concatenate({CommandPackage(2, pauseCommandId, 3),
                             GetTranscriptionPackage(2, static_cast<uint16_t>(id + 50), englishKind.transcribed)}));
    client.listen(pause);
    client.send(CommandPackage(2, resumeCommandId, 4));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(id); })) << at;
    EXPECT_EQ(client.record.endsByText[id], 1u) << at;
    EXPECT_TRUE(client.record.samplesByText[id] == client.record.samplesByText[alone])
        << at << ": " << client.record.sampleBytes(id) << " bytes of audio, alone " << client.record.sampleBytes(alone);
    ++id;
  }
  // Answered in order, after every reply the transcriptions have.
  client.send(GetValuePackage(2, 600, "Speed"));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(600) != 0; })) << ModelName(model);
  for (uint16_t request = 250; request < 250 + 4; ++request)
    EXPECT_EQ(client.record.replies[request].size(), 1u) << ModelName(model) << ", transcription " << request;
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

// A PAUSE sent at a text's first samples, within a step that makes much
// more audio (a long sentence; a sentence with a long silence after it),
// each stretch of 64 KiB followed by a wait so that the PAUSE is read after
// the first: between the PAUSE and the RESUME at most what was already on
// its way comes, not the rest of the step (an in-line channel's step runs
// in the loop, so the loop meets the PAUSE only after it); after the RESUME
// the speech is byte for byte that of the text alone.
TEST_P(EngineRequestDuringSpeechTest, APauseStopsTheAudioOfTheStepInProgress) {
  const uint8_t model = GetParam();
  std::string longSentence = "The committee met";
  for (int word = 0; word < 150; ++word)
    longSentence += word % 10 == 9 ? ", and then the park" : " again";
  longSentence += ".";
  const struct {
    const char *name;
    std::string text;
  } cases[] = {{"a long sentence", longSentence}, {"a long silence", "\\!sf60000 Hello there. Good bye."}};
  aListeningClient client(std::map<std::string, std::string>{{"TTS_WIDEN_AUDIO_MS", "30"}});
  ASSERT_TRUE(CapEngineAddressSpace(client.engine(), rlim_t{4} * 1024 * 1024 * 1024));
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}, {2, EnglishOpenPackage(2, model)}}));
  uint16_t id = 300;
  for (const auto &each : cases) {
    const std::string at = std::string(ModelName(model)) + ", " + each.name;
    const auto alone = static_cast<uint16_t>(id + 50);
    client.send(TextPackage(1, each.text, alone));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(alone); })) << at;
    client.send(TextPackage(2, each.text, id));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(id) != 0; })) << at;
    client.send(CommandPackage(2, pauseCommandId, 3));
    const size_t atPause = client.record.sampleBytes(id);
    client.listen(600ms);
    const size_t paused = client.record.sampleBytes(id) - atPause;
    client.send(CommandPackage(2, resumeCommandId, 4));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(id); })) << at;
    const size_t whole = client.record.sampleBytes(alone);
    // The step makes far more than the stretches that may be on their way.
    ASSERT_GT(whole, 1'500'000u) << at;
    EXPECT_LE(paused, 3u * 64 * 1024) << at << ": " << paused << " bytes of audio between the PAUSE and the RESUME, of "
                                  << whole;
    EXPECT_EQ(client.record.endsByText[id], 1u) << at;
    EXPECT_TRUE(client.record.samplesByText[id] == client.record.samplesByText[alone])
        << at << ": " << client.record.sampleBytes(id) << " bytes of audio, alone " << whole;
    ++id;
  }
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(result.exitCode, 0) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineRequestDuringSpeechTest,
                         ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
