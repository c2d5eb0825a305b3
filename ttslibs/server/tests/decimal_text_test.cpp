// A value's decimal text read exactly: bounds compared digit by digit, a
// format word taken in any spelling of a whole 32-bit number.
#include <gtest/gtest.h>

#include "server/decimal_text.h"

namespace {

// Several pairs differ by less than a double can hold: 0.00999999999999999999999 would round to
// the same double as 0.01 and compare as 0, yet -1 is required.
TEST(DecimalText, ComparesExactly) {
  const struct {
    const char *number, *bound;
    // Exactly -1, 0 or 1, the number's side of the bound; another negative or positive result
    // fails.
    int order;
  } cases[] = {
      {"0.01", "0.01", 0},         {"1e-2", "0.01", 0},         {"+.010", "0.01", 0},
      {"0.0099999999", "0.01", -1}, {"0.00999999999999999999999", "0.01", -1},
      {"0.010000001", "0.01", 1},  {"4.00000001", "4", 1},      {"4.0e0", "4", 0},
      {"40e-1", "4", 0},           {"-5", "0.01", -1},          {"-0", "0", 0},
      {"0e999", "0.01", -1},       {"1e400", "4", 1},           {"-2", "-3", 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CompareDecimal(c.number, c.bound), c.order) << c.number << " against " << c.bound;
  // An exponent needs digits on both sides of its e, and a blank at either end is refused, not
  // trimmed.
  for (const char *noNumber : {"", "+", ".", "e5", "1e", "1e+", "0x10", " 1", "1 ", "+-1", "1..2", "nan", "1.2.3"})
    EXPECT_FALSE(CompareDecimal(noNumber, "1").has_value()) << '"' << noNumber << '"';
}

TEST(DecimalText, FormatWordsInEverySpelling) {
  const struct {
    const char *text;
    aWordVerdict verdict;
    // Stays 0 unless the verdict is wordTaken. A fraction counts however small: 303054464.00000001
    // is out of range, though as a double it would round to the whole number.
    uint32_t value;
  } cases[] = {
      {"303054464", wordTaken, 303054464},    {"+303054464", wordTaken, 303054464},
      {"303054464.0", wordTaken, 303054464},  {"3.03054464e8", wordTaken, 303054464},
      {"0303054464", wordTaken, 303054464},   {"4294967295", wordTaken, 4294967295u},
      {"0", wordTaken, 0},                    {"-0.0", wordTaken, 0},
      {"4294967296", wordOutOfRange, 0},      {"4597021760", wordOutOfRange, 0},
      {"303054464.5", wordOutOfRange, 0},     {"303054464.00000001", wordOutOfRange, 0},
      {"-1", wordOutOfRange, 0},              {"1e10", wordOutOfRange, 0},
      {"0x12100000", wordNoNumber, 0},        {"", wordNoNumber, 0},
  };
  for (const auto &c : cases) {
    const aDecimalWord word = DecimalWord(c.text);
    EXPECT_EQ(word.verdict, c.verdict) << c.text;
    // Checked for refused texts too, so no partly read number may remain in value.
    EXPECT_EQ(word.value, c.value) << c.text;
  }
}

} // namespace
