/*
 * Feeds hand-made frames straight into an aCatSynthesizer and checks the samples, bookmark
 * positions and gain that come out. A test fills the frame returned by beginFrame and hands it
 * over with commitFrame. The synthesizer keeps the newest frame back until its successor arrives,
 * so each expected count leaves out the last frame pushed. Bookmarks go to the list given through
 * setPacketBookMarks, which the fixture owns and the tests read back as byte positions.
 */
#include "catsynth/cat_synthesizer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "wavesynt/audio_format.h"
#include "wavesynt/dotr_frame.h"

namespace {

class CatSynthesizerTest : public ::testing::Test {
 protected:
  void start(aCatSynthesizer& s, anAudioFormat format = defaultAudioFormat) {
    s.initialize(format, 14, voice, true, nullptr);
    s.setPacketBookMarks(&marks);
  }
  // A silent unvoiced frame of the given length.
  static void push(aCatSynthesizer& s, uint16_t length) {
    // A failed ASSERT in this helper leaves only push, not the calling test, so a missing frame
    // shows up later as wrong sample counts too.
    aWSFrame* frame = s.beginFrame();
    ASSERT_NE(frame, nullptr);
    frame->type = aDotRFrame::unvoicedFrameType;
    frame->length = length;
    s.commitFrame();
  }
  std::vector<uint32_t> locations() const {
    std::vector<uint32_t> result;
    for (const auto& mark : marks) result.push_back(mark->location());
    return result;
  }

  aCatSynthesizer::aVoiceParams voice;
  aBookMarkList marks;
};

TEST_F(CatSynthesizerTest, RingOfTwoSynthesizesTheOlderFrameAtEachNewOne) {
  aCatSynthesizer s(2);
  start(s);
  push(s, 10);
  EXPECT_EQ(s.samples().size(), 0u) << "a frame waits for its successor";
  push(s, 20);
  EXPECT_EQ(s.samples().size(), 10u);
  push(s, 30);
  EXPECT_EQ(s.samples().size(), 30u);
  // The ring holds just the 30-sample frame here, so the flush finds no frame with a successor and
  // returns 0 bytes.
  EXPECT_EQ(s.synthesizeRing(), 0u) << "the newest frame never goes without its successor";
}

TEST_F(CatSynthesizerTest, RingOfTenSynthesizesNineTogether) {
  aCatSynthesizer s(10);
  start(s);
  // Nine frames leave the ring one short of full. The tenth fills it and starts a pass over frames
  // 1 to 9, 1 + 2 + ... + 9 = 45 samples, with frame 10 kept as the newest.
  for (uint16_t i = 1; i <= 9; ++i) push(s, i);
  EXPECT_EQ(s.samples().size(), 0u);
  push(s, 10);
  EXPECT_EQ(s.samples().size(), 45u) << "frames 1 to 9";
  push(s, 11);
  EXPECT_EQ(s.samples().size(), 45u) << "the ring fills again before the next pass";
  EXPECT_EQ(s.synthesizeRing(), 2u * 10u) << "the flush takes frame 10, two bytes a sample";
  EXPECT_EQ(s.samples().size(), 55u);
}

TEST_F(CatSynthesizerTest, RingsTooSmallForAFrameAndItsSuccessorGetTwoSlots) {
  for (uint16_t size : {0, 1}) {
    aCatSynthesizer s(size);
    // The constructor raises the size itself, whereas the setup argument -nowsfrm refuses 0 and 1.
    EXPECT_EQ(s.ring().count(), 2u);
  }
}

TEST_F(CatSynthesizerTest, BookmarksTakeTheBytePositionOfTheirFrame) {
  aCatSynthesizer s(2);
  start(s);
  s.addBookMark(aBookMarkElement(1u));
  push(s, 10);
  s.addBookMark(aBookMarkElement(2u));
  push(s, 20);
  s.addBookMark(aBookMarkElement(3u));
  push(s, 30);
  // Positions are in bytes at two a sample: 0, then 10 x 2 = 20, then (10 + 20) x 2 = 60.
  EXPECT_EQ(locations(), (std::vector<uint32_t>{0, 20, 60}));
  // The tree ends: its last frame stays, and so does a bookmark after it.
  s.addBookMark(aBookMarkElement(4u));
  s.synthesizeRing();
  EXPECT_EQ(marks.size(), 3u);
  std::ostringstream packet;
  // Writing also empties the sample buffer: after the next push samples() holds 30 samples, not
  // 60.
  WriteSynthesizedSamples(packet, s);
  EXPECT_EQ(packet.str().size(), 2u * 30u);

  // The next tree's packet opens with the last frame of the one before.
  aBookMarkList next;
  // The list must be exchanged before the push, because bookmark 4 is recorded when the held frame
  // is synthesized. Its position counts from the new packet's start: 30 samples x 2 = 60.
  s.setPacketBookMarks(&next);
  push(s, 40);
  EXPECT_EQ(s.samples().size(), 30u);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next.front()->element().number(), 4u);
  EXPECT_EQ(next.front()->location(), 60u);
}

