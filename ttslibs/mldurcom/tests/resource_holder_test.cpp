/*
 * Checks how loaders share one built object through a process-wide registry keyed by type and
 * name. BindSharedObject attaches a handle to an entry, runs the build function if the entry has
 * no object yet, and returns the object together with its holder. The tests follow that path
 * through plain sharing, rebinding, failed builds and racing threads, and use a table that counts
 * its destructions to see what is disposed of and when.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cppbase/exception.h"
#include "mldurcom/resource_holder.h"

namespace {

// The registry lives as long as the process: every test takes fresh names.
aString Unique(const char *base) {
  // The counter is shared by all tests, giving names such as "Test.Holder.1" and "/data/Model.2",
  // so no test finds an entry left by another.
  static std::atomic<int> counter{0};
  return aString((std::string(base) + "." + std::to_string(++counter)).c_str());
}

// The counter behind destroyed is borrowed and must outlive the table.
struct aCountedTable {
  explicit aCountedTable(int Value, std::atomic<int> *Destroyed = nullptr, bool ThrowOnDestroy = false)
      : value(Value), destroyed(Destroyed), throwOnDestroy(ThrowOnDestroy) {}
  // Destructors are noexcept by default, and a throw from one would then end the process. The
  // count goes up before the throw so that a failing destruction is still recorded.
  ~aCountedTable() noexcept(false) {
    if (destroyed != nullptr) ++*destroyed;
    if (throwOnDestroy) throw std::runtime_error("destructor failed");
  }
  int value;
  std::atomic<int> *destroyed;
  bool throwOnDestroy;
};

TEST(ResourceHolder, CarriesTheAddressWithoutOwningIt) {
  EXPECT_EQ(aResourceHolder(nullptr).get(), nullptr);
  std::atomic<int> destroyed{0};
  aCountedTable table(1, &destroyed);
  { aResourceHolder holder(&table); EXPECT_EQ(holder.get(), &table); }
  EXPECT_EQ(destroyed, 0) << "destroying a holder leaves its object alone";
}

TEST(ResourceHolder, ReleaseDisposesObjectAndHolderAndSwallowsFailures) {
  std::atomic<int> destroyed{0};
  ReleaseHeldObject<aCountedTable>(nullptr, nullptr, nullptr);
  // The holder's class does not name the type it carries, so the caller must give the right one as
  // the template argument for the matching destructor to run.
  ReleaseHeldObject<aCountedTable>(new aResourceHolder(new aCountedTable(1, &destroyed)), nullptr, nullptr);
  EXPECT_EQ(destroyed, 1);
  ReleaseHeldObject<aCountedTable>(new aResourceHolder(new aCountedTable(2, &destroyed, true)), nullptr, nullptr);
  EXPECT_EQ(destroyed, 2) << "the throwing destructor ran and its exception was dropped";
}

TEST(ResourceHolder, SecondLoaderSharesTheFirstHolderWithoutBuilding) {
  aString type = Unique("Test.Holder"), name = Unique("/data/Model");
  int builds = 0;
  auto build = [&] {
    ++builds;
    return std::make_unique<aCountedTable>(42);
  };
  aReadOnlySharedResource first, second;
  aResourceHolder *firstHolder = nullptr, *secondHolder = nullptr;
  aCountedTable *a = BindSharedObject<aCountedTable>(first, type, name, build, firstHolder);
  aCountedTable *b = BindSharedObject<aCountedTable>(second, type, name, build, secondHolder);
  EXPECT_EQ(builds, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(firstHolder, secondHolder);
  EXPECT_EQ(firstHolder->get(), a);
  EXPECT_EQ(a->value, 42);
  EXPECT_EQ(first.useCount(), 2u);

  // Rebinding a handle drops its old entry first.
  aResourceHolder *other = nullptr;
  // The second handle moves to a new name, so the count on the first entry falls from 2 to 1, and
  // the new entry needs a build of its own.
  BindSharedObject<aCountedTable>(second, type, Unique("/data/Other"), build, other);
  EXPECT_EQ(first.useCount(), 1u);
  EXPECT_NE(other, firstHolder);
  EXPECT_EQ(builds, 2);
}

TEST(ResourceHolder, FailedOrEmptyBuildLeavesNothingAndNextLoaderBuilds) {
  aString type = Unique("Test.Holder"), name = Unique("/data/Broken");
  // The watcher is attached to the same entry without building anything, which lets the test see
  // whether a holder has been published there.
  aReadOnlySharedResource handle, watcher(type, name);
  aResourceHolder *holder = nullptr;
  // The return type is spelled out because the body has no return statement and would otherwise be
  // deduced as void.
  auto failing = [] () -> std::unique_ptr<aCountedTable> {
    anException(dataError, aMessage(40206, fatalErrorSeverity, "bad", "test", 1)).raise();
  };
  EXPECT_THROW(BindSharedObject<aCountedTable>(handle, type, name, failing, holder), anException);
  EXPECT_FALSE(handle.hasEntry()) << "a failed build releases the handle";
  EXPECT_EQ(watcher.access(), nullptr);

  // A build that returns null is not an error: the caller gets null for both object and holder,
  // and the handle is released as after a throw.
  auto empty = [] { return std::unique_ptr<aCountedTable>(); };
  EXPECT_EQ(BindSharedObject<aCountedTable>(handle, type, name, empty, holder), nullptr);
  EXPECT_EQ(holder, nullptr);
  EXPECT_FALSE(handle.hasEntry());

  auto good = [] { return std::make_unique<aCountedTable>(7); };
  aCountedTable *table = BindSharedObject<aCountedTable>(handle, type, name, good, holder);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->value, 7);
  // The watcher, bound before the two unsuccessful attempts, now sees the new holder, so the entry
  // stayed usable.
  EXPECT_EQ(watcher.access(), holder);
}

TEST(ResourceHolder, ConcurrentLoadersBuildOnce) {
  aString type = Unique("Test.Holder"), name = Unique("/data/Shared");
  std::atomic<int> builds{0};
  constexpr int loaders = 6;
  std::vector<aCountedTable *> seen(loaders, nullptr);
  std::vector<std::unique_ptr<aReadOnlySharedResource>> handles;
  for (int i = 0; i < loaders; ++i) handles.push_back(std::make_unique<aReadOnlySharedResource>());
  std::vector<std::thread> threads;
  // The index is captured by value because the loop changes it while threads run. Each thread
  // writes its own slot of seen and uses its own handle, so the test needs no lock.
  for (int i = 0; i < loaders; ++i)
    threads.emplace_back([&, i] {
      aResourceHolder *holder = nullptr;
      seen[i] = BindSharedObject<aCountedTable>(*handles[i], type, name, [&] {
        ++builds;
        // Yielding in the middle of the build gives the other loaders a chance to arrive while the
        // object is unfinished.
        std::this_thread::yield();
        return std::make_unique<aCountedTable>(i);
      }, holder);
    });
  // All threads must be joined before seen is read. Which loader built the table is left open, so
  // addresses are compared and not values.
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(builds, 1);
  for (aCountedTable *table : seen) EXPECT_EQ(table, seen[0]);
}

}  // namespace
