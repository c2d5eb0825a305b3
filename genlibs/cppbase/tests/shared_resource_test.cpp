/*
 * Handles opened with the same type and name share one registry entry, which counts its handles
 * and holds one object pointer. The tests drive the building protocol: a null result from acquire
 * gives the caller the right to build, and record then either stores the object for the others or,
 * given null, passes the right on. The threaded tests make a second handle ask while a build is
 * running, and cover a build that succeeds, throws or is dropped. The last test observes the
 * release function when the process exits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "cppbase/shared_resource.h"
#include "message_test_support.h"

namespace {

// Every test uses its own names: the registry lives as long as the process.
aString Unique(const char *base) {
  // One counter serves all base strings, so two calls with "n" might give "n.1" and "n.2". Being
  // atomic, it gives different numbers even to callers on different threads.
  static std::atomic<int> counter{0};
  return aString((std::string(base) + "." + std::to_string(++counter)).c_str());
}

// The entry holds the object as void, so the cast must name the type used with new. Objects
// recorded with this function must therefore come from a plain new int.
void DeleteInt(void *object, const aString *, const aString *) { delete static_cast<int *>(object); }

TEST(SharedResource, SamePairSharesOneEntry) {
  aString type = Unique("Test.Table"), name = Unique("file");
  aReadOnlySharedResource first(type, name), second(type, name);
  EXPECT_EQ(first.useCount(), 2u);
  // The same name under another type is a separate entry, hence a count of 1 and not 3.
  aReadOnlySharedResource otherType(Unique("Test.Other"), name);
  EXPECT_EQ(otherType.useCount(), 1u);
  aString upper(name);
  upper.replace(0, 'F');
  aReadOnlySharedResource otherCase(type, upper);
  EXPECT_EQ(otherCase.useCount(), 1u) << "names are compared case-sensitively";

  // Null makes first the builder. It has to record before second.acquire() below, which would
  // otherwise wait for the build.
  ASSERT_EQ(first.acquire(), nullptr);
  int *object = new int(42);
  first.record(object, DeleteInt);
  EXPECT_EQ(second.access(), object);
  EXPECT_EQ(second.acquire(), object);
  // access only looks: with nothing recorded it returns null at once and takes no right to build.
  EXPECT_EQ(otherCase.access(), nullptr);
}

TEST(SharedResource, LockAndRecordProtocol) {
  aString type = Unique("Test.Lock"), name = Unique("n");
  aReadOnlySharedResource a(type, name), b(type, name);
  anExceptionKind kind = noException;
  // Recording requires the build right. With nobody holding it the number is 15913; when another
  // handle holds it, as for b below, it is 15914.
  EXPECT_EQ(RaisedMessageNumber([&] { a.record(nullptr, nullptr); }, &kind), 15913u);
  a.lock();
  EXPECT_EQ(RaisedMessageNumber([&] { a.lock(); }, &kind), 15910u);
  EXPECT_EQ(kind, lockInUseError);
  EXPECT_EQ(RaisedMessageNumber([&] { b.lock(); }), 15910u);
  EXPECT_EQ(RaisedMessageNumber([&] { b.record(nullptr, nullptr); }), 15914u);
  EXPECT_EQ(RaisedMessageNumber([&] { a.acquire(); }), 15910u) << "waiting for oneself would never end";

  a.record(nullptr, nullptr); // a failed build: nothing recorded, the right is free
  // This null also makes b the holder of the right, which is why b may record below without
  // calling lock.
  EXPECT_EQ(b.acquire(), nullptr) << "the next asker builds";
  int *object = new int(7);
  b.record(object, DeleteInt);
  // Once an object is recorded there is nothing left to build, so lock fails with 15911 instead of
  // the 15910 for a right in use.
  EXPECT_EQ(RaisedMessageNumber([&] { a.lock(); }, &kind), 15911u);
  EXPECT_EQ(kind, duplicateEntryError);
  EXPECT_EQ(a.acquire(), object);
}

TEST(SharedResource, ArgumentlessHandleNeedsCreate) {
  aReadOnlySharedResource handle;
  EXPECT_EQ(RaisedMessageNumber([&] { handle.access(); }), 15905u);
  EXPECT_EQ(RaisedMessageNumber([&] { handle.lock(); }), 15909u);
  EXPECT_EQ(RaisedMessageNumber([&] { handle.record(nullptr, nullptr); }), 15912u);
  // A refused create leaves the handle without an entry, so the valid create below still succeeds.
  // Only after that does another create fail with 15906.
  EXPECT_EQ(RaisedMessageNumber([&] { handle.create("", "n"); }), 15907u);
  EXPECT_EQ(RaisedMessageNumber([&] { handle.create("t", ""); }), 15908u);
  handle.create(Unique("Test.Create"), "n");
  EXPECT_EQ(RaisedMessageNumber([&] { handle.create("t", "n"); }), 15906u);
  // The constructor reports an empty type or name under its own numbers, 15903 and 15904, where
  // create uses 15907 and 15908.
  EXPECT_EQ(RaisedMessageNumber([] { aReadOnlySharedResource("", "n"); }), 15903u);
  EXPECT_EQ(RaisedMessageNumber([] { aReadOnlySharedResource("t", ""); }), 15904u);
}

TEST(SharedResource, ReleaseThenDestroyCountsOnce) {
  aString type = Unique("Test.Release"), name = Unique("n");
  // keeper holds a use of its own, so the count can still be read after the other handle has let
  // go.
  aReadOnlySharedResource keeper(type, name);
  {
    aReadOnlySharedResource handle(type, name);
    EXPECT_EQ(keeper.useCount(), 2u);
    handle.release();
    EXPECT_FALSE(handle.hasEntry());
    EXPECT_EQ(keeper.useCount(), 1u);
  }
  // The count went from 2 to 1 at release. The destructor of the released handle must not subtract
  // again, or keeper's entry would look unused.
  EXPECT_EQ(keeper.useCount(), 1u);
}

TEST(SharedResource, TwoThreadsGetOneObjectBuiltOnce) {
  aString type = Unique("Test.Threads"), name = Unique("n");
  std::atomic<int> builds{0};
  std::atomic<bool> builderInside{false};
  // Each thread writes only its own slot, and the slots are read after both joins, so no lock is
  // needed.
  void *results[2] = {};
  auto loader = [&](int index) {
    aReadOnlySharedResource handle(type, name);
    results[index] = handle.acquireOrBuild(
        [&] {
          // Set from inside the builder, so the second thread starts only when the first already
          // holds the right.
          builderInside = true;
          ++builds;
          // Keeps the build running long enough for the second loader to arrive and wait.
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return static_cast<void *>(new int(index));
        },
        DeleteInt);
  };
  std::thread first(loader, 0);
  while (!builderInside) std::this_thread::yield();
  std::thread second(loader, 1); // arrives while the first builds
  first.join();
  second.join();
  EXPECT_EQ(builds.load(), 1);
  EXPECT_NE(results[0], nullptr);
  EXPECT_EQ(results[0], results[1]);
}

TEST(SharedResource, AThrowingBuilderWakesItsWaitersWithTheFailure) {
  aString type = Unique("Test.Failure"), name = Unique("missing.dat");
  // The flags order the two threads: the waiter is started once the builder is inside, and the
  // builder fails only after the waiter has announced itself.
  std::atomic<bool> builderInside{false}, waiterStarted{false};
  std::atomic<int> builds{0};
  unsigned waiterSaw = 0;
  std::thread builder([&] {
    aReadOnlySharedResource handle(type, name);
    try {
      handle.acquireOrBuild(
          [&]() -> void * {
            builderInside = true;
            ++builds;
            while (!waiterStarted) std::this_thread::yield();
            // waiterStarted is set just before the waiter asks, so this pause gives it time to
            // begin waiting. Arriving after the failure, it would build for itself and builds
            // would reach 2.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            anException(pathOpenError, aMessage(15102, fatalErrorSeverity, "no file", "test", 1)).raise();
          },
          DeleteInt);
    } catch (const anException &) {
    }
  });
  while (!builderInside) std::this_thread::yield();
  std::thread waiter([&] {
    aReadOnlySharedResource handle(type, name);
    waiterStarted = true;
    waiterSaw = RaisedMessageNumber([&] {
      handle.acquireOrBuild([&]() -> void * { ++builds; return new int(1); }, DeleteInt);
    });
  });
  builder.join();
  waiter.join();
  EXPECT_EQ(waiterSaw, 15102u) << "the waiter got the builder's failure";
  EXPECT_EQ(builds.load(), 1);

  // A later loader tries again.
  aReadOnlySharedResource later(type, name);
  // The failure is not kept in the entry: a handle that asks afterwards runs its own builder.
  EXPECT_NE(later.acquireOrBuild([] { return static_cast<void *>(new int(2)); }, DeleteInt), nullptr);
}

TEST(SharedResource, AnAbandonedBuildFreesItsWaiters) {
  aString type = Unique("Test.Abandoned"), name = Unique("n");
  std::atomic<bool> holding{false};
  std::thread builder([&] {
    aReadOnlySharedResource handle(type, name);
    ASSERT_EQ(handle.acquire(), nullptr);
    holding = true;
    // Holds the right while the main thread enters acquire. The handle's destructor at the end of
    // this lambda then gives the right up.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Goes away without recording anything.
  });
  while (!holding) std::this_thread::yield();
  aReadOnlySharedResource waiter(type, name);
  EXPECT_EQ(waiter.acquire(), nullptr) << "the waiter becomes the builder";
  waiter.record(new int(3), DeleteInt);
  builder.join();
}

// Prints to stderr because that is the stream EXPECT_EXIT matches. The value is read before the
// delete.
void PrintRelease(void *object, const aString *type, const aString *name) {
  std::fprintf(stderr, "released %d %s %s\n", *static_cast<int *>(object), type->text(), name->text());
  delete static_cast<int *>(object);
}

TEST(SharedResourceDeathTest, ReleaseFunctionsRunAtProcessEnd) {
  // The statement runs in a child process. std::exit does not destroy local objects, so handle's
  // destructor never runs and the printed line has to come from cleanup at process exit.
  EXPECT_EXIT(
      {
        aReadOnlySharedResource handle("Test.End", "end-name");
        handle.acquire();
        handle.record(new int(5), PrintRelease);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "released 5 Test.End end-name");
}

} // namespace
