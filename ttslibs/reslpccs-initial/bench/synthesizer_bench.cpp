// Samples per second of the overlap-add synthesizer and the output step,
// over synthetic frames (16 coefficients, lead-in and main of 100 to 200).
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

#include "output_encodings.h"
#include "reslpccs/synthesizer.h"

namespace {

// Each iteration fills and commits eight frames, as many as configure() was given, then flushes
// the synthesizer and writes its samples. Filling the frames is part of the measured time.
void BM_FlushAndWrite(benchmark::State& state) {
  const auto format = static_cast<anAudioFormat>(state.range(0)) | 16000;
  constexpr uint16_t frames = 8;
  aResLPCCatSynthesizer synth(true, 0.9f);
  synth.configure(format, true, 16, 100.0f, nullptr, frames);
  synth.pool().start();
  std::ostringstream out;
  uint64_t samples = 0;
  unsigned n = 0;
  for (auto _ : state) {
    for (uint16_t f = 0; f < frames; ++f, ++n) {
      aResLPCSynthesisFrame* frame = synth.pool().current();
      // Lengths run from 100 to 200. The factor 7 shares no divisor with 101, so main lengths also
      // take every value, but in another order: frame 1 has 101 and 107.
      frame->leadInLength = 100 + n % 101;
      frame->mainLength = 100 + (n * 7) % 101;
      for (uint32_t i = 0; i < frame->leadInLength; ++i) frame->leadInSamples[i] = int16_t((i * 37 + n) % 2001 - 1000);
      for (uint32_t i = 0; i < frame->mainLength; ++i) frame->mainSamples[i] = int16_t((i * 53 + n) % 2001 - 1000);
      for (unsigned k = 0; k < 16; ++k) frame->coefficients[k] = 0.05f * std::sin(float(k + n));
      frame->level = 7.0f;
      frame->reverse = (n & 1) != 0;
      synth.pool().commit();
      samples += frame->mainLength;
    }
    synth.flush();
    // Emptied each time so that the stream does not grow with the number of iterations.
    out.str(std::string());
    WriteSynthesizedSamples(out, synth);
  }
  state.counters["samples/s"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FlushAndWrite)->Apply(ForEachOutputEncoding);

}  // namespace
