#pragma once
// An operating-system thread over std::thread.
//
// Nothing here ever kills a thread. Suspension is cooperative: a thread
// started suspended waits before its procedure runs, and a running thread
// asked to suspend parks at its next call of suspensionPoint().

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "oslayer/manual_reset_event.h"

// A small process-unique number for the calling thread (never 0).
uint32_t CurrentThreadId();

// The processors the process may run on (its affinity mask), at least 1.
unsigned UsableProcessorCount();

class anOSThread {
public:
  using aThreadProcedure = std::function<uint32_t()>;

  anOSThread() = default;
  // Waits for the thread to end if it is still running; from the thread
  // itself it lets the thread go on on its own.
  ~anOSThread();
  anOSThread(const anOSThread &) = delete;
  anOSThread &operator=(const anOSThread &) = delete;

  // Creates the thread; false when one was already created or creation failed.
  bool start(aThreadProcedure procedure, bool runNow);
  // Lets a suspended thread go on.
  void resume();
  // Asks the thread to park at its next suspension point.
  void suspend();
  // Called by the thread itself: parks while a suspension is asked for.
  void suspensionPoint();

  // True when the thread ended within the limit.
  bool waitForEnd(std::chrono::milliseconds limit);
  // Waits without limit for the thread to end and releases it; from the
  // thread itself it only lets the thread go on on its own.
  void join();

  bool isCreated() const;
  bool hasEnded() const { return stateField->endedField.isSignalled(); }
  bool isCalledFromThread() const;
  uint32_t id() const;
  uint32_t exitCode() const;

private:
  // What the running thread itself touches; it keeps this alive, so an
  // object released from its own thread leaves nothing dangling behind.
  struct aSharedState {
    std::mutex mutexField;
    std::condition_variable gateField;
    bool suspendedField = false;
    uint32_t idField = 0;
    uint32_t exitCodeField = 0;
    aManualResetEvent endedField;
  };
  static void run(std::shared_ptr<aSharedState> state, aThreadProcedure procedure);
  static void park(aSharedState &state);

  std::shared_ptr<aSharedState> stateField = std::make_shared<aSharedState>();
  mutable std::mutex threadMutexField;
  std::thread threadField;
};
