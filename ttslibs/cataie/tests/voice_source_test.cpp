/*
 * Checks the numeric parts of the voice source against worked values: voice presets, a contour
 * cursor, and the interpolation and conversion of filter coefficients. The interpolator is driven
 * in a fixed sequence: setUp derives a step per sample from two frames, interpolate fills the
 * current coefficients, and convert turns them into outputs through a table. A frame without the
 * interpolated flag supplies its own coefficients, so tests of the conversion alone leave setUp
 * out. Expected values include the truncation of the fixed-point arithmetic.
 */
#include "cataie/voice_source.h"

#include <gtest/gtest.h>

#include "cppbase/exception.h"

namespace {

// A frame with fixed coefficients and position.
class aFixedFrame : public anIAIEFrame {
 public:
  // Every coefficient gets the same value, so one expected number serves all 16 outputs. With the
  // default flags of 0 the frame is not interpolated.
  aFixedFrame(int16_t c, uint16_t position = 0, uint32_t flags = 0) : positionField(position), flagsField(flags) {
    for (auto& v : coefficients) v = c;
  }
  // The setter ignores its arguments, so the coefficients stay as constructed whatever the tested
  // code writes.
  void lpcCoef(unsigned, int16_t) override {}
  int16_t lpcCoef(unsigned i) const override { return coefficients[i]; }
  void residual(unsigned, int16_t) override {}
  int16_t residual(unsigned) const override { return 0; }
  void setResidualCount(uint16_t) override {}
  uint16_t residualCount() const override { return 0; }
  void setPosition(uint16_t p) override { positionField = p; }
  uint16_t position() const override { return positionField; }
  void setLength(uint16_t) override {}
  uint16_t length() const override { return 0; }
  void setType(uint32_t) override {}
  uint32_t type() const override { return 3; }
  void setGain(uint16_t) override {}
  uint16_t gain() const override { return 0; }
  void setFlags(const uint32_t& f) override { flagsField = f; }
  uint32_t& flags() override { return flagsField; }
  int16_t coefficients[16];

