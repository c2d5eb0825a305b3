// The built-in endings table: its spellings and known rows, the search
// columns derived from the spellings, and the search for a word's longest
// ending against a brute-force match.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "engfe/endings/endings_table.h"

namespace {

const anEnding& Entry(uint32_t number) { return EndingsTable::Entry(number); }

TEST(EndingsTableTest, NumbersAndTheRowsGivenWhole) {
  EXPECT_EQ(EndingsTable::count, 2603);
  EXPECT_EQ(Entry(1).spelling, "s");
  EXPECT_EQ(Entry(2603).spelling, "holtz");
  // Numbers run from 1 to count; those just outside give an empty entry, which leaves 0 free to
  // mean no ending.
  EXPECT_TRUE(Entry(0).spelling.empty());
  EXPECT_TRUE(Entry(2604).spelling.empty());
  EXPECT_EQ(Entry(1).tags, "\"C");
  EXPECT_EQ(Entry(1).flags, 0x00401A10u);
  EXPECT_EQ(Entry(5).spelling, "1ch5a");
  EXPECT_EQ(Entry(5).pronunciation, "\"1k5&");
  EXPECT_EQ(Entry(418).spelling, "\\d");
  EXPECT_EQ(Entry(827).spelling, "ative");
  EXPECT_EQ(Entry(827).pronunciation, "?&tiv");
  EXPECT_EQ(Entry(2332).tags, "vC{");
  EXPECT_EQ(Entry(2505).flags, 0x00C00810u);
  EXPECT_EQ(Entry(2603).tags, "C{");
  // Rows not given whole wait for their data: nothing the list offers.
  EXPECT_EQ(Entry(830).spelling, "erative");
  EXPECT_EQ(Entry(830).flags, 0u);
  EXPECT_TRUE(Entry(830).pronunciation.empty());
}

TEST(EndingsTableTest, PluralEntriesCompareWithoutTheirS) {
  EXPECT_EQ(ComparedSpelling(Entry(4)), "a");
  EXPECT_EQ(ComparedSpelling(Entry(559)), "e");
  // The plural entry "s" has nothing left to compare, so BruteForce has to skip it.
  EXPECT_EQ(ComparedSpelling(Entry(1)), "");
  EXPECT_EQ(ComparedSpelling(Entry(2)), "in\\");
}

TEST(EndingsTableTest, ClassDigitsFitTheirLetters) {
  EXPECT_TRUE(EndingLetterFits('1', "a", 0));
  EXPECT_TRUE(EndingLetterFits('4', "u", 0));
  EXPECT_TRUE(EndingLetterFits('1', "yb", 0));   // "y" before a consonant
  EXPECT_FALSE(EndingLetterFits('1', "ya", 0));
  EXPECT_TRUE(EndingLetterFits('5', "z", 0));
  EXPECT_FALSE(EndingLetterFits('5', "c", 0));
  EXPECT_FALSE(EndingLetterFits('6', "a", 0));
  // A backslash fits no letter, not even itself, so an entry such as "\\d" cannot match a word.
  EXPECT_FALSE(EndingLetterFits('\\', "\\", 0));
}

TEST(EndingsTableTest, KnownWordEndings) {
  struct {
    const char* word;
    uint16_t ending;
  } const cases[] = {{"relative", 827}, {"cooperative", 830}, {"ability", 2561}, {"d", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(FindWordEnding(c.word, static_cast<int>(std::string_view(c.word).size()), 0), c.ending) << c.word;
  // A plural ending ends before the word's final "s".
  EXPECT_EQ(FindWordEnding("guatemalas", 9, 0x200), 239);  // "ala"
  // The end is passed separately from the text: here it is the whole length, with the plural bit
  // set although no "s" follows.
  EXPECT_EQ(FindWordEnding("citie", 5, 0x200), 636);       // "itie"
}

TEST(EndingsTableTest, ChainsRunToShorterEndingsThatAlsoFit) {
  std::vector<uint16_t> chain;
  // Follows nextEnding until 0, from "erative" through "ative" down to entry 559, which compares
  // as "e".
  for (uint16_t e = 830; e != 0; e = Entry(e).nextEnding) chain.push_back(e);
  EXPECT_EQ(chain, (std::vector<uint16_t>{830, 827, 819, 559}));
  for (uint16_t e = 1; e <= EndingsTable::count; ++e) {
    const uint16_t next = Entry(e).nextEnding;
    if (next == 0) continue;
    EXPECT_LE(ComparedSpelling(Entry(next)).size(), ComparedSpelling(Entry(e)).size()) << e;
    // A class digit stands for several letters, so a next ending that contains one need not be a
    // literal suffix and is let through.
    EXPECT_TRUE(ComparedSpelling(Entry(e)).ends_with(ComparedSpelling(Entry(next))) ||
                ComparedSpelling(Entry(next)).find_first_of("12345") != std::string_view::npos)
        << e;
  }
}

// Every entry compared with the word, the longest fitting one kept.
bool Vowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }
// Restates the letter rules apart from EndingLetterFits, so that an error there is not repeated in
// the expected result. The "y" test looks at the whole word, beyond the ending's end: in "babys"
// searched up to letter 4, the "s" makes the "y" a vowel, while in "baby" it is none.
bool Fits(char s, const std::string& w, int at) {
  const char c = w[at];
  if (s >= '0' && s <= '4')
    return Vowel(c) || (c == 'y' && at + 1 < static_cast<int>(w.size()) && w[at + 1] >= 'a' &&
                        w[at + 1] <= 'z' && !Vowel(w[at + 1]) && w[at + 1] != 'y');
  if (s == '5') return std::string_view("bdfhklmptvwz").find(c) != std::string_view::npos;
  return s >= 'a' && s <= 'z' && s == c;
}
uint16_t BruteForce(const std::string& w, int end, uint32_t pluralBit) {
  uint16_t best = 0;
  int bestLength = -1;
  for (uint16_t e = 1; e <= EndingsTable::count; ++e) {
    const std::string_view s = ComparedSpelling(Entry(e));
    const int n = static_cast<int>(s.size());
    // With pluralBit 0 the entries flagged 0x200 are skipped; with 0x200 nothing is skipped for
    // its flag, so plain endings compete with plural ones.
    if (n == 0 || n > end || (Entry(e).flags & 0x200) > pluralBit) continue;
    bool all = true;
    // Compares backwards from the last letter before end; n <= end keeps the index from going
    // below 0.
    for (int i = 1; i <= n && all; ++i) all = Fits(s[n - i], w, end - i);
    if (!all) continue;
    const int start = end - n;
    // An ending may not start on the second of two equal letters unless that letter is in the
    // list. In "seed", "ed" would start at index 2 after another "e", so it is passed over; a
    // doubled "p" may be split.
    if (start > 0 && w[start - 1] == w[start] && std::string_view("bdfglmnprstz").find(w[start]) == std::string_view::npos)
      continue;
    // With >= the later entry wins among equal lengths, so the result depends on the table's
    // order.
    if (n >= bestLength) {
      best = e;
      bestLength = n;
    }
  }
  return best;
}

TEST(EndingsTableTest, SearchFindsTheLongestFittingEnding) {
  std::vector<std::string> words;
  for (uint16_t e = 1; e <= EndingsTable::count; ++e) {
    std::string s(Entry(e).spelling);
    // Turns a spelling into plain letters that its class digits accept: "1ch5a" becomes "ochka".
    // The backslash has no fitting letter, so "x" merely fills its place.
    for (char& c : s) c = c == '5' ? 'k' : (c >= '0' && c <= '4') ? 'o' : c == '\\' ? 'x' : c;
    // The empty front makes the ending the whole word, and "oo" puts a double letter before
    // endings that start with "o".
    for (const char* front : {"", "a", "st", "oo"}) words.push_back(front + s);
  }
  // The fixed seed gives the same words in each run, so a mismatch can be repeated.
  std::mt19937 random(38);
  const std::string letters = "aaeeiioouuybcdfghklmnprsttvwxz";
  for (int i = 0; i < 5000; ++i) {
    std::string w;
    // Lengths run from 2 to 11 letters.
    for (int n = 2 + static_cast<int>(random() % 10); n > 0; --n) w += letters[random() % letters.size()];
    words.push_back(w);
  }
  for (const std::string& w : words)
    for (const uint32_t plural : {0u, w.back() == 's' ? 0x200u : 0u}) {
      // For a plural search the end stops before the final "s", but both searches still get the
      // whole word, as the "y" rule may need the letter after the end.
      const int end = static_cast<int>(w.size()) - (plural != 0 ? 1 : 0);
      ASSERT_EQ(FindWordEnding(w.c_str(), end, plural), BruteForce(w, end, plural)) << w << " " << plural;
    }
}

}  // namespace
