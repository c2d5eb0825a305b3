// The fixed-formant resonators: coefficients, the list rules and the post-filter.
#include "wavesynt/fixed_formant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct aPair {
  uint32_t frequency, bandwidth;
};

std::vector<aPair> Pairs(const aFixedFormantList& list) {
  std::vector<aPair> pairs;
  for (const aFixedFormant& f : list.formants()) pairs.push_back({f.frequency, f.bandwidth});
  return pairs;
}

void ExpectDefaultPair(const aFixedFormantList& list) {
  const std::vector<aPair> pairs = Pairs(list);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].frequency, 233u);
  EXPECT_EQ(pairs[1].frequency, 3650u);
  EXPECT_EQ(pairs[0].bandwidth, 1900u);
  EXPECT_EQ(pairs[1].bandwidth, 1900u);
}

TEST(FixedFormantTest, DefaultPairAt8000Hz) {
  aFixedFormantList list;
  list.addDefaultFixedFormants();
  ExpectDefaultPair(list);
  EXPECT_NEAR(list.formants()[0].c2, 0.2249, 1e-4);
  EXPECT_NEAR(list.formants()[0].c1, -0.9326, 1e-4);
  EXPECT_NEAR(list.formants()[1].c1, 0.9128, 1e-4);
}

TEST(FixedFormantTest, UpdateRules) {
  // Opened at 8000 Hz without options: the default pair; at 11025 Hz: none.
  aFixedFormantList at8000;
  at8000.updateFixedFormants(false, 8000.0f);
  ExpectDefaultPair(at8000);
  aFixedFormantList at11025;
  at11025.updateFixedFormants(false, 11025.0f);
  EXPECT_TRUE(at11025.empty());

  // 8000 then 11025 keeps both, recomputed.
  at8000.updateFixedFormants(false, 11025.0f);
  ExpectDefaultPair(at8000);
  EXPECT_NEAR(at8000.formants()[0].c2, 0.338640, 1e-6);
  EXPECT_NEAR(at8000.formants()[1].c2, 0.338640, 1e-6);
  EXPECT_NEAR(at8000.formants()[0].c1, -1.153611, 1e-6);
  EXPECT_NEAR(at8000.formants()[1].c1, 0.567509, 1e-6);

  // A second update at 8000 recomputes, it does not add the pair again.
  at8000.updateFixedFormants(false, 8000.0f);
  ExpectDefaultPair(at8000);

  // The module's own resonators are recomputed, never joined by the defaults.
  aFixedFormantList own;
  own.add(500, 100, 8000.0f);
  own.updateFixedFormants(false, 8000.0f);
  ASSERT_EQ(own.formants().size(), 1u);
  EXPECT_EQ(own.formants()[0].frequency, 500u);

  // "-noff": empty at every rate.
  at8000.updateFixedFormants(true, 8000.0f);
  EXPECT_TRUE(at8000.empty());
}

TEST(FixedFormantTest, RateZeroLeavesTheListAsItWas) {
  aFixedFormantList list;
  list.addDefaultFixedFormants();
  const aFixedFormant before = list.formants()[1];
  list.updateFixedFormants(false, 0.0f);
  ASSERT_EQ(list.formants().size(), 2u);
  EXPECT_EQ(list.formants()[1].c1, before.c1);
  EXPECT_EQ(list.formants()[1].c2, before.c2);
  EXPECT_FALSE(std::isnan(list.formants()[0].c1));

  aFixedFormant formant;
  formant.compute(233, 1900, 8000.0f);
  const float c1 = formant.c1;
  formant.compute(400, 100, 0.0f);
  EXPECT_EQ(formant.frequency, 233u);
  EXPECT_EQ(formant.c1, c1);
}

class aPostFilterTest : public ::testing::Test {
 protected:
  aPostFilterTest() { list.addDefaultFixedFormants(); }
  aFixedFormantList list;
};

TEST_F(aPostFilterTest, ShortQueuesPassUnchanged) {
  for (std::size_t count = 0; count <= 2; ++count) {
    std::vector<int16_t> samples(count, 1234);
    list.apply(samples.data(), samples.size());
    EXPECT_EQ(samples, std::vector<int16_t>(count, 1234)) << count;
  }
}

TEST_F(aPostFilterTest, FirstTwoSamplesUnchangedAndUnityGainAtZeroHertz) {
  // A constant input settles on itself: g = 1 + c1 + c2.
  std::vector<int16_t> samples(400, 1000);
  samples[0] = 7;
  samples[1] = -9;
  list.apply(samples.data(), samples.size());
  EXPECT_EQ(samples[0], 7);
  EXPECT_EQ(samples[1], -9);
  EXPECT_NE(samples[2], 1000);
  EXPECT_NEAR(samples.back(), 1000, 1);
}

TEST_F(aPostFilterTest, EachPacketStartsAfresh) {
  std::vector<int16_t> first = {100, 200, 300, 400, 500};
  std::vector<int16_t> second = first;
  list.apply(first.data(), first.size());
  list.apply(second.data(), second.size());
  EXPECT_EQ(first, second);
}

TEST(PostFilterSaturationTest, LoudOutputSaturatesInsteadOfWrapping) {
  // At 3650 Hz the gain at 0 Hz is about 2.14: a full-scale step overshoots
  // (its low 16 bits would be about 4600).
  aFixedFormantList high;
  high.add(3650, 1900, 8000.0f);
  std::vector<int16_t> up = {0, 0, 32767};
  std::vector<int16_t> down = {0, 0, -32768};
  high.apply(up.data(), up.size());
  high.apply(down.data(), down.size());
  EXPECT_EQ(up[2], 32767);
  EXPECT_EQ(down[2], -32768);
}

}  // namespace
