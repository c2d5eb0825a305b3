/*
 * Feeds hand-made frames to the synthesizer and checks the samples, byte counts and bookmark
 * positions that come out. Frames are filled in the pool's current slot and committed, and flush
 * then filters, scales and overlaps the waiting ones onto the sample queue. Most inputs are single
 * impulses through an all-zero filter, so an expected sample is simply gain times window weight
 * and can be worked out by hand. Comparisons allow a difference of 1 for rounding.
 */
#include "reslpccs/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Coefficients left empty stand for four zeros, a filter that passes its input unchanged.
struct aTestFrame {
  aTestFrame(std::vector<int16_t> LeadIn, std::vector<int16_t> Main, float Level = 0.0f, float Gain = 1.0f)
      : leadIn(std::move(LeadIn)), main(std::move(Main)), level(Level), gain(Gain) {}
  std::vector<int16_t> leadIn, main;
  float level = 0.0f, gain = 1.0f;
  bool reverse = false;
  std::vector<float> coefficients;
};

// A level that makes the low-energy gain exactly Factor times the frame gain.
float LowEnergyLevel(float Factor) { return 1.0f + std::log(Factor); }

// Each call of make replaces the synthesizer, and with it the queue and the previous frame length,
// so a test can start afresh for every case. The bookmark list belongs to the fixture and is not
// emptied by make.
class ResLPCSynthesizerTest : public ::testing::Test {
 protected:
  void make(uint16_t frames = 2, bool reversal = true, float deEmphasis = 0.0f,
            anAudioFormat format = 0x12102B11) {
    synth = std::make_unique<aResLPCCatSynthesizer>(reversal, deEmphasis);
    synth->configure(format, true, 4, 100.0f, nullptr, frames);
    synth->pool().start();
    synth->setBookmarkList(&bookmarks);
  }
  // Fills and commits the current frame; true when the pool became full.
  bool hand(const aTestFrame& f) {
    aResLPCSynthesisFrame* frame = synth->pool().current();
    EXPECT_NE(frame, nullptr);
    frame->leadInLength = static_cast<uint32_t>(f.leadIn.size());
    frame->mainLength = static_cast<uint32_t>(f.main.size());
    std::copy(f.leadIn.begin(), f.leadIn.end(), frame->leadInSamples.begin());
    std::copy(f.main.begin(), f.main.end(), frame->mainSamples.begin());
    frame->level = f.level;
    frame->gain = f.gain;
    frame->reverse = f.reverse;
    // Four values, to match the order that make passes to configure.
    frame->coefficients = f.coefficients.empty() ? std::vector<float>(4, 0.0f) : f.coefficients;
    return synth->pool().commit();
  }
  // A reference, so that tests can also put samples in the queue to stand for earlier output.
  std::vector<int16_t>& queue() { return synth->samples(); }

  std::unique_ptr<aResLPCCatSynthesizer> synth;
  aBookMarkList bookmarks;
};

TEST_F(ResLPCSynthesizerTest, PoolIsFirstInFirstOut) {
  make(3);
  aResLPCWSFramePool& pool = synth->pool();
  EXPECT_EQ(pool.oldest(), nullptr);
  std::vector<aResLPCSynthesisFrame*> order;
  for (int i = 0; i < 3; ++i) {
    order.push_back(pool.current());
    // commit returns true only for the frame that takes the last free slot, which is the caller's
    // sign to flush. From then on current is null until a slot is free again.
    EXPECT_EQ(pool.commit(), i == 2);
  }
  EXPECT_EQ(pool.current(), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pool.oldest(), order[i]);
    // Drops the oldest frame and tells whether another is waiting: true, true, then false for
    // three frames.
    EXPECT_EQ(pool.next(), i < 2);
  }
  EXPECT_TRUE(pool.empty());
  EXPECT_FALSE(pool.next());
}

