#pragma once
// The audio format word of the synthesizers' output and the four 8-bit
// sample encoders.
//
//   bits 28..31  encoding: 1 linear, 2 segment code, 3 A-law, 7 reversed
//                segment code
//   bits 24..27  bytes per sample (1..8)
//   bits 20..23  1 for 16-bit linear, 2 for the 8-bit encodings (1..3)
//   bits  0..19  sampling rate in Hz

#include <cstdint>

using anAudioFormat = uint32_t;

constexpr anAudioFormat audioFormatRateMask = 0x000FFFFF;
constexpr anAudioFormat outputEncodingMask = 0xFFF00000;

// The output encodings the synthesizers produce (rate bits clear).
constexpr anAudioFormat linear16Encoding = 0x12100000;
constexpr anAudioFormat unsigned8Encoding = 0x11200000;
constexpr anAudioFormat segmentCodeEncoding = 0x21200000;
constexpr anAudioFormat aLawCodeEncoding = 0x31200000;
constexpr anAudioFormat reversedSegmentCodeEncoding = 0x71200000;

constexpr float defaultSamplingRate = 11025.0f;
constexpr anAudioFormat defaultAudioFormat =
    linear16Encoding | static_cast<anAudioFormat>(defaultSamplingRate);  // 0x12102B11

// The gain the output step hands to every encoder: the float nearest 0.11.
constexpr float encoderGain = 0.11f;

// An encoding the synthesizers produce (16-bit linear or one of the 8-bit
// encoders'), so that the samples are what the word says; the rate is not
// examined.
bool IsValidAudioFormat(anAudioFormat format);

constexpr anAudioFormat OutputEncoding(anAudioFormat format) { return format & outputEncodingMask; }
constexpr uint32_t SamplingRateOf(anAudioFormat format) { return format & audioFormatRateMask; }
constexpr uint32_t BytesPerSample(anAudioFormat format) { return (format >> 24) & 0xF; }

// (sample, gain) to one byte.
using anEightBitEncoder = uint8_t (*)(int16_t sample, float gain);

// The upper 8 bits plus 128; the gain is not used.
uint8_t LinearToUnsigned8(int16_t sample, float gain);
// The complemented segment code of sample x gain (the G.711 mu-law code of
// 8 times that value with bit 7 inverted; 0 gives 0xFF).
uint8_t LinearToSegmentCode(int16_t sample, float gain);
// The segment code through the first-published mu-law to A-law table.
uint8_t LinearToALawCode(int16_t sample, float gain);
// A mu-law style code with its bit order reversed; the gain is not used.
uint8_t LinearToReversedSegmentCode(int16_t sample, float gain);

// The encoder of an output encoding (exact match of the upper 12 bits),
// or null when its samples go out as 16-bit words.
anEightBitEncoder EncoderFor(anAudioFormat format);

// The mu-law to A-law code conversion, indexed by the full byte.
extern const uint8_t theMuLawToALawTable[256];
