#include "reslpccs/unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "unit_files.h"
#include "reslpccs/pitchmark_math.h"

namespace {

TEST(ResLPCUnitTest, ReadsEveryTableInBothByteOrders) {
  for (bool swapped : {false, true}) {
    auto inventory = UnitInventory({}, swapped);
    ASSERT_NE(inventory, nullptr);
    aResLPCUnit unit;
    ASSERT_TRUE(unit.enter(*inventory, 16));
    EXPECT_EQ(unit.segmentCount(), 1);
    EXPECT_EQ(unit.segmentStart(1), 10);
    EXPECT_EQ(unit.closureEnd(0), 4);
    EXPECT_EQ(unit.pitchmark(2), 9);
    EXPECT_EQ(unit.residual(9), 109);
    EXPECT_EQ(unit.unvoiced(1), 1);
    EXPECT_EQ(unit.code(2, 3), 23);
    EXPECT_EQ(unit.gainCode(2), 1002);
    int16_t samples[3];
    unit.copyResidual(5, 3, samples);
    EXPECT_EQ(samples[2], 107);
  }
}

TEST(ResLPCUnitTest, UnitsOutsideTheInventoryAreRefused) {
  struct Case { const char* name; aUnitLayout layout; uint32_t offset; };
  aUnitLayout onePitchmark;
  onePitchmark.header = {1, 1, 10};
  onePitchmark.pitchmarks = {2};
  aUnitLayout unordered;
  unordered.pitchmarks = {2, 2, 9};
  aUnitLayout beyondResidual;
  beyondResidual.pitchmarks = {2, 5, 11};
  aUnitLayout truncated;
  truncated.dropBytes = 1;
  const Case cases[] = {
      {"one pitchmark", onePitchmark, 16}, {"unordered", unordered, 16}, {"beyond residual", beyondResidual, 16},
      {"truncated", truncated, 16},       {"offset past end", {}, 4000},  {"offset near end", {}, 0xFFFFFFFE},
  };
  for (const Case& c : cases) {
    auto inventory = UnitInventory(c.layout, false);
    ASSERT_NE(inventory, nullptr);
    aResLPCUnit unit;
    EXPECT_FALSE(unit.enter(*inventory, c.offset)) << c.name;
  }
}

TEST(ResLPCUnitTest, SegmentPartLengths) {
  // Segment 0: closure 0..4, burst 4..10; segment 1: no closure, burst
  // 10..20; segment 2: closure 20..25, no burst as x3 is 0.
  struct Case { unsigned s; uint32_t closure, burst; };
  aUnitLayout layout;
  layout.header = {3, 3, 40};
  layout.segments = {0, 4, 10, 0, 20, 25, 0};
  const Case cases[] = {{0, 4, 6}, {1, 0, 10}, {2, 5, 0}, {3, 0, 0}};
  auto inventory = UnitInventory(layout, false);
  ASSERT_NE(inventory, nullptr);
  aResLPCUnit unit;
  ASSERT_TRUE(unit.enter(*inventory, 16));
  for (const Case& c : cases) {
    uint32_t closure = 99, burst = 99;
    unit.segmentPartLengths(c.s, closure, burst);
    EXPECT_EQ(closure, c.closure) << c.s;
    EXPECT_EQ(burst, c.burst) << c.s;
  }
}

TEST(ResLPCPitchmarkMathTest, PeriodFollowsContourWithLimits) {
  struct Case { int32_t value; uint32_t period; };
  const Case cases[] = {{30000, 64}, {1000, 400}, {0, 400}, {4000, 400}, {10000, 160}, {25000, 64}, {25001, 64}};
  for (const Case& c : cases) EXPECT_EQ(TargetPeriod(16000, c.value), c.period) << c.value;
}

TEST(ResLPCPitchmarkMathTest, CoefficientsFromLineSpectralCodes) {
  // Angles pi/3 twice (1 - z + z^2) and 2 pi/3 twice (1 + z + z^2): the
  // average of the two products is 1 + 5 z^2 + 3 z^4.
  struct Case { std::vector<int32_t> codes; std::vector<float> expected; };
  const Case cases[] = {
      {{21845, 21845, 43690, 43690}, {0, 5, 0, 3}},
      {{32768, 32768, 32768, 32768}, {0, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    float a[4];
    LineSpectralToCoefficients(c.codes.data(), 4, a);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[k], c.expected[k], 2e-3) << k;
  }
}

TEST(ResLPCPitchmarkMathTest, SecondOrderCoefficientsAreTheCosinesBitForBit) {
  // One angle on each side: a1 = (c + d) / 2 and a2 = 1 + (d - c) / 2 with
  // c, d = -2 cos of the angles, formed as the product is. Codes met for
  // the first time and again give the same bits; codes beyond the 16-bit
  // range (smoothing never makes them, a hand-made tree might) too.
  const int32_t pairs[][2] = {{1, 65535}, {12345, 54321}, {0, 32768}, {-7, 70000}, {12345, 54321}, {65535, 1}};
  for (const auto& pair : pairs) {
    const double c = -2.0 * std::cos(double(float(pair[0]) * lineSpectralAngleFactor));
    const double d = -2.0 * std::cos(double(float(pair[1]) * lineSpectralAngleFactor));
    for (int call = 0; call < 2; ++call) {
      float a[2];
      LineSpectralToCoefficients(pair, 2, a);
      EXPECT_EQ(a[0], static_cast<float>(((c - 1.0) + (d + 1.0)) / 2.0)) << pair[0] << ' ' << pair[1];
      EXPECT_EQ(a[1], static_cast<float>(((1.0 - c) + (1.0 + d)) / 2.0)) << pair[0] << ' ' << pair[1];
    }
  }
}

}  // namespace