TEST_F(ResLPCSynthesizerTest, FirstFrameOnlyWarmsUpAndLaterFramesOverlap) {
  make(1);
  queue() = {7, 7, 7};
  // The first frame: previous length 0, so the lead-in only warms up and
  // nothing is added onto the queue.
  hand({{300, 300, 300, 300}, {1, 0, 0, 0}, LowEnergyLevel(1000.0f), 1.0f});
  // The result counts bytes of new output, four samples of two bytes; the three samples already
  // queued are not included.
  EXPECT_EQ(synth->flush(), 8u);
  ASSERT_EQ(queue().size(), 7u);
  EXPECT_EQ(std::vector<int16_t>(queue().begin(), queue().begin() + 3), (std::vector<int16_t>{7, 7, 7}));
  EXPECT_NEAR(queue()[3], 1000, 1);
  EXPECT_EQ(synth->previousFrameLength(), 4u);
  // The next frame's last two lead-in samples rise (weights 0 and 1/2) onto
  // the queue's last two samples.
  synth->pool().start();
  hand({{0, 0, 1, 1}, {0, 0}, LowEnergyLevel(1000.0f), 1.0f});
  synth->flush();
  ASSERT_EQ(queue().size(), 9u);
  // Both samples were 0 from the first frame's tail, so they show the added lead-in alone: 1000
  // times 0 and 1000 times 1/2.
  EXPECT_EQ(queue()[5], 0);
  EXPECT_NEAR(queue()[6], 500, 1);
}

TEST_F(ResLPCSynthesizerTest, LeadInZeroOnlyAppends) {
  make(1);
  // This silent frame sets the previous length to 4, so that the next one is no longer a first
  // frame, and only its empty lead-in can be the reason why 5 and 6 stay as they are.
  hand({{}, {0, 0, 0, 0}});
  synth->flush();
  synth->pool().start();
  queue() = {5, 6};
  hand({{}, {1, 0}, LowEnergyLevel(100.0f), 1.0f});
  EXPECT_EQ(synth->flush(), 4u);
  ASSERT_EQ(queue().size(), 4u);
  EXPECT_EQ(queue()[0], 5);
  EXPECT_EQ(queue()[1], 6);
  EXPECT_NEAR(queue()[2], 100, 1);
  EXPECT_EQ(queue()[3], 0);
}

