/*
 * Exercises the server's threading pieces: nested locks, an event with several waiters, owning
 * packet queues, a gate that caps concurrent steps, and message-loop threads. Tests that use
 * several threads either join them before reading plain results or poll atomics through a bounded
 * wait. Packets carry a pointer to a deletion counter, so ownership shows up as a number: what a
 * queue still holds is deleted by it, what it hands out or refuses is the caller's. The message
 * threads are driven by number codes in their messages, which choose between carrying on, ending
 * the loop and throwing.
 */
#include <atomic>
#include <memory>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

#include "chanpack/packet.h"
#include "server/events.h"
#include "server/locks.h"
#include "server/packet_queue.h"
#include "server/step_gate.h"
#include "server/threads.h"

using namespace std::chrono_literals;

namespace {
// Polls a condition for a short while; the threads under test need a moment.
template <class aCondition> bool eventually(aCondition condition) {
  // At least 500 sleeps of 2 ms, so about one second before giving up. The condition is tested
  // once more after the last sleep, so a change during that sleep still counts.
  for (int i = 0; i < 500; ++i) {
    if (condition())
      return true;
    std::this_thread::sleep_for(2ms);
  }
  return condition();
}
} // namespace

TEST(Lockable, CountsNestedLocksAndReleasesOnException) {
  aLockable lockable;
  EXPECT_FALSE(lockable.isLocked());
  // The same thread may lock again without blocking; lock() returns the depth reached, and only as
  // many unlocks as locks free it.
  EXPECT_EQ(lockable.lock(), 1);
  EXPECT_EQ(lockable.lock(), 2);
  lockable.unlock();
  lockable.unlock();
  EXPECT_FALSE(lockable.isLocked());
  try {
    aLockGuard guard(lockable);
    EXPECT_TRUE(lockable.isLocked());
    throw std::runtime_error("passing");
  } catch (const std::runtime_error &) {
  }
  EXPECT_FALSE(lockable.isLocked());
  bool otherGotIt = false;
  // A second thread is needed here: the first could lock again even if the exception had left a
  // level held. A leaked level would leave this thread blocked and the join hanging.
  std::thread other([&] {
    aLockGuard guard(lockable);
    otherGotIt = true;
  });
  other.join();
  EXPECT_TRUE(otherGotIt);
}

TEST(Event, OnlyTheLastWaiterResets) {
  anEvent event;
  std::atomic<int> returned{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i)
    waiters.emplace_back([&] {
      event.wait(true);
      ++returned;
    });
  // Both threads must be waiting before the event is set. One that arrived after the reset would
  // wait for a signal that never comes, and the join below would hang.
  ASSERT_TRUE(eventually([&] { return event.waiterCount() == 2; }));
  event.set();
  for (auto &waiter : waiters)
    waiter.join();
  EXPECT_EQ(returned.load(), 2) << "the first waiter's reset must not strand the second";
  EXPECT_FALSE(event.isSignalled());
}

TEST(Event, WaitWithoutResetLeavesItSignalled) {
  anEvent event;
  event.set();
  EXPECT_TRUE(event.wait(false));
  EXPECT_TRUE(event.isSignalled());
  EXPECT_TRUE(event.wait(true));
  EXPECT_FALSE(event.isSignalled());
}

namespace {
// Counts its own destruction in the test's counter. The counter is a plain int, so packets may be
// deleted by one thread at a time, and it must be declared before the queue so that it outlives
// the packets left inside.
class aTestPacket : public aPacket {
public:
  aTestPacket(uint16_t id, int *deletions) : aPacket(3, 1, 0, id), deletionsField(deletions) {}
  ~aTestPacket() override { ++*deletionsField; }
  std::vector<aTTSPackage> package() const override { return {}; }

private:
  int *deletionsField;
};
} // namespace

TEST(PacketQueue, FirstInFirstOutAndOwnsWhatIsLeft) {
  int deletions = 0;
  {
    aThreadSafeDoubleEndedContainer queue;
    aPacket *packet = nullptr;
    EXPECT_FALSE(queue.popFront(packet));
    EXPECT_EQ(packet, nullptr);
    for (uint16_t id = 1; id <= 3; ++id)
      queue.pushBack(new aTestPacket(id, &deletions));
    EXPECT_EQ(queue.size(), 3u);
    ASSERT_TRUE(queue.popFront(packet));
    EXPECT_EQ(packet->getPacketId(), 1);
    delete packet;
    EXPECT_EQ(deletions, 1);
  }
  EXPECT_EQ(deletions, 3) << "packets left in a queue go with it";
}

