/*
 * Places pitchmarks for single parts of a segment and checks the infos queued for them, then the
 * frames made from those infos. PlacePitchmarks reads the part and the context, and moves on the
 * state that the next part would start from. In the last two tests aPitchmarkHandOver turns the
 * queued infos into frames in the synthesizer's pool, where the samples and the direction can be
 * seen.
 */
#include "reslpccs/pitchmarks.h"

#include <gtest/gtest.h>

#include "unit_files.h"

namespace {

// context points at unit and contour inside this same object, so a copied or moved fixture would
// still refer to the old one. The contour starts empty; tests of voiced periods fill it first.
struct aPlacementFixture {
  explicit aPlacementFixture(std::vector<uint16_t> unvoiced) {
    aUnitLayout layout;
    layout.unvoiced = std::move(unvoiced);
    inventory = UnitInventory(layout, false);
    EXPECT_TRUE(unit.enter(*inventory, 16));
    context.unit = &unit;
    context.contour = &contour;
    context.rateWord = 16000;
    context.samplingRate = 16000.0f;
  }
  std::unique_ptr<aResLPCAIEInventory> inventory;
  aResLPCUnit unit;
  std::vector<int32_t> contour;
  aPitchmarkPlacementContext context;
  aPitchmarkPlacementState state;
  aSynthesisInfoQueue infos;
};

TEST(ResLPCPitchmarkTest, VoicedPeriodsFollowTheContour) {
  struct Case { int32_t value; int32_t duration; std::vector<uint32_t> lengths; };
  // With 401 samples the first period of 400 leaves one sample uncovered, so a second full period
  // is placed and runs past the end. A contour of 30000 gives 64 samples, the same as 25000 in the
  // next test.
  const Case cases[] = {{30000, 128, {64, 64}}, {1000, 400, {400}}, {1000, 401, {400, 400}}};
  for (const Case& c : cases) {
    aPlacementFixture f({0, 0, 0});
    f.contour.assign(20, c.value);
    aPitchmarkPart part;
    part.duration = c.duration;
    EXPECT_FALSE(PlacePitchmarks(part, f.context, f.state, f.infos));
    ASSERT_EQ(f.infos.size(), c.lengths.size()) << c.value;
    int32_t position = 0;
    for (size_t i = 0; i < c.lengths.size(); ++i) {
      EXPECT_EQ(f.infos[i].length, c.lengths[i]);
      EXPECT_EQ(f.infos[i].position, position);
      position += int32_t(c.lengths[i]);
    }
    // The overrun is kept for the next part: 800 - 401 = 399 in the last case, 0 where the periods
    // fit exactly.
    EXPECT_EQ(f.state.partOffset, position - c.duration);
  }
}

TEST(ResLPCPitchmarkTest, KeptBurstsEndClosuresEarly) {
  struct Case { int32_t duration; bool boundary; size_t infos; bool skipped; };
  // Unlike the periods above, these may not run past the end. 100 samples hold one period of 64,
  // as a second would end at 128; 50 hold none, and boundary then decides whether the part is
  // reported as skipped.
  const Case cases[] = {{100, true, 1, false}, {50, true, 0, true}, {50, false, 0, false}};
  for (const Case& c : cases) {
    aPlacementFixture f({0, 0, 0});
    f.contour.assign(20, 25000);  // 64 samples
    aPitchmarkPart part;
    part.closure = true;
    part.boundary = c.boundary;
    part.duration = c.duration;
    EXPECT_EQ(PlacePitchmarks(part, f.context, f.state, f.infos), c.skipped) << c.duration;
    EXPECT_EQ(f.infos.size(), c.infos);
  }
}

TEST(ResLPCPitchmarkTest, PartShorterThanTheOffsetIsSkipped) {
  aPlacementFixture f({0, 0, 0});
  // The offset equals the duration, the limit at which nothing of the part is left.
  f.state.partOffset = 10;
  aPitchmarkPart part;
  part.duration = 10;
  EXPECT_TRUE(PlacePitchmarks(part, f.context, f.state, f.infos));
  EXPECT_TRUE(f.infos.empty());
}

TEST(ResLPCPitchmarkTest, InterpolatesBetweenSourcePitchmarks) {
  aPlacementFixture f({1, 1, 1});
  aPitchmarkPart part;
  // One sample is enough for one pitchmark, and its length of 4 already passes the end, so no
  // second follows.
  part.duration = 1;
  f.state.sourceCarry = 3.5f;  // m = 3: a third of the way from 2 to 5
  PlacePitchmarks(part, f.context, f.state, f.infos);
  ASSERT_EQ(f.infos.size(), 1u);
  const aPitchmarkSynthesisInfo& info = f.infos[0];
  EXPECT_EQ(info.gainCode, 1000);  // 1000 + 0.33 truncated
  EXPECT_EQ(info.code(3), 3 + 3);  // 3 + 0.33 * 10
  EXPECT_EQ(info.leadInStart, 2u);
  EXPECT_EQ(info.mainStart, 5u);
  EXPECT_EQ(info.mainEnd, 9u);
  // The length is the main part's, 9 - 5; mainEnd is one past its last sample.
  EXPECT_EQ(info.length, 4u);
}

TEST(ResLPCPitchmarkTest, RepeatedUnvoicedPitchmarkAlternatesDirection) {
  aPlacementFixture f({1, 1, 1});
  aPitchmarkPart part;
  // Three times the source's 4 samples.
  part.duration = 12;
  part.warp = 0.0f;  // the same source pitchmark every time
  PlacePitchmarks(part, f.context, f.state, f.infos);
  ASSERT_EQ(f.infos.size(), 3u);
  aResLPCCatSynthesizer synth(true, 0.0f);
  synth.configure(0x12103E80, true, 4, 100.0f, nullptr, 4);
  aPitchmarkHandOver handOver;
  handOver.startPhrase();
  for (auto& info : f.infos) handOver.pass(info, synth, 1.0f);
  std::vector<bool> reversed;
  // The frame is looked at before next() moves on, otherwise the first one would be missed.
  do reversed.push_back(synth.pool().oldest()->reverse);
  while (synth.pool().next());
  EXPECT_EQ(reversed, (std::vector<bool>{false, true, false}));
}

TEST(ResLPCPitchmarkTest, HandOverFillsFramesFromTheResidual) {
  aPlacementFixture f({1, 1, 1});
  aPitchmarkPart part;
  part.duration = 1;
  PlacePitchmarks(part, f.context, f.state, f.infos);
  ASSERT_EQ(f.infos.size(), 1u);
  f.infos[0].length = 6;  // two samples past the source's main part
  aResLPCCatSynthesizer synth(true, 0.0f);
  synth.configure(0x12103E80, true, 4, 100.0f, nullptr, 2);
  aPitchmarkHandOver handOver;
  handOver.pass(f.infos[0], synth, 0.5f);
  const aResLPCSynthesisFrame& frame = *synth.pool().oldest();
  EXPECT_EQ(frame.leadInLength, 3u);
  EXPECT_EQ(frame.leadInSamples[0], 102);
  EXPECT_EQ(frame.mainLength, 6u);
  // The residual's samples count up from 100, so 105 to 108 are its places 5 to 8. The two samples
  // beyond are filled with zeros and not taken from what follows in the residual.
  EXPECT_EQ(std::vector<int16_t>(frame.mainSamples.begin(), frame.mainSamples.begin() + 6),
            (std::vector<int16_t>{105, 106, 107, 108, 0, 0}));
  // 100 is the value given to configure and 1000 the pitchmark's gain code, which makes about
  // 1.526. The 0.5 passed to the hand-over stays apart in gain.
  EXPECT_FLOAT_EQ(frame.level, 100.0f * 0.000015259022f * 1000);
  EXPECT_EQ(frame.gain, 0.5f);
}

}  // namespace
