#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "group_fixture.h"
#include "reslpccs/inventory.h"
#include "reslpccs/pitchmark_math.h"
#include "reslpccs/synthesizer.h"
#include "reslpccs/unit.h"
#include "voicedata/line_spectral.h"
#include "voicedata/mu_law.h"
#include "voicedata/unit_record.h"
#include "voicedata/voice_builder.h"

namespace {

constexpr float levelFactor = inventoryLevelScale * aResLPCSynthesisParameters::levelFactorPerScale;

// One unit after the inventory header, read back by the synthesizer's own
// inventory and unit reader.
class UnitRecordTest : public ::testing::Test {
 protected:
  void build(const aGroupDiphone& Diphone, const aUnitPlan& Plan) {
    std::string error;
    ASSERT_TRUE(BuildUnitRecord(Diphone, Plan, words, statistics, error)) << error;
    const std::string path = FixtureFolder() + "/unit.inv";
    std::ofstream out(path, std::ios::binary);
    const uint32_t header[4] = {16000, 16000, 0, Diphone.order};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    float scale = inventoryLevelScale;
    out.seekp(8);
    out.write(reinterpret_cast<const char*>(&scale), sizeof scale);
    out.seekp(inventoryHeaderSize);
    out.write(reinterpret_cast<const char*>(words.data()), std::streamsize(words.size() * 2));
    out.close();
    inventory = buildResLPCInventory(anInventoryFileNames(aString(path.c_str()), aString()));
    ASSERT_TRUE(inventory);
    ASSERT_TRUE(unit.enter(*inventory, inventoryHeaderSize));
  }