 private:
  uint16_t positionField;
  uint32_t flagsField;
};

TEST(VoiceParametersTest, GenderPresets) {
  aVoiceParametersController v;
  v.setGenderPresets(femaleVoice);
  EXPECT_EQ(v.openQuotient(), 60);
  EXPECT_EQ(v.aspiration(), 40);
  EXPECT_EQ(v.spectralTilt(), 40);
  EXPECT_EQ(v.damping(), 5);
  v.setGenderPresets(neutralVoice);
  // The neutral preset keeps the female values set just before; a reset to defaults could not be
  // told apart from them if the defaults were equal.
  EXPECT_EQ(v.openQuotient(), 60) << "another gender changes nothing";
  v.setGenderPresets(maleVoice);
  EXPECT_EQ(v.openQuotient(), 50);
  EXPECT_EQ(v.aspiration(), 60);
  EXPECT_EQ(v.spectralTilt(), 30);
  EXPECT_EQ(v.damping(), 5);
}

TEST(VoiceParametersTest, SamplingRateSettings) {
  struct Case { float rate; uint16_t count, companion; };
  // The switch lies halfway between 8000 and 11025: (8000 + 11025) / 2 = 9512.5, which already
  // gets the settings of the higher rate, while 9512 gets those of the lower.
  const Case cases[] = {{11025, 14, 60}, {8000, 12, 80}, {9512.5f, 14, 60}, {9512, 12, 80}, {16000, 14, 60},
                        {7000, 12, 80}};
  for (const Case& c : cases) {
    aVoiceParametersController v;
    v.setSamplingRate(c.rate);
    EXPECT_EQ(v.coefficientCount(), c.count) << c.rate;
    EXPECT_EQ(v.companionSetting(), c.companion) << c.rate;
  }
}

TEST(SourcePointCursorTest, ValuesAlongTheContour) {
  const std::vector<aSourcePoint> points{{0, 10.0f}, {100, 20.0f}, {200, 0.0f}};
  struct Case { int64_t time; float value; };
  // Times run backwards twice, from 80 to 20 and from 250 to 20, so a cursor that keeps its place
  // must also be able to return. At 150 the value is 20 + (0 - 20) * 50 / 100 = 10; outside the
  // contour the nearest end value holds.
  const Case sweep[] = {{-5, 10.0f}, {0, 10.0f}, {50, 15.0f}, {80, 18.0f}, {20, 12.0f}, {100, 20.0f},
                        {150, 10.0f}, {250, 0.0f}, {20, 12.0f}};
  aSourcePointCursor<aSourcePoint> cursor;
  cursor.bind(&points);
  for (const Case& c : sweep) EXPECT_FLOAT_EQ(cursor.valueAt(c.time), c.value) << c.time;

  const std::vector<aSourcePoint> two{{0, 10.0f}, {100, 20.0f}};
  // Binding again must drop any place kept from the longer contour, which had a third point that
  // this one lacks.
  cursor.bind(&two);
  EXPECT_FLOAT_EQ(cursor.valueAt(150), 20.0f);
  EXPECT_FLOAT_EQ(cursor.valueAt(80), 18.0f);
  EXPECT_FLOAT_EQ(cursor.valueAt(20), 12.0f);

  const std::vector<aSourcePoint> one{{40, 7.0f}}, none;
  cursor.bind(&one);
  EXPECT_FLOAT_EQ(cursor.valueAt(0), 7.0f);
  cursor.bind(&none);
  EXPECT_FLOAT_EQ(cursor.valueAt(0), 0.0f);
  aSourcePointCursor<aSourcePoint> unbound;
  EXPECT_FLOAT_EQ(unbound.valueAt(3), 0.0f);
}

TEST(SourcePointCursorTest, NeighboursSharingATimeYieldAnEndValue) {
  const std::vector<aSourcePoint> points{{0, 1.0f}, {50, 2.0f}, {50, 3.0f}, {90, 4.0f}};
  aSourcePointCursor<aSourcePoint> cursor;
  cursor.bind(&points);
  // Both points at 50 span no time, so interpolating between them would divide by zero; the
  // earlier value, 2, is expected. Time 70 uses the later one: 3 + (4 - 3) * 20 / 40 = 3.5.
  EXPECT_FLOAT_EQ(cursor.valueAt(50), 2.0f);
  EXPECT_FLOAT_EQ(cursor.valueAt(70), 3.5f);
}

TEST(LPCInterpolatorTest, ConversionTableAnchors) {
  const int16_t* t = LPCConversionTable();
  struct Case { unsigned i; int16_t value; };
  const Case cases[] = {{0, 0}, {374, 10213}, {510, 12450}, {512, 12477}, {1737, 16347}, {2047, 16372}};
  for (const Case& c : cases) EXPECT_EQ(t[c.i], c.value) << c.i;
}

TEST(LPCInterpolatorTest, ConvertWithoutWarping) {
  struct Case { int16_t c, out; };
  // A magnitude beyond the table takes its last tested entry: 5000 gives the value at index 2047,
  // 16372. Negative coefficients look up the magnitude and get the sign back.
  const Case cases[] = {{512, 12477}, {-512, -12477}, {5000, 16372}, {-5000, -16372}, {0, 0}, {374, 10213}};
  for (const Case& c : cases) {
    anLPCInterpolator lpc;
    aFixedFrame frame(c.c);
    lpc.interpolate(frame, 0);
    lpc.convert();
    for (unsigned i = 0; i < 16; ++i) EXPECT_EQ(lpc.output()[i], c.out) << c.c;
  }
}

// With all 16 coefficients at 100, the cumulative profile falls by 100 per coefficient. The
// factors are fixed-point with 0x10000 as one, so a half step drops 50 and a double step 200.
// Eight double steps use up the 16 coefficients, which is why output 7 is still full and output 8
// is zero.
TEST(LPCInterpolatorTest, WarpingResamplesTheCumulativeProfile) {
  anLPCInterpolator lpc;
  aFixedFrame frame(100);
  lpc.interpolate(frame, 0);
  // Unit factors through the warping path give the plain conversion.
  lpc.setWarping(0x10000, 0x10001);
  lpc.convert();
  EXPECT_EQ(lpc.output()[0], LPCConversionTable()[100]);
  // Half steps: each output is the drop of the profile over half a coefficient.
  lpc.setWarping(0x8000, 0x8000);
  lpc.convert();
  for (unsigned i = 0; i < 16; ++i) EXPECT_EQ(lpc.output()[i], LPCConversionTable()[50]) << i;
  // Double steps run off the end: the upper outputs come from a zero profile.
  lpc.setWarping(0x20000, 0x20000);
  lpc.convert();
  EXPECT_EQ(lpc.output()[0], LPCConversionTable()[200]);
  EXPECT_EQ(lpc.output()[7], LPCConversionTable()[200]);
  EXPECT_EQ(lpc.output()[8], 0);
}

TEST(LPCInterpolatorTest, SetUpAndInterpolate) {
  anLPCInterpolator lpc;
  aFixedFrame a(0, 0, anIAIEFrame::interpolatedFlag), b(10);
  lpc.setUp(a, b, 100);
  // The step is 16.16 fixed-point: 10 * 65536 / 100 = 6553.6, cut to 6553. After 50 samples that
  // makes 327650 / 65536 = 4.9995, so the coefficient is 4 and not 5.
  EXPECT_EQ(lpc.step(0), 6553);
  lpc.interpolate(a, 50);
  EXPECT_EQ(lpc.current()[0], 4);
  // A difference of half the sample count or more still interpolates.
  aFixedFrame c(-20000, 10, anIAIEFrame::interpolatedFlag), d(20000);
  lpc.setUp(c, d, 100);
  // Samples count from the frame's position: 60 - 10 = 50, half of 100. The difference of 40000
  // times 65536 is 2621440000, more than a signed 32-bit integer holds, so a narrower calculation
  // would miss the zero.
  lpc.interpolate(c, 60);
  EXPECT_EQ(lpc.current()[5], 0) << "halfway between -20000 and 20000";
  // An unflagged frame gives its own coefficients; no samples, no step.
  aFixedFrame own(77);
  lpc.setUp(own, d, 0);
  EXPECT_EQ(lpc.step(3), 0);
  lpc.interpolate(own, 5);
  EXPECT_EQ(lpc.current()[3], 77);
}

TEST(NumericFunctionsTest, ClampReciprocalAndWarpingFactor) {
  EXPECT_EQ(clampToRange(5, 0, 10), 5);
  EXPECT_EQ(clampToRange(-5, 0, 10), 0);
  EXPECT_EQ(clampToRange(15, 0, 10), 10);
  EXPECT_FLOAT_EQ(reciprocalPerMille(1000), 1.0f);
  EXPECT_FLOAT_EQ(reciprocalPerMille(0), 0.0f);
  EXPECT_FLOAT_EQ(reciprocalPerMille(500), 2.0f);
  EXPECT_EQ(WarpingFactor(1000), 65536u);
  // Zero stands for no warping and yields the unit factor; a factor of zero would never move along
  // the profile. Otherwise the result is value * 65536 / 1000, so 500 gives 32768.
  EXPECT_EQ(WarpingFactor(0), 0x10000u);
  EXPECT_EQ(WarpingFactor(500), 32768u);
}

}  // namespace
