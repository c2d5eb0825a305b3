// Bracketed durations in transcriptions: strict syntax, ranges without
// wrapping, out values written only on success.
#include <gtest/gtest.h>

#include <string>

#include "common/tree/tts_tree.h"
#include "cppbase/astring.h"
#include "tree/tree_fixture.h"

namespace {

// 0xDEAD is 57005, above the largest duration allowed, 30000, so no value read from a bracket can
// be mistaken for it.
constexpr uint32_t untouched = 0xDEADu;

TEST(HandleDurationTest, ValidDurations) {
  const struct {
    const char* text;  // the bracket follows the first character
    uint32_t values;
    uint32_t first, second;
  } cases[] = {
      {"a[80]", 1, 80, untouched},         {"a[0]", 1, 0, untouched},
      {"a[30000]", 1, 30000, untouched},   {"a[007]", 1, 7, untouched},
      {"t[40,10]", 2, 40, 10},             {"t[30000,999]", 2, 30000, 999},
      {"t[0,0]", 2, 0, 0},                 {"a[12]bc", 1, 12, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t first = untouched, second = untouched;
    const aString text(c.text);
    // The 1 is the index of the opening bracket, counted from 0, and the result is the index of
    // the closing one. "a[12]bc" gives 4, and the text after the bracket plays no part.
    const uint32_t close = aTTSTree::handleDuration(text, 1, c.values, first, second);
    EXPECT_EQ(close, std::string(c.text).find(']'));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(HandleDurationTest, FaultsAreFatalAndWriteNothing) {
  const struct {
    const char* text;
    uint32_t values;
    uint16_t number;
    anExceptionKind kind;
    // Positions count from 1 and name the spot at fault: in "t[40,1000]" the second value starts
    // at character 6. For 27174 this is the value count passed in, and for 27183 the offending
    // character.
    const char* position;
    const char* third;  // insert 3, where the message has one
  } cases[] = {
      {"a[80]", 0, 27173, formatError, "2", ""},
      {"a[80]", 3, 27174, valueError, "3", ""},
      {"a[1,2]", 1, 27175, formatError, "4", "a"},
      {"t[4,5,6]", 2, 27176, formatError, "6", ""},
      {"t[,5]", 2, 27177, formatError, "3", ""},
      {"t[30001,5]", 2, 27178, rangeError, "2", ""},
      {"t[99999999999,5]", 2, 27178, rangeError, "2", ""},
      {"a[]", 1, 27179, formatError, "3", ""},
      {"t[4,]", 2, 27179, formatError, "5", ""},
      {"a[30001]", 1, 27180, rangeError, "2", ""},
      {"a[99999999999]", 1, 27180, rangeError, "2", ""},
      {"t[40]", 2, 27181, formatError, "2", "t"},
      {"t[40,1000]", 2, 27182, rangeError, "6", ""},
      {"a[4 ]", 1, 27183, formatError, " ", "a[4 ]"},
      {"a[+4]", 1, 27183, formatError, "+", "a[+4]"},
      {"a[40", 1, 27184, formatError, "2", ""},
      {"a[", 1, 27184, formatError, "2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t first = untouched, second = untouched;
    const aString text(c.text);
    const anException failure = ExpectFailure(
        [&] { aTTSTree::handleDuration(text, 1, c.values, first, second); }, c.number, c.kind);
    EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
    if (c.number == 27174) {
      EXPECT_EQ(failure.message().insertImage(1), "3");
    } else {
      EXPECT_EQ(failure.message().insertImage(1), c.position);
      // Message 27183 has the whole text as insert 3 instead, which the third column covers.
      if (c.number != 27183) {
        EXPECT_EQ(failure.message().insertImage(2), c.text);
      }
    }
    EXPECT_EQ(failure.message().insertImage(3), c.third);
    // In "t[40,1000]" the 40 is good and only the second value fails, yet neither may be written:
    // the caller's variables change only when the whole bracket has passed.
    EXPECT_EQ(first, untouched);
    EXPECT_EQ(second, untouched);
  }
}

}  // namespace
