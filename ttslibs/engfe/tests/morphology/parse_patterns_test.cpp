// The syllable parser's terminal patterns.
#include <gtest/gtest.h>

#include "engfe/morphology/parse_patterns.h"

namespace {

// The pattern table of the syllable parser is checked for its size, its order at the ends of
// several lists, and its answers to terminal numbers outside the range.
TEST(ParsePatternsTest, EveryTerminalHasItsPatternsInListOrder) {
  const size_t counts[parseTerminal::count] = {4, 4, 356, 280, 459, 424, 280, 164, 16, 17, 16};
  size_t total = 0;
  for (int t = 0; t < parseTerminal::count; ++t) {
    EXPECT_EQ(ParseTerminalPatterns(t).size(), counts[t]) << ParseTerminalName(t);
    total += ParseTerminalPatterns(t).size();
    // The slash divides the letters of a pattern from its phonemes, so a pattern without one could
    // not be split.
    for (std::string_view p : ParseTerminalPatterns(t)) EXPECT_NE(p.find('/'), std::string_view::npos) << p;
  }
  EXPECT_EQ(total, 2020u);
  EXPECT_EQ(ParseTerminalPatterns(parseTerminal::stress).front(), "/\"");
  EXPECT_EQ(ParseTerminalPatterns(parseTerminal::onset).front(), "#b+elo/by");
  EXPECT_EQ(ParseTerminalPatterns(parseTerminal::end).back(), "n't/nt");
  EXPECT_EQ(ParseTerminalPatterns(parseTerminal::coda).front(), "-#st/``sAnt");
  // A pattern whose phonemes end at the blank after the pronunciation.
  bool blankEnd = false;
  for (std::string_view p : ParseTerminalPatterns(parseTerminal::peak)) blankEnd = blankEnd || p == "ie/`rA ";
  EXPECT_TRUE(blankEnd);
  EXPECT_STREQ(ParseTerminalName(parseTerminal::appendix), "appendix");
  // The counts above cover terminals 0 to 10, so 11 and -1 lie just outside. The name falls back
  // to a printable text and the list to an empty one.
  EXPECT_STREQ(ParseTerminalName(11), "(null)");
  EXPECT_TRUE(ParseTerminalPatterns(-1).empty());
}

}  // namespace
