#pragma once
// Processor time for the timing reports; read only when a trace or
// "-verbose" asks for it.

#include <time.h>

#include <string>

#include "cppbase/images.h"

inline double ProcessorMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// A stage's stop watch: running only when Timed.
class aProcessorStopWatch {
 public:
  explicit aProcessorStopWatch(bool Timed) : startField(Timed ? ProcessorMilliseconds() : 0.0), timedField(Timed) {}
  double seconds() const { return timedField ? (ProcessorMilliseconds() - startField) / 1000.0 : 0.0; }
  std::string image() const { return RealImage(seconds(), 6, false); }

 private:
  double startField;
  bool timedField;
};
