// The noise table: eight fixed values, then a fixed uniform sequence.

#include "wavesynt/noise_table.h"

namespace {

constexpr std::array<float, noiseTableSize> MakeNoiseTable() {
  std::array<float, noiseTableSize> table{};
  const float first[8] = {0.29488322f,  -0.25747663f, -0.34668413f, -0.32988715f,
                          -0.48382732f, 0.7994459f,   -0.90364546f, -0.44115618f};
  for (int i = 0; i < 8; ++i) table[i] = first[i];
  // A 32-bit linear congruential sequence; its top 24 bits map onto -1 .. 1.
  uint32_t state = 0x2545F491u;
  for (uint32_t i = 8; i < noiseTableSize; ++i) {
    state = state * 1664525u + 1013904223u;
    table[i] = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
  return table;
}

}  // namespace

constinit const std::array<float, noiseTableSize> theNoiseTable = MakeNoiseTable();
