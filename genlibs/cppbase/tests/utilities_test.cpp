/*
 * Pins down byte swapping, the stepping through a list of sizes, rounding up to a multiple and the
 * text for an insertion position. Each test stands alone and shares no state with the others. Good
 * inputs are compared with literal results; for rounding, the raised exception is examined too,
 * down to its kind, message number and inserted values.
 */
#include <gtest/gtest.h>

#include "cppbase/utilities.h"
#include "message_test_support.h"

namespace {

TEST(SwapBytes, ReversesInPlaceAndTwiceRestores) {
  std::uint32_t word = 0x12345678;
  SwapBytes32(&word);
  EXPECT_EQ(word, 0x78563412u);
  SwapBytes32(word);
  EXPECT_EQ(word, 0x12345678u);

  std::uint16_t half = 0xABCD;
  SwapBytes16(&half);
  EXPECT_EQ(half, 0xCDABu);
  SwapBytes16(half);
  EXPECT_EQ(half, 0xABCDu);
}

// An entry moves on to the next one, 3 to 7, but the last, 805306457, answers itself, and so does
// anything above it.
TEST(NextPrimeSize, SmallestEntryAboveN) {
  const struct {
    std::uint32_t n, size;
  } cases[] = {{0, 3},           {2, 3},           {3, 7},           {4, 7},         {1112, 1113},
               {1113, 1171},     {50331653, 100663319}, {805306456, 805306457}, {805306457, 805306457},
               {0xFFFFFFFF, 805306457}};
  for (const auto &c : cases) EXPECT_EQ(NextPrimeSize(c.n), c.size) << "n = " << c.n;
}

TEST(NextPrimeSize, WalksTheWholeListInOrder) {
  // Following the list from 0 visits 234 increasing sizes and then stays.
  std::uint32_t steps = 0;
  // The walk ends when a size answers itself, as the last entry does; that entry is counted once,
  // on the step that reaches it.
  for (std::uint32_t size = NextPrimeSize(0), previous = 0; size != previous; previous = size, size = NextPrimeSize(size))
    ++steps;
  EXPECT_EQ(steps, 234u);
}

TEST(RoundUpToMultiple, RoundsAndReportsZeroAndOverflow) {
  EXPECT_EQ(RoundUpToMultiple(0, 4), 0u);
  EXPECT_EQ(RoundUpToMultiple(8, 4), 8u);
  EXPECT_EQ(RoundUpToMultiple(9, 4), 12u);
  EXPECT_EQ(RoundUpToMultiple(2049, 2048), 4096u);
  EXPECT_EQ(RoundUpToMultiple(0xFFFFFFFC, 4), 0xFFFFFFFCu);

  anExceptionKind kind = noException;
  EXPECT_EQ(RaisedMessageNumber([] { RoundUpToMultiple(5, 0); }, &kind), 18201u);
  EXPECT_EQ(kind, zeroDivideError);
  try {
    // 0xFFFFFFFD is 4294967293, and the next multiple of 4 would be 2 to the 32nd, which 32 bits
    // cannot hold. 0xFFFFFFFC above is itself a multiple and still fits.
    RoundUpToMultiple(0xFFFFFFFD, 4);
    FAIL() << "no overflow reported";
  } catch (const anException &e) {
    EXPECT_EQ(e.kind(), overflowError);
    EXPECT_EQ(e.message().messageNumber(), 18202u);
    EXPECT_EQ(e.message().severity(), fatalErrorSeverity);
    EXPECT_EQ(e.message().insertImage(1), "4294967293");
    EXPECT_EQ(e.message().insertImage(2), "4");
  }
}

TEST(InsertionPositionImage, NamesAndUnnamedValues) {
  EXPECT_EQ(InsertionPositionImage(noInsertionPosition), "??? anInsertionPosition = 0 ???");
  EXPECT_EQ(InsertionPositionImage(beforeInsertionPosition), "before");
  EXPECT_EQ(InsertionPositionImage(afterInsertionPosition), "after");
  EXPECT_EQ(InsertionPositionImage(static_cast<anInsertionPosition>(3)), "??? anInsertionPosition = 3 ???");
}

} // namespace
