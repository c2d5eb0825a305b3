// What one client makes the engine hold besides its queued requests, over
// the engine process on the in-line and the threaded model, under an
// address-space cap: transcriptions in progress on many channels, and
// replies the client does not read, are taken from the one account with
// the channels' own cost, so that past its total the transcription (46720,
// its reply failed) or the request (46715) is refused by name, the engine
// lives, the other channels speak on and the engine grows by no more than
// the account.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "listening_client.h"
#include "server/queue_bounds.h"

using namespace std::chrono_literals;

namespace {

constexpr size_t mebibyte = 1024 * 1024;

// Collects until the text's speech has ended, the packages heard taken
// into the record.
bool WaitForSpeechEnd(aTTSProcess &engine, aSpeechRecord &record, uint16_t text, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    engine.collectFor(200ms);
    record.heard(engine.takeWholePackages());
    if (record.ended(text))
      return record.sampleBytes(text) != 0;
  }
  return false;
}

class EngineClientHoldingsTest : public ::testing::TestWithParam<uint8_t> {};

// Channels each given a transcription of a 15 MiB text (a sentence a
// step, so that each stays in progress): together they would hold some
// 30 MiB each, past the account. Those past it are refused as they begin,
// by name, and answered as failed; the channel that speaks meanwhile
// speaks.
TEST_P(EngineClientHoldingsTest, TranscriptionsOnManyChannelsAreBoundedInTotal) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  aTTSProcess engine({"-dir", DefaultVoiceSetupFolder()});
  ASSERT_TRUE(CapEngineAddressSpace(engine, rlim_t{4} * 1024 * mebibyte));
  constexpr uint16_t transcribing = 40, speaking = transcribing + 1;
  aPackageBytes opens;
  for (uint16_t id = 1; id <= speaking; ++id)
    Append(opens, OpenKind(englishKind, id, model));
  engine.send(opens);
  ASSERT_TRUE(engine.waitForPackages(speaking, 60s)) << where;
  const long before = engine.statusKilobytes("VmRSS");
  std::string text;
  while (text.size() + 4 <= 15 * mebibyte)
    text += "Go. ";
  for (uint16_t id = 1; id <= transcribing; ++id)
    ASSERT_TRUE(engine.send(GetTranscriptionPackage(id, static_cast<uint16_t>(1000 + id), text))) << where;
  // Each begins with its front end taking the whole text: slow under the
  // sanitizers.
  ASSERT_TRUE(engine.waitForErrorText("[TTS46720]", 300s)) << where << "\n" << engine.soFar().errors.substr(0, 3000);
  aSpeechRecord record;
  engine.send(TextPackage(speaking, "The other channels keep speaking.", 500));
  EXPECT_TRUE(WaitForSpeechEnd(engine, record, 500, 120s)) << where;
  const long after = engine.statusKilobytes("VmRSS");
  engine.send(CommandPackage(0, exitCommandId, 9));
  const aTTSRunResult result = engine.finish(false, 60s);
  EXPECT_FALSE(result.timedOut) << where;
  EXPECT_EQ(result.exitCode, 0) << where;
  const std::string messages = OneLineMessages(result.errors);
  EXPECT_NE(messages.find("would take what the client holds in the engine past " +
                          std::to_string(maximumClientBytes) + " bytes"),
            std::string::npos)
      << where << "\n" << result.errors.substr(0, 3000);
  // What fits: the account less the channels' cost, some 30 MiB each.
  const size_t each = transcriptionByteCount(text.size());
  const size_t fit = (maximumClientBytes - speaking * channelAccountCost) / each;
  record.heard(result.output);
  size_t refused = 0, answered = 0;
  for (uint16_t id = 1; id <= transcribing; ++id) {
    const auto &replies = record.replies[static_cast<uint16_t>(1000 + id)];
    answered += replies.size();
    const bool named = messages.find("transcription " + std::to_string(1000 + id) + " (some") != std::string::npos;
    refused += named;
    if (named) { // answered as failed
      EXPECT_TRUE(replies.size() == 1 && replies.front().result == 1) << where << ", " << id;
    }
  }
  // Every one is answered (failed, those cut at the exit too).
  EXPECT_EQ(answered, transcribing) << where;
  EXPECT_GE(refused, transcribing - fit) << where << ": " << fit << " fit";
  EXPECT_LE(refused, transcribing - fit + 1) << where << ": " << fit << " fit";
  if (engineMemoryIsMeasurable) {
    EXPECT_LT(after - before, long{(maximumClientBytes + 64 * mebibyte) / 1024})
        << where << ": the transcriptions grew the engine by " << after - before << " kB";
  }
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << where;
}

