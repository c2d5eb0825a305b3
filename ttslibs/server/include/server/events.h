#pragma once
// Events: a manual-reset event guarded by a lock that also counts waiters,
// so that with reset-after only the last waiter to return resets it.

#include <chrono>
#include <cstdint>

#include "oslayer/manual_reset_event.h"
#include "server/locks.h"

// The manual-reset system event behind anEvent.
class aManualResetEventImpl {
public:
  void set() { eventField.set(); }
  void reset() { eventField.reset(); }
  bool wait() { return eventField.wait(); }
  bool waitFor(std::chrono::milliseconds limit) { return eventField.waitFor(limit); }
  bool isSignalled() const { return eventField.isSignalled(); }

private:
  aManualResetEvent eventField;
};

template <class anEventImpl> class anEventTemplate : public aLockable {
public:
  anEventTemplate() = default;
  ~anEventTemplate() override { waiterCountField = 0; }

  void set() {
    aLockGuard guard(*this);
    implField.set();
  }
  void reset() {
    aLockGuard guard(*this);
    implField.reset();
  }
  // Waits without time limit; the last waiter to return resets the event
  // when asked to. True when the event was signalled.
  bool wait(bool resetAfter) {
    return waitWith(resetAfter, [this] { return implField.wait(); });
  }
  // As wait, for at most the limit; false on time-out.
  bool waitFor(bool resetAfter, std::chrono::milliseconds limit) {
    return waitWith(resetAfter, [this, limit] { return implField.waitFor(limit); });
  }
  bool isSignalled() {
    aLockGuard guard(*this);
    return implField.isSignalled();
  }
  uint32_t waiterCount() {
    aLockGuard guard(*this);
    return waiterCountField;
  }

private:
  template <class aWait> bool waitWith(bool resetAfter, aWait waitForImpl) {
    {
      aLockGuard guard(*this);
      ++waiterCountField;
    }
    bool signalled = waitForImpl();
    aLockGuard guard(*this);
    uint32_t waiters = waiterCountField--;
    if (signalled && resetAfter && waiters == 1)
      implField.reset();
    return signalled;
  }

  anEventImpl implField;
  uint32_t waiterCountField = 0;
};

using anEvent = anEventTemplate<aManualResetEventImpl>;
