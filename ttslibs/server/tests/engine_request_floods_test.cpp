// What a client can make the engine owe stays bounded, over the engine
// process on both channel models. A paused channel whose queue is flooded to
// its bound, then closed or left at EXIT, says what it owes and what it
// refused in a few messages (the first named, the rest counted with the ids
// of their first and last), in bounded time, and an in-line channel speaking
// beside it is not held up. The plain variables a client sets on a channel
// are bounded too, and a refused one changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chanpack/package_layout.h"
#include "listening_client.h"
#include "server/queue_bounds.h"
#include "speech_record.h"

using namespace std::chrono_literals;

namespace {

// ---------------------------------------------------------------------------
// Floods of owed requests

// One request of a flood, and what the channel's queue counts for it (its
// value or text and the overhead of a queued packet).
struct aFloodRequest {
  uint16_t id;
  uint16_t type;
  aPackageBytes bytes;
  size_t cost;
};

// A run of requests the engine does not carry out, as the client works it
// out from what it sent.
struct anExpectedRun {
  std::vector<uint16_t> ids;
  uint16_t firstType = 0;
};

// A paused channel's flood: small requests of each kind that waits for a
// RESUME; when it fills the queue, then 64 KiB values up to the queue's
// bound and small ones again past it. Ids count on from 64000, so that they
// wrap: a run's ids are its first and last in the order sent, not the
// smallest and largest.
class aFlood {
public:
  aFlood(uint16_t channel, size_t small, bool fills) {
    uint16_t id = 64000;
    const auto add = [&](uint16_t type, aPackageBytes bytes, size_t data) {
      requestsField.push_back({id, type, std::move(bytes), data + queuedPacketOverhead});
      // The ids from 30000 are the test's own.
      id = id + 1 == 30000 ? 30200 : id + 1;
    };
    for (size_t i = 0; i < small; ++i)
      switch (i % 3) {
      case 0:
        add(channelGetValuePacketType, GetValuePackage(channel, id, "Speed"), 0);
        break;
      case 1:
        add(channelSetValuePacketType, SetValuePackage(channel, id, "Speed", "1.5"), 3);
        break;
      default:
        add(channelGetTranscriptionPacketType, GetTranscriptionPackage(channel, id, "Hello."), 6);
      }
    const std::string big(maximumShortTextDataLength, 'v');
    size_t smallBytes = 0;
    for (const aFloodRequest &request : requestsField)
      smallBytes += request.cost;
    const size_t bigCost = big.size() + queuedPacketOverhead;
    const size_t bigs =
        !fills || smallBytes >= maximumChannelQueueBytes ? 0 : (maximumChannelQueueBytes - smallBytes) / bigCost + 2;
    for (size_t i = 0; i < bigs; ++i)
      add(channelSetValuePacketType, SetValuePackage(channel, id, "Big", big), big.size());
    for (size_t i = 0; fills && i < 300; ++i)
      add(channelGetValuePacketType, GetValuePackage(channel, id, "Speed"), 0);
    // The queue's bound as the engine's README states it: an empty queue
    // takes any one request, a request that would take it past the bound is
    // refused.
    size_t held = 0;
    anExpectedRun refusedRun;
    for (const aFloodRequest &request : requestsField)
      if (owedField.empty() || held + request.cost <= maximumChannelQueueBytes) {
        held += request.cost;
        owedField.push_back(request.id);
        if (!refusedRun.ids.empty())
          refusedField.push_back(std::move(refusedRun));
        refusedRun = {};
      } else {
        if (refusedRun.ids.empty())
          refusedRun.firstType = request.type;
        refusedRun.ids.push_back(request.id);
      }
    if (!refusedRun.ids.empty())
      refusedField.push_back(std::move(refusedRun));
  }