  std::vector<uint16_t> words;
  aUnitStatistics statistics;
  std::unique_ptr<aResLPCAIEInventory> inventory;
  aResLPCUnit unit;
};

TEST_F(UnitRecordTest, SegmentsPitchmarksResidualAndFlagsAsTheSynthesizerReadsThem) {
  const aGroupDiphone d = AsReadDiphone(MakeDiphone("t-aa", 8, 150));
  for (const bool closure : {false, true}) {
    build(d, aUnitPlan{true, false, closure, levelFactor});
    EXPECT_FLOAT_EQ(inventory->floatParameter(), inventoryLevelScale);
    EXPECT_EQ(inventory->headerWord(), 16000u);
    EXPECT_EQ(unit.coefficientCount(), 16);
    ASSERT_EQ(unit.segmentCount(), 2);
    ASSERT_EQ(unit.pitchmarkCount(), 8);
    ASSERT_EQ(unit.residualCount(), d.residual.size());
    const uint32_t middle = 150 * (d.midFrame + 1);
    EXPECT_EQ(unit.segmentStart(0), 0);
    EXPECT_EQ(unit.segmentStart(1), middle);
    EXPECT_EQ(unit.segmentStart(2), d.residual.size());
    uint32_t closureLength, burst;
    unit.segmentPartLengths(0, closureLength, burst);
    EXPECT_EQ(closureLength, 0u);
    EXPECT_EQ(burst, middle);
    // A stop on the right: its half is closure, which the synthesizer stretches.
    unit.segmentPartLengths(1, closureLength, burst);
    EXPECT_EQ(closureLength, closure ? d.residual.size() - middle : 0u);
    EXPECT_EQ(burst, closure ? 0u : d.residual.size() - middle);
    for (unsigned i = 0; i < 8; ++i) {
      EXPECT_EQ(unit.pitchmark(i), 150 * (i + 1));
      EXPECT_EQ(unit.unvoiced(i), unit.pitchmark(i) < middle ? 1 : 0) << i;
    }
    for (unsigned s = 0; s < d.residual.size(); ++s) ASSERT_EQ(unit.residual(s), d.residual[s]);
  }
}

// A stop that begins the unit: its silent lead is closure, the rest of its
// half the release the synthesizer keeps at its recorded length. Without
// the split a long recorded closure counted as release and pushed the
// phonemes after it out of their time.
TEST_F(UnitRecordTest, StopBeginningTheUnitSplitsItsSilentLeadFromItsRelease) {
  struct Case {
    const char* name;
    bool leftRelease;
    uint32_t silent;  // samples of near silence at the start of the residual
    uint32_t closure;
  };
  const Case cases[] = {
      {"long recorded closure", true, 560, 560},
      {"release from the start", true, 0, 0},
      {"not a stop", false, 560, 0},
  };
  for (const Case& c : cases) {
    aGroupDiphone d = AsReadDiphone(MakeDiphone("t-aa", 8, 150));
    for (uint32_t s = 0; s < c.silent; ++s) d.residual[s] = static_cast<int16_t>(s % 2 == 0 ? 1 : -1);
    for (uint32_t s = c.silent; s < d.residual.size(); ++s)
      d.residual[s] = static_cast<int16_t>(s % 7 < 3 ? 2000 : -1500);
    aUnitPlan plan{true, false, false, levelFactor};
    plan.leftRelease = c.leftRelease;
    build(d, plan);
    const uint32_t middle = 150 * (d.midFrame + 1);
    ASSERT_GT(middle, c.silent) << c.name;
    uint32_t closure = 0, release = 0;
    unit.segmentPartLengths(0, closure, release);
    EXPECT_EQ(closure, c.closure) << c.name;
    EXPECT_EQ(closure + release, middle) << c.name;
  }
}

// For every frame, the codes rebuilt the synthesizer's way give back 1/A(z)
// within 0.1 dB.
TEST_F(UnitRecordTest, EveryFramesCodesGiveBackItsFilter) {
  const aGroupDiphone d = AsReadDiphone(MakeDiphone("aa-m", 10, 130));
  build(d, aUnitPlan{false, false, false, levelFactor});
  const unsigned n = unit.coefficientCount();
  std::vector<double> a(n);
  std::vector<int32_t> codes(n);
  std::vector<float> rebuilt(n);
  for (unsigned i = 0; i < unit.pitchmarkCount(); ++i) {
    PredictorsToCoefficients(d.frame(i), n, a.data());
    for (unsigned k = 0; k < n; ++k) codes[k] = unit.code(i, k);
    LineSpectralToCoefficients(codes.data(), n, rebuilt.data());
    EXPECT_LT(ResponseDifferenceDb(a.data(), rebuilt.data(), n, 512), 0.1) << "frame " << i;
  }
  EXPECT_LT(statistics.worstResponseDb, 0.1);
}

// Played by the synthesizer at its source spacing, a frame comes out at
// the level of its own filtered residual: the gain code is the level the
// synthesizer measures.
TEST_F(UnitRecordTest, TheGainCodeBringsTheSynthesizersFrameBackToItsSourceLevel) {
  const unsigned period = 140;
  aGroupDiphone d = AsReadDiphone(MakeDiphone("ae-n", 9, period));
  // Loud and quiet stretches: the level must follow.
  for (size_t s = 0; s < d.residual.size(); ++s)
    if (s > 5 * period) d.residual[s] = static_cast<int16_t>(d.residual[s] / 8);
  build(d, aUnitPlan{false, false, false, levelFactor});
  const unsigned n = unit.coefficientCount();
  for (const unsigned i : {2u, 4u, 7u}) {
    aResLPCCatSynthesizer synthesizer(false, 0.0f);
    synthesizer.configure(linear16Encoding | 16000, true, n, inventoryLevelScale, nullptr, 1);
    synthesizer.pool().start();
    // A silent frame of one source period first, as the previous frame.
    aResLPCSynthesisFrame* frame = synthesizer.pool().current();
    frame->mainLength = period;
    frame->leadInLength = 0;
    frame->mainSamples.fill(0);
    synthesizer.pool().commit();
    synthesizer.flush();
    frame = synthesizer.pool().current();
    std::vector<int32_t> codes(n);
    for (unsigned k = 0; k < n; ++k) codes[k] = unit.code(i, k);
    LineSpectralToCoefficients(codes.data(), n, frame->coefficients.data());
    frame->unvoiced = 0;
    frame->leadInLength = period;
    frame->mainLength = period;
    unit.copyResidual(unit.pitchmark(i - 1), period, frame->leadInSamples.data());
    unit.copyResidual(unit.pitchmark(i), period, frame->mainSamples.data());
    frame->level = levelFactor * float(unit.gainCode(i));
    frame->gain = 1.0f;
    synthesizer.pool().commit();
    synthesizer.flush();
    // The same frame filtered here, unscaled: the first half of its main part.
    aResLPCCatSynthesizer::aVTractFilter filter;
    filter.resize(n);
    filter.clear(frame->coefficients.data());
    filter.run(frame->leadInSamples.data(), period);
    filter.run(frame->mainSamples.data(), period / 2);
    const std::vector<int16_t>& out = synthesizer.samples();
    ASSERT_GE(out.size(), 2u * period);
    for (unsigned k = 0; k < period / 2; ++k) {
      const float want = filter.output()[period + k];
      ASSERT_NEAR(out[period + k], want, 2.0f + 0.005f * std::fabs(want)) << "frame " << i << " sample " << k;
    }
  }
}

TEST_F(UnitRecordTest, UnitsThatDoNotFitOrHaveAnUnstableFilterAreRefused) {
  struct aCase {
    const char* what;
    void (*spoil)(aGroupDiphone&);
  };
  const aCase cases[] = {
      {"pitchmark past the residual", [](aGroupDiphone& d) { d.times.back() = 10.0f; }},
      {"pitchmarks out of order", [](aGroupDiphone& d) { std::swap(d.times[1], d.times[2]); }},
      {"negative time", [](aGroupDiphone& d) { d.times[0] = -0.01f; }},
      {"residual longer than a unit holds", [](aGroupDiphone& d) { d.residual.resize(70000); }},
      {"one frame", [](aGroupDiphone& d) { d.times.resize(1), d.predictors.resize(d.order), d.midFrame = 0; }},
      {"odd order", [](aGroupDiphone& d) { d.order = 15; }},
      {"unstable filter", [](aGroupDiphone& d) {
         const std::vector<float> p = ResonancePredictors({500, 1500, 2500, 3500, 4500, 5500, 6500, 7500}, 1.05);
         std::copy(p.begin(), p.end(), d.predictors.begin() + 3 * d.order);
       }},
  };
  for (const aCase& c : cases) {
    aGroupDiphone d = AsReadDiphone(MakeDiphone("t-aa", 8, 150));
    c.spoil(d);
    std::vector<uint16_t> words;
    aUnitStatistics statistics;
    std::string error;
    EXPECT_FALSE(BuildUnitRecord(d, aUnitPlan{}, words, statistics, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
