// Every request is answered once, or named, whatever control meets it, over
// the engine process on both models: requests sent right before a PAUSE in
// its write are answered at the RESUME (or named by 46144 and 46713 when
// the channel ends paused); a transcription in progress outlives a PAUSE and a
// DISCARDSPEECH; at EXIT the transcriptions owed on every channel share one
// quarter of a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "listening_client.h"

using namespace std::chrono_literals;

namespace {

// The requests a channel that ended paused names as owed, out of those
// sent to it (in the order sent): the first by 46144, the rest by 46713
// with the ids of their first and last (its one id when one is left).
std::set<uint16_t> OwedRequestsNamed(const std::string &errors, uint16_t channel, const std::vector<uint16_t> &sent) {
  const std::string messages = OneLineMessages(errors), c = std::to_string(channel);
  std::set<uint16_t> named;
  std::smatch found;
  const std::regex namedFirst("\\[TTS46144\\][^[]* channel " + c + " ends paused; its request (\\d+),");
  const std::regex countedRest("\\[TTS46713\\][^[]* channel " + c +
                               " ends paused; \\d+ more requests? waiting for a RESUME, ids? (\\d+)(?: to (\\d+))?,");
  if (std::regex_search(messages, found, namedFirst))
    named.insert(static_cast<uint16_t>(std::stoul(found[1])));
  if (std::regex_search(messages, found, countedRest)) {
    const auto first = std::find(sent.begin(), sent.end(), std::stoul(found[1]));
    const auto last = std::find(first, sent.end(), std::stoul(found[found[2].matched ? 2 : 1]));
    if (last != sent.end())
      named.insert(first, last + 1);
  }
  return named;
}

class EngineRequestBeforePauseTest : public aKindOnModelTest {};

// At a text's first samples, one write: GETVALUE, SETVALUE, GETVALUE, a
// transcription, then PAUSE. Channel 1 is resumed: each request answered
// once, the value set, the transcription an idle channel's (channel 3's).
// Channel 2 is left paused at the EXIT: each request answered once or
// named once by 46144, never both, never neither.
TEST_P(EngineRequestBeforePauseTest, ARequestRightBeforeAPauseIsAnsweredAtItsResumeOrNamed) {
  const uint8_t model = this->model();
  const aChannelKind *kind = &this->kind();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(*kind, 1, model)}, {2, OpenKind(*kind, 2, model)},
                           {3, OpenKind(*kind, 3, model)}}))
      << at();
  client.send(GetTranscriptionPackage(3, 900, kind->transcribed));
  const std::string text = std::string(kind->text) + " " + kind->text + " " + kind->text;
  const auto requests = [&](uint16_t channel, uint16_t first) {
    return Concatenate({GetValuePackage(channel, first, "Speed"), SetValuePackage(channel, first + 1, "Speed", "1.5"),
                        GetValuePackage(channel, first + 2, "Speed"),
                        GetTranscriptionPackage(channel, first + 3, kind->transcribed),
                        CommandPackage(channel, pauseCommandId, 9)});
  };
  client.send(Concatenate({SetValuePackage(1, 700, "Speed", "1.0"), SetValuePackage(2, 701, "Speed", "1.0"),
                           TextPackage(1, text, 100), TextPackage(2, text, 200)}));
  bool sent1 = false, sent2 = false;
  ASSERT_TRUE(client.listenUntil([&] {
    if (!sent1 && client.record.sampleBytes(100) != 0)
      client.send(requests(1, 500)), sent1 = true;
    if (!sent2 && client.record.sampleBytes(200) != 0)
      client.send(requests(2, 600)), sent2 = true;
    return sent1 && sent2 && client.record.replies.count(900) != 0;
  })) << at();
  ASSERT_FALSE(client.record.ended(100) || client.record.ended(200)) << at() << ": the text ended before its PAUSE";
  client.listen(300ms);
  client.send(CommandPackage(1, resumeCommandId, 10));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(100) && client.record.replies.count(503); })) << at();
  const aTTSRunResult result = client.exit();
  const auto reply = [&](uint16_t id) {
    const auto found = client.record.replies.find(id);
    return found == client.record.replies.end() ? std::vector<aHeardReply>() : found->second;
  };
  ASSERT_EQ(reply(500).size(), 1u) << at() << ", GETVALUE";
  EXPECT_EQ(reply(500).front().data, "1.0") << at();
  ASSERT_EQ(reply(501).size(), 1u) << at() << ", SETVALUE";
  EXPECT_EQ(reply(501).front().result, 0) << at();
  ASSERT_EQ(reply(502).size(), 1u) << at() << ", GETVALUE after SETVALUE";
  EXPECT_EQ(reply(502).front().data, "1.5") << at();
  ASSERT_EQ(reply(503).size(), 1u) << at() << ", transcription";
  EXPECT_EQ(reply(503).front(), reply(900).front()) << at();
  const std::set<uint16_t> owed = OwedRequestsNamed(result.errors, 2, {600, 601, 602, 603});
  for (uint16_t id = 600; id < 604; ++id) {
    const size_t named = owed.count(id);
    EXPECT_EQ(reply(id).size() + named, 1u) << at() << ", request " << id << " left paused at EXIT: "
                                            << reply(id).size() << " replies, named " << named << " times\n"
                                            << result.errors.substr(0, 3000);
  }
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EnglishAndItalianOnBothModels, EngineRequestBeforePauseTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &italianKind)));

