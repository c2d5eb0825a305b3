#ifndef CHANPACK_SPEAKER_PARAMETER_BLOCK_H
#define CHANPACK_SPEAKER_PARAMETER_BLOCK_H

// The starting-voice block of the open and speaker-parameters packets,
// laid out as on the wire (32 bytes).

#include <cstdint>

struct aSpeakerParameterBlock {
  float topLine = 160.0f;        // Hz
  float referenceLine = 90.0f;   // Hz
  float baseLine = 65.0f;        // Hz
  uint32_t unreadWord = 0;       // not read by the engine
  float frontScaling = 1.0f;     // front vocal-tract scaling
  float backScaling = 1.0f;      // back vocal-tract scaling
  float speechRate = 1.0f;
  uint16_t genderCode = 2;       // 1 female, 2 male, 3 neutral, 0 unspecified
  uint16_t unreadHalfWord = 0;   // not read by the engine
};
static_assert(sizeof(aSpeakerParameterBlock) == 32, "the speaker parameter block is 32 bytes on the wire");

// A default-constructed block is the server's default: top 160 Hz, reference
// 90 Hz, base 65 Hz, scalings and rate 1.0, male.

#endif
