#pragma once
// What runs a channel: on a thread of its own (aThreadedChannelObject), or
// inside the server loop (anInLineChannelObject, no thread: the loop asks the
// channel for work and runs its steps one per turn). Both take the work
// message the channel posts for every packet it is given and run the
// channel's steps until it is idle.

#include <cstdint>

#include "server/events.h"
#include "server/threads.h"

// The thread message a channel posts when work has arrived.
constexpr uint32_t channelWorkMessage = 1;

// What a thread object runs for each work message: the channel's steps,
// each under the channel's lock, until a step finds nothing to do or the
// channel is closed. The channel is one; the thread object knows it only
// as this.
class aChannelStepRunner {
public:
  virtual void runSteps() = 0;

protected:
  ~aChannelStepRunner() = default;
};

// The in-line event: a flag, set while the queue holds messages. Waiting
// never blocks; it answers the flag.
class aFakeEventImpl {
public:
  void set() { flagField = true; }
  void reset() { flagField = false; }
  bool wait() { return flagField; }
  bool isSignalled() const { return flagField; }

private:
  bool flagField = false;
};
using aFakeEvent = anEventTemplate<aFakeEventImpl>;

// The message thread without a thread. Posts come from the server loop and
// the pipe's reading thread, so the queue keeps its real lock; a message
// equal to the last one queued is not queued again, since nothing reads them.
class aFakeMessageThread : public aMessageThread<aFakeEvent> {
public:
  int state() override { return inLineThreadState; }
  bool start(bool) override { return true; }
  bool stop() override { return true; }
  bool resume() override { return true; }
  bool suspend() override { return true; }
  int64_t threadId() override { return -1; }
  void postMessage(const aThreadMessage &message) override {
    aLockGuard guard(queueLockField);
    if (messagesField.empty() || messagesField.back().id != message.id ||
        messagesField.back().datum != message.datum)
      messagesField.push_back(message);
    messageEventField.set();
  }
  size_t pendingMessageCount() { return queuedMessageCount(); }
};

template <class aMessageThreadType> class aChannelThreadObject : public aMessageThreadType {
public:
  explicit aChannelThreadObject(aChannelStepRunner &channel) : channelField(channel) {}
  // The thread ends before this object's own part is gone.
  ~aChannelThreadObject() override { this->stop(); }

  // Always keeps the thread's loop going.
  uint32_t threadMessageProc(const aThreadMessage &message) override {
    if (message.id == channelWorkMessage)
      channelField.runSteps();
    return threadKeepRunning;
  }

private:
  aChannelStepRunner &channelField;
};

using aThreadedChannelObject = aChannelThreadObject<aWinMessageThread>;
using anInLineChannelObject = aChannelThreadObject<aFakeMessageThread>;