TEST(PacketQueue, ConcurrentProducersLoseNothing) {
  int deletions = 0;
  aThreadSafeDoubleEndedContainer queue;
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t)
    producers.emplace_back([&] {
      for (int i = 0; i < 250; ++i)
        queue.pushBack(new aTestPacket(1, &deletions));
    });
  for (auto &producer : producers)
    producer.join();
  // 4 producers with 250 packets each. The deletions happen on this thread after the joins, so the
  // plain counter is not raced.
  EXPECT_EQ(queue.size(), 1000u);
  EXPECT_EQ(queue.discardAll(), 1000u);
  EXPECT_EQ(deletions, 1000);
}

TEST(StepGate, LetsNoMoreThanItsPlacesInAndEveryWaiterThrough) {
  for (const unsigned places : {1u, 3u}) {
    aStepGate gate(places);
    std::atomic<unsigned> inside{0}, most{0};
    std::atomic<int> passes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < 200; ++i) {
          aStepGatePass pass(gate);
          const unsigned now = inside.fetch_add(1) + 1;
          // Raises the recorded maximum to this thread's count. A failed exchange reloads seen, so
          // the loop ends either when the value is stored or when another thread has already
          // recorded one at least as high.
          for (unsigned seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
          }
          // Gives other threads a chance to enter while this one holds its place, so that a gate
          // letting too many in would show.
          std::this_thread::yield();
          inside.fetch_sub(1);
          passes.fetch_add(1);
        }
      });
    for (auto &thread : threads)
      thread.join();
    EXPECT_LE(most.load(), places);
    EXPECT_EQ(passes.load(), 8 * 200) << places;
  }
}

TEST(PacketQueue, ABoundedQueueRefusesPastItsLimitAndCountsEachRunOfRefusals) {
  int deletions = 0;
  aThreadSafeDoubleEndedContainer queue;
  std::vector<std::unique_ptr<aPacket>> refused;
  // Step by step: packet id, bytes offered, whether taken, the run it
  // reports (its count and the ids of the first and last after its first),
  // the bytes held afterwards. An empty queue takes any one packet.
  const struct {
    uint16_t id;
    size_t bytes;
    bool accepted;
    uint64_t run;
    uint16_t firstOfRest, lastOfRest;
    size_t held;
    bool popFirst;
  } steps[] = {
      {10, 150, true, 0, 0, 0, 150, false}, // alone in the queue, above the limit
      {11, 1, false, 1, 0, 0, 150, false},   {12, 60, false, 2, 12, 12, 150, false},
      {65535, 70, false, 3, 12, 65535, 150, false}, {0, 60, true, 3, 12, 65535, 60, true},
      {14, 40, true, 0, 0, 0, 100, false},   {15, 1, false, 1, 0, 0, 100, false},
      {16, 0, true, 1, 0, 0, 100, false},
  };
  for (const auto &step : steps) {
    if (step.popFirst) {
      aPacket *packet = nullptr;
      ASSERT_TRUE(queue.popFront(packet));
      delete packet;
    }
    auto packet = std::make_unique<aTestPacket>(step.id, &deletions);
    // Limit 100. Id 10 (150 bytes) enters the empty queue; 11, 12 and 65535 are refused as runs 1,
    // 2 and 3, the rest spanning 12 to 65535. After the pop, id 0 is accepted with 60 bytes and
    // reports that run of 3, which ends it. Id 14 brings the total to exactly 100, which still
    // fits.
    const aQueueAdmission admission = queue.pushBackWithin(packet.get(), step.bytes, 100);
    EXPECT_EQ(admission.accepted, step.accepted) << step.id;
    EXPECT_EQ(admission.refused.count(), step.run) << step.id;
    EXPECT_EQ(admission.refused.rest(), step.run > 0 ? step.run - 1 : 0) << step.id;
    if (step.run > 1) {
      EXPECT_EQ(admission.refused.firstOfRest(), step.firstOfRest) << step.id;
      EXPECT_EQ(admission.refused.lastOfRest(), step.lastOfRest) << step.id;
    }
    // Ownership passes to the queue only on acceptance; a refused packet stays the caller's to
    // delete.
    if (admission.accepted)
      packet.release();
    else
      refused.push_back(std::move(packet));
    EXPECT_EQ(queue.byteCount(), step.held) << step.id;
  }
  // The accepted id 16 already reported and cleared the last run, so none is left to take.
  EXPECT_EQ(queue.takeRefusedRun().count(), 0u);
  auto tooBig = std::make_unique<aTestPacket>(1, &deletions);
  EXPECT_FALSE(queue.pushBackWithin(tooBig.get(), 1000, 100).accepted);
  EXPECT_EQ(queue.takeRefusedRun().count(), 1u);
  EXPECT_EQ(queue.takeRefusedRun().count(), 0u) << "the count starts again";
  // Ids 0, 14 and 16 remain; id 10 was popped and the refused ones never entered.
  EXPECT_EQ(queue.discardAll(), 3u);
  EXPECT_EQ(queue.byteCount(), 0u);
}