TEST_F(ResLPCSynthesizerTest, GainFollowsEnergy) {
  struct Case { std::vector<int16_t> main; float level, gain; std::vector<int16_t> expected; };
  // E = 100 + 2 * 100 = 300 over D = 2: g = exp(level) / sqrt(150).
  const float highLevel = std::log(150.0f * std::sqrt(150.0f) / 10.0f);
  // In the first case the low-energy gain is 1000, doubled by the frame gain. For the others
  // exp(highLevel) is 150 * sqrt(150) / 10, so g is 15 and each 10 becomes 150, or 75 with a frame
  // gain of 0.5.
  const Case cases[] = {
      {{1, 0, 0, 0}, LowEnergyLevel(1000.0f), 2.0f, {2000, 0, 0, 0}},  // E below D
      {{10, 10}, highLevel, 1.0f, {150, 150}},
      {{10, 10}, highLevel, 0.5f, {75, 75}},
  };
  for (const Case& c : cases) {
    make(1);
    hand({{}, c.main, c.level, c.gain});
    synth->flush();
    ASSERT_EQ(queue().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(queue()[i], c.expected[i], 1) << i;
  }
}

TEST_F(ResLPCSynthesizerTest, ZeroMeanFramesLeaveNoOffset) {
  // One pulse a period through y = x + 0.95 y1 (20 times the gain at 0 Hz):
  // each filtered frame is a positive decay, so the output's mean is far
  // from 0 unless every frame is made zero-mean under its window.
  std::vector<int16_t> pulse(80, 0);
  pulse[0] = 1000;
  for (bool zeroMean : {false, true}) {
    make(4);
    synth->setZeroMeanFrames(zeroMean);
    for (int f = 0; f < 40; ++f) {
      aTestFrame frame{pulse, pulse, 7.0f};
      frame.coefficients = {-0.95f, 0.0f, 0.0f, 0.0f};
      if (hand(frame)) synth->flush();
    }
    // Takes whatever a pool not yet full still holds. With 40 frames and a pool of 4 the last
    // commit has already caused a flush, so this matters only if one of the two numbers changes.
    synth->flush();
    ASSERT_GT(queue().size(), 3000u);
    double sum = 0.0, squares = 0.0;
    for (int16_t sample : queue()) {
      sum += sample;
      squares += double(sample) * sample;
    }
    const double mean = sum / double(queue().size()), rms = std::sqrt(squares / double(queue().size()));
    SCOPED_TRACE(zeroMean ? "zero-mean frames" : "frames as filtered");
    // Keeps silence from passing: a queue of zeros would have a mean of 0 as well. The limits on
    // the mean are taken relative to this level.
    EXPECT_GT(rms, 500.0);
    if (zeroMean)
      EXPECT_LT(std::fabs(mean), 0.01 * rms);
    else
      EXPECT_GT(mean, 0.3 * rms);
  }
}

TEST_F(ResLPCSynthesizerTest, OverlapAndAppendSaturate) {
  make(1);
  // A unit impulse times 40000.4 lies beyond the 16-bit range; it must stop at the limit, where a
  // plain conversion could wrap round to the other sign.
  hand({{}, {1, 0, 0, 0}, LowEnergyLevel(40000.4f), 1.0f});
  synth->flush();
  EXPECT_EQ(queue()[0], 32767);
  make(1);
  hand({{}, {-1, 0, 0, 0}, LowEnergyLevel(40000.4f), 1.0f});
  synth->flush();
  EXPECT_EQ(queue()[0], -32768);
}

TEST_F(ResLPCSynthesizerTest, ReversedFramesPlayBackwardsWithWeightsInPlace) {
  struct Case { bool reversal, reverse; std::vector<int16_t> expected; };
  // In the second case the impulse moves from the first place to the last and takes the weight of
  // the place it lands on, 1/2, giving 500. Weighting before reversing would give 1000 there. In
  // the third the synthesizer was made without reversal, so the frame's own flag has no effect.
  const Case cases[] = {
      {true, false, {1000, 0, 0, 0}},
      {true, true, {0, 0, 0, 500}},
      {false, true, {1000, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    make(1, c.reversal);
    aTestFrame f{{}, {1, 0, 0, 0}, LowEnergyLevel(1000.0f), 1.0f};
    f.reverse = c.reverse;
    hand(f);
    synth->flush();
    ASSERT_EQ(queue().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(queue()[i], c.expected[i], 1) << c.reversal << c.reverse << i;
  }
}

TEST_F(ResLPCSynthesizerTest, FilterAndDeEmphasis) {
  // y = x - a1 s1 with a1 = -0.5: an impulse decays by halves.
  make(1, true, 0.0f);
  aTestFrame f{{}, {8, 0, 0, 0, 0, 0}, LowEnergyLevel(100.0f), 1.0f};
  f.coefficients = {-0.5f, 0, 0, 0};
  hand(f);
  synth->flush();
  // E = 64 + 16 + 2 * (4 + 2/3 + 1/3 * 1) ~ 90 >= D: only the shape is checked.
  ASSERT_EQ(queue().size(), 6u);
  // Dividing by the first sample cancels the gain, which depends on the energy of the whole decay.
  EXPECT_NEAR(double(queue()[1]) / queue()[0], 0.5, 0.01);
  EXPECT_NEAR(double(queue()[2]) / queue()[0], 0.25, 0.01);
  // De-emphasis with a = 0.5 over a single impulse: halves, then halves again.
  make(1, true, 0.5f);
  hand({{}, {1, 0, 0, 0}, LowEnergyLevel(1000.0f), 1.0f});
  synth->flush();
  EXPECT_NEAR(queue()[0], 500, 1);
  EXPECT_NEAR(queue()[1], 250, 1);
}

TEST_F(ResLPCSynthesizerTest, BookmarksTakeTheirFramesBytePosition) {
  struct Case { anAudioFormat format; uint32_t bytes, firstPosition, secondPosition; };
  // The queue already holds three samples, so the first frame starts at sample 3 and the second at
  // 3 + 3 = 6. With two bytes a sample that is 6 and 12, with one byte 3 and 6. The byte counts
  // cover only the five new samples.
  const Case cases[] = {{0x12102B11, 10, 6, 12}, {0x11201F40, 5, 3, 6}, {0xF0000000, 10, 6, 12}};
  for (const Case& c : cases) {
    make(2, true, 0.0f, c.format);
    // The list is shared by all cases, so marks of the previous one have to go.
    bookmarks.clear();
    queue() = {1, 2, 3};
    // A mark added now belongs to the frame committed next, so it has to be added before that
    // frame is handed over.
    synth->addPendingBookmark(aBookMarkElement(7u));
    hand({{}, {0, 0, 0}});
    synth->addPendingBookmark(aBookMarkElement(8u));
    EXPECT_TRUE(hand({{}, {0, 0}}));
    EXPECT_EQ(synth->flush(), c.bytes);
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks[0]->location(), c.firstPosition);
    EXPECT_EQ(bookmarks[0]->element().number(), 7u);
    EXPECT_EQ(bookmarks[1]->location(), c.secondPosition);
    EXPECT_EQ(synth->pendingBookmarks(), 0u);
    EXPECT_TRUE(synth->pool().empty());
  }
}

TEST_F(ResLPCSynthesizerTest, EmptyPoolFlushesNothing) {
  make(2);
  EXPECT_EQ(synth->flush(), 0u);
  EXPECT_TRUE(queue().empty());
}

}  // namespace
