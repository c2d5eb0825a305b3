#pragma once
// The fixed formants: two-pole resonators that shape every packet's samples
// after synthesis and before encoding.

#include <cstddef>
#include <cstdint>
#include <vector>

class aFixedFormant {
 public:
  // Stores frequency and bandwidth (Hz) and the coefficients for the rate:
  // r = exp(-pi bandwidth / rate), c2 = r squared, c1 = -2 r cos(2 pi
  // frequency / rate). A rate of 0 or less changes nothing.
  void compute(uint32_t frequency, uint32_t bandwidth, float samplingRate);

  uint32_t frequency = 0;
  uint32_t bandwidth = 0;
  float c2 = 0.0f;
  float c1 = 0.0f;
};

// Where the resonators stand after the samples filtered so far, so that a
// long output filtered a stretch at a time comes out as in one piece.
struct aFixedFormantState {
  std::vector<float> lastOutputs;  // the last two outputs of each resonator
  bool started = false;
};

// A module's resonators in the order they are applied.
class aFixedFormantList {
 public:
  static constexpr uint32_t defaultBandwidth = 1900;
  static constexpr uint32_t defaultFrequencies[2] = {233, 3650};
  static constexpr float defaultSamplingRate = 8000.0f;

  // Appends a resonator computed for the rate.
  void add(uint32_t frequency, uint32_t bandwidth, float samplingRate);
  // Appends (233, 1900) and (3650, 1900), computed for 8000 Hz.
  void addDefaultFixedFormants();
  // After a change of the audio format: emptied when the module has none;
  // otherwise every resonator recomputed for the rate; an empty list at
  // 8000 Hz gets the default pair. A rate of 0 leaves the list as it was.
  void updateFixedFormants(bool noFixedFormants, float samplingRate);

  // The post-filter over samples[0 .. count - 1]: each resonator in turn,
  // with unity gain at 0 Hz, starting afresh; fewer than three samples and
  // the first two samples pass unchanged.
  void apply(int16_t* samples, std::size_t count) const;
  // The same over the next stretch of a longer output, going on from State
  // (a fresh State starts afresh).
  void apply(int16_t* samples, std::size_t count, aFixedFormantState& state) const;

  const std::vector<aFixedFormant>& formants() const { return formantsField; }
  bool empty() const { return formantsField.empty(); }
  void clear() { formantsField.clear(); }

 private:
  std::vector<aFixedFormant> formantsField;
};
