/*
 * Runs a procedure on a thread that can be started parked, suspended and waited for. The object
 * and the running thread share one state block: start gives it an id and launches run, which waits
 * at the gate, calls the procedure, stores the exit code and then signals the end. Suspension is
 * cooperative, taking effect only where the thread passes the gate. A join must come between two
 * starts, since it is what frees the id.
 */
#include "oslayer/os_thread.h"

#include <atomic>
#include <cerrno>
#include <sched.h>
#include <system_error>

namespace {
std::atomic<uint32_t> threadIdCounter{0};
thread_local uint32_t currentThreadId = 0;

uint32_t newThreadId() {
  // Zero stands for "no id yet", so it is skipped when the counter wraps: after 4294967295 comes
  // 1.
  uint32_t id = ++threadIdCounter;
  if (id == 0)
    id = ++threadIdCounter;
  return id;
}
} // namespace

// The affinity mask is asked first, so a process confined to 2 of 16 processors gets 2.
// hardware_concurrency may answer 0 for "unknown", which becomes 1.
unsigned UsableProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  const unsigned count = std::thread::hardware_concurrency();
  return count != 0 ? count : 1;
}

uint32_t CurrentThreadId() {
  if (currentThreadId == 0)
    currentThreadId = newThreadId();
  return currentThreadId;
}

anOSThread::~anOSThread() {
  // A thread still parked at the gate could never end, and join would wait for it forever.
  resume();
  join();
}

bool anOSThread::start(aThreadProcedure procedure, bool runNow) {
  std::lock_guard<std::mutex> threadGuard(threadMutexField);
  if (threadField.joinable())
    return false;
  {
    std::lock_guard<std::mutex> guard(stateField->mutexField);
    if (stateField->idField != 0)
      return false;
    stateField->suspendedField = !runNow;
    stateField->idField = newThreadId();
  }
  // Reset before the thread exists: later, it could wipe out the end of a procedure that finishes
  // at once.
  stateField->endedField.reset();
  try {
    // The thread gets its own reference to the state, so the state outlives this object if the
    // thread is detached.
    threadField = std::thread(&anOSThread::run, stateField, std::move(procedure));
  } catch (const std::system_error &failure) {
    // The reason kept for the caller's message (a stack that cannot be
    // mapped under an address-space limit).
    errno = failure.code().value();
    std::lock_guard<std::mutex> guard(stateField->mutexField);
    stateField->idField = 0;
    return false;
  }
  return true;
}

void anOSThread::run(std::shared_ptr<aSharedState> state, aThreadProcedure procedure) {
  {
    std::lock_guard<std::mutex> guard(state->mutexField);
    currentThreadId = state->idField;
  }
  park(*state);
  uint32_t code = procedure();
  {
    std::lock_guard<std::mutex> guard(state->mutexField);
    state->exitCodeField = code;
  }
  // Signalled after the exit code is stored, so whoever sees the end reads the final code.
  state->endedField.set();
}

void anOSThread::park(aSharedState &state) {
  std::unique_lock<std::mutex> guard(state.mutexField);
  state.gateField.wait(guard, [&state] { return !state.suspendedField; });
}

void anOSThread::resume() {
  {
    std::lock_guard<std::mutex> guard(stateField->mutexField);
    stateField->suspendedField = false;
  }
  stateField->gateField.notify_all();
}

void anOSThread::suspend() {
  std::lock_guard<std::mutex> guard(stateField->mutexField);
  stateField->suspendedField = true;
}

void anOSThread::suspensionPoint() { park(*stateField); }

bool anOSThread::waitForEnd(std::chrono::milliseconds limit) { return stateField->endedField.waitFor(limit); }

void anOSThread::join() {
  std::thread finished;
  {
    std::lock_guard<std::mutex> threadGuard(threadMutexField);
    if (!threadField.joinable())
      return;
    // Moved out under the lock but joined outside it, so isCreated and start are not held up while
    // the thread runs on.
    finished = std::move(threadField);
  }
  // A thread cannot join itself, so when called from its own procedure it is detached instead.
  if (finished.get_id() == std::this_thread::get_id())
    finished.detach();
  else
    finished.join();
  std::lock_guard<std::mutex> guard(stateField->mutexField);
  stateField->idField = 0;
}

bool anOSThread::isCreated() const {
  std::lock_guard<std::mutex> threadGuard(threadMutexField);
  return threadField.joinable();
}

bool anOSThread::isCalledFromThread() const { return CurrentThreadId() == id(); }

uint32_t anOSThread::id() const {
  std::lock_guard<std::mutex> guard(stateField->mutexField);
  return stateField->idField;
}

uint32_t anOSThread::exitCode() const {
  std::lock_guard<std::mutex> guard(stateField->mutexField);
  return stateField->exitCodeField;
}