class EngineTranscriptionInProgressTest : public anEnglishVoiceTest {
protected:
  // Some 900 KB: seconds of work, however fast the build.
  const std::string longText = LongEnglishText(10000);
};

// A long transcription read while its channel ran, then (after it began) a
// PAUSE, a numeric DISCARDSPEECH, or a text DISCARDSPEECH with its RESUME,
// on three channels; no reply while paused; at the EXIT each is answered
// once (cut by the end's quarter second, 46143), in the order sent, before
// the short transcription sent behind it.
TEST_P(EngineTranscriptionInProgressTest, OutlivesAPauseAndADiscard) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}, {2, EnglishOpenPackage(2, model)},
                           {3, EnglishOpenPackage(3, model)}}));
  for (uint16_t c = 1; c <= 3; ++c)
    client.send(GetTranscriptionPackage(c, static_cast<uint16_t>(500 + c), longText));
  std::this_thread::sleep_for(100ms);
  client.send(Concatenate({CommandPackage(1, pauseCommandId, 11), CommandPackage(2, discardSpeechCommandId, 12),
                           CommandStringPackage(3, "DISCARDSPEECH", 13)}));
  client.listen(500ms);
  EXPECT_EQ(client.record.replies.count(501), 0u) << ModelName(model) << ": a reply on a paused channel";
  client.send(Concatenate({CommandPackage(3, resumeCommandId, 14), GetTranscriptionPackage(1, 601, "Hello."),
                           GetTranscriptionPackage(2, 602, "Hello."), GetTranscriptionPackage(3, 603, "Hello.")}));
  client.listen(100ms);
  const aTTSRunResult result = client.exit(CommandPackage(1, resumeCommandId, 15));
  for (uint16_t c = 1; c <= 3; ++c) {
    const uint16_t id = static_cast<uint16_t>(500 + c);
    ASSERT_EQ(client.record.replies[id].size(), 1u) << ModelName(model) << ", channel " << c << result.errors;
    if (client.record.replies[id].front().result != 0) {
      EXPECT_EQ(MessagesNaming(result.errors, "46143", "text " + std::to_string(id)), 1u) << ModelName(model) << result.errors;
    }
    EXPECT_EQ(client.record.replies[static_cast<uint16_t>(600 + c)].size(), 1u) << ModelName(model) << ", channel " << c;
  }
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

// Sixteen channels each in the middle of a text with a long transcription
// owed: the EXIT gives the transcriptions a quarter of a second in all, not
// each; every one is answered once, each cut named once by 46143, each text
// by 46710. The bound is half of what a quarter second each would take.
TEST_P(EngineTranscriptionInProgressTest, AnExitGivesEveryChannelAQuarterSecondInAll) {
  const uint8_t model = GetParam();
  constexpr uint16_t channels = 16;
  aListeningClient client;
  std::vector<std::pair<uint16_t, aPackageBytes>> opens;
  for (uint16_t c = 1; c <= channels; ++c)
    opens.push_back({c, EnglishOpenPackage(c, model)});
  ASSERT_TRUE(client.open(opens));
  aPackageBytes work;
  for (uint16_t c = 1; c <= channels; ++c)
    Append(work, Concatenate({TextPackage(c, LongEnglishText(200), static_cast<uint16_t>(100 + c)),
                              GetTranscriptionPackage(c, static_cast<uint16_t>(500 + c), longText)}));
  client.send(work);
  ASSERT_TRUE(client.listenUntil([&] {
    for (uint16_t c = 1; c <= channels; ++c)
      if (client.record.sampleBytes(static_cast<uint16_t>(100 + c)) == 0)
        return false;
    return true;
  })) << ModelName(model);
  const auto sent = std::chrono::steady_clock::now();
  const aTTSRunResult result = client.exit();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  EXPECT_LT(took.count(), 250 * channels / 2) << ModelName(model) << ": the EXIT took " << took.count() << " ms";
  for (uint16_t c = 1; c <= channels; ++c) {
    const uint16_t id = static_cast<uint16_t>(500 + c);
    ASSERT_EQ(client.record.replies[id].size(), 1u) << ModelName(model) << ", channel " << c;
    EXPECT_EQ(client.record.replies[id].front().result, 1) << ModelName(model) << ", channel " << c;
    EXPECT_EQ(MessagesNaming(result.errors, "46143", "text " + std::to_string(id)), 1u) << ModelName(model) << ", " << c;
    EXPECT_EQ(MessagesNaming(result.errors, "46710", "text " + std::to_string(100 + c)), 1u) << ModelName(model) << ", " << c;
  }
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineTranscriptionInProgressTest,
                         ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
