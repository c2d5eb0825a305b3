#include "oslayer/manual_reset_event.h"

void aManualResetEvent::set() {
  // Notified under the lock: a waiter that sees the flag may destroy the
  // event at once, and must not find this thread still notifying it.
  std::lock_guard<std::mutex> guard(mutexField);
  signalledField = true;
  changedField.notify_all();
}

void aManualResetEvent::reset() {
  std::lock_guard<std::mutex> guard(mutexField);
  signalledField = false;
}

bool aManualResetEvent::wait() {
  std::unique_lock<std::mutex> guard(mutexField);
  changedField.wait(guard, [this] { return signalledField; });
  return true;
}

bool aManualResetEvent::waitFor(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> guard(mutexField);
  return changedField.wait_for(guard, limit, [this] { return signalledField; });
}

bool aManualResetEvent::isSignalled() const {
  std::lock_guard<std::mutex> guard(mutexField);
  return signalledField;
}
