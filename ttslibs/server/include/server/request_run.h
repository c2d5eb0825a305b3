#pragma once
// A run of requests the engine does not carry out: refused by a full queue,
// or still owed by a channel that ends paused. However long the run, two
// messages say it: the first request is named by a message of its own, the
// rest are counted by one, with the ids of the first and the last of them in
// the order sent, so that a flood of requests does not become a flood of
// messages.

#include <cstdint>
#include <utility>

class aRequestRun {
public:
  // Adds a request; true for the first of the run, the one to name.
  bool add(uint16_t id) {
    if (countField++ == 0)
      return true;
    if (countField == 2)
      firstOfRestField = id;
    lastOfRestField = id;
    return false;
  }
  uint64_t count() const { return countField; }
  // The requests after the first, and the ids of the first and last of them.
  uint64_t rest() const { return countField > 1 ? countField - 1 : 0; }
  uint16_t firstOfRest() const { return firstOfRestField; }
  uint16_t lastOfRest() const { return lastOfRestField; }
  // Hands the run over; a new one begins.
  aRequestRun take() { return std::exchange(*this, aRequestRun()); }

private:
  uint64_t countField = 0;
  uint16_t firstOfRestField = 0;
  uint16_t lastOfRestField = 0;
};
