// Samples per second of the all-pole filter alone: order-16 frames of a
// 160-sample lead-in and a 160-sample main stretch, the shape of a voiced
// pitch period at 16 kHz; one frame alone, and two side by side.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "reslpccs/synthesizer.h"

namespace {

constexpr uint16_t order = 16;
constexpr uint32_t stretch = 160;

struct aFrameInput {
  std::array<float, order> a{};
  std::array<int16_t, stretch> leadIn{}, main{};

  aFrameInput() {
    for (uint16_t j = 0; j < order; ++j) a[j] = 0.9f * std::sin(0.7f * float(j + 1)) / float(j + 1);
    for (uint32_t i = 0; i < stretch; ++i) {
      leadIn[i] = int16_t((i * 37) % 2001 - 1000);
      main[i] = int16_t((i * 53) % 4001 - 2000);
    }
  }
  aResLPCCatSynthesizer::aVTractFilter::aStretch stretchOf() const {
    return {a.data(), leadIn.data(), stretch, main.data(), stretch};
  }
};

void BM_VocalTractFilter(benchmark::State& state) {
  const aFrameInput input;
  const auto& [a, leadIn, main] = input;
  aResLPCCatSynthesizer::aVTractFilter filter;
  filter.resize(order);
  for (auto _ : state) {
    filter.clear(a.data());
    filter.run(leadIn.data(), stretch);
    filter.run(main.data(), stretch);
    benchmark::DoNotOptimize(filter.output()[2 * stretch - 1]);
  }
  state.counters["samples/s"] =
      benchmark::Counter(double(state.iterations()) * 2 * stretch, benchmark::Counter::kIsRate);
}

void BM_VocalTractFilterPair(benchmark::State& state) {
  const aFrameInput input;
  aResLPCCatSynthesizer::aVTractFilter filter;
  filter.resize(order);
  for (auto _ : state) {
    filter.runPair(input.stretchOf(), input.stretchOf());
    benchmark::DoNotOptimize(filter.output(1)[2 * stretch - 1]);
  }
  state.counters["samples/s"] =
      benchmark::Counter(double(state.iterations()) * 4 * stretch, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_VocalTractFilter);
BENCHMARK(BM_VocalTractFilterPair);

}  // namespace
