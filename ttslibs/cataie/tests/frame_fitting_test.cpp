/*
 * Checks how aFrameFitter brings a list of frames to a wanted number of samples. The fixture saves
 * one unit of four records, and read() puts the first few into the pool's used list, followed by a
 * closing frame of length 1. The tests then scale, drop or insert frames and look at the list
 * again through lengths() and at(). Pool, reader and fitter work on that same list, so each call
 * sees what the one before left. The stop test also depends on the boundary and mark frames that
 * the reader remembers from its last read.
 */
#include "cataie/frame_fitting.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "inventory_files.h"
#include "tree/tree_fixture.h"

namespace {

class FrameFittingTest : public ::testing::Test {
 protected:
  // One unit of voiced (3), unvoiced (1) and use-residual (2) records.
  FrameFittingTest() {
    aTestFileWriter w = InventoryHeader(11025, "01.00");
    const auto record = [](uint16_t length, uint8_t type, uint16_t gain, int16_t base) {
      aTestRecord r;
      r.length = length;
      r.type = type;
      r.gain = gain;
      r.coefficients = Coefficients(base);
      return r;
    };
    // The two voiced records differ in gain and in coefficient base, so a frame made between them
    // shows which one it was copied from.
    unit = w.unit({}, {record(100, 3, 1000, 0), record(100, 3, 2000, 100), record(50, 1, 500, 0),
                       record(50, 2, 500, 0)});
    const std::string folder = FreshTestFolder();
    w.save(folder + "/inv012345m.inv");
    inventory = aCatAIEInventory::create(anInventoryFileNames(aString(folder + "/inv012345m.inv"), aString()));
    pool.setInventory(inventory.get());
  }
  // Reads the unit's first Count frames with the given actions.
  void read(uint16_t count, uint32_t actions = 0) {
    // A fresh cursor each time, so every call starts again at the unit's first record.
    anAIEUnitCursor cursor;
    reader.locateUnit(*inventory, anAIEDatum(0, 0, unit), 0, cursor);
    reader.readFrames(count, cursor, 0, actions);
  }
  std::vector<uint32_t> lengths() {
    std::vector<uint32_t> all;
    for (aFramePool::aNode* n = pool.usedBegin(); n != pool.usedEnd(); n = n->next) all.push_back(n->frame.length());
    return all;
  }
  // Walks from the front without a bounds check: index may be at most the number of used frames,
  // where the result is usedEnd().
  aFramePool::aNode* at(unsigned index) {
    aFramePool::aNode* n = pool.usedBegin();
    while (index-- > 0) n = n->next;
    return n;
  }

  std::unique_ptr<aCatAIEInventory> inventory;
  // Declared before reader and fitter, whose initializers use it; members are initialized in this
  // order.
  aFramePool pool;
  anInventoryFrameReader reader{pool};
  anLPCInterpolator lpc;
  aFrameFitter fitter{pool, reader, lpc};
  uint32_t unit = 0;
};

TEST_F(FrameFittingTest, StretchScalesAllButUseResidualFrames) {
  read(4);
  fitter.stretchRange(at(0), at(4), 500, false);
  // Non-residual lengths 100 + 100 + 50 = 250 scaled to 500; residual keeps 50.
  EXPECT_EQ(lengths(), (std::vector<uint32_t>{200, 200, 100, 50, 1}));
  // The closing frame lies outside the range but is moved all the same: 200 + 200 + 100 + 50 =
  // 550.
  EXPECT_EQ(at(4)->frame.position(), 550);
  EXPECT_EQ(fitter.previousGain(), 1000) << "the first frame's own gain";
}

TEST_F(FrameFittingTest, SmallTargetsDropTheRangeAndArmTheRamp) {
  read(4);
  // The range holds 100 + 50 samples and the target is 40, so both frames go instead of being
  // shortened.
  fitter.stretchRange(at(1), at(3), 40, true);
  EXPECT_EQ(lengths(), (std::vector<uint32_t>{100, 50, 1}));
  // The frame behind the gap moves up to where the range began.
  EXPECT_EQ(at(1)->frame.position(), 100);
  EXPECT_TRUE(fitter.rampPending());
  EXPECT_EQ(fitter.previousGain(), 1000) << "gain of the frame before the range";
  fitter.applyGainRamp();
  // g0 = 1000: 1000 + (1000 - 1000) * 0.2, 1000 + (500 - 1000) * 0.4, then
  // 1000 + (4096 - 1000) * 0.6; the ramp stops at the end of the list.
  EXPECT_EQ(at(0)->frame.gain(), 1000);
  EXPECT_EQ(at(1)->frame.gain(), 800);
  // The third frame is the closing one with gain 4096: 1000 + 3096 * 0.6 is 2857.6, cut to 2857.
  EXPECT_EQ(at(2)->frame.gain(), 2857);
  EXPECT_FALSE(fitter.rampPending());
}

TEST_F(FrameFittingTest, OnlyUseResidualFramesScaleNothing) {
  read(4);
  // The range has no length that may be scaled, so there is nothing to divide the target by and
  // the list stays as it is.
  fitter.stretchRange(at(3), at(4), 400, false);
  EXPECT_EQ(lengths(), (std::vector<uint32_t>{100, 100, 50, 50, 1}));
}

TEST_F(FrameFittingTest, InsertionInterpolatesBetweenVoicedFrames) {
  read(2);
  // The result is the offset at which inserting stopped, not the samples added: frames go in at
  // 100, 200, 300 and 400, together 400 samples, and the count ends at 500.
  EXPECT_EQ(fitter.insertFrames(500), 500u);
  // Four frames of 100 inserted before the second frame, until f + g / 2 >= 500.
  EXPECT_EQ(lengths(), (std::vector<uint32_t>{100, 100, 100, 100, 100, 100, 1}));
  EXPECT_EQ(at(1)->frame.flags(), anIAIEFrame::interpolatedFlag);
  EXPECT_EQ(at(1)->frame.gain(), 1000 + 200) << "gain step (1000 * 65536) / 500 over 100 samples";
  // The fourth inserted frame sits at offset 400, and the gain grows by 2 per sample: 1000 + 2 *
  // 400.
  EXPECT_EQ(at(4)->frame.gain(), 1800);
  EXPECT_EQ(at(2)->frame.lpcCoef(0), 0) << "copied from the first frame while f < 250";
  EXPECT_EQ(at(3)->frame.lpcCoef(0), 100) << "then from the second";
}

TEST_F(FrameFittingTest, InsertionNeedsTwoVoicedFrames) {
  EXPECT_THROW(fitter.insertFrames(300), std::runtime_error);
  read(1);
  try {
    // read(1) leaves the voiced frame and the closing one; with the closing one gone a single
    // frame is left, which throws just like an empty list.
    pool.releaseLastUsed();
    fitter.insertFrames(300);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "cannot stretch");
  }
  pool.releaseAllUsed();
  read(1);
  // Two frames are enough not to throw. As they are not both voiced, nothing is inserted and the
  // result is 0.
  EXPECT_EQ(fitter.insertFrames(300), 0u) << "the closing frame is not voiced";
  EXPECT_EQ(pool.usedCount(), 2u);
}

