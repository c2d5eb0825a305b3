/*
 * Checks the helpers that read escape operands: text becomes whole thousandths, thousandths become
 * units of 1/1024, and a keyword is matched at the start of the text against an ordered list.
 */
#include "common/controls/escape_operands.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeOperands, ParseThousandthsReadsThreeFractionPlaces) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1.5", 1500},   {"-0.25", -250},      {"2", 2000},          {"0.5", 500},      {"12", 12000},
      {".0019", 1},    {"", 0},              {"-", 0},             {"1.5x", 1500},    {"3abc", 3000},
      {"99999999999", 2000000000},           {"-99999999999", -2000000000},           {"2000000.0009", 2000000000},
  };
  // Places after the third are dropped, so .0019 gives 1. Reading stops at the first character
  // that does not fit, and large values are held at 2000000000 in either direction.
  for (const auto& c : cases) EXPECT_EQ(parseThousandths(c.text), c.value) << c.text;
  EXPECT_EQ(parseThousandths(nullptr), 0);
}

TEST(EscapeOperands, RatioIsComputedWideAndTruncated) {
  // 600 * 1024 / 1000 is 614.4 and is cut to 614. For 2000000000 the product exceeds 32 bits
  // before the division, so it needs a wider type.
  EXPECT_EQ(thousandthsToRatio(1500), 1536);
  EXPECT_EQ(thousandthsToRatio(600), 614);
  EXPECT_EQ(thousandthsToRatio(-250), -256);
  EXPECT_EQ(thousandthsToRatio(2000000000), 2048000000);
}

TEST(EscapeOperands, FirstKeywordThatIsAPrefixWins) {
  // Longer names must come before their own beginnings: with H ahead of H*, the text H*0.6 would
  // match only H. The null pointer ends the list.
  const char* const accents[] = {"H*+L", "H*+H", "H+L*", "L*+H", "L+H*", "H*", "L*", "H%", "L%", "H", "L", nullptr};
  EXPECT_STREQ(matchKeywordPrefix("H*0.6", accents), "H*");
  EXPECT_STREQ(matchKeywordPrefix("H*+L", accents), "H*+L");
  EXPECT_STREQ(matchKeywordPrefix("Hx", accents), "H");
  EXPECT_EQ(matchKeywordPrefix("h*", accents), nullptr);
  EXPECT_EQ(matchKeywordPrefix("", accents), nullptr);
}

}  // namespace
