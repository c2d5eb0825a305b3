// The output step: post-filter, encoding and one write per packet.

#include "wavesynt/sample_output.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "wavesynt/fixed_formant.h"

void aSampleOutput::applyFixedFormants(const aFixedFormantList& formants, std::size_t count) {
  // The minimum turns allSamples into the real queue length. The state member carries each
  // resonator's last outputs on to the next stretch.
  formants.apply(samplesField.data(), std::min(count, samplesField.size()), fixedFormantStateField);
}

void aSampleOutput::writeSamples(std::ostream& stream, anEightBitEncoder encoder, std::size_t count) {
  count = std::min(count, samplesField.size());
  // Host order is least significant byte first on the target.
  const bool lowFirst = hostByteOrderField == (std::endian::native == std::endian::little);
  if (encoder == nullptr && lowFirst && std::endian::native == std::endian::little) {
    // The samples' own bytes are the words to write: no copy.
    if (count > 0)
      stream.write(reinterpret_cast<const char*>(samplesField.data()), static_cast<std::streamsize>(2 * count));
  } else {
    if (encoder != nullptr) {
      // Resizing sets the exact number of bytes to write, one per sample here and two below,
      // whatever the previous packet left in the buffer.
      bytesField.resize(count);
      for (std::size_t i = 0; i < count; ++i) bytesField[i] = encoder(samplesField[i], encoderGain);
    } else {
      bytesField.resize(2 * count);
      uint8_t* out = bytesField.data();
      for (std::size_t i = 0; i < count; ++i) {
        const auto word = static_cast<uint16_t>(samplesField[i]);
        // The sample 0x1234 goes out as 34 12 with the low byte first, otherwise as 12 34.
        out[2 * i + (lowFirst ? 0 : 1)] = static_cast<uint8_t>(word);
        out[2 * i + (lowFirst ? 1 : 0)] = static_cast<uint8_t>(word >> 8);
      }
    }
    if (!bytesField.empty())
      stream.write(reinterpret_cast<const char*>(bytesField.data()),
                   static_cast<std::streamsize>(bytesField.size()));
  }
  // Only the samples handed to the stream leave, whether or not the write succeeded; the rest move
  // to the front for the next stretch.
  samplesField.erase(samplesField.begin(), samplesField.begin() + static_cast<std::ptrdiff_t>(count));
}

std::ostream& WriteSynthesizedStretch(std::ostream& stream, aSampleOutput& synthesizer, std::size_t count) {
  const anEightBitEncoder encoder = EncoderFor(synthesizer.outputEncoding());
  // Filtering works on linear samples, so it must come before encoding. Both steps need the same
  // count: a larger one here would filter the samples left in the queue a second time later.
  if (synthesizer.fixedFormants() != nullptr) synthesizer.applyFixedFormants(*synthesizer.fixedFormants(), count);
  synthesizer.writeSamples(stream, encoder, count);
  return stream;
}

std::ostream& WriteSynthesizedSamples(std::ostream& stream, aSampleOutput& synthesizer) {
  WriteSynthesizedStretch(stream, synthesizer, aSampleOutput::allSamples);
  // Must follow the write: the reset makes the next output's filter start from its own first two
  // samples instead of this output's tail.
  synthesizer.endOutput();
  return stream;
}
