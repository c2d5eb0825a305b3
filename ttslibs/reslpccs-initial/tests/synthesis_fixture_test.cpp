// The synthesizer's output for a fixed set of frames, pinned by checksums
// taken before the filter, the overlap-add and the line spectral conversion
// were made faster: any change of a sample or a coefficient bit shows here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "reslpccs/pitchmark_math.h"
#include "reslpccs/synthesizer.h"

namespace {

// A small deterministic generator, the same on every platform.
struct aSequence {
  uint32_t state;
  uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  uint32_t below(uint32_t Limit) { return next() % Limit; }
};

uint64_t Fnv(uint64_t Hash, const void* Bytes, size_t Count) {
  const auto* p = static_cast<const unsigned char*>(Bytes);
  for (size_t i = 0; i < Count; ++i) Hash = (Hash ^ p[i]) * 0x100000001B3ull;
  return Hash;
}

constexpr uint64_t fnvStart = 0xCBF29CE484222325ull;

// Codes of a stable order-N filter: ascending angles dealt out alternately
// to the two halves.
std::vector<int32_t> StableCodes(aSequence& Random, unsigned N) {
  std::vector<int32_t> angles(N);
  for (auto& a : angles) a = int32_t(300 + Random.below(64900));
  std::sort(angles.begin(), angles.end());
  for (unsigned i = 1; i < N; ++i) angles[i] = std::max(angles[i], angles[i - 1] + 40);
  std::vector<int32_t> codes(N);
  for (unsigned i = 0; i < N; ++i) codes[(i % 2) * (N / 2) + i / 2] = std::min(angles[i], 65535);
  return codes;
}

struct aRun {
  bool reversal;
  float deEmphasis;
  uint16_t poolSize;
  uint32_t seed;
};

// Hash of every sample made from 600 frames of the run's settings.
uint64_t SynthesisChecksum(const aRun& Run) {
  constexpr uint16_t order = 16;
  aResLPCCatSynthesizer synth(Run.reversal, Run.deEmphasis);
  synth.configure(0x12103E80, true, order, 100.0f, nullptr, Run.poolSize);
  synth.pool().start();
  aSequence random{Run.seed};
  uint64_t hash = fnvStart;
  for (int n = 0; n < 600; ++n) {
    aResLPCSynthesisFrame* frame = synth.pool().current();
    // Lead-ins up to past the frame storage, mains up to past the longest.
    frame->leadInLength = n % 50 == 7 ? 0 : 20 + random.below(n % 97 == 3 ? 1100 : 300);
    frame->mainLength = 20 + random.below(n % 89 == 5 ? 900 : 300);
    const uint32_t amplitude = n % 31 == 4 ? 30000 : 1 + random.below(6000);
    for (auto& s : frame->leadInSamples) s = int16_t(int32_t(random.below(2 * amplitude + 1)) - int32_t(amplitude));
    for (auto& s : frame->mainSamples) s = int16_t(int32_t(random.below(2 * amplitude + 1)) - int32_t(amplitude));
    const std::vector<int32_t> codes = StableCodes(random, order);
    LineSpectralToCoefficients(codes.data(), order, frame->coefficients.data());
    // Mostly speech levels; now and then loud enough to reach the limits.
    frame->level = n % 43 == 11 ? 12.0f : float(random.below(900)) / 100.0f;
    frame->gain = n % 5 == 0 ? 0.7f : 1.0f;
    frame->reverse = random.below(3) == 0;
    frame->unvoiced = frame->reverse ? 1 : 0;
    if (synth.pool().commit()) synth.flush();
  }
  synth.flush();
  const std::vector<int16_t>& samples = synth.samples();
  EXPECT_GT(samples.size(), 60000u);
  return Fnv(hash, samples.data(), samples.size() * sizeof(int16_t));
}

}  // namespace

TEST(ResLPCSynthesisFixture, SamplesMatchThePinnedChecksums) {
  const struct {
    aRun run;
    uint64_t checksum;
  } cases[] = {
      {{true, 0.0f, 2, 1}, 0xb4b606e62aca03b1ull},
      {{true, 0.9f, 2, 2}, 0x86380f607745a2ffull},
      {{false, 0.0f, 1, 3}, 0x1b156f3ce431081ull},
      {{true, 0.0f, 5, 4}, 0xced17ab4e086407aull},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SynthesisChecksum(c.run), c.checksum)
        << std::hex << "reversal " << c.run.reversal << ", de-emphasis " << c.run.deEmphasis << ", pool "
        << c.run.poolSize << ", got 0x" << SynthesisChecksum(c.run);
}

TEST(ResLPCSynthesisFixture, CoefficientsMatchThePinnedChecksum) {
  // Every code value, in every position of an order-16 and an order-4 set.
  uint64_t hash = fnvStart;
  for (unsigned order : {4u, 16u}) {
    std::vector<int32_t> codes(order);
    std::vector<float> a(order);
    for (int32_t value = 0; value <= 65535; value += 7) {
      for (unsigned k = 0; k < order; ++k) codes[k] = (value + int32_t(k) * 4099) % 65536;
      LineSpectralToCoefficients(codes.data(), order, a.data());
      hash = Fnv(hash, a.data(), a.size() * sizeof(float));
    }
  }
  EXPECT_EQ(hash, 0x31d26514d39b9ac3ull) << std::hex << "got 0x" << hash;
}
