/*
 * Walks a cursor forward and back over a tree of two minor phrases, "ta" and "n", and checks where
 * it lands and how many steps it reports. The last argument of advance and retreat decides whether
 * a stop counts as two positions, closure and burst, or as one. Image turns each position into a
 * short string for comparison.
 */
#include "mldurcom/phone_cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "../../qinton/tests/intonation_tree.h"

namespace {

// "*" for a silence, the symbol otherwise, "cl" or "rel" for the parts.
std::string Image(const aPhoneCursor &cursor) {
  if (cursor.phoneme == nullptr) return "none";
  std::string image(1, cursor.phoneme->symbol());
  if (cursor.part == closurePart) image += "cl";
  if (cursor.part == burstPart) image += "rel";
  return image;
}

TEST(PhoneCursorTest, StepsThroughSilencesAndSplitStops) {
  anIntonationTreeBuilder tree;
  tree.minorPhrase({Plain("ta")});
  tree.minorPhrase({Plain("n")});
  aPhoneCursor start = aPhoneCursor::At(tree.firstMajor()->firstPhoneme());
  EXPECT_EQ(Image(start), "tcl");

  // Forward one step at a time from the closure of "t".
  const char *split[] = {"trel", "a", "*", "*", "n", "*"};
  // Without splitting, the first step from the closure of "t" passes over its burst, so five steps
  // reach the end instead of six. The two silences in a row are the end of one minor phrase and
  // the start of the next.
  const char *whole[] = {"a", "*", "*", "n", "*"};
  aPhoneCursor cursor = start;
  for (const char *expected : split) {
    // Source and destination are the same cursor here, so advance must cope with both arguments
    // naming one object.
    EXPECT_EQ(aPhoneCursor::advance(1, cursor, cursor, true), 1);
    EXPECT_EQ(Image(cursor), expected);
  }
  aPhoneCursor off;
  EXPECT_EQ(aPhoneCursor::advance(3, cursor, off, true), 0) << "the last minor phrase's final silence ends the tree";
  EXPECT_EQ(off.phoneme, nullptr);
  // A cursor already off the tree gives -1, distinct from the 0 for a valid start with no step
  // left.
  EXPECT_EQ(aPhoneCursor::advance(1, off, off, true), -1);

  cursor = start;
  for (const char *expected : whole) {
    EXPECT_EQ(aPhoneCursor::advance(1, cursor, cursor, false), 1);
    EXPECT_EQ(Image(cursor), expected);
  }
  aPhoneCursor to;
  EXPECT_EQ(aPhoneCursor::advance(2, start, to, true), 2);
  EXPECT_EQ(Image(to), "a");

  // Back from "a": the burst, the closure, the first silence, then nothing.
  aPhoneCursor a = aPhoneCursor::At(tree.firstMajor()->firstPhoneme()->nextAbstractPhoneme());
  EXPECT_EQ(aPhoneCursor::retreat(1, a, to, true), 1);
  EXPECT_EQ(Image(to), "trel");
  EXPECT_EQ(aPhoneCursor::retreat(1, to, to, true), 1);
  EXPECT_EQ(Image(to), "tcl");
  // Five steps are asked for but two are possible, "t" as a whole and the silence before it. The
  // result is the number taken, and the cursor ends off the tree.
  EXPECT_EQ(aPhoneCursor::retreat(5, a, to, false), 2);
  EXPECT_EQ(to.phoneme, nullptr);
}

} // namespace
