#pragma once
// The output step every synthesizer ends a packet with: its queued samples
// go through the fixed formants, then into the output stream in the
// channel's encoding, and the queue is emptied.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "wavesynt/audio_format.h"
#include "wavesynt/fixed_formant.h"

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

  static constexpr std::size_t allSamples = SIZE_MAX;

  // The post-filter over the first count queued samples, going on from
  // where the stretch written before left it.
  void applyFixedFormants(const aFixedFormantList& formants, std::size_t count = allSamples);
  // The first count queued samples, oldest first, through the encoder (one
  // byte each) or as two bytes, appended with one write; then they leave
  // the queue.
  void writeSamples(std::ostream& stream, anEightBitEncoder encoder, std::size_t count = allSamples);
  // The next output starts afresh (the post-filter too).
  void endOutput() { fixedFormantStateField = aFixedFormantState(); }

 protected:
  aSampleOutput() = default;
  ~aSampleOutput() = default;

 private:
  std::vector<int16_t> samplesField;
  std::vector<uint8_t> bytesField;  // reused between packets
  anAudioFormat outputEncodingField = linear16Encoding;
  bool hostByteOrderField = true;
  const aFixedFormantList* fixedFormantsField = nullptr;
  aFixedFormantState fixedFormantStateField;
};

// Ends a packet's synthesis: fixed formants, encoding, write, empty queue.
std::ostream& WriteSynthesizedSamples(std::ostream& stream, aSampleOutput& synthesizer);
// The same for the first count samples of an output that goes on: the
// rest stay queued, and the post-filter goes on over them later.
std::ostream& WriteSynthesizedStretch(std::ostream& stream, aSampleOutput& synthesizer, std::size_t count);
