// The front-end base: construction checks, the input buffer read in chunks,
// text positions across packets, and the language names.

#include <gtest/gtest.h>

#include <string>

#include "common/frontend/front_end.h"
#include "common/frontend/language.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

// Reads everything in chunks of `chunk` characters each time it executes,
// or nothing when `chunk` is 0 (text stays unprocessed).
class aTestFrontEnd : public aFrontEnd {
 public:
  // Only the tree and the suppression of position resets vary between tests; the other arguments
  // of the base stay fixed.
  aTestFrontEnd(aTTSTree* tree, bool suppressPositionResets)
      : aFrontEnd(0, nullptr, false, false, suppressPositionResets, false, false, tree, false,
                  aString("out"), false, false) {}

  // The result tells the base whether text is left over: true keeps the unread characters for the
  // next packet, false says the input was used up.
  bool execute() override {
    ++executions;
    if (chunk == 0) return true;
    // Chunks are read into these 16 characters, so a test must not set a chunk above 16.
    char buffer[16];
    uint32_t count;
    while ((count = getBuffer(buffer, chunk)) > 0) {
      read.append(buffer, count);
      counts.push_back(count);
      // Reading does not advance the position by itself; the front end adds what it consumed, and
      // the position tests depend on this sum.
      bufferPositionField += count;
    }
    return false;
  }
  void setUp() override { isValidField = true; }

  int32_t chunk = 4;
  int executions = 0;
  std::string read;
  std::vector<uint32_t> counts;
};

class aFrontEndTest : public ::testing::Test {
 protected:
  aMessageList messages{true};
  // The front end is declared after the message list and so is destroyed first, which keeps the
  // list alive as long as the tree that refers to it. The released tree is handed over to the
  // front end.
  aTestFrontEnd frontEnd{MakeTree().release(), false};

  void accept(uint32_t position, const std::string& text) {
    frontEnd.acceptText(&messages, position, text.data(), static_cast<uint32_t>(text.size()));
  }
};

// Ten characters in chunks of four give 4, 4 and 2; the next call returns 0 and ends the loop.
TEST_F(aFrontEndTest, ReadsTheBufferInChunks) {
  accept(noTextPosition, "0123456789");
  EXPECT_EQ(frontEnd.read, "0123456789");
  EXPECT_EQ(frontEnd.counts, (std::vector<uint32_t>{4, 4, 2}));
  EXPECT_TRUE(frontEnd.endOfInputField);
  EXPECT_FALSE(frontEnd.unprocessedTextField);
  EXPECT_EQ(&frontEnd.tree()->messageHandler(), &messages);
}

// When the chunk is exactly the text's length, the first read leaves nothing over, and the second
// must still report the end rather than read past it.
TEST_F(aFrontEndTest, WholeBufferAtOnceThenEnd) {
  frontEnd.chunk = 10;
  accept(noTextPosition, "0123456789");
  EXPECT_EQ(frontEnd.counts, (std::vector<uint32_t>{10}));
  EXPECT_EQ(frontEnd.bufferNextField, nullptr);
}

TEST_F(aFrontEndTest, GetBufferRefusals) {
  char buffer[4];
  // Before any text is accepted there is no buffer at all, and that is refused with its own
  // number.
  ExpectFailure([&] { frontEnd.getBuffer(buffer, 4); }, 25005, NULLError);
  // Empty text does not run the front end, but it does supply a buffer, so the calls below get as
  // far as the checks of their arguments.
  accept(noTextPosition, "");
  EXPECT_EQ(frontEnd.executions, 0);
  ExpectFailure([&] { frontEnd.getBuffer(nullptr, 4); }, 25003, NULLError);
  anException zero = ExpectFailure([&] { frontEnd.getBuffer(buffer, 0); }, 25004, valueError);
  EXPECT_EQ(zero.message().insertImage(1), "0");
  anException negative = ExpectFailure([&] { frontEnd.getBuffer(buffer, -1); }, 25004, valueError);
  // The message shows the count as unsigned, so -1 appears as 2^32 - 1 = 4294967295.
  EXPECT_EQ(negative.message().insertImage(1), "4294967295");
}

TEST_F(aFrontEndTest, UnreadTextStaysInFrontOfTheNext) {
  frontEnd.chunk = 0;
  accept(noTextPosition, "abc");
  accept(noTextPosition, "defg");
  // Both unread packets are kept: 3 + 4 = 7 characters, and the final one makes the 8 that are
  // read in order.
  EXPECT_EQ(frontEnd.bufferRemainingField, 7u);
  frontEnd.chunk = 16;
  accept(noTextPosition, "h");
  EXPECT_EQ(frontEnd.read, "abcdefgh");
}

TEST_F(aFrontEndTest, PositionsResetOnlyAfterTheInputEnded) {
  // The position starts at the given 100 and moves on by the four characters read, to 104.
  accept(100, "abcd");
  EXPECT_EQ(frontEnd.textPositionField, 100u);
  EXPECT_EQ(frontEnd.bufferPositionField, 104u);
  // The first packet was read to its end, so a packet without a position starts again at 0 and
  // finishes at 0 + 2 = 2.
  accept(noTextPosition, "ef");
  EXPECT_EQ(frontEnd.executionStartPositionField, 0u);
  EXPECT_EQ(frontEnd.bufferPositionField, 2u);

  frontEnd.chunk = 0;
  accept(noTextPosition, "gh");  // the input had ended: a fresh count
  EXPECT_EQ(frontEnd.executionStartPositionField, 0u);
  // Because text is left over, the input has not ended and the next packet continues from here
  // instead of 0.
  frontEnd.bufferPositionField = 1;  // partly consumed, text left over
  accept(noTextPosition, "ij");
  EXPECT_EQ(frontEnd.executionStartPositionField, 1u);
}

// With resets suppressed, a packet without a position goes on from the last one even though the
// input ended: 10 + 3 = 13, then 13 + 2 = 15.
TEST(FrontEnd, SuppressedResetsKeepCounting) {
  aMessageList messages(true);
  aTestFrontEnd frontEnd(MakeTree().release(), true);
  frontEnd.acceptText(&messages, 10, "abc", 3);
  frontEnd.acceptText(&messages, noTextPosition, "de", 2);
  EXPECT_EQ(frontEnd.executionStartPositionField, 13u);
  EXPECT_EQ(frontEnd.bufferPositionField, 15u);
}

TEST(FrontEnd, ConstructionNeedsAValidTree) {
  // A null tree and an existing tree that is not valid are told apart by number and kind.
  ExpectFailure([] { aTestFrontEnd(nullptr, false); }, 25001, NULLError);
  aTTSTree invalid(10, nullptr, maleVoice);
  ExpectFailure([&] { aTestFrontEnd(&invalid, false); }, 25002, valueError);
}

TEST(Language, Names) {
  EXPECT_EQ(LanguageName(Taiwanese), "Taiwanese");
  EXPECT_EQ(LanguageName(BritishEnglish), "BritishEnglish");
  EXPECT_EQ(LanguageName(UnspecifiedLanguage), "UnspecifiedLanguage");
  // A value outside the enumeration gives a text holding its number instead of a failure.
  EXPECT_EQ(LanguageName(aLanguage(17)), "??? aLanguage = 17 ???");
}

}  // namespace
