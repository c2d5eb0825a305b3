// Unit timing: targets, fitting, and the frame states handed to the ring.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "catsynth_fixture.h"
#include "wavesynt/dotr_frame.h"

namespace {

// Exercises how one phoneme's selected unit is fitted to the phoneme's length and turned into
// frame states. The fixture builds a timed tree, selects the unit for its vowel, fills the major
// phrase's F0 and amplitude buffers and only then calls beginMajorPhrase, which has to come before
// processPhonemeUnits. The tests then compare targetSamples and producedSamples and read the
// resulting states straight from the synthesizer's ring. The stop test at the end sets up an
// inventory, block and tree of its own for every case.
class UnitTimingTest : public ::testing::Test {
 protected:
  // One vowel 'a' of 100 ms from 120 ms that selects the unit; a ring of 10
  // keeps the phoneme's frame states unsynthesized.
  UnitTimingTest() : block(inventory.block(aCatSynthBookmarkSet(userNumberBookmarks), 10)) {
    minor = builder.minorPhrase(0, 400, {aTimedWord{{{'a', 120, 100}}, 0, 0}});
    vowel = minor->firstPhonemeField;
    SelectUnit(*builder.tree, *minor, inventory.unit);
    builder.major->f0BufferField = {3000, 3000, 3000};
    // Nine frames at full amplitude, then index 9 at half. The second frame state starts at sample
    // 547, and 547 / 55 samples per 5 ms frame falls in index 9, so the two states get different
    // gains.
    builder.major->amplitudeBufferField = std::vector<int32_t>(9, 4096);
    builder.major->amplitudeBufferField.push_back(2048);
    block->beginMajorPhrase(*builder.major);
  }
  // State n in order of writing. The ring fills from slot 0 through predecessors, so with 10 slots
  // three states take 0, 9 and 8 and leave the write index at 7.
  aWSFrame& state(uint16_t n) {
    aWSFramePool& ring = block->synthesizer().ring();
    uint16_t slot = 0;
    for (uint16_t i = 0; i < n; ++i) slot = ring.predecessor(slot);
    return ring.frame(slot);
  }

  aCatSynthInventory inventory;
  std::unique_ptr<aCatSynthDataBlock> block;
  aTimedTreeBuilder builder;
  aMinorPhrase* minor = nullptr;
  aPhoneme* vowel = nullptr;
};

TEST_F(UnitTimingTest, AVowelIsStretchedToItsTargetAndPitched) {
  EXPECT_TRUE(block->processPhonemeUnits(*vowel));
  EXPECT_EQ(block->targetSamples(), 1100u) << "100 ms at 11025 Hz, 11 samples a millisecond";
  // 1099 samples, one short of the target.
  EXPECT_EQ(block->producedSamples(), 547u + 547u + 5u);
  EXPECT_EQ(block->framePool().usedCount(), 0u);
  ASSERT_EQ(block->synthesizer().ring().writeIndex(), 7u) << "three frame states, none synthesized";
  const aWSFrame& voiced = state(0);
  const aWSFrame& unvoiced = state(1);
  EXPECT_EQ(voiced.type, aDotRFrame::voicedFrameType);
  EXPECT_EQ(unvoiced.type, aDotRFrame::unvoicedFrameType);
  EXPECT_EQ(voiced.length, 547);
  EXPECT_EQ(unvoiced.length, 547);
  EXPECT_EQ(state(2).length, 5);
  // F0 30 Hz raised to 40 Hz: 110250 / 400 = 275.625, then 2000 for the
  // unvoiced frame with the carry of -0.375: 55.125 - 0.375.
  EXPECT_EQ(voiced.period, 276);
  EXPECT_EQ(unvoiced.period, 55);
  EXPECT_FLOAT_EQ(voiced.inverseGain, 1.0f / 1000.0f) << "amplitude 1.0 at sample 0";
  EXPECT_FLOAT_EQ(unvoiced.inverseGain, 1.0f / 500.0f) << "amplitude 0.5 at contour frame 9";
  // The expected amplitude is scaled by the root of the product of 1 - k² over the 14
  // coefficients.
  float product = 1.0f;
  for (unsigned i = 0; i < 14; ++i) product *= 1.0f - voiced.k[i] * voiced.k[i];
  EXPECT_FLOAT_EQ(voiced.amplitude, 2.0f * 1000.0f * std::sqrt(product));
}

// F0 words are hundredths of a hertz: 30000 is 300 Hz, held at 250, and 11025 / 250 = 44.1 gives
// 44. 10000 is within the range and gives 110.25, so 110.
TEST_F(UnitTimingTest, PitchWordsAreClampedTo40And250Hz) {
  struct Case {
    int32_t f0;
    uint16_t period;
  };
  const Case cases[] = {{3000, 276}, {30000, 44}, {10000, 110}};
  for (const Case& c : cases) {
    // A new block per case starts without a rounding carry from the case before and writes its
    // first state to slot 0.
    aCatSynthInventory fresh;
    auto own = fresh.block(aCatSynthBookmarkSet(userNumberBookmarks), 10);
    builder.major->f0BufferField = {c.f0};
    own->beginMajorPhrase(*builder.major);
    own->processPhonemeUnits(*vowel);
    EXPECT_EQ(own->synthesizer().ring().frame(0).period, c.period) << c.f0;
  }
}

TEST_F(UnitTimingTest, DebugMemberOnePrintsThePhonemesTiming) {
  aCatSynthConfiguration configuration;
  configuration.inventory = aString(inventory.path.c_str());
  configuration.debug.insert(catSynthPhonemeTimingDebug);
  aCatSynthDataBlock traced(configuration);
  traced.beginMajorPhrase(*builder.major);
  // These times differ from the 100 ms the builder was given, so the expected text shows that the
  // phoneme's own fields are printed.
  vowel->startTimeField = 120;
  vowel->endTimeField = 210;
  vowel->durationField = 90;
  testing::internal::CaptureStderr();
  traced.processPhonemeUnits(*vowel);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed,
            "Phoneme - a     Start time - 120     End   time - 210     Durtation  - 90\n\n");

