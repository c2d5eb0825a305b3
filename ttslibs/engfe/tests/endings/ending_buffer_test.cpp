// The ending buffer of the morphological pronouncer.
#include <gtest/gtest.h>

#include <string>

#include "engfe/endings/ending_buffer.h"

namespace {

// Loading stops at the first blank. body passes a class character such as "?" or "_", while
// phoneme also passes a stress mark: in "\"1k5&" body stays 0 and phoneme is 1.
TEST(EndingBufferTest, CursorsPassTheClassCharacterAndMarks) {
  anEndingBuffer b;
  ASSERT_TRUE(b.load("?&.t>rE extra", true));
  EXPECT_EQ(b.view(), "?&.t>rE");
  EXPECT_EQ(b.body, 1);
  EXPECT_EQ(b.phoneme, 1);
  EXPECT_TRUE(b.keepClass);
  ASSERT_TRUE(b.load("_i.kAtiv", false));
  EXPECT_EQ(b.body, 1);
  EXPECT_EQ(b.phoneme, 1);
  EXPECT_FALSE(b.keepClass);
  ASSERT_TRUE(b.load("\"1k5&", true));
  EXPECT_EQ(b.body, 0);
  EXPECT_EQ(b.phoneme, 1);  // the class digit
  ASSERT_TRUE(b.load(",hOlts", true));
  EXPECT_EQ(b.phoneme, 1);
  // Takes out the "h" at index 1 and keeps the comma before it.
  b.deleteAtPhoneme();
  EXPECT_EQ(b.view(), ",Olts");
  EXPECT_EQ(b.end, 5);
}

TEST(EndingBufferTest, APronunciationThatDoesNotFitIsRefused) {
  anEndingBuffer b;
  EXPECT_TRUE(b.load(std::string(63, 'k'), true));
  // The refused load must also clear the 63 characters loaded just before, so end drops to 0.
  EXPECT_FALSE(b.load(std::string(64, 'k'), true));
  EXPECT_EQ(b.end, 0);
  b.deleteAtPhoneme();  // nothing to delete
  EXPECT_EQ(b.end, 0);
}

}  // namespace