// A client that reads nothing: channels answer it with values of 60 KiB
// until the replies waiting for it pass their own bound, and paused
// channels are then given texts of 15 MiB. The replies and the channels
// take their part of the account, so that fewer texts fit than the
// account alone would take; the first past it is refused by name (46715),
// and once the client reads, a channel speaks.
TEST_P(EngineClientHoldingsTest, UnreadRepliesAndChannelsShareTheAccount) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  aTTSProcess engine({"-dir", DefaultVoiceSetupFolder()});
  ASSERT_TRUE(CapEngineAddressSpace(engine, rlim_t{4} * 1024 * mebibyte));
  constexpr uint16_t answering = 8, paused = 32, speaking = answering + paused + 1;
  aPackageBytes opens;
  for (uint16_t id = 1; id <= speaking; ++id)
    Append(opens, OpenKind(englishKind, id, model));
  engine.send(opens);
  ASSERT_TRUE(engine.waitForPackages(speaking, 60s)) << where;
  aPackageBytes requests;
  for (uint16_t id = answering + 1; id < speaking; ++id)
    Append(requests, CommandPackage(id, pauseCommandId, static_cast<uint16_t>(100 + id)));
  const std::string value(60 * 1024, 'v');
  for (uint16_t id = 1; id <= answering; ++id)
    Append(requests, SetValuePackage(id, static_cast<uint16_t>(200 + id), "Big", value));
  // Some 80 MiB of values, past the replies' own bound of 64 MiB.
  for (int round = 0; round < 170; ++round)
    for (uint16_t id = 1; id <= answering; ++id)
      Append(requests, GetValuePackage(id, static_cast<uint16_t>(300 + round * answering + id), "Big"));
  const long before = engine.statusKilobytes("VmRSS");
  engine.send(requests);
  // The replies reach their bound (the engine grows by it) and the
  // channels stop before the texts come.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  long last = 0, now = engine.statusKilobytes("VmRSS");
  while ((now - before < long{maximumOutputQueueBytes / 1024} || now != last) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(500ms);
    last = now;
    now = engine.statusKilobytes("VmRSS");
  }
  const std::string text(15 * mebibyte, 'a');
  constexpr uint16_t firstText = 2000;
  uint16_t textId = firstText;
  for (uint16_t id = answering + 1; id < speaking; ++id)
    for (int each = 0; each < 2; ++each)
      ASSERT_TRUE(engine.send(TextPackage(id, text, textId++))) << where;
  ASSERT_TRUE(engine.waitForErrorTextUnread("[TTS46715]", 180s)) << where << "\n" << engine.soFar().errors;
  const long after = engine.statusKilobytes("VmRSS");
  // Read now, the client hears every value and then a channel speak.
  aSpeechRecord record;
  const size_t values = 170 * answering;
  const auto reading = std::chrono::steady_clock::now() + 120s;
  size_t heard = 0;
  while (heard < values && std::chrono::steady_clock::now() < reading) {
    engine.collectFor(200ms);
    record.heard(engine.takeWholePackages());
    heard = 0;
    for (uint16_t id = 301; id <= 300 + values; ++id)
      heard += record.replies.count(id);
  }
  EXPECT_EQ(heard, values) << where;
  engine.send(TextPackage(speaking, "The other channels keep speaking.", 500));
  EXPECT_TRUE(WaitForSpeechEnd(engine, record, 500, 120s))
      << where << ", taken " << record.taken.count(500) << ", " << record.sampleBytes(500) << " bytes\n"
      << OneLineMessages(engine.soFar().errors);
  engine.send(CommandPackage(0, exitCommandId, 9));
  const aTTSRunResult result = engine.finish(false, 60s);
  EXPECT_FALSE(result.timedOut) << where;
  EXPECT_EQ(result.exitCode, 0) << where;
  const std::string messages = OneLineMessages(result.errors);
  const std::string named = "Id=";
  const size_t refusal = messages.find("[TTS46715]");
  ASSERT_NE(refusal, std::string::npos) << where;
  const size_t idAt = messages.find(named, refusal);
  ASSERT_NE(idAt, std::string::npos) << where;
  const size_t firstRefused = std::stoul(messages.substr(idAt + named.size()));
  EXPECT_NE(messages.find("would pass " + std::to_string(maximumClientBytes) + " bytes", refusal), std::string::npos)
      << where;
  ASSERT_GE(firstRefused, firstText) << where << "\n" << messages.substr(refusal, 400);
  // What the texts found left: the account less every channel's cost, the
  // values set and the replies waiting (at least their bound).
  const size_t accepted = firstRefused - firstText;
  const size_t taken = speaking * channelAccountCost + answering * (value.size() + 3 + channelVariableCost) +
                       maximumOutputQueueBytes;
  const size_t fit = (maximumClientBytes - taken) / (text.size() + queuedPacketOverhead);
  EXPECT_LE(accepted, fit) << where << ": the replies or the channels are not in the account";
  EXPECT_GE(accepted + 2, fit) << where;
  EXPECT_EQ(result.errors.find("[TTS46706]"), std::string::npos) << where;
  if (engineMemoryIsMeasurable) {
    EXPECT_LT(after - before, long{(maximumClientBytes + 48 * mebibyte) / 1024})
        << where << ": the engine grew by " << after - before << " kB";
  }
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << where;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineClientHoldingsTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
