#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reslpccs/synthesizer.h"

namespace {

using aFilter = aResLPCCatSynthesizer::aVTractFilter;

// The recursion as written: a state of N outputs shifted every sample, the
// sum from the last coefficient down to the first in double precision.
std::vector<float> DirectRecursion(const std::vector<float>& a, const std::vector<int16_t>& x) {
  std::vector<float> state(a.size(), 0.0f), y;
  for (int16_t input : x) {
    double sum = 0.0;
    for (size_t j = a.size(); j-- > 0;) sum += double(a[j]) * state[j];
    const float out = static_cast<float>(input - sum);
    if (!state.empty()) {
      for (size_t j = state.size() - 1; j > 0; --j) state[j] = state[j - 1];
      state[0] = out;
    }
    y.push_back(out);
  }
  return y;
}

}  // namespace

TEST(ResLPCVocalTractFilter, EveryOrderGivesTheDirectRecursionToTheBit) {
  // 16 is the inventories' order, with a loop of its own; the others share one.
  for (uint16_t order : {0, 1, 4, 16, 18}) {
    std::vector<float> a(order);
    for (uint16_t j = 0; j < order; ++j) a[j] = 0.9f * std::sin(0.7f * float(j + 1)) / float(j + 1);
    std::vector<int16_t> leadIn(300), main(500);
    for (size_t i = 0; i < leadIn.size(); ++i) leadIn[i] = int16_t((i * 37) % 2001 - 1000);
    for (size_t i = 0; i < main.size(); ++i) main[i] = int16_t((i * 53) % 4001 - 2000);
    std::vector<int16_t> whole = leadIn;
    whole.insert(whole.end(), main.begin(), main.end());
    const std::vector<float> expected = DirectRecursion(a, whole);

    aFilter filter;
    filter.resize(order);
    // Twice: the second frame starts from a cleared state again.
    for (int frame = 0; frame < 2; ++frame) {
      filter.clear(a.data());
      filter.run(leadIn.data(), static_cast<uint32_t>(leadIn.size()));
      filter.run(main.data(), static_cast<uint32_t>(main.size()));
      const std::vector<float> got(filter.output(), filter.output() + whole.size());
      ASSERT_EQ(got, expected) << "order " << order << ", frame " << frame;
    }
  }
}