TEST_F(CatSynthesizerTest, EightBitOutputCountsOneBytePerSample) {
  aCatSynthesizer s(2);
  start(s, 0x21201F40);
  EXPECT_EQ(s.outputEncoding(), segmentCodeEncoding);
  push(s, 10);
  s.addBookMark(aBookMarkElement(1u));
  push(s, 20);
  push(s, 30);
  // At one byte a sample the bookmark after the first 10 samples lies at 10, where 16-bit output
  // would give 20.
  EXPECT_EQ(locations(), (std::vector<uint32_t>{10}));
  aCatSynthesizer invalid(2);
  invalid.initialize(0x02102B11, 14, voice, true, nullptr);
  // An unusable format word does not stop initialize; the encoding becomes linear16Encoding.
  EXPECT_EQ(invalid.outputEncoding(), linear16Encoding);
}

TEST_F(CatSynthesizerTest, SamplesAreTruncatedTowardZeroAndSaturate) {
  aCatSynthesizer s(2);
  start(s);
  // Two equal frames are committed because the second only serves as successor; the two expected
  // samples come from the first.
  for (int i = 0; i < 2; ++i) {
    aWSFrame* frame = s.beginFrame();
    frame->type = aDotRFrame::useResidualFrameType;
    frame->length = 2;
    frame->amplitude = 2.0f;
    frame->inverseGain = 0.45f;
    frame->residual[0] = 3;
    frame->residual[1] = -3;
    s.commitFrame();
  }
  // 3 x 0.45 x 2 = 2.7: rounding would give 3 and -3.
  EXPECT_EQ(s.samples(), (std::vector<int16_t>{2, -2}));
  aCatSynthesizer loud(2);
  start(loud);
  for (int i = 0; i < 2; ++i) {
    aWSFrame* frame = loud.beginFrame();
    frame->type = aDotRFrame::useResidualFrameType;
    frame->length = 2;
    frame->amplitude = 4.0f;
    frame->inverseGain = 1.0f;
    frame->residual[0] = 30000;
    frame->residual[1] = -30000;
    loud.commitFrame();
  }
  // 30000 x 1.0 x 4.0 = 120000 lies outside 16 bits, so both signs stop at their limits instead of
  // wrapping.
  EXPECT_EQ(loud.samples(), (std::vector<int16_t>{32767, -32768}));
}

TEST_F(CatSynthesizerTest, GainStepsIntoVoicedButNotIntoUseResidual) {
  struct Case {
    uint32_t first, second;
    float gainAfter;
  };
  // The amplitudes go from 100 to 300 in both cases and only the first frame is synthesized. Its
  // end leaves the gain at 300 when a voiced frame follows, but still at 100 when a residual frame
  // follows.
  const Case cases[] = {
      {aDotRFrame::useResidualFrameType, aDotRFrame::voicedFrameType, 300.0f},
      {aDotRFrame::voicedFrameType, aDotRFrame::useResidualFrameType, 100.0f},
  };
  for (const Case& c : cases) {
    aCatSynthesizer s(2);
    start(s);
    const uint32_t types[] = {c.first, c.second};
    const float amplitudes[] = {100.0f, 300.0f};
    for (int i = 0; i < 2; ++i) {
      aWSFrame* frame = s.beginFrame();
      frame->type = types[i];
      frame->length = 50;
      frame->period = 100;
      frame->amplitude = amplitudes[i];
      frame->openQuotient = 0.5f;
      s.commitFrame();
    }
    EXPECT_NEAR(s.currentGain(), c.gainAfter, 0.01f) << c.first << " then " << c.second;
  }
}

}  // namespace