namespace {
// Records the messages it handles; a message with datum 99 ends the loop,
// one with datum 98 throws.
class aRecordingThread : public aWinMessageThread {
public:
  // Stops here rather than leaving it to the base destructor, because the running loop calls this
  // class's overrides and writes its members, which are gone by then.
  ~aRecordingThread() override { stop(); }
  uint32_t threadMessageProc(const aThreadMessage &message) override {
    if (message.datum == 98)
      throw std::runtime_error("step failed");
    // Not synchronized, so tests read it only after stop(); while the thread runs they poll the
    // atomic count, raised after the entry is stored.
    handled.push_back(message.datum);
    ++count;
    return message.datum == 99 ? 0x10000CE : threadKeepRunning;
  }
  uint32_t onStart() override { return skip ? threadDoNotRun : threadKeepRunning; }
  std::vector<uint32_t> handled;
  std::atomic<int> count{0};
  // Read by onStart() on the way into the loop, so it has to be set before start().
  bool skip = false;
};
} // namespace

TEST(MessageThread, MessagesPostedBeforeStartAreHandledInOrder) {
  aRecordingThread thread;
  EXPECT_EQ(thread.state(), noThreadState);
  thread.postMessage({1, 10});
  thread.postMessage({1, 11});
  ASSERT_TRUE(thread.start(true));
  EXPECT_FALSE(thread.start(true));
  EXPECT_EQ(thread.state(), runningThreadState);
  EXPECT_NE(thread.threadId(), 0);
  thread.postMessage({1, 12});
  ASSERT_TRUE(eventually([&] { return thread.count == 3; }));
  EXPECT_TRUE(thread.stop());
  EXPECT_EQ(thread.handled, (std::vector<uint32_t>{10, 11, 12}));
  EXPECT_EQ(thread.state(), noThreadState);
  EXPECT_EQ(thread.threadExitCode(), 0u) << "keep-running becomes exit code 0";
  EXPECT_FALSE(thread.stop());
}

TEST(MessageThread, AResultOtherThanKeepRunningEndsTheThread) {
  aRecordingThread thread;
  ASSERT_TRUE(thread.start(true));
  thread.postMessage({1, 99});
  thread.postMessage({1, 5}); // never handled
  ASSERT_TRUE(eventually([&] { return thread.count == 1; }));
  thread.stop();
  EXPECT_EQ(thread.threadExitCode(), 0x10000CEu);
  EXPECT_EQ(thread.handled, (std::vector<uint32_t>{99}));
}

TEST(MessageThread, AnEscapingExceptionEndsTheThreadWithItsCode) {
  aRecordingThread thread;
  ASSERT_TRUE(thread.start(true));
  thread.postMessage({1, 98});
  // No polling needed: the message posted first is handled before the stop takes effect, so the
  // exit code is that of the exception.
  thread.stop();
  EXPECT_EQ(thread.threadExitCode(), threadExceptionLeft);
}

TEST(MessageThread, StartHookCanRefuseTheLoop) {
  aRecordingThread thread;
  thread.skip = true;
  thread.postMessage({1, 1});
  ASSERT_TRUE(thread.start(true));
  thread.stop();
  EXPECT_EQ(thread.count.load(), 0);
  // Unlike threadKeepRunning, which turns into 0, the hook's refusal is kept as the exit code. The
  // message queued beforehand stays unhandled.
  EXPECT_EQ(thread.threadExitCode(), threadDoNotRun);
}

TEST(MessageThread, SuspendedThreadHandlesNothingUntilResumedAndStopsWhenSuspended) {
  aRecordingThread thread;
  ASSERT_TRUE(thread.start(false));
  EXPECT_EQ(thread.state(), suspendedThreadState);
  thread.postMessage({1, 1});
  // That nothing happens cannot be polled for, so the test allows a fixed time in which a wrongly
  // running thread would handle the message.
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(thread.count.load(), 0);
  EXPECT_TRUE(thread.resume());
  ASSERT_TRUE(eventually([&] { return thread.count == 1; }));
  EXPECT_TRUE(thread.suspend());
  // Suspending twice succeeds, and a single stop() must still get the thread going again.
  EXPECT_TRUE(thread.suspend());
  EXPECT_TRUE(thread.stop()) << "stop resumes a suspended thread so it can take the quit message";
}
