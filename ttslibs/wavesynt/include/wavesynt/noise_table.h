#pragma once
// The synthesizers' fixed noise: 2000 values spread uniformly over -1 .. 1.

#include <array>
#include <cstdint>

constexpr uint16_t noiseTableSize = 2000;
extern const std::array<float, noiseTableSize> theNoiseTable;

// Reads wrap around the table.
inline float NoiseAt(uint32_t index) { return theNoiseTable[index % noiseTableSize]; }
