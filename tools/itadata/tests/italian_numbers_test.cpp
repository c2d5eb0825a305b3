// Italian number words.

#include <gtest/gtest.h>

#include "itadata/italian_numbers.h"

namespace {

// Puts a space before every word but the first, so an empty list gives an empty text.
std::string Joined(const std::vector<std::string> &Words) {
  std::string text;
  for (const std::string &w : Words) text += (text.empty() ? "" : " ") + w;
  return text;
}

TEST(ItalianNumbersTest, Cardinals) {
  // The cases sit where spelling changes: "venti" loses its vowel before "uno" and "otto", and
  // "tre" is accented at the end of 23 but not inside 23000. Millions are words of their own,
  // hence the joining.
  const struct {
    std::uint32_t n;
    const char *words;
  } cases[] = {
      {0, "zero"},          {1, "uno"},           {14, "quattordici"},      {21, "ventuno"},
      {23, "ventitr\xE9"},  {28, "ventotto"},     {100, "cento"},           {101, "centouno"},
      {180, "centottanta"}, {999, "novecentonovantanove"}, {1000, "mille"}, {1984, "millenovecentottantaquattro"},
      {2026, "duemilaventisei"}, {21000, "ventunmila"}, {23000, "ventitremila"}, {1000000, "un milione"},
      {2500001, "due milioni cinquecentomilauno"},
  };
  for (const auto &c : cases) EXPECT_EQ(Joined(ItalianCardinal(c.n)), c.words) << c.n;
}

TEST(ItalianNumbersTest, Ordinals) {
  // From 11 on the cardinal loses its last vowel before "-esimo", as undici gives undicesimo, but
  // 23 and 26 keep theirs: ventitreesimo, ventiseiesima.
  const struct {
    std::uint32_t n;
    bool feminine;
    const char *word;
  } cases[] = {
      {1, false, "primo"},   {2, true, "seconda"},       {10, false, "decimo"},         {11, false, "undicesimo"},
      {20, false, "ventesimo"}, {23, false, "ventitreesimo"}, {26, true, "ventiseiesima"}, {100, false, "centesimo"},
      {1000, false, "millesimo"},
  };
  for (const auto &c : cases) EXPECT_EQ(ItalianOrdinal(c.n, c.feminine), c.word) << c.n;
}

}  // namespace
