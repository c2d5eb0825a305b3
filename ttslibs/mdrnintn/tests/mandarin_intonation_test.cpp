/*
 * Checks the Mandarin tone rules and the contour built from them, with fixed numbers on small
 * trees. collectAccents lists a major phrase's accents, and applyToneRule turns each one, seen
 * with its neighbours, into entries of timePoints and pitchPoints derived from the high, mid and
 * low registers. alignPoints then puts these targets in order from a start time, and frameContour
 * spreads them over 5 ms frames and smooths them. The processor holds the point lists and
 * registers that the stages share, so some tests fill the lists by hand to reach one stage alone,
 * while intonate handles a whole major phrase.
 */
#include "mdrnintn/mandarin_intonation.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../qinton/tests/intonation_tree.h"

namespace {

// The processor after collecting the first major phrase's accents and
// applying the tone rules up to (not including) the alignment.
aMandarinIntonationProcessor Placed(anIntonationTreeBuilder &tree) {
  aMandarinIntonationProcessor processor;
  processor.collectAccents(*tree.firstMajor());
  // Neighbours come from the collected list, not from the tree, and null stands for a missing one
  // at either end.
  for (std::size_t i = 0; i < processor.accents.size(); ++i) {
    const anAccent &accent = *processor.accents[i];
    processor.applyToneRule(accent, i > 0 ? processor.accents[i - 1] : nullptr,
                            i + 1 < processor.accents.size() ? processor.accents[i + 1] : nullptr);
  }
  return processor;
}

TEST(MandarinTonesTest, ToneOneAtFreshRegisters) {
  // "ta" not final, then "ta" final; the registers stay fresh here.
  anIntonationTreeBuilder tree(1000, 100);
  // The first vowel runs from 1120 to 1220 and the second from 1320 to 1420, each up to the end of
  // its syllable.
  tree.minorPhrase({{{Tone("ta", 1, accentDigit1)}}, {{Tone("ta", 1, accentDigit1)}}});
  aMandarinIntonationProcessor processor = Placed(tree);
  // With H − M at 3700, the first tone lies 0, 185 and 74 below H (0, 5 and 2 percent), the final
  // one 370, 555 and 740 below it (10, 15 and 20 percent).
  EXPECT_EQ(processor.pitchPoints, (std::vector<int64_t>{14200, 14015, 14126, 13830, 13645, 13460}));
  // s is V's start; halfway to V's end; the syllable's end.
  EXPECT_EQ(processor.timePoints, (std::vector<int64_t>{1120, 1170, 1220, 1320, 1370, 1420}));
}

TEST(MandarinTonesTest, RegistersFallAndResetPerMinorPhrase) {
  aMandarinIntonationProcessor processor;
  processor.fall();
  // The drop depends on where a register stands: high loses 304 from 14200 here, but only 220 from
  // 13500 in the second half of this test.
  EXPECT_EQ(processor.registers.high, 13896);
  EXPECT_EQ(processor.registers.mid, 10355);
  EXPECT_EQ(processor.registers.low, 7960);

  anIntonationTreeBuilder tree(1000, 100);
  tree.minorPhrase({{{Tone("ta", 1, accentDigit1), Tone("ta", 1, accentDigit1)}}});
  tree.minorPhrase({{{Tone("ta", 1, accentDigit1)}}, {{Tone("ta", 1, accentDigit0)}}});
  // intonate covers both minor phrases, so the registers left afterwards are those of the second.
  // Without the reset they would carry on from the values the first one had lowered.
  processor.intonate(*tree.firstMajor());
  // The second minor phrase starts from 13500 / 10000 / 7500 and falls once.
  EXPECT_EQ(processor.registers.high, 13280);
  EXPECT_EQ(processor.registers.mid, 9900);
  EXPECT_EQ(processor.registers.low, 7495);
}

// Whether a tone is final depends on its place in the tree: rows that append "a" with accentNone
// expect the non-final pitches, although such a syllable never enters the accent list.
TEST(MandarinTonesTest, ToneRows) {
  struct aCase {
    const char *description;
    // The number given to Tone is the vowel's position among the phonemes, 0 in "an" and 1 in
    // "ta".
    std::vector<aTestWord> words;
    // The targets of all the row's accents in one list: "0 not final after 2" shows three for tone
    // 2, then 12350, halfway between H and M.
    std::vector<int64_t> pitches;
  };
  // H 14200, M 10500, L 8000: H − M 3700, M − L 2500.
  const aCase cases[] = {
      {"2 after a glide, final", {{{Tone("wa", 1, accentDigit2)}}}, {9875, 9375, 13830}},
      {"2 no glide, not final", {{{Tone("ta", 1, accentDigit2)}}, {{Tone("ta", 1, accentDigit5)}}}, {10250, 10000, 13830, 10500, 9750, 13460}},
      {"3 final, V begins", {{{Tone("an", 0, accentDigit3)}}}, {7500, 6500, 10500}},
      {"3 final, nasal after", {{{Tone("tan", 1, accentDigit3)}}}, {10500, 6750, 6500, 10250}},
      {"3 final, otherwise", {{{Tone("ta", 1, accentDigit3)}}}, {10500, 7000, 10750}},
      {"4 glide, not final", {{{Tone("wa", 1, accentDigit4)}}, {{Tone("a", 0, accentNone)}}}, {14200, 14940, 10250}},
      {"5 no glide, final", {{{Tone("ta", 1, accentDigit5)}}}, {10500, 9750, 13460}},
      {"0 final after 3", {{{Tone("ta", 1, accentDigit3)}}, {{Tone("ta", 1, accentDigit0)}}}, {10500, 8000, 10000}},
      {"0 not final, no neighbour before", {{{Tone("ta", 1, accentDigit0)}}, {{Tone("ta", 1, accentDigit6)}}}, {}},
      {"2 after a glide, not final", {{{Tone("wa", 1, accentDigit2)}}, {{Tone("a", 0, accentNone)}}}, {10500, 10250, 13830}},
      {"2 no glide, final", {{{Tone("ta", 1, accentDigit2)}}}, {10000, 9250, 13460}},
      {"3 not final, V begins", {{{Tone("an", 0, accentDigit3)}}, {{Tone("a", 0, accentNone)}}}, {10500, 8000}},
      {"3 final, glide before, nasal after", {{{Tone("wan", 1, accentDigit3)}}}, {10500, 7000, 6750, 10750}},
      {"4 no glide, final", {{{Tone("ta", 1, accentDigit4)}}}, {14015, 14940, 8000}},
      {"4 no glide, not final", {{{Tone("ta", 1, accentDigit4)}}, {{Tone("a", 0, accentNone)}}}, {14200, 14940, 10500}},
      {"4 glide, final", {{{Tone("wa", 1, accentDigit4)}}}, {14015, 15125, 8000}},
      {"5 glide", {{{Tone("wa", 1, accentDigit5)}}}, {10500, 10250, 13830}},
      {"5 no glide, not final", {{{Tone("ta", 1, accentDigit5)}}, {{Tone("a", 0, accentNone)}}}, {10500, 10250, 13830}},
      {"0 final, otherwise", {{{Tone("ta", 1, accentDigit0)}}}, {7600}},
      {"0 not final after 1",
       {{{Tone("ta", 1, accentDigit1)}}, {{Tone("ta", 1, accentDigit0)}}, {{Tone("a", 0, accentNone)}}},
       {14200, 14015, 14126, 10000}},
      {"0 not final after 2",
       {{{Tone("ta", 1, accentDigit2)}}, {{Tone("ta", 1, accentDigit0)}}, {{Tone("a", 0, accentNone)}}},
       {10250, 10000, 13830, 12350}},
      {"0 between 4 and 1",
       {{{Tone("ta", 1, accentDigit4)}}, {{Tone("ta", 1, accentDigit0)}}, {{Tone("ta", 1, accentDigit1)}}},
       {14200, 14940, 10500, 8000, 13830, 13645, 13460}},
      {"0 not final, 3 after", {{{Tone("ta", 1, accentDigit0)}}, {{Tone("ta", 1, accentDigit3)}}}, {10500, 10500, 7000, 10750}},
  };
  for (const aCase &c : cases) {
    // Each row gets a new tree, and Placed makes a new processor, so no row sees registers or
    // points of an earlier one.
    anIntonationTreeBuilder tree(1000, 100);
    tree.minorPhrase(c.words);
    EXPECT_EQ(Placed(tree).pitchPoints, c.pitches) << c.description;
  }
}

TEST(MandarinTonesTest, AccentsWithoutToneAndRepeatedAccents) {
  anIntonationTreeBuilder tree(1000, 100);
  tree.minorPhrase({{{Tone("ta", 1, accentDigit4)}}, {{Tone("a", 0, accentNone)}}, {{Tone("ta", 1, accentDigit0)}}, {{Tone("ta", 1, accentDigit1)}}});
  // The same accent also on its phoneme: met twice, placed once.
  anAccent *accent = tree.firstMajor()->firstSyllable()->accentField;
  accent->phonemeField->accentField = accent;
  aMandarinIntonationProcessor processor = Placed(tree);
  // With the toneless syllable dropped, tone 4 becomes the direct neighbour of tone 0 although a
  // syllable lies between them.
  ASSERT_EQ(processor.accents.size(), 3u) << "\"[none]\" is left out, the repeat too";
  // Tone "0" sees tone "4" before and tone "1" after: the low register at the syllable's end.
  EXPECT_EQ(processor.pitchPoints[3], 8000);
  // Index 3 follows the three targets of tone 4. The syllables end at 1220, 1320 and 1520, and the
  // third carries tone 0.
  EXPECT_EQ(processor.timePoints[3], 1520);
}

// A time on a 5 ms boundary belongs to the frame before it: 5 ms after the start is still frame 0,
// 6 ms is frame 1, and 100 ms is frame 19, not 20.
TEST(MandarinContourTest, Frames) {
  EXPECT_EQ(MandarinFrame(1005, 1000), 0u);
  EXPECT_EQ(MandarinFrame(1006, 1000), 1u);
  EXPECT_EQ(MandarinFrame(1100, 1000), 19u);
}

TEST(MandarinContourTest, AlignmentKeepsTimesInOrderFromT0) {
  aMandarinIntonationProcessor processor;
  processor.timePoints = {990, 1050, 1040, 1050, 1100};
  processor.pitchPoints = {1, 2, 3, 4, 5};
  ASSERT_TRUE(processor.alignPoints(1000));
  // 990 is raised to the start time and keeps its pitch. 1040 lies before its predecessor 1050 and
  // is dropped together with pitch 3, while the repeated 1050 stays, since two targets at one time
  // make a step.
  EXPECT_EQ(processor.timePoints, (std::vector<int64_t>{1000, 1050, 1050, 1100}));
  EXPECT_EQ(processor.pitchPoints, (std::vector<int64_t>{1, 2, 4, 5}));

  processor.timePoints = {1100};
  processor.pitchPoints = {7};
  ASSERT_TRUE(processor.alignPoints(1000));
  // A first target later than the start time gets a copy of its pitch put in front, which makes
  // the contour begin flat.
  EXPECT_EQ(processor.timePoints, (std::vector<int64_t>{1000, 1100}));
  EXPECT_EQ(processor.pitchPoints, (std::vector<int64_t>{7, 7}));

  processor.timePoints.clear();
  processor.pitchPoints = {1};
  // The capture has to begin before the call, or the warning would go past it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(processor.alignPoints(1000));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: More Pitch points than Time points in Mandarin intonation\n");
}

TEST(MandarinContourTest, LinesAndSmoothing) {
  aMandarinIntonationProcessor processor;
  // Times 50 and 51 fall into frames 9 and 10, so the jump from 100 to 200 takes place between
  // neighbouring frames.
  processor.timePoints = {0, 50, 51, 200};
  processor.pitchPoints = {100, 100, 200, 200};
  std::vector<int32_t> contour = processor.frameContour(0);
  ASSERT_EQ(contour.size(), 40u);
  // The step at frame 10 shows a quarter at frame 11 and all at frame 14.
  EXPECT_EQ(contour[10], 100);
  // A smoothed frame is the mean of the four unsmoothed frames before it: frames 7 to 10 hold 100,
  // 100, 100 and 200, which gives 125.
  EXPECT_EQ(contour[11], 125);
  EXPECT_EQ(contour[13], 175);
  EXPECT_EQ(contour[14], 200);
  EXPECT_EQ(contour.back(), 200);

  // A line of slope one per frame from 0 to 20 frames.
  processor.timePoints = {0, 100};
  processor.pitchPoints = {0, 19};
  contour = processor.frameContour(0);
  ASSERT_EQ(contour.size(), 20u);
  // The four values add up to 62, and 62 / 4 = 15.5 is stored without its fraction.
  EXPECT_EQ(contour[19], 15) << "the average of frames 15 to 18 (values 14 to 17)";
}

TEST(MandarinContourTest, PhraseWithoutPointsGetsNothing) {
  anIntonationTreeBuilder tree(1000, 100);
  tree.minorPhrase({{{Tone("ta", 1, accentNone)}}});
  aMandarinIntonationProcessor processor;
  // The only syllable has no tone, so no targets arise and the buffer must stay untouched rather
  // than receive a flat contour.
  processor.intonate(*tree.firstMajor());
  EXPECT_TRUE(tree.firstMajor()->f0BufferField.empty());
}

} // namespace
