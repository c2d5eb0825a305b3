#pragma once
// Lets at most a given number of threads through at a time, in the order
// they came. Threaded channels pass it for each step: more channels than
// processors then take turns instead of all running at once, so that no step
// is preempted halfway (holding the allocator's or its own locks) and the
// pipe's threads, which the channels' output waits for, find a processor.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class aStepGate {
public:
  explicit aStepGate(unsigned places);
  aStepGate(const aStepGate &) = delete;
  aStepGate &operator=(const aStepGate &) = delete;

  // Waits for a place; the first to wait is the first let in.
  void enter();
  void leave();

private:
  struct aWaiter {
    std::condition_variable turn;
    bool admitted = false;
  };
  std::mutex mutexField;
  unsigned freeField;
  std::deque<aWaiter *> waitingField;
};

// A place in the gate for a scope.
class aStepGatePass {
public:
  explicit aStepGatePass(aStepGate &gate) : gateField(gate) { gateField.enter(); }
  ~aStepGatePass() { gateField.leave(); }
  aStepGatePass(const aStepGatePass &) = delete;
  aStepGatePass &operator=(const aStepGatePass &) = delete;

private:
  aStepGate &gateField;
};
