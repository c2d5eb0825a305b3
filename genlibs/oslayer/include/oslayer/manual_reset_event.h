#pragma once
// A manual-reset event: once set it stays signalled, releasing every waiter,
// until it is reset. A thread that sees it signalled (by a wait or a test)
// may destroy it at once: set() is done with it by then.

#include <chrono>
#include <condition_variable>
#include <mutex>

class aManualResetEvent {
public:
  explicit aManualResetEvent(bool signalled = false) : signalledField(signalled) {}
  aManualResetEvent(const aManualResetEvent &) = delete;
  aManualResetEvent &operator=(const aManualResetEvent &) = delete;

  void set();
  void reset();
  // Waits without time limit; true once signalled.
  bool wait();
  // Waits at most the given time; true when signalled, false on time-out.
  bool waitFor(std::chrono::milliseconds limit);
  // Tests the state without waiting.
  bool isSignalled() const;

private:
  mutable std::mutex mutexField;
  std::condition_variable changedField;
  bool signalledField;
};
