// Saving and restoring found-line slots on the pronouncer's line stacks.
#include <gtest/gtest.h>

#include <string>

#include "morphology/path_fixture.h"

namespace {

// Search states are saved with pushLine(), disturbed, and brought back with popLine(), to show
// that an alternative can be resumed exactly where it was left. Stack 0 is the prefix stack and
// stack 1 the compound stack, each with its own entry in stackTop. An entry carries the line of
// the slot together with the candidate text, tags, counters, flags and penalty, so after a pop
// nothing may depend on what the slot or the pronouncer held in between. The remaining cases cover
// the limits: a full stack, an empty one, and a line too long to leave anything for another part.
class LineStacksTest : public aPathFixture {
 protected:
  // A state unlike the one the pops are expected to bring back.
  void scramble() {
    setPart("x", 5, 9, 1);
    setRootTags("z");
    // This has to follow setPart(), which sets the position to the part's first letter, here 9.
    pronouncer.attempt.position = 11;
    std::strcpy(pronouncer.attempt.tagFilter, "j");
    pronouncer.path = aPathState();
    pronouncer.word.penaltyTotal = 77;
    pronouncer.word.candidateFlags = 0x80;
    pronouncer.attempt.lineFlags = 0x3;
  }
};

TEST_F(LineStacksTest, PushThenPopRestoresTheWholeState) {
  setWord("overbearingly");
  const std::string longText = std::string("\"O") + std::string(60, 'v') + "R";  // 63 characters
  ASSERT_EQ(longText.size(), 63u);
  // A text of 63 characters shows that the saved copy is not cut short. The part starts at letter
  // 5 of the word and offset 4 of the text, two different numbers, so a mix-up between them would
  // be noticed.
  setPart(longText, 3, 5, 4);
  setRootTags("++V'c9]");
  std::strcpy(pronouncer.attempt.tagFilter, "!n");
  pronouncer.attempt.position = 7;
  pronouncer.path.pendingPrefixes = 1;
  pronouncer.path.pendingSuffixes = 2;
  pronouncer.path.pendingCompounds = 3;
  pronouncer.path.counter = 4;
  pronouncer.path.prefixCount = 2;
  pronouncer.word.penaltyTotal = 35;
  pronouncer.word.candidateFlags = 0x80002;
  pronouncer.attempt.lineFlags = 0x1421;
  fileLine(slotS2, "bear bER/v\n", 4);
  // fileLine() resets the whole slot, so the attribute and the ending can be set only after it.
  pronouncer.found[slotS2].attribute = -3;
  pronouncer.found[slotS2].ending = 12;

  for (const bool alternative : {false, true}) {
    SCOPED_TRACE(alternative);
    pronouncer.pushLine(slotS2, 1, alternative);
    ASSERT_EQ(pronouncer.stackTop[1], 1);
    scramble();
    // With the slot emptied, the line, length, attribute and ending checked below can come only
    // from the stack entry.
    pronouncer.found[slotS2] = aFoundLine();
    pronouncer.popLine(slotS2, 1);

    EXPECT_EQ(pronouncer.stackTop[1], 0);
    EXPECT_EQ(text(), longText);
    EXPECT_EQ(candidate().parts, 3);
    EXPECT_STREQ(pronouncer.word.rootTags, "++V'c9]");
    EXPECT_STREQ(pronouncer.attempt.tagFilter, "!n");
    EXPECT_EQ(pronouncer.attempt.position, 7);
    EXPECT_EQ(pronouncer.word.partLetterStart, 5);
    EXPECT_EQ(pronouncer.attempt.partTextStart, 4);
    EXPECT_EQ(pronouncer.path.pendingPrefixes, 1);
    EXPECT_EQ(pronouncer.path.pendingSuffixes, 2);
    EXPECT_EQ(pronouncer.path.pendingCompounds, 3);
    EXPECT_EQ(pronouncer.path.counter, 4);
    EXPECT_EQ(pronouncer.path.prefixCount, 2);
    EXPECT_EQ(pronouncer.word.penaltyTotal, 35);
    // An alternative is marked in the flags themselves: 0x80002 with bit 0x4000 added gives
    // 0x84002. Without the mark the flags come back as they were.
    EXPECT_EQ(pronouncer.word.candidateFlags, alternative ? 0x84002u : 0x80002u);
    EXPECT_EQ(pronouncer.attempt.lineFlags, 0x1421u);
    ASSERT_NE(pronouncer.found[slotS2].line, nullptr);
    EXPECT_STREQ(pronouncer.found[slotS2].line, "bear bER/v\n");
    EXPECT_EQ(pronouncer.found[slotS2].length, 4);
    EXPECT_EQ(pronouncer.found[slotS2].attribute, -3);
    EXPECT_EQ(pronouncer.found[slotS2].ending, 12);

    // The next round pushes the restored state again.
    pronouncer.word.candidateFlags = 0x80002;
  }
}

// The slot's buffer goes back to the pool when the slots are emptied; the
// pop must not depend on what was written there since.
TEST_F(LineStacksTest, PopDoesNotDependOnTheSlotsLineStorage) {
  setWord("sunbeams");
  setPart("\"s^n", 1, 1, 0);
  fileLine(slotS, "sun s^n/n\n", 3);
  pronouncer.pushLine(slotS, 1, false);
  // The new value is as long as the old one, 10 characters, so the string normally reuses its
  // buffer. A stack entry that kept only the pointer would then read the X characters.
  lines[slotS] = "XXXXXXXXXX";
  pronouncer.found[slotS] = aFoundLine();
  pronouncer.popLine(slotS, 1);
  ASSERT_NE(pronouncer.found[slotS].line, nullptr);
  EXPECT_STREQ(pronouncer.found[slotS].line, "sun s^n/n\n");
}

TEST_F(LineStacksTest, ThePenaltyTotalComesBackWhole) {
  setWord("sunbeams");
  setPart("\"s^n", 1, 1, 0);
  fileLine(slotS, "sun s^n/n\n", 3);
  // A preferred prefix makes a total negative; a long search passes 255.
  for (const int32_t penalty : {300, -15, 255}) {
    // One unsigned byte could not hold these totals: 300 would come back as 44 and -15 as 241,
    // while 255 is the largest value that fits.
    pronouncer.word.penaltyTotal = penalty;
    pronouncer.pushLine(slotS, 0, false);
    pronouncer.popLine(slotS, 0);
    EXPECT_EQ(pronouncer.word.penaltyTotal, penalty);
  }
}

TEST_F(LineStacksTest, AFullStackDropsThePush) {
  setWord("sunbeams");
  setPart("\"s^n", 1, 1, 0);
  fileLine(slotS, "sun s^n/n\n", 3);
  for (int stack = 0; stack < 2; ++stack) {
    const int capacity = stack == 0 ? pronouncer::prefixStackSize : pronouncer::compoundStackSize;
    for (int i = 0; i < capacity; ++i) {
      // The penalty serves as a label for the push, numbering the entries from 0 to capacity - 1.
      // After the extra push labelled 99 the pop must bring back capacity - 1, which proves that
      // the full stack neither overwrote its top nor grew.
      pronouncer.word.penaltyTotal = i;
      pronouncer.pushLine(slotS, stack, false);
    }
    ASSERT_EQ(pronouncer.stackTop[stack], capacity);
    pronouncer.word.penaltyTotal = 99;
    pronouncer.pushLine(slotS, stack, false);
    EXPECT_EQ(pronouncer.stackTop[stack], capacity);
    pronouncer.popLine(slotS, stack);
    EXPECT_EQ(pronouncer.word.penaltyTotal, capacity - 1) << "the last push that fitted is on top";
  }
}

TEST_F(LineStacksTest, ALineReachingTheStemEndIsNotPushed) {
  setWord("sunbeams", 7);
  setPart("\"s^n", 1, 4, 4);
  fileLine(slotS, "beam bEm/n\n", 4);  // 4 + 4 reaches the stem length 7
  pronouncer.pushLine(slotS, 0, false);
  EXPECT_EQ(pronouncer.stackTop[0], 0);
  // The part begins at letter 4, the "b". Now 4 + 2 = 6 stays below the stem length 7, so letters
  // remain for a further part and the line is worth keeping.
  fileLine(slotS, "be bE/n\n", 2);
  pronouncer.pushLine(slotS, 0, false);
  EXPECT_EQ(pronouncer.stackTop[0], 1);
}

TEST_F(LineStacksTest, PopOnAnEmptyStackChangesNothing) {
  setWord("sunbeams");
  // The scrambled values are easy to recognise, so a pop that copied from an unused stack entry
  // would show in the checks below.
  scramble();
  fileLine(slotS, "sun s^n/n\n", 3);
  pronouncer.popLine(slotS, 0);
  pronouncer.popLine(slotS, 1);
  EXPECT_EQ(text(), "x");
  EXPECT_EQ(candidate().parts, 5);
  EXPECT_EQ(pronouncer.word.partLetterStart, 9);
  EXPECT_EQ(pronouncer.attempt.position, 11);
  EXPECT_EQ(pronouncer.word.penaltyTotal, 77);
  EXPECT_EQ(pronouncer.word.candidateFlags, 0x80u);
  EXPECT_STREQ(pronouncer.word.rootTags, "z");
  // The pointers are compared, not the texts: the slot must still refer to the fixture's own
  // string and not to a copy held by a stack.
  EXPECT_EQ(pronouncer.found[slotS].line, lines[slotS].c_str());
}

TEST_F(LineStacksTest, PopsCountDownTheStackUseNotBelowZero) {
  setWord("sunbeams");
  setPart("\"s^n", 1, 1, 0);
  fileLine(slotS, "sun s^n/n\n", 3);
  pronouncer.pushLine(slotS, 0, false);
  EXPECT_EQ(pronouncer.path.stackUse, 1);
  // The entry is still on the stack while the use count is forced to 0, so an unguarded decrement
  // would make it -1.
  pronouncer.path.stackUse = 0;
  pronouncer.popLine(slotS, 0);
  EXPECT_EQ(pronouncer.path.stackUse, 0);
}

TEST_F(LineStacksTest, PushesAndPopsAreTraced) {
  debugFlags = 0x40000;
  setWord("sunbeams", 8);
  setPart("\"s^n", 1, 1, 0);
  fileLine(slotS, "sun s^n/n\n", 3);
  // With the part at letter 1 and a stem of 8, "sun" gives 1 + 3 = 4 and fits, whereas "sunbeam"
  // gives 1 + 7 = 8 and is turned away. The pop that follows therefore finds "sun" on top.
  fileLine(slotS2, "sunbeam s^nbEm/n\n", 7);
  testing::internal::CaptureStderr();
  pronouncer.pushLine(slotS, 0, false);
  pronouncer.pushLine(slotS2, 0, false);
  pronouncer.popLine(slotS, 0);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("[engartic.pushLine] PUSHING:  sun s^n/n\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[engartic.pushLine] Too long:  sunbeam s^nbEm/n\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[engartic.popLine] POPPING"), std::string::npos) << out;
}

}  // namespace
