// Cost of turning one 16th-order frame into line spectral frequency codes,
// and of one frame's level measurement, the two per-frame steps of the
// voice conversion.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "voicedata/line_spectral.h"
#include "voicedata/unit_record.h"

namespace {

// a1 .. a16 of eight resonances of radius 0.95.
std::vector<double> Filter() {
  std::vector<double> a{1.0};
  for (int r = 0; r < 8; ++r) {
    const double w = 2.0 * std::numbers::pi * (400.0 + 900.0 * r) / 16000.0;
    const double q[3] = {1.0, -2.0 * 0.95 * std::cos(w), 0.95 * 0.95};
    std::vector<double> next(a.size() + 2, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
      for (int j = 0; j < 3; ++j) next[i + j] += a[i] * q[j];
    a = next;
  }
  return std::vector<double>(a.begin() + 1, a.end());
}

void BM_LineSpectralCodes(benchmark::State& state) {
  const std::vector<double> a = Filter();
  uint16_t codes[16];
  for (auto _ : state) {
    benchmark::DoNotOptimize(CoefficientsToLineSpectralCodes(a.data(), 16, codes));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineSpectralCodes);

void BM_FrameLevel(benchmark::State& state) {
  const std::vector<double> a = Filter();
  const std::vector<float> coefficients(a.begin(), a.end());
  std::vector<int16_t> residual(480);
  for (size_t i = 0; i < residual.size(); ++i) residual[i] = static_cast<int16_t>((i * 7919) % 200 - 100);
  for (auto _ : state)
    benchmark::DoNotOptimize(MeasureFrameLevel(residual.data(), 0, 160, 320, 160, coefficients.data(), 16));
}
BENCHMARK(BM_FrameLevel);

}  // namespace
