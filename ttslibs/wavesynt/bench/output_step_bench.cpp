// Samples per second of the output step: fixed formants (none or the
// default pair), encoding and the write, for each output encoding.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "chanpack/binary_stream.h"
#include "wavesynt/fixed_formant.h"
#include "wavesynt/sample_output.h"

namespace {

class aBenchOutput : public aSampleOutput {};

constexpr std::size_t packetSamples = 11025;

// The preparation stands outside the timed loop, so just the refill, the new stream and the output
// step itself are measured.
void OutputStep(benchmark::State& state, anAudioFormat encoding, bool hostOrder) {
  const bool withFormants = state.range(0) != 0;
  aFixedFormantList formants;
  if (withFormants) formants.addDefaultFixedFormants();
  std::vector<int16_t> packet(packetSamples);
  // A fixed pattern between -10000 and 9999, so runs can be compared: sample 0 is -10000 and
  // sample 1 is 7919 - 10000 = -2081.
  for (std::size_t i = 0; i < packet.size(); ++i)
    packet[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
  aBenchOutput output;
  output.setOutputEncoding(encoding);
  output.setHostByteOrder(hostOrder);
  output.setFixedFormants(&formants);
  // Room is reserved once, so the refill in the loop need not allocate.
  output.samples().reserve(packetSamples);
  for (auto _ : state) {
    // Refilled each round, so every round starts from the same samples whatever the last one did
    // to them.
    output.samples().assign(packet.begin(), packet.end());
    anOutputBinaryStream stream(2 * packetSamples);
    WriteSynthesizedSamples(stream, output);
    // Keeps the compiler from dropping output that nothing reads.
    benchmark::DoNotOptimize(stream.buffer().data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * packetSamples));
}

// Each encoding runs twice: argument 0 without formants, 1 with the default ones.
BENCHMARK_CAPTURE(OutputStep, Linear16Host, linear16Encoding, true)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(OutputStep, Linear16Reversed, linear16Encoding, false)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(OutputStep, Unsigned8, unsigned8Encoding, true)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(OutputStep, SegmentCode, segmentCodeEncoding, true)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(OutputStep, ALawCode, aLawCodeEncoding, true)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(OutputStep, ReversedSegmentCode, reversedSegmentCodeEncoding, true)->Arg(0)->Arg(1);

}  // namespace
