// The shared per-frame core: its noise table and the compile-time choice of
// how a float becomes a stored sample.
#include "wavesynt/frame_synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(NoiseTableTest, FixedStartAndUniformSpread) {
  // The table is compared exactly, without tolerance, because unvoiced output depends on it:
  // another start or generator would change the samples of every stream with noise in it.
  const float first[8] = {0.29488322f,  -0.25747663f, -0.34668413f, -0.32988715f,
                          -0.48382732f, 0.7994459f,   -0.90364546f, -0.44115618f};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(theNoiseTable[i], first[i]) << i;
  double sum = 0.0;
  double squares = 0.0;
  for (const float value : theNoiseTable) {
    ASSERT_GE(value, -1.0f);
    ASSERT_LE(value, 1.0f);
    sum += value;
    squares += value * value;
  }
  // A uniform spread over -1 to 1 has mean 0 and root mean square 1/sqrt(3), about 0.577.
  EXPECT_NEAR(sum / noiseTableSize, 0.0, 0.05);
  EXPECT_NEAR(std::sqrt(squares / noiseTableSize), 0.577, 0.02);
  // Indexes wrap at the table's end, so a running noise position needs no reset.
  EXPECT_EQ(NoiseAt(noiseTableSize + 3), theNoiseTable[3]);
}

// Three residual samples through a one-stage filter with k = 0, at half volume.
template <class Conversion>
std::vector<int16_t> HalfVolumeResidual() {
  aFrameSynthesizer<Conversion> synthesizer;
  synthesizer.settings().filterOrder = 1;
  synthesizer.settings().volumeScale = 0.5f;
  aWSFrame state;
  state.settings = &synthesizer.settings();
  state.type = aDotRFrame::useResidualFrameType;
  state.length = 3;
  // Gains of 1 and a zero filter leave only the volume: 5, -5 and 7 become 2.5, -2.5 and 3.5, all
  // halves, where the two conversions differ.
  state.inverseGain = 1.0f;
  state.amplitude = 1.0f;
  state.residual[0] = 5;
  state.residual[1] = -5;
  state.residual[2] = 7;
  synthesizer.setCurrentGain(1.0f);
  synthesizer.setInterpolation(3);
  // The state is its own successor, so interpolation has nothing to change during the three
  // samples.
  synthesizer.setTargets(state, state);
  EXPECT_EQ(synthesizer.synthesizeResidual(state, state, 3), 3);
  return synthesizer.samples();
}

TEST(FrameSynthesisTest, SampleConversionIsChosenAtCompileTime) {
  // Halves round away from zero; rounding to even would give 2 and -2 for the first two.
  EXPECT_EQ(HalfVolumeResidual<aRoundingConversion>(), (std::vector<int16_t>{3, -3, 4}));
  EXPECT_EQ(HalfVolumeResidual<aTruncatingConversion>(), (std::vector<int16_t>{2, -2, 3}));
}

TEST(FrameSynthesisTest, FrameLengthTakesTheExcessAndStaysIn1To800) {
  aFrameSynthesizer<aRoundingConversion> synthesizer;
  aWSFrame voiced;
  voiced.type = aDotRFrame::voicedFrameType;
  aWSFrame residual;
  residual.type = aDotRFrame::useResidualFrameType;
  const struct {
    uint16_t length;
    int32_t excess;
    uint16_t voicedLength, residualLength;
  } cases[] = {{100, 0, 100, 100}, {100, 30, 70, 100},   {100, 200, 1, 100},
               {0, 0, 1, 1},       {800, -50, 800, 800}, {700, -50, 750, 700}};
  for (const auto& c : cases) {
    // Each case needs an excess of zero to start from, as addToExcess() accumulates.
    synthesizer.restart();
    synthesizer.addToExcess(c.excess);
    voiced.length = residual.length = c.length;
    // The excess is subtracted, then the result held in range: 100 - 200 gives 1, 800 + 50 gives
    // 800. Residual records ignore the excess, since their length is tied to their stored
    // excitation.
    EXPECT_EQ(synthesizer.frameLength(voiced), c.voicedLength) << c.length << " " << c.excess;
    EXPECT_EQ(synthesizer.frameLength(residual), c.residualLength) << c.length << " " << c.excess;
  }
  synthesizer.addToExcess(40000);
  EXPECT_EQ(synthesizer.excess(), 32767);
}

}  // namespace
