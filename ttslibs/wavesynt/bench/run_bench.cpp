// Samples per second of the wave synthesizer's playback over a generated
// stream of voiced, unvoiced and use-residual records (filter order 14), at
// interpolation intervals 1 and 8, for each output encoding.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "wavesynt/fixed_formant.h"
#include "wavesynt/wave_synthesizer.h"

namespace {

// One frame object is reused for every record, so each write must happen before the next record's
// words are set.
std::string GeneratedStream(std::size_t& samples) {
  aDotRFrameCommonInfo info;
  std::ostringstream stream(std::ios::binary);
  aDotRFrame frame(info);
  frame.setMarkerWord(0x8000);
  // Set before the view is requested, because commandInterface() returns null unless the type word
  // matches.
  frame.setTypeWord(0x8000);
  aDotRFrame::aCommandFrame& commands = *frame.commandInterface();
  commands.appendCommand(resetCommand, {});
  commands.appendCommand(samplingRateCommand, {11025});
  commands.appendCommand(filterOrderCommand, {14});
  commands.appendCommand(openQuotientCommand, {9830});
  commands.appendCommand(spectralTiltCommand, {4915});
  commands.appendCommand(aspirationCommand, {6554});
  commands.appendCommand(dampingCommand, {819});
  // Commands and data share the same record words, so this goes out before the loop overwrites
  // them.
  WriteFrameRecord(stream, frame);
  samples = 0;
  for (int i = 0; i < 300; ++i) {
    // Each run of five records is three voiced, one unvoiced and one use-residual.
    const uint16_t type = i % 5 == 3 ? 1 : (i % 5 == 4 ? 2 : 3);
    frame.setTypeWord(type);
    aDataFrameInterface<aDotRFrame>& view = *frame.dataInterface(type);
    view.setPitch(static_cast<int16_t>(type == 3 ? 1000 + 7 * (i % 40) : 2000));
    view.setLength(110);
    view.setGain(static_cast<int16_t>(800 + i % 100));
    // Signs alternate from negative and the size halves every three coefficients: -6000, 6000,
    // -6000, 3000, down to 375 at k = 13.
    for (unsigned k = 0; k < 14; ++k)
      view.setCoefficient(k, static_cast<int16_t>((k % 2 ? 1 : -1) * (6000 >> (k / 3))));
    // Fills exactly length() words, the number written after the record. The unsigned subtraction
    // wraps, and the cast brings it back to -1000 .. 999.
    if (type == 2)
      for (unsigned r = 0; r < 110; ++r)
        frame.useResidualInterface()->setResidual(r, static_cast<int16_t>((r * 37) % 2000 - 1000));
    WriteFrameRecord(stream, frame);
    // Counts nominal lengths, 300 x 110 = 33000; voiced frames may run past theirs.
    samples += 110;
  }
  return stream.str();
}

void Run(benchmark::State& state, anAudioFormat encoding) {
  std::size_t samples = 0;
  const std::string bytes = GeneratedStream(samples);
  // Left empty, so no resonator filtering is timed.
  aFixedFormantList formants;
  aBookMarkList bookMarks;
  float carry = 0.0f;
  for (auto _ : state) {
    // Built inside the timed loop, so construction and stream setup count too.
    aWaveSynthesizer synthesizer(bookMarks, carry);
    synthesizer.setOutputEncoding(encoding);
    synthesizer.setFixedFormants(&formants);
    synthesizer.settings().interpolationInterval = static_cast<uint16_t>(state.range(0));
    synthesizer.commonInfo().samplingRate = 11025.0f;
    synthesizer.samples().reserve(samples + 4096);
    std::istringstream input(bytes, std::ios::binary);
    std::ostringstream output(std::ios::binary);
    synthesizer.run(input, output);
    benchmark::DoNotOptimize(output.str().size());
  }
  // Based on the nominal count, not on the samples actually queued.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
}

// Each Arg value reaches Run as state.range(0), the interpolation interval.
BENCHMARK_CAPTURE(Run, Linear16, linear16Encoding)->Arg(1)->Arg(8);
BENCHMARK_CAPTURE(Run, Unsigned8, unsigned8Encoding)->Arg(1)->Arg(8);
BENCHMARK_CAPTURE(Run, SegmentCode, segmentCodeEncoding)->Arg(1)->Arg(8);
BENCHMARK_CAPTURE(Run, ALawCode, aLawCodeEncoding)->Arg(1)->Arg(8);
BENCHMARK_CAPTURE(Run, ReversedSegmentCode, reversedSegmentCodeEncoding)->Arg(1)->Arg(8);

}  // namespace