  void send(aListeningClient &client) const {
    for (const aFloodRequest &request : requestsField)
      client.send(request.bytes);
  }
  // The requests the channel took, in the order sent: it owes each a reply.
  const std::vector<uint16_t> &owed() const { return owedField; }
  // Each run of requests its full queue refused.
  const std::vector<anExpectedRun> &refused() const { return refusedField; }

private:
  std::vector<aFloodRequest> requestsField;
  std::vector<uint16_t> owedField;
  std::vector<anExpectedRun> refusedField;
};

// The first request of a run named by its message, the rest (if any)
// counted by another with the ids of their first and last: each exactly
// once.
void ExpectRunSaid(const std::string &messages, uint16_t channel, const std::vector<uint16_t> &ids,
                   uint16_t firstType, bool owed, const std::string &at) {
  ASSERT_FALSE(ids.empty());
  const std::string c = std::to_string(channel), first = std::to_string(ids.front());
  const std::string named =
      owed ? "[TTS46144] Warning <<<<<<<<< aChannel :: channel " + c + " ends paused; its request " + first +
                 ", waiting for a RESUME, is not answered"
           : "[TTS46706] Error <<<<<<<<< aServer :: aTTSPackage: Id=" + first + "; Type=" +
                 std::to_string(firstType) + "; chan=" + c + "; refused: the queue of channel " + c + " is full (" +
                 std::to_string(maximumChannelQueueBytes) + " bytes)";
  EXPECT_EQ(CountOccurrences(messages, named), 1u) << at << ": " << named;
  if (ids.size() == 1)
    return;
  // One more is one request, with one id.
  const bool one = ids.size() == 2;
  const std::string rest = std::to_string(ids.size() - 1);
  const std::string range = one ? std::to_string(ids[1]) : std::to_string(ids[1]) + " to " + std::to_string(ids.back());
  const std::string counted =
      owed ? "[TTS46713] Warning <<<<<<<<< aChannel :: channel " + c + " ends paused; " + rest +
                 (one ? " more request waiting for a RESUME, id " : " more requests waiting for a RESUME, ids ") +
                 range + (one ? ", is not answered" : ", are not answered")
           : "[TTS46707] Error <<<<<<<<< aServer :: " + rest + " more request" + (one ? "" : "s") + " for channel " + c +
                 (one ? " was refused while its queue was full, id " : " were refused while its queue was full, ids ") +
                 range;
  EXPECT_EQ(CountOccurrences(messages, counted), 1u) << at << ": " << counted;
}

// The flooded channels' model.
class EngineRequestFloodTest : public ::testing::TestWithParam<uint8_t> {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no voice data";
  }
};

// Some thousands of owed requests show a message each against two messages;
// TTS_FLOOD_REQUESTS asks for more (130000 fill the queue with small ones).
size_t SmallRequestCount() {
  const char *asked = std::getenv("TTS_FLOOD_REQUESTS");
  return asked != nullptr ? std::strtoul(asked, nullptr, 10) : 3000;
}

