#include "server/step_gate.h"

aStepGate::aStepGate(unsigned places) : freeField(places != 0 ? places : 1) {}

void aStepGate::enter() {
  std::unique_lock<std::mutex> lock(mutexField);
  if (freeField != 0 && waitingField.empty()) {
    --freeField;
    return;
  }
  aWaiter waiter;
  waitingField.push_back(&waiter);
  waiter.turn.wait(lock, [&] { return waiter.admitted; });
}

void aStepGate::leave() {
  std::lock_guard<std::mutex> lock(mutexField);
  if (waitingField.empty()) {
    ++freeField;
    return;
  }
  // The place goes straight to the longest waiter: no thread that comes
  // later can take it first.
  aWaiter *next = waitingField.front();
  waitingField.pop_front();
  next->admitted = true;
  next->turn.notify_one();
}
