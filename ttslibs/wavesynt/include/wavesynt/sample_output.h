#pragma once
// The output step every synthesizer ends a packet with: its queued samples
// go through the fixed formants, then into the output stream in the
// channel's encoding, and the queue is emptied.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "wavesynt/audio_format.h"

class aFixedFormantList;

// What a synthesizer holds for the output step. Synthesizers derive from it.
class aSampleOutput {
 public:
  // Only the output encoding's upper 12 bits choose the encoder; its
  // bytes-per-sample field counts in byte positions.
  anAudioFormat outputEncoding() const { return outputEncodingField; }
  void setOutputEncoding(anAudioFormat encoding) { outputEncodingField = encoding; }
  // Host order (the default) or most significant byte first.
  bool hostByteOrder() const { return hostByteOrderField; }
  void setHostByteOrder(bool host) { hostByteOrderField = host; }
  // The module's resonators; none means no post-filter.
  const aFixedFormantList* fixedFormants() const { return fixedFormantsField; }
  void setFixedFormants(const aFixedFormantList* formants) { fixedFormantsField = formants; }

  std::vector<int16_t>& samples() { return samplesField; }
  const std::vector<int16_t>& samples() const { return samplesField; }

  // The post-filter over the whole queue.
  void applyFixedFormants(const aFixedFormantList& formants);
  // Every queued sample, oldest first, through the encoder (one byte each)
  // or as two bytes, appended with one write; then the queue is emptied.
  void writeSamples(std::ostream& stream, anEightBitEncoder encoder);

 protected:
  aSampleOutput() = default;
  ~aSampleOutput() = default;

 private:
  std::vector<int16_t> samplesField;
  std::vector<uint8_t> bytesField;  // reused between packets
  anAudioFormat outputEncodingField = linear16Encoding;
  bool hostByteOrderField = true;
  const aFixedFormantList* fixedFormantsField = nullptr;
};

// Ends a packet's synthesis: fixed formants, encoding, write, empty queue.
std::ostream& WriteSynthesizedSamples(std::ostream& stream, aSampleOutput& synthesizer);