// Channel 1 speaks in-line; channels 2 and 3 are paused and flooded, one of
// them past its queue's bound (channel 2 in-line, 3 threaded: a full queue
// costs some seconds of processor time under the sanitizers); channel 2 is
// closed while channel 1 speaks, channel 3 is left so at the EXIT.
TEST_P(EngineRequestFloodTest, APausedChannelsFullQueueIsSaidInAFewMessagesWithoutHoldingTheOthers) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, 1)}, {2, EnglishOpenPackage(2, model)},
                           {3, EnglishOpenPackage(3, model)}}))
      << where;
  // The floods first; then channel 1 speaks, and the flooded channels end.
  const size_t messagesBefore = client.engine().soFar().errors.size();
  std::vector<aFlood> floods;
  for (uint16_t c = 2; c <= 3; ++c) {
    floods.emplace_back(c, SmallRequestCount(), (c == 2) == (model == 1));
    client.send(CommandPackage(c, pauseCommandId, 30010));
    floods.back().send(client);
  }
  constexpr uint16_t speech = 30100;
  client.send(TextPackage(1, LongEnglishText(60), speech));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(speech) != 0; })) << where;
  const auto since = [](std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  // Behind the CLOSE, in one write: a request for the closed channel, whose
  // "not open" message says the CLOSE is done, and one for the speaking
  // channel, answered between two of its sentences.
  const auto closing = std::chrono::steady_clock::now();
  client.send(Concatenate({CommandPackage(2, closeCommandId, 30011), GetValuePackage(2, 30012, "Speed"),
                           GetValuePackage(1, 30013, "QVOX_LANGUAGE_SUBDIR")}));
  long closed = -1, answered = -1;
  ASSERT_TRUE(client.listenUntil([&] {
    if (closed < 0 && client.engine().soFar().errors.find("Id=30012; Type=2; chan=2; dropped") != std::string::npos)
      closed = since(closing);
    if (answered < 0 && client.record.replies.count(30013) != 0)
      answered = since(closing);
    return closed >= 0 && answered >= 0;
  })) << where;
  EXPECT_LT(closed, 5000) << where << ": the CLOSE took " << closed << " ms";
  EXPECT_LT(answered, 5000) << where << ": the speaking channel answered after " << answered << " ms";
  EXPECT_FALSE(client.record.ended(speech)) << where << ": the speaking channel ended before it was asked";
  const auto exiting = std::chrono::steady_clock::now();
  const aTTSRunResult result = client.exit();
  EXPECT_LT(since(exiting), 10000) << where << ": the EXIT took " << since(exiting) << " ms";

  const std::string messages = OneLineMessages(result.errors.substr(messagesBefore));
  size_t expectedRuns = 0;
  for (uint16_t c = 2; c <= 3; ++c) {
    const aFlood &flood = floods[c - 2u];
    const std::string at = where + (c == 2 ? ", CLOSE" : ", EXIT");
    ASSERT_GT(flood.owed().size(), 2u) << at;
    if ((c == 2) == (model == 1)) {
      ASSERT_FALSE(flood.refused().empty()) << at << ": the flood did not reach the queue's bound";
    }
    ExpectRunSaid(messages, c, flood.owed(), 0, true, at);
    for (const anExpectedRun &run : flood.refused())
      ExpectRunSaid(messages, c, run.ids, run.firstType, false, at);
    expectedRuns += 1 + flood.refused().size();
    // A paused channel answers none of them.
    for (uint16_t id : flood.owed())
      EXPECT_EQ(client.record.replies.count(id), 0u) << at << ", request " << id;
  }
  // Every message is a few hundred bytes; one per request would be some
  // hundreds of kilobytes.
  EXPECT_LT(messages.size(), (expectedRuns * 2 + 10) * 400) << where << "\n" << messages.substr(0, 4000);
  EXPECT_EQ(CountOccurrences(messages, "[TTS46144]"), 2u) << where;
  EXPECT_EQ(result.exitCode, 0) << where << result.errors.substr(0, 3000);
  EXPECT_FALSE(result.timedOut) << where;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineRequestFloodTest, ::testing::Values(uint8_t(1), ownThreadModel));

// ---------------------------------------------------------------------------
// Plain variables

// The bound the README states: the plain variables a client sets may add
// 256 KiB to what a channel opened with, each new one its name, its value
// and a fixed cost.
constexpr size_t variableBound = 256 * 1024;
constexpr size_t variableCost = 128;
static_assert(variableCost == channelVariableCost);

class EngineVariableBoundTest : public ::testing::TestWithParam<uint8_t> {
protected:
  aSetupFolder setup{"variables"};
};

