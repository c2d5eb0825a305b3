// Samples per second of the concatenative synthesizer's ring synthesis:
// voiced, unvoiced and use-residual frame states pushed into rings of 2
// and 10 frames, written out in each output encoding.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <streambuf>

#include "catsynth/cat_synthesizer.h"
#include "wavesynt/audio_format.h"
#include "wavesynt/dotr_frame.h"
#include "wavesynt/fixed_formant.h"

namespace {

// Counts the bytes written and keeps none.
class aCountingBuffer : public std::streambuf {
 protected:
  // Reporting all n bytes as taken keeps the stream good. A smaller count would set its badbit,
  // and later writes would be skipped.
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return c; }
};

// Frame types repeat every five frames: three voiced, one unvoiced, one use-residual. Periods run
// from 80 to 119, on both sides of the length of 110.
void Fill(aWSFrame& state, int i) {
  state.type = i % 5 == 3 ? aDotRFrame::unvoicedFrameType
                          : (i % 5 == 4 ? aDotRFrame::useResidualFrameType : aDotRFrame::voicedFrameType);
  state.length = 110;
  state.period = static_cast<uint16_t>(80 + i % 40);
  state.amplitude = 800.0f + static_cast<float>(i % 100);
  state.inverseGain = 1.0f / state.amplitude;
  state.openQuotient = 0.6f;
  state.spectralTilt = 0.3f;
  state.aspiration = 0.2f;
  state.voicing = 0.9f;
  // The division k / 3 is in integers, so magnitudes fall in groups of three: 0.4 for k = 0 to 2,
  // 0.2 for 3 to 5, down to 0.08 for 12 and 13.
  for (unsigned k = 0; k < 14; ++k) state.k[k] = static_cast<float>((k % 2 ? 1 : -1) * (0.4 / (1 + k / 3)));
  if (state.type == aDotRFrame::useResidualFrameType)
    for (unsigned r = 0; r < state.length; ++r) state.residual[r] = static_cast<int16_t>((r * 37) % 2000 - 1000);
}

void Ring(benchmark::State& state, anAudioFormat encoding) {
  constexpr int frames = 300;
  aCatSynthesizer synthesizer(static_cast<uint16_t>(state.range(0)));
  aCatSynthesizer::aVoiceParams voice;
  aFixedFormantList formants;
  formants.addDefaultFixedFormants();
  synthesizer.initialize(encoding | 11025u, 14, voice, true, &formants);
  aBookMarkList bookMarks;
  synthesizer.setPacketBookMarks(&bookMarks);
  // Room for 66000 entries, twice the 300 * 110 nominal samples, keeps buffer growth out of the
  // timing.
  synthesizer.samples().reserve(frames * 110 * 2);
  aCountingBuffer sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    for (int i = 0; i < frames; ++i) {
      Fill(*synthesizer.beginFrame(), i);
      synthesizer.commitFrame();
    }
    // One frame stays in the ring for want of a successor; the first frame of the next iteration
    // completes it.
    synthesizer.synthesizeRing();
    WriteSynthesizedSamples(out, synthesizer);
  }
  state.SetItemsProcessed(state.iterations() * frames * 110);
}

}  // namespace

// The argument is the ring size. A ring of 2 synthesizes one frame per pass, a ring of 10 nine.
BENCHMARK_CAPTURE(Ring, linear16, linear16Encoding)->Arg(2)->Arg(10);
BENCHMARK_CAPTURE(Ring, unsigned8, unsigned8Encoding)->Arg(2)->Arg(10);
BENCHMARK_CAPTURE(Ring, segmentCode, segmentCodeEncoding)->Arg(2)->Arg(10);
BENCHMARK_CAPTURE(Ring, aLawCode, aLawCodeEncoding)->Arg(2)->Arg(10);
BENCHMARK_CAPTURE(Ring, reversedSegmentCode, reversedSegmentCodeEncoding)->Arg(2)->Arg(10);
