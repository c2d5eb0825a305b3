// Fuzz target: whole frame streams played by the wave synthesizer, as given
// and with every word's bytes exchanged, into 16-bit and 8-bit output.
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "wavesynt/fixed_formant.h"
#include "wavesynt/wave_synthesizer.h"

namespace {

void Play(const std::string& bytes, anAudioFormat encoding, const aFixedFormantList& formants) {
  aBookMarkList bookMarks;
  float carry = 0.0f;
  aWaveSynthesizer synthesizer(bookMarks, carry);
  synthesizer.setOutputEncoding(encoding);
  synthesizer.setFixedFormants(&formants);
  synthesizer.commonInfo().samplingRate = 11025.0f;
  std::istringstream input(bytes, std::ios::binary);
  std::ostringstream output(std::ios::binary);
  try {
    synthesizer.run(input, output);
  } catch (const std::runtime_error&) {
    // "invalid version": the samples so far are written all the same.
  }
  const uint32_t bytesPerSample = BytesPerSample(encoding);
  for (const auto& point : bookMarks) {
    if (point->element().type() == invalidBookMark) __builtin_trap();
    if (point->location() > output.str().size() || point->location() % bytesPerSample != 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string swapped = bytes;
  for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  aFixedFormantList formants;
  formants.addDefaultFixedFormants();
  Play(bytes, linear16Encoding, formants);
  Play(swapped, segmentCodeEncoding, aFixedFormantList());
  return 0;
}