TEST_F(FrameFittingTest, TargetsAndStopSplitting) {
  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};
  build.minorPhrase({"at"});
  auto* vowel = static_cast<aPhoneme*>(tree->phonemeLevel().locate(1));
  auto* stop = static_cast<aPhoneme*>(tree->phonemeLevel().locate(2));
  vowel->durationField = 100;
  stop->closureDurationField = 30;
  stop->burstDurationField = 20;
  const aPhonemeTargets v = TargetSamples(*vowel, 1, 11025);
  EXPECT_EQ(v.closure, 0u);
  EXPECT_EQ(v.main, 1100u);
  const aPhonemeTargets s = TargetSamples(*stop, 2, 8000);
  // 8 samples per millisecond: 30 * 8 = 240 for the closure and 20 * 8 = 160 for the burst, kept
  // apart instead of summed.
  EXPECT_EQ(s.closure, 240u);
  EXPECT_EQ(s.main, 160u);

  // Boundary and mark on the first frame: position(S) - a is 0 after the
  // move, and the targets stay as they were.
  read(4, boundaryReadAction | markReadAction);
  ASSERT_EQ(reader.boundaryFrame(), at(0));
  ASSERT_EQ(reader.markFrame(), at(0));
  uint32_t closure = 0, burst = 50;
  // S is the boundary frame and K the mark. The targets are passed by reference and changed in
  // place; the result R is where the burst range begins.
  aFramePool::aNode* r = fitter.splitStop(*stop, closure, burst);
  EXPECT_EQ(reader.boundaryFrame(), at(1)) << "S moves past K";
  EXPECT_EQ(r, at(1));
  EXPECT_EQ(closure, 0u);
  EXPECT_EQ(burst, 0u) << "R is S: no burst";

  // K first, S two frames on: a = 200 = position(S), so the closure share
  // cannot be computed and both targets stay.
  reader.setBoundaryFrame(at(2));
  // The mark is still the first frame, so the kept frames are the first two, 200 samples: 300 -
  // 200 leaves a burst of 100.
  closure = 0;
  burst = 300;
  r = fitter.splitStop(*stop, closure, burst);
  EXPECT_EQ(r, at(2));
  EXPECT_EQ(closure, 0u);
  EXPECT_EQ(burst, 100u);

  // The same with the burst longer than the range: the closure takes the rest.
  closure = 0;
  burst = 500;
  fitter.splitStop(*stop, closure, burst);
  // After the kept 200 samples 300 remain: 200 stay with the burst and 100 go to the closure.
  EXPECT_EQ(closure, 100u);
  EXPECT_EQ(burst, 200u);
}

}  // namespace