  testing::internal::CaptureStderr();
  block->processPhonemeUnits(*vowel);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "off by default";
}

TEST_F(UnitTimingTest, ProducedSamplesFollowTheTargetOverAPhrase) {
  // Two vowels: the second takes what the first overran or fell short of.
  aMinorPhrase* second = builder.minorPhrase(400, 800, {aTimedWord{{{'a', 500, 100}}, 0, 0}});
  SelectUnit(*builder.tree, *second, inventory.unit);
  block->processPhonemeUnits(*vowel);
  block->processPhonemeUnits(*second->firstPhonemeField);
  // The target accumulates over calls: 2 × 1100. The produced count must stay within 10 samples of
  // it, less than 1 ms.
  EXPECT_EQ(block->targetSamples(), 2200u);
  EXPECT_NEAR(static_cast<double>(block->producedSamples()), 2200.0, 10.0);
}

}  // namespace

namespace {

TEST(UnitTimingTargetTest, StopsCountClosureAndBurstOthersTheirDuration) {
  struct Case {
    char symbol;
    uint32_t duration, closure, burst;
    uint32_t target;
  };
  // At 11 samples a millisecond, 't' gives (30 + 20) × 11 = 550 whatever its duration of 90, while
  // 'n' gives 50 × 11 = 550 and not 80 × 11.
  const Case cases[] = {
      {'a', 100, 0, 0, 1100},
      {'n', 50, 40, 40, 550},  // closure and burst only count for stops
      {'t', 90, 30, 20, 550},
  };
  for (const Case& c : cases) {
    aCatSynthInventory inventory;
    auto block = inventory.block();
    aTimedTreeBuilder builder;
    aMinorPhrase* minor = builder.minorPhrase(0, 400, {aTimedWord{{{c.symbol, 100, c.duration}}, 0, 0}});
    aPhoneme* phoneme = minor->firstPhonemeField;
    phoneme->closureDurationField = c.closure;
    phoneme->burstDurationField = c.burst;
    SelectUnit(*builder.tree, *minor, inventory.unit);
    block->beginMajorPhrase(*builder.major);
    block->processPhonemeUnits(*phoneme);
    EXPECT_EQ(block->targetSamples(), c.target) << c.symbol;
    EXPECT_GT(block->producedSamples(), 0u) << c.symbol;
  }
}

}  // namespace
