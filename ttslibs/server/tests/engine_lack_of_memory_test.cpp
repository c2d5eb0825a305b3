// The engine when memory runs out at any allocation of a request's way
// through it (read, routed, carried out, spoken, answered, packaged,
// written): the client gets what it waits for (an OPEN's reply, a text's
// end of speech) or sees the engine's end, never waits for what was lost,
// and an end names memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>

#include "chanpack/channel_open_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "failing_allocator.h"
#include "piped_engine.h"
#include "test_channel_modules.h"

namespace {

using namespace std::chrono_literals;

// The whole packages written; a package that does not decode (a header of
// zeros) leaves the client out of step, and fails.
std::vector<aDecodedPackage> WrittenPackages(const std::vector<uint8_t> &replies) {
  const size_t whole = WholePackages(replies).second;
  try {
    return DecodePackages({replies.begin(), replies.begin() + static_cast<long>(whole)});
  } catch (const std::exception &failure) {
    ADD_FAILURE() << "the output does not decode: " << failure.what();
  }
  return {};
}

bool HasOpenReply(const std::vector<uint8_t> &replies, uint16_t request) {
  for (const aDecodedPackage &reply : WrittenPackages(replies))
    if (reply.type() == channelOpenNotifyPacketType && reply.referenceId() == request)
      return true;
  return false;
}

bool HasValueReply(const std::vector<uint8_t> &replies, uint16_t request) {
  for (const aDecodedPackage &reply : WrittenPackages(replies))
    if (reply.type() == channelValuePacketType && reply.referenceId() == request)
      return true;
  return false;
}

bool HasEndOfSpeech(const std::vector<uint8_t> &replies, uint16_t text) {
  for (const aDecodedPackage &reply : WrittenPackages(replies))
    if (reply.type() == waveSyntPacketType && reply.referenceId() == text && reply.body.size() >= 10 &&
        (GetU16(reply.body.data() + 8) & endOfSpeechBoundary) != 0)
      return true;
  return false;
}

// A request the client waits for an answer to, after a warm-up that makes
// the engine's threads, pipes and channel.
struct aScenario {
  const char *name;
  aPackageBytes warmUp;
  std::function<bool(const std::vector<uint8_t> &)> warm;
  aPackageBytes request;
  std::function<bool(const std::vector<uint8_t> &)> answered;
};

std::vector<aScenario> Scenarios() {
  std::vector<aScenario> scenarios;
  scenarios.push_back({"an OPEN refused", OpenPackage(1, "missing.chn"),
                       [](const std::vector<uint8_t> &r) { return HasOpenReply(r, 1); }, OpenPackage(2, "missing.chn"),
                       [](const std::vector<uint8_t> &r) { return HasOpenReply(r, 2); }});
  for (uint8_t model : {uint8_t(1), ownThreadModel})
    scenarios.push_back({model == ownThreadModel ? "a GETVALUE on a threaded channel" : "a GETVALUE on an in-line channel",
                         Concatenate({OpenPackage(1, "plain.chn", model), GetValuePackage(1, 10, "Volume")}),
                         [](const std::vector<uint8_t> &r) { return HasValueReply(r, 10); },
                         GetValuePackage(1, 11, "Volume"),
                         [](const std::vector<uint8_t> &r) { return HasValueReply(r, 11); }});
  for (uint8_t model : {uint8_t(1), ownThreadModel})
    scenarios.push_back({model == ownThreadModel ? "a text on a threaded channel" : "a text on an in-line channel",
                         Concatenate({OpenPackage(1, "plain.chn", model), TextPackage(1, "a few words", 10)}),
                         [](const std::vector<uint8_t> &r) { return HasEndOfSpeech(r, 10); },
                         TextPackage(1, "some more words", 11),
                         [](const std::vector<uint8_t> &r) { return HasEndOfSpeech(r, 11); }});
  return scenarios;
}

// What a client meets after its request: the answer, or the end (the output
// closed, or the loop ended, as the process then would).
struct anOutcome {
  bool warmed = false;
  bool answered = false;
  bool ended = false;
  uint64_t counted = 0;
  uint64_t failed = 0;
  std::string messages;
};

bool AwaitWithin(aPipedEngine &engine, std::chrono::seconds limit, const std::function<bool()> &done) {
  for (auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;) {
    engine.read(SIZE_MAX, 20ms);
    if (done())
      return true;
  }
  return false;
}

// The scenario's request with allocations failing from first on, for count
// of them (every one when 0).
anOutcome RunWithMemoryFailing(const std::string &folder, const aScenario &scenario, uint64_t first,
                               uint64_t count, const std::string &label) {
  anOutcome outcome;
  aPipedEngine engine(folder);
  engine.send(scenario.warmUp);
  outcome.warmed = AwaitWithin(engine, 10s, [&] { return scenario.warm(engine.replies()); });
  if (!outcome.warmed)
    return outcome;
  failingAllocator::failFrom(first, count);
  engine.send(scenario.request);
  AwaitWithin(engine, 10s, [&] {
    outcome.answered = scenario.answered(engine.replies());
    outcome.ended = engine.outputEnded() || engine.loopEnds(0s);
    return outcome.answered || outcome.ended;
  });
  failingAllocator::stop();
  outcome.counted = failingAllocator::counted();
  outcome.failed = failingAllocator::failed();
  // An engine that does not end once its input has ended (a channel whose
  // step was lost still has work) would hold the test for ever: the run
  // fails here instead, naming the case.
  std::future<std::string> finished = std::async(std::launch::async, [&engine] { return engine.finish(); });
  if (finished.wait_for(60s) != std::future_status::ready) {
    std::fprintf(stderr, "%s: the engine did not end within 60 s of the end of its input\n", label.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  outcome.messages = finished.get();
  return outcome;
}

} // namespace

TEST(EngineLackOfMemory, ARequestIsAnsweredOrTheOutputEndsWhicheverAllocationFails) {
  if (!failingAllocator::available())
    GTEST_SKIP() << "the sanitizers own the allocator";
  // Removed however the test ends.
  struct aFolder {
    std::string path =
        (std::filesystem::temp_directory_path() / ("lack_of_memory_" + std::to_string(getpid()))).string();
    aFolder() { std::filesystem::create_directories(path); }
    ~aFolder() { std::filesystem::remove_all(path); }
  } made;
  const std::string &folder = made.path;
  std::ofstream(folder + "/plain.chn") << "frontend testfrontend\nwavesynt testsynth\n";
  const aTestChannelModules modules;
  // The test's own reads and checks always get their memory.
  failingAllocator::exemptThisThread();
  std::mt19937 generator(145);
  const uint64_t counts[] = {1, 16, 0};
  for (const aScenario &scenario : Scenarios()) {
    // How many allocations the request's way takes when none fails: the
    // range the failing one is drawn from.
    const anOutcome plain =
        RunWithMemoryFailing(folder, scenario, std::numeric_limits<uint64_t>::max(), 1, scenario.name);
    ASSERT_TRUE(plain.warmed && plain.answered) << scenario.name << "\n" << plain.messages;
    ASSERT_GT(plain.counted, 0u) << scenario.name;
    for (int draw = 0; draw < 40; ++draw) {
      const uint64_t first = std::uniform_int_distribution<uint64_t>(0, plain.counted + plain.counted / 4)(generator);
      const uint64_t count = counts[std::uniform_int_distribution<size_t>(0, std::size(counts) - 1)(generator)];
      const std::string drawn = std::string(scenario.name) + ", allocations failing from the " +
                                std::to_string(first) + "th of " + std::to_string(plain.counted) + " on, " +
                                (count == 0 ? std::string("every one") : std::to_string(count));
      const anOutcome outcome = RunWithMemoryFailing(folder, scenario, first, count, drawn);
      const std::string label = drawn + " (" + std::to_string(outcome.failed) + " failed)";
      ASSERT_TRUE(outcome.warmed) << label << ": the warm-up was not answered\n" << outcome.messages;
      EXPECT_TRUE(outcome.answered || outcome.ended)
          << label << ": neither the answer nor the end within 10 s\n" << outcome.messages;
      if (!outcome.answered && outcome.ended) {
        EXPECT_NE(outcome.messages.find("memory"), std::string::npos) << label << ": an end naming no memory\n"
                                                                       << outcome.messages;
      }
    }
  }
}
