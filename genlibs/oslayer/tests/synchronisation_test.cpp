/*
 * Tests the event, the re-enterable critical section and the thread wrapper with real threads. The
 * event must keep its signal until reset, release several waiters and survive deletion right after
 * the signal is seen. The thread wrapper is started at once, started suspended, and deleted from
 * inside its own function. Timed waits are long where success is expected and short where a
 * timeout is.
 */
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "oslayer/critical_section.h"
#include "oslayer/manual_reset_event.h"
#include "oslayer/os_thread.h"

using namespace std::chrono_literals;

TEST(ManualResetEvent, StaysSignalledUntilReset) {
  aManualResetEvent event;
  EXPECT_FALSE(event.isSignalled());
  EXPECT_FALSE(event.waitFor(1ms));
  event.set();
  EXPECT_TRUE(event.wait());
  EXPECT_TRUE(event.wait()); // manual reset: a second wait passes too
  event.reset();
  EXPECT_FALSE(event.isSignalled());
}

TEST(ManualResetEvent, ReleasesEveryWaiter) {
  aManualResetEvent event;
  std::atomic<int> released{0};
  std::thread a([&] { event.wait(); ++released; });
  std::thread b([&] { event.wait(); ++released; });
  // A waiter may not have reached wait() yet; since the signal stays set, a late one passes as
  // well.
  event.set();
  a.join();
  b.join();
  EXPECT_EQ(released.load(), 2);
}

TEST(ManualResetEvent, MayBeDestroyedAsSoonAsItIsSeenSignalled) {
  // The waiter owns the event and deletes it the moment it sees it set:
  // the setting thread must be done with it by then (ThreadSanitizer
  // reports the destruction racing with the notification otherwise).
  for (int round = 0; round < 300; ++round) {
    auto *event = new aManualResetEvent;
    std::thread setter([event] { event->set(); });
    // The rounds take turns over three ways to see the signal, blocking, timed and polling, 100
    // rounds each.
    if (round % 3 == 0)
      event->wait();
    else if (round % 3 == 1)
      EXPECT_TRUE(event->waitFor(std::chrono::milliseconds(60000)));
    else
      while (!event->isSignalled())
        std::this_thread::yield();
    delete event;
    // Joining before the deletion would remove the overlap that this test is about.
    setter.join();
  }
}

TEST(CriticalSection, OwnerMayEnterAgainOthersWait) {
  aCriticalSection section;
  section.enter();
  EXPECT_TRUE(section.tryEnter());
  // Starts true, so the check below fails unless the other thread really wrote false.
  bool otherGotIn = true;
  // A blocking enter() would never return here, because the owner is itself waiting in join().
  std::thread other([&] { otherGotIn = section.tryEnter(); });
  other.join();
  EXPECT_FALSE(otherGotIn);
  // Entered twice, so left twice; after one leave() the owner would still hold the section.
  section.leave();
  section.leave();
  std::thread later([&] {
    otherGotIn = section.tryEnter();
    if (otherGotIn)
      section.leave();
  });
  later.join();
  EXPECT_TRUE(otherGotIn);
}

TEST(OSThread, RunsAndGivesItsExitCode) {
  anOSThread thread;
  // A plain variable written by the thread; the test reads it only after join().
  uint32_t seenId = 0;
  ASSERT_TRUE(thread.start([&] { seenId = CurrentThreadId(); return 42u; }, true));
  EXPECT_FALSE(thread.start([] { return 0u; }, true)) << "a second start must be refused";
  EXPECT_TRUE(thread.waitForEnd(5000ms));
  uint32_t id = thread.id();
  thread.join();
  EXPECT_EQ(thread.exitCode(), 42u);
  EXPECT_NE(seenId, 0u);
  EXPECT_EQ(seenId, id);
  EXPECT_NE(seenId, CurrentThreadId());
}

TEST(OSThread, StartedSuspendedWaitsForResume) {
  anOSThread thread;
  std::atomic<bool> ran{false};
  ASSERT_TRUE(thread.start([&] { ran = true; return 0u; }, false));
  EXPECT_FALSE(thread.waitForEnd(50ms));
  EXPECT_FALSE(ran.load());
  thread.resume();
  EXPECT_TRUE(thread.waitForEnd(5000ms));
  EXPECT_TRUE(ran.load());
}

TEST(OSThread, ReleasedFromItsOwnThreadLeavesNothingDangling) {
  auto *thread = new anOSThread;
  aManualResetEvent done;
  ASSERT_TRUE(thread->start(
      [&] {
        delete thread; // the object goes, the thread finishes on its own
        done.set();
        return 7u;
      },
      true));
  EXPECT_TRUE(done.waitFor(5000ms));
  std::this_thread::sleep_for(20ms); // let the detached thread finish
}
