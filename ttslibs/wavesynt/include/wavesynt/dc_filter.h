#pragma once
// A first-order high-pass that takes the offset out of synthesized samples:
// y(n) = x(n) - x(n-1) + p y(n-1), with p = exp(-2 pi corner / rate). Its
// state goes on from one stretch of an output to the next.

#include <cstddef>
#include <cstdint>

class aDCFilter {
 public:
  // Off (samples pass unchanged) for a corner of 0 Hz or less, a rate of 0
  // or a corner at or above half the rate.
  void setCorner(float CornerHertz, float SamplingRate);
  bool on() const { return poleField > 0.0f; }
  float pole() const { return poleField; }

  // Filters samples[0 .. Count - 1] in place, rounded to the nearest (half away
  // from zero), kept inside 16 bits, going on from the samples filtered
  // before.
  void apply(int16_t* Samples, std::size_t Count);
  // The next output starts from rest.
  void restart() { lastInputField = lastOutputField = 0.0f; }

 private:
  float poleField = 0.0f;
  float lastInputField = 0.0f;
  float lastOutputField = 0.0f;
};
