#ifndef CHANPACK_ID_COUNTER_H
#define CHANPACK_ID_COUNTER_H

#include <cstdint>
#include <mutex>

// A 16-bit id counter under its own lock: 1, 2, ..., 65535, 1, ... (never 0).
class anIdCounter {
 public:
  uint16_t next() {
    std::lock_guard<std::mutex> hold(lockField);
    if (counterField == 0) counterField = 1;
    return counterField++;
  }

 private:
  std::mutex lockField;
  uint16_t counterField = 0;
};

#endif
