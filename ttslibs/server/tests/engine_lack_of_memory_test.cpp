// The engine when memory runs out at any allocation of an OPEN's way through
// it (read, routed, carried out, answered, packaged, written): the client
// gets its reply or sees the engine's end, never waits for a reply that was
// lost, and an end names memory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>

#include "failing_allocator.h"
#include "piped_engine.h"

namespace {

using namespace std::chrono_literals;

constexpr uint16_t warmOpen = 1;
constexpr uint16_t measuredOpen = 2;

// The reply is among the whole packages written; a package that does not
// decode (a header of zeros) leaves the client out of step, and fails.
bool HasOpenReply(const std::vector<uint8_t> &replies, uint16_t request) {
  const size_t whole = WholePackages(replies).second;
  std::vector<aDecodedPackage> packages;
  try {
    packages = DecodePackages({replies.begin(), replies.begin() + static_cast<long>(whole)});
  } catch (const std::exception &failure) {
    ADD_FAILURE() << "the output does not decode: " << failure.what();
  }
  for (const aDecodedPackage &reply : packages)
    if (reply.type() == channelOpenNotifyPacketType && reply.referenceId() == request)
      return true;
  return false;
}

// What a client of the engine meets after its OPEN: the reply, or the end
// (the output closed, or the loop ended, as the process then would).
struct anOutcome {
  bool replied = false;
  bool ended = false;
  uint64_t counted = 0;
  uint64_t failed = 0;
  std::string messages;
};

// An engine warmed by one OPEN (its threads and pipes made), then a second
// OPEN with allocations failing from first on for count of them.
anOutcome OpenWithMemoryFailing(const std::string &folder, uint64_t first, uint64_t count) {
  anOutcome outcome;
  aPipedEngine engine(folder);
  engine.send(OpenPackage(warmOpen, "missing.chn"));
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       !HasOpenReply(engine.replies(), warmOpen) && std::chrono::steady_clock::now() < deadline;)
    engine.read(SIZE_MAX, 50ms);
  if (!HasOpenReply(engine.replies(), warmOpen))
    return outcome;
  const size_t before = engine.replies().size();
  failingAllocator::failFrom(first, count);
  engine.send(OpenPackage(measuredOpen, "missing.chn"));
  for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    engine.read(SIZE_MAX, 20ms);
    outcome.replied = engine.replies().size() > before && HasOpenReply(engine.replies(), measuredOpen);
    outcome.ended = engine.outputEnded() || engine.loopEnds(0s);
    if (outcome.replied || outcome.ended)
      break;
  }
  failingAllocator::stop();
  outcome.counted = failingAllocator::counted();
  outcome.failed = failingAllocator::failed();
  outcome.messages = engine.finish();
  return outcome;
}

} // namespace

TEST(EngineLackOfMemory, AnOpenIsAnsweredOrTheOutputEndsWhicheverAllocationFails) {
  if (!failingAllocator::available())
    GTEST_SKIP() << "the sanitizers own the allocator";
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("lack_of_memory_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  // The test's own reads and checks always get their memory.
  failingAllocator::exemptThisThread();
  // How many allocations an OPEN's way takes when none fails: the range
  // drawn from.
  const anOutcome plain = OpenWithMemoryFailing(folder, std::numeric_limits<uint64_t>::max(), 1);
  ASSERT_TRUE(plain.replied) << plain.messages;
  ASSERT_GT(plain.counted, 0u);
  std::mt19937 generator(145);
  const uint64_t counts[] = {1, 16, 0};
  for (int draw = 0; draw < 60; ++draw) {
    const uint64_t first = std::uniform_int_distribution<uint64_t>(0, plain.counted + plain.counted / 4)(generator);
    const uint64_t count = counts[std::uniform_int_distribution<size_t>(0, std::size(counts) - 1)(generator)];
    const anOutcome outcome = OpenWithMemoryFailing(folder, first, count);
    const std::string label = "allocations failing from the " + std::to_string(first) + "th of " +
                              std::to_string(plain.counted) + " on, " +
                              (count == 0 ? std::string("every one") : std::to_string(count)) + " (" +
                              std::to_string(outcome.failed) + " failed)";
    EXPECT_TRUE(outcome.replied || outcome.ended)
        << label << ": neither the OPEN's reply nor the end within 10 s\n" << outcome.messages;
    if (!outcome.replied && outcome.ended) {
      EXPECT_NE(outcome.messages.find("memory"), std::string::npos) << label << ": an end naming no memory\n"
                                                                     << outcome.messages;
    }
  }
  std::filesystem::remove_all(folder);
}
