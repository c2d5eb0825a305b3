#include <gtest/gtest.h>

#include "sig_fixture.h"

namespace {

using SigMatcher = aSigFolder;

TEST_F(SigMatcher, MatchAndTransduceByRuleIndex) {
  EXPECT_TRUE(matcher->match(sigEmail, "john@example.com"));
  EXPECT_FALSE(matcher->match(sigEmail, "john at example"));
  EXPECT_FALSE(matcher->match(sigZip1, "12345"));  // a machine accepting nothing
  std::string out = "stale";
  EXPECT_TRUE(matcher->transduce(sigEmailUname, "jdoe@example.com", out));
  EXPECT_EQ(out, "jdoe");
  EXPECT_FALSE(matcher->transduce(sigEmailUname, "no address", out));
  // A machine that deletes everything gives an empty text, not a failure.
  EXPECT_TRUE(matcher->transduce(sigEmailOnly, "john@example.com", out));
  EXPECT_EQ(out, "");
}

TEST_F(SigMatcher, EmptyTextAndCaseInsensitivity) {
  EXPECT_TRUE(matcher->match(sigBlankLine, ""));
  EXPECT_FALSE(matcher->match(sigAlphanum, ""));
  EXPECT_FALSE(matcher->match(sigPhone, "TEL 555"));
  EXPECT_TRUE(matcher->match(sigPhone, "TEL 555", true));
  // Only A to Z are lowered: an accented capital stays.
  std::string out;
  EXPECT_TRUE(matcher->transduce(sigTipSpace, "\xC9M Ab", out, true));
  EXPECT_EQ(out, "\xC9m ab");
}

TEST_F(SigMatcher, SetThreadWritesTheBlocksWord) {
  matcher->setThread(42);
  EXPECT_EQ(threadId, 42u);
  // With the arc-list cache nothing is released.
  matcher->releaseThread(sigBlankLine);
  EXPECT_NE(matcher->machine(sigBlankLine), nullptr);
  matcher->setThread(0);
}

// Through the module: row-indexed rule files without -cache lose
// "blankline" and "tipspace" after set-up; with -cache they stay.
class SigMatcherInBlock : public anEmuppFolder {};

TEST_F(SigMatcherInBlock, InitMachinesAreDroppedWithoutCache) {
  for (bool withCache : {false, true}) {
    auto block = Block(withCache ? std::vector<std::string>{"-cache"} : std::vector<std::string>{});
    ASSERT_NE(block, nullptr);
    aSigBlockMatcher* m = block->sigMatcher();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->machine(sigBlankLine) == nullptr, !withCache);
    EXPECT_EQ(m->machine(sigTipSpace) == nullptr, !withCache);
    EXPECT_NE(m->machine(sigEmail), nullptr);
    EXPECT_EQ(block->threadId(), 0u);
  }
}

}  // namespace
