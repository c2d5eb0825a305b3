// The abbreviation tables' tests: MatchText by class and literal, the
// number-mode requirement and the bucket of a key.

#include "engfe/text/abbreviation_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the pattern-matching helpers directly, with hand-built elements and no scanner or word
// list. Rows pair a matcher with texts it must accept and refuse, then a requirement with a number
// mode, and the last test pins keys to exact bucket numbers. The tests share no state, and the
// loops name the row or text that failed.
TEST(AbbreviationTables, MatchTextClassesAndLiterals) {
  using namespace matchClass;
  const struct {
    const char* match;
    uint8_t flags;
    std::vector<std::string> pass;
    std::vector<std::string> fail;
  } cases[] = {
      {UC_BGN, 0, {"M", "Mr", "Mme", "\xC9t\xE9"}, {"MR", "mr", "M1", ""}},
      {UC_EXS, 0, {"ROM", "ROMs", "ROMes", "s", "es", ""}, {"ROMx", "ROMss"}},
      {NU_STR, 0, {"Mt", "\xDF"}, {"MT", "12", ""}},
      {UC_STR, 0, {"ROM", "\xC0"}, {"", "ROMs", "\xD7"}},
      {LC_STR, 0, {"rom", "\xB5"}, {"", "Rom", "\xF7"}},
      {UC_ANY, 0, {"Rx", "R1"}, {"r", ""}},
      {L5_ANY, 0, {"02134", "abcde"}, {"0213", "021345"}},
      {ANYSTR, 0, {"", "x"}, {}},
      // Words that open a sentence and name nobody; single letters may be initials.
      {UC_OPN, 0, {"The", "Then", "Turn", "It"}, {"the", "THE", "Louis", "Paul", "A", "I", "Thee", ""}},
      {"per", 0, {"per", "PER", "Per"}, {"pe", "pers"}},
      {"h", 0, {"h", "H"}, {"hh"}},
      {"\xB0", 0, {"\xB0"}, {"o"}},
      {"Per", exactCasePatternElement, {"Per"}, {"per", "PER"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.match);
    // c.match must reach the element as the original pointer. A class is recognised by address, so
    // going through a std::string here would turn a row such as UC_BGN into a literal comparison.
    const aPatternElement element{c.flags, anyFlagElement, 0, c.match, &KEEP};
    for (const std::string& text : c.pass) EXPECT_TRUE(MatchTextPasses(element, text.c_str(), AmericanEnglish)) << text;
    for (const std::string& text : c.fail) EXPECT_FALSE(MatchTextPasses(element, text.c_str(), AmericanEnglish)) << text;
  }
  // A class is known by its address: the same characters elsewhere are a literal.
  const std::string copy = UC_BGN;
  EXPECT_TRUE(MatchTextPasses({0, anyFlagElement, 0, copy.c_str(), &KEEP}, ">uc_bgn<", AmericanEnglish));
  EXPECT_FALSE(MatchTextPasses({0, anyFlagElement, 0, copy.c_str(), &KEEP}, "Mr", AmericanEnglish));
  const aPatternElement american{0, anyFlagElement, 0, US_ANY, &KEEP};
  EXPECT_TRUE(MatchTextPasses(american, "x", AmericanEnglish));
  EXPECT_FALSE(MatchTextPasses(american, "x", BritishEnglish));
}

// Each requirement sits in one two-bit group of the mode: bits 0-1, 2-3 and 16-17 here. A group
// holding 2 fails a requirement of 3 but meets one of 2, and a requirement of 0 passes even with
// mode 0.
TEST(AbbreviationTables, NumberModeRequirementsCompareEveryGroup) {
  const uint32_t addressesRisky = 3;
  const uint32_t datesRisky = 3u << 2;
  const uint32_t namesConservative = 2u << 16;
  const struct {
    uint32_t requirement;
    aNumberMode mode;
    bool passes;
  } cases[] = {{addressesRisky, defaultNumberMode, false},
               {addressesRisky, defaultNumberMode | 3, true},
               {datesRisky, defaultNumberMode, false},
               {datesRisky, defaultNumberMode | 0xC, true},
               {namesConservative, defaultNumberMode, true},
               {namesConservative, 0, false},
               {0, 0, true}};
  for (const auto& c : cases) EXPECT_EQ(NumberModeAllows(c.requirement, c.mode), c.passes) << c.requirement;
}

TEST(AbbreviationTables, BucketsSquareTheByteSumIn32Bits) {
  // "dr": 100 + 114 = 214; 214 * 214 = 45796; & 0x7FFF = 13028; % 461 = 120.
  EXPECT_EQ(AbbreviationBucket("dr"), 120u);
  EXPECT_EQ(AbbreviationBucket(""), 0u);
  // 300 * 255 = 76500, whose square wraps in 32 bits to 1557282704; & 0x7FFF = 16272; % 461 = 137.
  // Bytes taken as signed would sum to -300 and land in bucket 31.
  EXPECT_EQ(AbbreviationBucket(std::string(300, '\xFF').c_str()), 137u);
}

}  // namespace
