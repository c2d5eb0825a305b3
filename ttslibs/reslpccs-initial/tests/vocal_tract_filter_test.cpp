#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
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

TEST(ResLPCVocalTractFilter, TwoFramesSideBySideGiveEachFramesRecursionToTheBit) {
  // Random frames of unequal lengths (either lane the longer, lead-ins and
  // main stretches up to their limits), some with filters that blow up to
  // infinity and NaN: each lane must match its frame filtered alone.
  std::mt19937 random(69);
  std::uniform_real_distribution<float> coefficient(-1.5f, 1.5f);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  for (uint16_t order : {0, 2, 16, 18}) {
    aFilter filter;
    filter.resize(order);
    for (int trial = 0; trial < 40; ++trial) {
      struct aFrame {
        std::vector<float> a;
        std::vector<int16_t> leadIn, main;
      } frames[2];
      for (int l = 0; l < 2; ++l) {
        const float scale = trial % 4 == 3 ? 2.0f : 0.25f;
        for (uint16_t j = 0; j < order; ++j) frames[l].a.push_back(scale * coefficient(random));
        const size_t lengths[][2] = {{1024, 800}, {0, 1}, {0, 0}};
        const size_t leadIn = trial < 3 ? lengths[trial][l] : size_t(random() % 400);
        const size_t main = trial < 3 ? lengths[trial][1 - l] : size_t(random() % 400);
        for (size_t i = 0; i < leadIn; ++i) frames[l].leadIn.push_back(int16_t(sample(random)));
        for (size_t i = 0; i < main; ++i) frames[l].main.push_back(int16_t(sample(random)));
      }
      aFilter::aStretch stretches[2];
      for (int l = 0; l < 2; ++l)
        stretches[l] = {frames[l].a.data(), frames[l].leadIn.data(), uint32_t(frames[l].leadIn.size()),
                        frames[l].main.data(), uint32_t(frames[l].main.size())};
      filter.runPair(stretches[0], stretches[1]);
      for (unsigned l = 0; l < 2; ++l) {
        std::vector<int16_t> whole = frames[l].leadIn;
        whole.insert(whole.end(), frames[l].main.begin(), frames[l].main.end());
        const std::vector<float> expected = DirectRecursion(frames[l].a, whole);
        const float* got = filter.output(l);
        for (size_t i = 0; i < whole.size(); ++i) {
          // Bits, so that NaN equals NaN and 0 differs from -0.
          uint32_t gotBits, expectedBits;
          std::memcpy(&gotBits, got + i, 4);
          std::memcpy(&expectedBits, &expected[i], 4);
          ASSERT_EQ(gotBits, expectedBits) << "order " << order << ", trial " << trial << ", lane " << l
                                           << ", sample " << i;
        }
      }
    }
  }
}
