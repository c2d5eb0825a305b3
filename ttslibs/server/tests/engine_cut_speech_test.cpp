// What a discard, an EXIT, a CLOSE or a departing client leaves, over the
// engine process on both models: a discard in the middle of an e-mail
// message leaves none of it in any module (the next text and transcription
// are a fresh channel's); a text cut at EXIT or CLOSE is named once even
// with a transcription queued behind it, which is answered as on an idle
// channel, on the channel's own thread (no fatal message); a text cut
// because the client went away is named as such.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "listening_client.h"

using namespace std::chrono_literals;

namespace {

// A message of some minutes of speech: the e-mail preprocessor renders it
// a hundred words at a time and holds the rest.
std::string LongMessage() {
  std::string message = "From: Ann Smith <ann@example.com>\nSubject: the meeting\n\n";
  for (int paragraph = 0; paragraph < 12; ++paragraph)
    message += "The committee met again on Tuesday to talk about the new library. The park came up, and the "
               "roads, and nobody agreed on anything at all.\n\n";
  return message;
}

// Several minutes of speech on any kind.
std::string LongText(const aChannelKind &kind) {
  if (kind.emailSupport == 1)
    return LongMessage();
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += std::string(kind.text) + " ";
  return text;
}

// How often a message's banner appears (its lines wrap).
size_t BannerCount(const std::string &errors, const std::string &number) {
  size_t count = 0;
  for (size_t at = errors.find("[TTS" + number + "]"); at != std::string::npos;
       at = errors.find("[TTS" + number + "]", at + 1))
    ++count;
  return count;
}

std::string Unwrapped(std::string errors) {
  std::replace(errors.begin(), errors.end(), '\n', ' ');
  return errors;
}

class EngineCutSpeechTest : public ::testing::TestWithParam<std::tuple<uint8_t, const aChannelKind *>> {
protected:
  void SetUp() override {
    if (!HasKindData(*std::get<1>(GetParam())))
      GTEST_SKIP() << "the build generated no voice data for " << std::get<1>(GetParam())->name;
    ASSERT_TRUE(client.open({{1, OpenKind(kind(), 1, model())}, {2, OpenKind(kind(), 2, model())}})) << at();
    // The idle channel's answer.
    client.send(GetTranscriptionPackage(2, 600, kind().transcribed));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(600) != 0; })) << at();
  }
  uint8_t model() const { return std::get<0>(GetParam()); }
  const aChannelKind &kind() const { return *std::get<1>(GetParam()); }
  std::string at() const { return std::string(kind().name) + ", " + ModelName(model()); }
  // Channel 1 in the middle of a long text (id 100).
  void speakLong() {
    client.send(TextPackage(1, LongText(kind()), 100));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(100) != 0; })) << at();
  }
  void expectNoFault(const std::string &errors) {
    EXPECT_EQ(errors.find("Fatal"), std::string::npos) << at() << '\n' << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << at() << '\n' << errors;
  }
  aListeningClient client;
};

// After a DISCARDSPEECH, numeric or the text form with RESUME, the next
// text is spoken as on a fresh channel, and the next transcription is an
// idle channel's.
TEST_P(EngineCutSpeechTest, ADiscardLeavesNothingInAnyModule) {
  for (const bool textForm : {false, true}) {
    const std::string round = at() + (textForm ? ", text form" : ", numeric");
    const uint16_t base = textForm ? 110 : 100, reply = textForm ? 510 : 500;
    client.send(TextPackage(1, LongText(kind()), base));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(base) != 0; })) << round;
    client.send(textForm ? Concatenate({CommandStringPackage(1, "DISCARDSPEECH"), CommandStringPackage(1, "RESUME")})
                         : CommandPackage(1, discardSpeechCommandId, 9));
    const std::string next = kind().transcribed;
    client.send(Concatenate({TextPackage(1, next, static_cast<uint16_t>(base + 1)),
                             GetTranscriptionPackage(1, reply, kind().transcribed)}));
    client.send(TextPackage(2, next, static_cast<uint16_t>(base + 2)));
    ASSERT_TRUE(client.listenUntil([&] {
      return client.record.ended(static_cast<uint16_t>(base + 1)) && client.record.ended(static_cast<uint16_t>(base + 2)) &&
             client.record.replies.count(reply) != 0;
    })) << round;
    // Nothing of the discarded text is spoken with it, nor anything any
    // module kept of it: the samples are a fresh channel's (channel 2's
    // first text), to the byte.
    EXPECT_EQ(client.record.samplesByText[static_cast<uint16_t>(base + 1)], client.record.samplesByText[102])
        << round;
    EXPECT_EQ(client.record.replies[reply], client.record.replies[600]) << round;
  }
  expectNoFault(client.exit().errors);
}

// A transcription queued behind the text the EXIT cuts: the text is named
// once by 46710, the transcription answered with its own text.
TEST_P(EngineCutSpeechTest, AnExitNamesTheTextItCutsWhateverIsQueued) {
  speakLong();
  const aTTSRunResult result = client.exit(GetTranscriptionPackage(1, 500, kind().transcribed));
  EXPECT_EQ(BannerCount(result.errors, "46710"), 1u) << at() << '\n' << result.errors;
  EXPECT_NE(Unwrapped(result.errors).find("at EXIT while channel 1 is in the middle of text 100"), std::string::npos)
      << at() << '\n' << result.errors;
  EXPECT_EQ(client.record.replies[500], client.record.replies[600]) << at();
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  expectNoFault(result.errors);
}

// The same at the client's CLOSE: 46712 names the text.
TEST_P(EngineCutSpeechTest, ACloseNamesTheTextItCutsWhateverIsQueued) {
  speakLong();
  client.send(Concatenate({GetTranscriptionPackage(1, 500, kind().transcribed), CommandPackage(1, closeCommandId, 9)}));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(500) != 0; })) << at();
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(BannerCount(result.errors, "46712"), 1u) << at() << '\n' << result.errors;
  EXPECT_NE(Unwrapped(result.errors).find("channel 1 closes in the middle of text 100"), std::string::npos)
      << at() << '\n' << result.errors;
  EXPECT_EQ(BannerCount(result.errors, "46710"), 0u) << at() << '\n' << result.errors;
  EXPECT_EQ(client.record.replies[500], client.record.replies[600]) << at();
  expectNoFault(result.errors);
}

// A client that closes both its streams without EXIT: the text cut is named
// by 46711, as a client gone, not an EXIT.
TEST_P(EngineCutSpeechTest, AClientGoneIsNoExit) {
  speakLong();
  client.engine().closeOutput();
  client.engine().closeInput();
  const aTTSRunResult result = client.engine().finish(false, 60s);
  EXPECT_EQ(BannerCount(result.errors, "46711"), 1u) << at() << '\n' << result.errors;
  EXPECT_NE(Unwrapped(result.errors).find("went away while channel 1 is in the middle of text 100"), std::string::npos)
      << at() << '\n' << result.errors;
  EXPECT_EQ(BannerCount(result.errors, "46710"), 0u) << at() << '\n' << result.errors;
  EXPECT_EQ(result.exitCode, 1) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryFrontEndOnBothModels, EngineCutSpeechTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &emailKind, &italianKind)));

} // namespace