// On channel 1, step by step: up to just under the bound, to it, past it
// by a new variable and by a longer value, then replacing at the bound
// with a value of the same size and a shorter one, which makes room again.
// Each refused value keeps the one before; a module's value (Speed) is no
// plain variable. Channel 2 has a bound of its own.
TEST_P(EngineVariableBoundTest, PlainVariablesStopAtTheirBoundAndARefusalChangesNothing) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  const auto value = [](size_t size, char fill) { return std::string(size, fill); };
  // A quarter of the bound with a name of two bytes.
  const size_t quarter = 65536 - 2 - variableCost;
  const struct {
    uint16_t channel;
    const char *name;
    std::string value;
    uint16_t result;
    size_t added; // by channel 1's plain variables afterwards
  } steps[] = {
      {1, "V1", value(quarter, 'a'), 0, 65536},
      {1, "V2", value(quarter, 'b'), 0, 2 * 65536},
      {1, "V3", value(quarter, 'c'), 0, 3 * 65536},
      {1, "V4", value(quarter - 1, 'd'), 0, variableBound - 1}, // just under
      {1, "V4", value(quarter, 'd'), 0, variableBound},         // at the bound
      {1, "X", "", 1, variableBound},                           // a new one past it
      {1, "V1", value(quarter + 1, 'a'), 1, variableBound},     // one byte longer
      {1, "Speed", "1.5", 0, variableBound},                    // a module's value
      {1, "V2", value(quarter, 'B'), 0, variableBound},         // the same size
      {1, "V3", value(quarter - 200, 'c'), 0, variableBound - 200},
      {1, "X", value(200 - 1 - variableCost - 1, 'x'), 0, variableBound - 1},
      {1, "Y", "", 1, variableBound - 1},
      {2, "V1", value(quarter, 'z'), 0, 0},
      {2, "V2", value(quarter, 'z'), 0, 0},
      {2, "V3", value(quarter, 'z'), 0, 0},
      {2, "V4", value(quarter, 'z'), 0, 0},
  };
  aPackageBytes requests = Concatenate({OpenPackage(1, "x.chn", model), OpenPackage(2, "x.chn", model)});
  std::map<std::pair<uint16_t, std::string>, std::string> stored; // what GETVALUE must give
  uint16_t id = 100;
  size_t refused = 0;
  for (const auto &step : steps) {
    Append(requests, SetValuePackage(step.channel, id++, step.name, step.value));
    if (step.result == 0)
      stored[{step.channel, step.name}] = step.value;
    else
      ++refused;
  }
  for (const auto &[key, held] : stored)
    Append(requests, GetValuePackage(key.first, id++, key.second));
  Append(requests, GetValuePackage(1, id, "Y"));
  Append(requests, CommandPackage(0, exitCommandId, 9));
  const aTTSRunResult result = RunTTS({"-dir", setup.path()}, requests, {}, false);
  aSpeechRecord record;
  record.heard(result.output);

  id = 100;
  for (const auto &step : steps) {
    const std::string at = where + ", channel " + std::to_string(step.channel) + " " + step.name + " of " +
                           std::to_string(step.value.size()) + " bytes, channel 1 then holding " +
                           std::to_string(step.added);
    ASSERT_EQ(record.replies[id].size(), 1u) << at;
    EXPECT_EQ(record.replies[id].front().result, step.result) << at;
    ++id;
  }
  for (const auto &[key, held] : stored) {
    const std::string at = where + ", channel " + std::to_string(key.first) + " " + key.second;
    ASSERT_EQ(record.replies[id].size(), 1u) << at;
    EXPECT_EQ(record.replies[id].front().result, 0) << at;
    EXPECT_TRUE(record.replies[id].front().data == held)
        << at << ": " << record.replies[id].front().data.size() << " bytes, not " << held.size();
    ++id;
  }
  ASSERT_EQ(record.replies[id].size(), 1u) << where;
  EXPECT_EQ(record.replies[id].front().result, 1) << where << ": a refused variable is not stored";

  const std::string messages = OneLineMessages(result.errors);
  EXPECT_EQ(CountOccurrences(messages, "[TTS46714]"), refused) << where << result.errors;
  for (const char *name : {"X", "V1", "Y"})
    EXPECT_EQ(CountOccurrences(messages, "processSetValuePacket failed on channel 1. Variable " + std::string(name) +
                                             " is refused: the variables set on the channel would take more than " +
                                             std::to_string(variableBound) + " bytes"),
              1u)
        << where << ", " << name << "\n" << messages;
  EXPECT_EQ(result.exitCode, 0) << where << result.errors;
  EXPECT_FALSE(result.timedOut) << where;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineVariableBoundTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
