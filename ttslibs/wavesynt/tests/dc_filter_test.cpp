// The offset filter of the output step.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "wavesynt/dc_filter.h"
#include "wavesynt/sample_output.h"

namespace {

constexpr float rate = 16000.0f;

// A 200 Hz tone of amplitude 3000 on an offset of 500, as a voiced stretch
// with an offset would look.
std::vector<int16_t> ToneOnOffset(size_t Count) {
  std::vector<int16_t> samples(Count);
  for (size_t n = 0; n < Count; ++n)
    samples[n] = static_cast<int16_t>(std::lround(500.0 + 3000.0 * std::sin(2.0 * std::numbers::pi * 200.0 * n / rate)));
  return samples;
}

double Mean(const std::vector<int16_t>& Samples, size_t From) {
  double sum = 0.0;
  for (size_t n = From; n < Samples.size(); ++n) sum += Samples[n];
  return sum / double(Samples.size() - From);
}

TEST(DCFilterTest, TakesTheOffsetOutAndKeepsTheTone) {
  std::vector<int16_t> samples = ToneOnOffset(16000);
  aDCFilter filter;
  filter.setCorner(20.0f, rate);
  ASSERT_TRUE(filter.on());
  filter.apply(samples.data(), samples.size());
  // After the first tenth of a second the mean is gone; the tone's peaks
  // are within a percent of 3000.
  EXPECT_LT(std::fabs(Mean(samples, 1600)), 1.0);
  int16_t peak = 0;
  for (size_t n = 1600; n < samples.size(); ++n) peak = std::max<int16_t>(peak, samples[n]);
  EXPECT_NEAR(peak, 3000, 30);
}

TEST(DCFilterTest, OffForNoCornerNoRateOrACornerAtHalfTheRate) {
  const struct {
    float corner, rate;
  } cases[] = {{0.0f, rate}, {-5.0f, rate}, {20.0f, 0.0f}, {8000.0f, rate}, {std::nanf(""), rate}};
  for (const auto& c : cases) {
    aDCFilter filter;
    filter.setCorner(c.corner, c.rate);
    EXPECT_FALSE(filter.on()) << c.corner << " Hz at " << c.rate;
    std::vector<int16_t> samples = ToneOnOffset(100);
    filter.apply(samples.data(), samples.size());
    EXPECT_EQ(samples, ToneOnOffset(100));
  }
}

TEST(DCFilterTest, AFullScaleStepSaturatesRatherThanWrapping) {
  std::vector<int16_t> samples = {-32768, -32768, 32767, 32767, -32768};
  aDCFilter filter;
  filter.setCorner(20.0f, rate);
  filter.apply(samples.data(), samples.size());
  EXPECT_EQ(samples[2], 32767);
  EXPECT_EQ(samples[4], -32768);
}

class aFilteredOutput : public aSampleOutput {};

std::string Written(aFilteredOutput& Output, const std::vector<int16_t>& Samples, size_t Stretch) {
  Output.samples() = Samples;
  std::ostringstream stream(std::ios::binary);
  while (Output.samples().size() > Stretch) WriteSynthesizedStretch(stream, Output, Stretch);
  WriteSynthesizedSamples(stream, Output);
  return stream.str();
}

TEST(DCFilterTest, OutputInStretchesIsTheOutputInOnePieceAndEachOutputStartsAtRest) {
  const std::vector<int16_t> samples = ToneOnOffset(3000);
  aFilteredOutput whole;
  whole.dcFilter().setCorner(20.0f, rate);
  const std::string once = Written(whole, samples, samples.size());
  std::vector<int16_t> expected = samples;
  aDCFilter filter;
  filter.setCorner(20.0f, rate);
  filter.apply(expected.data(), expected.size());
  ASSERT_EQ(once.size(), 2 * expected.size());
  EXPECT_EQ(once, std::string(reinterpret_cast<const char*>(expected.data()), once.size()));
  // The same output again, now in stretches of 333: the filter goes on
  // across stretches, and the second output does not inherit the first's
  // state.
  EXPECT_EQ(Written(whole, samples, 333), once);
}

}  // namespace
