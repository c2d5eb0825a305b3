// The built-in prefix lines offered for a word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engfe/morphology/prefix_lines.h"

namespace {

std::vector<int> Offered(const char* word, bool name = false, int at = 0, int partLetterStart = 1) {
  aPrefixQuery q;
  q.letters = word;
  q.length = static_cast<int>(std::strlen(word));
  q.at = at;
  q.partLetterStart = partLetterStart;
  q.name = name;
  const aPrefixChoice choice = SelectPrefixLines(q);
  return {choice.lines.begin(), choice.lines.begin() + choice.count};
}

TEST(PrefixLinesTest, TheLinesAreTheBuiltInPrefixes) {
  EXPECT_EQ(prefixLines::Line(25), "un .^n/++V\n");
  EXPECT_EQ(prefixLines::Line(35), "o' -O/++C\n");
  EXPECT_EQ(prefixLines::Line(42), "mc -mik/++CCr\n");
  EXPECT_EQ(prefixLines::Line(prefixLines::mcLine), "mc -m&/++CC\n");
  EXPECT_EQ(prefixLines::Line(0), "");
  EXPECT_EQ(prefixLines::Line(44), "");
}

TEST(PrefixLinesTest, WordsGetTheLinesTheirLettersSelect) {
  struct aCase {
    const char* word;
    bool name;
    std::vector<int> lines;
  } const cases[] = {
      {"unable", false, {25}},
      {"o'brien", false, {35}},
      {"o'brien", true, {35}},
      {"o'er", false, {}},
      {"abbot", false, {4}},            // a doubled consonant: not "a"
      {"abrupt", false, {1, 3}},        // "ab", and "a" before a single consonant
      {"accord", false, {5}},
      {"aerial", false, {}},
      {"derive", false, {32}},
      {"destroy", false, {34}},          // "de" before "str" is "di"
      {"befriend", false, {18}},
      {"beale", false, {}},              // "be" before a vowel is no prefix
      {"beyond", false, {18}},
      {"lemon", false, {}},              // "le" is for names only
      {"leven", true, {}},               // and never before "ven"
      {"mccarthy", true, {43, 42}},
      {"mcdonald", true, {42}},
      {"mcgh", true, {}},
      {"xyz", false, {}},
  };
  for (const aCase& c : cases) EXPECT_EQ(Offered(c.word, c.name), c.lines) << c.word;
}

TEST(PrefixLinesTest, ANamesLaterPartTakesPrefixesOnlyAfterItsOwn) {
  EXPECT_EQ(Offered("unbecoming", true, 2, 3), std::vector<int>{18});
  EXPECT_EQ(Offered("oxbecoming", true, 2, 3), std::vector<int>{});
  EXPECT_EQ(Offered("unbecoming", false, 2, 3), std::vector<int>{18});
}

}  // namespace
