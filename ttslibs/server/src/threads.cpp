/*
 * Runs a message loop on a thread and controls that thread from outside. start hands runThreadLoop
 * to the thread; the loop takes messages until one with id 0 arrives or threadMessageProc returns
 * something other than threadKeepRunning. stop posts that id 0 message, joins the thread, then
 * drops what is still queued and sets noThreadState. resume and suspend move stateField between
 * the running and suspended states.
 */
#include "server/threads.h"

#include <chrono>
#include <iostream>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "server/message_stream.h"

uint32_t aSimpleMessageThread::runThreadLoop(aSimpleMessageThread &thread) {
  try {
    uint32_t result = thread.onStart();
    // A thread that declines to run leaves here, so onExit is not called for it.
    if (result == threadDoNotRun)
      return thread.exitCode(result);
    result = threadKeepRunning;
    while (result == threadKeepRunning) {
      aThreadMessage message;
      if (!thread.getMessage(message))
        continue;
      // An ending by id 0 leaves result at threadKeepRunning, and onExit and exitCode receive that
      // value.
      if (message.id == 0)
        break;
      result = thread.threadMessageProc(message);
    }
    thread.onExit(result);
    return thread.exitCode(result);
  } catch (...) {
    return threadExceptionLeft;
  }
}

aWinMessageThread::~aWinMessageThread() { stop(); }

bool aWinMessageThread::start(bool runNow) {
  if (threadField.isCreated())
    return false;
  if (!threadField.start([this] { return runThreadLoop(*this); }, runNow))
    return false;
  stateField = runNow ? runningThreadState : suspendedThreadState;
  return true;
}

bool aWinMessageThread::stop() {
  int state = stateField;
  if (state == noThreadState)
    return false;
  if (state != inLineThreadState) {
    if (threadField.isCalledFromThread()) {
      threadField.join(); // only lets the thread go on on its own
    } else {
      // A suspended thread would not get to the ending message, so it is let go first.
      if (state == suspendedThreadState)
        resume();
      postMessage(aThreadMessage{0, 0});
      // The time limit serves the warning alone; the join below waits without one.
      if (!threadField.waitForEnd(std::chrono::milliseconds(stopWarningMilliseconds))) {
        // Written at once, under the message stream's lock like every other
        // writer, since the thread may never end.
        aMessage warning(46902, warningSeverity,
                         "aWinMessageThread :: stop: thread %(1) did not end within %(2) ms; waiting for it to end",
                         TTS_HERE, UnsignedImage(threadField.id()), UnsignedImage(stopWarningMilliseconds));
        aMessageList formatter(true);
        WriteMessageBanner(std::cerr, warning, formatter.formatMessage(warning, true));
      }
      threadField.join();
    }
  }
  clearMessages();
  stateField = noThreadState;
  return true;
}

bool aWinMessageThread::resume() {
  int state = stateField;
  if (state == noThreadState)
    return false;
  if (state == inLineThreadState || state == runningThreadState)
    return true;
  if (threadField.isCalledFromThread())
    return false;
  threadField.resume();
  stateField = runningThreadState;
  return true;
}

bool aWinMessageThread::suspend() {
  int state = stateField;
  if (state == noThreadState)
    return false;
  if (state == inLineThreadState || state == suspendedThreadState)
    return true;
  if (threadField.isCalledFromThread())
    return false;
  threadField.suspend();
  stateField = suspendedThreadState;
  return true;
}

int64_t aWinMessageThread::threadId() { return threadField.id(); }

bool aWinMessageThread::getMessage(aThreadMessage &message) {
  // Passed before each fetch, so a suspended thread halts between messages and not inside
  // threadMessageProc.
  threadField.suspensionPoint();
  return aMessageThread<anEvent>::getMessage(message);
}
