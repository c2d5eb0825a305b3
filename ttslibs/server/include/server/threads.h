#pragma once
// Message threads: a thread that runs a loop over a queue of thread messages.
//
// A thread is never killed. stop() posts the quit message and waits; when the
// thread has not ended after 20000 ms a warning (46902) is printed and the
// wait goes on. Suspension is cooperative: a suspended thread parks before
// it takes its next message.
//
// A class that overrides threadMessageProc, onStart or onExit must call
// stop() in its own destructor, so that the thread has ended before the
// overriding part of the object is gone.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>

#include "oslayer/os_thread.h"
#include "server/events.h"
#include "server/locks.h"

struct aThreadMessage {
  uint32_t id = 0; // 0 ends the thread's loop
  uint32_t datum = 0;
};

// Results of the thread hooks.
constexpr uint32_t threadKeepRunning = 0x1000000;
constexpr uint32_t threadDoNotRun = 0x1000001;
constexpr uint32_t threadExceptionLeft = 0x1000003;

// Thread states.
enum aThreadState : int {
  noThreadState = 0,
  runningThreadState = 1,
  suspendedThreadState = 2,
  inLineThreadState = 3
};

class aThreadBase {
public:
  virtual ~aThreadBase() = default;
  virtual int state() = 0;
  virtual bool start(bool runNow) = 0;
  virtual bool stop() = 0;
  virtual bool resume() = 0;
  virtual bool suspend() = 0;
  // The thread's id, 0 before it is started, -1 for the in-line forms.
  virtual int64_t threadId() = 0;
};

class aSimpleMessageThread : public aThreadBase {
public:
  ~aSimpleMessageThread() override { messagesField.clear(); }

  // Takes the next message, waiting for one; false when none could be taken.
  virtual bool getMessage(aThreadMessage &message) = 0;
  virtual void postMessage(const aThreadMessage &message) = 0;
  virtual uint32_t onStart() { return threadKeepRunning; }
  virtual void onExit(uint32_t) {}
  virtual uint32_t threadMessageProc(const aThreadMessage &message) = 0;
  virtual uint32_t exitCode(uint32_t result) = 0;

  // The common thread entry: onStart, the message loop, onExit.
  static uint32_t runThreadLoop(aSimpleMessageThread &thread);

protected:
  std::deque<aThreadMessage> messagesField;
};

template <class anEventType> class aMessageThread : public aSimpleMessageThread {
public:
  bool getMessage(aThreadMessage &message) override {
    if (!messageEventField.wait(false))
      return false;
    aLockGuard guard(queueLockField);
    bool taken = false;
    if (!messagesField.empty()) {
      message = messagesField.front();
      messagesField.pop_front();
      taken = true;
    }
    if (messagesField.empty())
      messageEventField.reset();
    return taken;
  }
  void postMessage(const aThreadMessage &message) override {
    aLockGuard guard(queueLockField);
    messagesField.push_back(message);
    messageEventField.set();
  }
  uint32_t exitCode(uint32_t result) override { return result; }

protected:
  void clearMessages() {
    aLockGuard guard(queueLockField);
    messagesField.clear();
    messageEventField.reset();
  }
  size_t queuedMessageCount() {
    aLockGuard guard(queueLockField);
    return messagesField.size();
  }

  aLockable queueLockField;
  anEventType messageEventField;
};

class aWinMessageThread : public aMessageThread<anEvent> {
public:
  aWinMessageThread() = default;
  ~aWinMessageThread() override;

  int state() override { return stateField; }
  bool start(bool runNow) override;
  bool stop() override;
  bool resume() override;
  bool suspend() override;
  int64_t threadId() override;
  bool getMessage(aThreadMessage &message) override;
  uint32_t threadMessageProc(const aThreadMessage &) override { return threadKeepRunning; }
  uint32_t exitCode(uint32_t result) override { return result == threadKeepRunning ? 0 : result; }
  // True when the thread has ended within the limit (or was never started).
  bool waitForThreadEnd(std::chrono::milliseconds limit) {
    return !threadField.isCreated() || threadField.waitForEnd(limit);
  }
  // The exit code of the thread once it has ended.
  uint32_t threadExitCode() const { return threadField.exitCode(); }

  // How long stop() waits before it warns that the thread does not end.
  static constexpr int stopWarningMilliseconds = 20000;

private:
  anOSThread threadField;
  std::atomic<int> stateField{noThreadState};
};
