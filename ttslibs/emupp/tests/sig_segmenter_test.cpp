/*
 * Lays short texts out as character grids, runs the signature segmenter over them and compares the
 * components that come back. Within a row, the weight of a gap decides where a segment ends;
 * segments are then connected across rows by the columns they share, and along a row by nearness.
 * Tests compare the texts joined with "|", and look into the kept components where rows and
 * columns matter. The last test covers the equivalence classes on their own, without a grid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "emupp/equivalence.h"
#include "emupp/sig_segmenter.h"
#include "emupp_fixture.h"

namespace {

// Lines laid into a grid as wide as the longest, padded with blanks.
std::string Grid(const std::vector<std::string>& lines, int32_t& width) {
  // The width must be final before any line is padded: the cell at row r and column c is then
  // found at r * width + c, and width - l.size() cannot go below zero.
  width = 0;
  for (const std::string& l : lines) width = std::max(width, static_cast<int32_t>(l.size()));
  std::string grid;
  for (const std::string& l : lines) grid += l + std::string(width - l.size(), ' ');
  return grid;
}

// Each component as its segment texts joined by "|".
std::vector<std::string> Texts(const std::vector<aConComponent>& components) {
  std::vector<std::string> out;
  for (const aConComponent& c : components) {
    std::string joined;
    for (const aLineSegment& s : c.segments) joined += (joined.empty() ? "" : "|") + s.text;
    out.push_back(joined);
  }
  return out;
}

// Keeps the components of the latest Run, so a test can check positions after comparing texts.
// Messages are not cleared between runs and add up over a test.
class Segmenter : public ::testing::Test {
 protected:
  std::vector<std::string> Run(const std::vector<std::string>& lines, bool expect = true) {
    int32_t width = 0;
    const std::string grid = Grid(lines, width);
    components.clear();
    EXPECT_EQ(segmenter.run(grid.data(), width, static_cast<int32_t>(lines.size()), 1024, components),
              expect);
    return Texts(components);
  }
  aMessageList messages;
  // Holds the address of messages, which is therefore declared before it.
  aSigBlockSegmenter segmenter{&messages};
  std::vector<aConComponent> components;
};

// The weights of a gap add up, and the cases place the limit above 1.8 and no higher than 2.0. A
// stop weighs 0.3, so six stay inside a segment and seven end it, remaining with the text on their
// left. A colon takes off 10.0: the eight blanks around the one after "Tel" still sum to only
// -2.0.
TEST_F(Segmenter, GapWeightsDecideWhereASegmentEnds) {
  struct Case {
    std::string line;
    std::vector<std::string> segments;
  } cases[] = {
      {"John Doe", {"John Doe"}},                     // one blank: 1.0
      {"John  Doe", {"John", "Doe"}},                 // two blanks: 2.0
      {"a.......b", {"a.......", "b"}},               // seven stops: 2.1
      {"a......b", {"a......b"}},                     // six: 1.8
      {"Phone: 555 1234", {"Phone: 555 1234"}},       // colon and blank: -9.0
      {"Tel    :    555", {"Tel    :    555"}},       // the colon keeps a wide gap
      {"Smith & Jones, Inc", {"Smith & Jones, Inc"}},
      {"A | B", {"A", "B"}},                          // bar 4.0 and separator
      {"end.  ", {"end."}},                           // a gap to the row's end ends it
  };
  for (const Case& c : cases) {
    Run({c.line});
    std::vector<std::string> texts;
    // Segments are gathered across components, because these cases ask where the text is cut and
    // not whether the pieces are joined again.
    for (const aConComponent& comp : components)
      for (const aLineSegment& s : comp.segments) texts.push_back(s.text);
    EXPECT_EQ(texts, c.segments) << c.line;
  }
}

TEST_F(Segmenter, NoLetterOrDigitGivesNoComponents) {
  EXPECT_TRUE(Run({"-- ", "  ***  ", "..."}).empty());
  // A grid without letters or digits is a normal result: run() returns true and leaves no message.
  EXPECT_TRUE(NumbersOf(messages).empty());
}

TEST_F(Segmenter, MaximumSegmentsCountsFromOne) {
  // 1023 segments pass, the 1024th fails with 36321 naming the maximum.
  for (int n : {1023, 1024}) {
    std::vector<std::string> lines(static_cast<size_t>(n), "x");
    // A list and a segmenter of its own for each size, so the failure at 1024 cannot be mistaken
    // for one at 1023.
    aMessageList list;
    aSigBlockSegmenter s(&list);
    int32_t width = 0;
    const std::string grid = Grid(lines, width);
    std::vector<aConComponent> out;
    const bool ok = s.run(grid.data(), width, n, 1024, out);
    EXPECT_EQ(ok, n == 1023);
    EXPECT_EQ(Has(list, 36321), n == 1024);
    if (n == 1024) {
      // The stored text reads "(%1)"; the maximum is its first insert.
      list.forEachMessage(false, [](const aMessage& m, const std::string&) {
        EXPECT_EQ(m.insertImage(1), "1024");
        return true;
      });
      EXPECT_TRUE(out.empty());
    }
  }
}

TEST_F(Segmenter, WideningTakesPunctuationUpToSeparators) {
  EXPECT_EQ(Run({"(555) 123-4567"}), std::vector<std::string>{"555) 123-4567"});
  EXPECT_EQ(Run({"Tel (555) 123-4567."}), std::vector<std::string>{"Tel (555) 123-4567."});
  // The one-row number joins the one-row word to its left.
  EXPECT_EQ(Run({"x    (555) 1234"}), (std::vector<std::string>{"x|(555) 1234"}));
  ASSERT_EQ(components.size(), 1u);
  // Column 5 is the parenthesis; the first digit is at 6. Widening moved the start to the left.
  EXPECT_EQ(components[0].segments[1].start, 5);
}

// "Johns" covers columns 9 to 13 and the line below starts at 12, so two of five columns are
// shared, less than half, and only the short length connects them. "Johnso" starts at 8, is six
// long and needs the half it does not have.
TEST_F(Segmenter, ShortSegmentsAlwaysConnectDownwards) {
  // Two columns of five shared with a long line below: short, so connected;
  // the same with six columns is not.
  EXPECT_EQ(Run({"         Johns", "            Somebody Important"}),
            std::vector<std::string>{"Johns|Somebody Important"});
  EXPECT_EQ(Run({"        Johnso", "            Somebody Important"}),
            (std::vector<std::string>{"Johnso", "Somebody Important"}));
  // Four columns are short enough to connect although nothing is shared.
  EXPECT_TRUE(aSigBlockSegmenter::overlaps(0, 3, 100, 120));
  EXPECT_FALSE(aSigBlockSegmenter::overlaps(0, 9, 20, 29));
  EXPECT_TRUE(aSigBlockSegmenter::overlaps(0, 9, 5, 14));   // 5 of 10 shared
  EXPECT_FALSE(aSigBlockSegmenter::overlaps(0, 9, 6, 15));  // 4 of 10
  // The ten shared columns are under half of the first range's 21, but they are the whole of the
  // second.
  EXPECT_TRUE(aSigBlockSegmenter::overlaps(0, 20, 3, 12));  // within
}

// The width of a gap does not decide alone. Ten blanks are bridged before "Charlie" in the first
// line, but not before "Bravo" in the second, which has a nearer neighbour four blanks to its
// right.
TEST_F(Segmenter, OneRowComponentsJoinOnlyTheirLeftNeighbour) {
  EXPECT_EQ(Run({"Alpha    Bravo          Charlie"}),
            std::vector<std::string>{"Alpha|Bravo|Charlie"});
  EXPECT_EQ(Run({"Alpha          Bravo    Charlie"}),
            (std::vector<std::string>{"Alpha", "Bravo|Charlie"}));
}

// The first line spans 48 columns and lies over both columns of text, so sharing columns would tie
// everything together. Columns 20 to 27 are blank in the three rows below it, and this band
// separates left from right and frees the first line as a component of its own.
TEST_F(Segmenter, ColumnBandIsSplitUnderAWideFirstLine) {
  const std::vector<std::string> block = {
      "John Doe, Senior Engineer at Example Widgets Inc",
      "Example Widgets Inc         Phone 555 1234",
      "12 Main Street Suite        Fax 555 9876",
      "Springfield Town            john@example.com",
  };
  EXPECT_EQ(Run(block),
            (std::vector<std::string>{"John Doe, Senior Engineer at Example Widgets Inc",
                                      "Example Widgets Inc|12 Main Street Suite|Springfield Town",
                                      "Phone 555 1234|Fax 555 9876|john@example.com"}));
  // Rows and columns kept; texts are the grid's.
  EXPECT_EQ(components[2].segments[1].row, 2);
  EXPECT_EQ(components[2].segments[1].start, 28);
}

// Here the blank band, columns 17 to 20, runs through only two rows, and the wide first line keeps
// both sides in one component.
TEST_F(Segmenter, TwoRowGapColumnDoesNotSplit) {
  const std::vector<std::string> block = {
      "Example Widgets Incorporated Ltd",
      "Example Widgets      Phone 555 12",
      "Main Street Suite    Fax 555 9876",
  };
  EXPECT_EQ(Run(block).size(), 1u);
}

// Columns 3 to 5 belong to both segments. The earlier start still decides the order, and the
// overlap is reported as a warning. Once the rows differ, the row decides before the column.
TEST_F(Segmenter, InterleavingSegmentsWarnWhileMerging) {
  aLineSegment a, b;
  a.row = b.row = 1;
  a.start = 0, a.end = 5, b.start = 3, b.end = 9;
  EXPECT_TRUE(segmenter.precedes(a, b));
  EXPECT_TRUE(Has(messages, 36316));
  b.row = 0;
  EXPECT_FALSE(segmenter.precedes(a, b));
}

TEST(Equivalence, ClassesComeInRootOrderWithSortedMembers) {
  aMessageList messages;
  anEquivalence e(&messages);
  ASSERT_TRUE(e.init(6));
  e.merge(4, 2);  // equal sizes: 4 stays root
  e.merge(6, 2);  // 6 joins the larger class of 4
  e.merge(1, 5);
  EXPECT_EQ(e.find(2), 4);
  EXPECT_EQ(e.find(6), 4);
  std::list<std::list<int32_t>> lists = {{99}};
  ASSERT_TRUE(e.getClasses(lists));
  // The classes are appended after the {99} already there. {2, 4, 6} follows {3} because its root
  // is 4, although its smallest member is 2.
  EXPECT_EQ(lists, (std::list<std::list<int32_t>>{{99}, {1, 5}, {3}, {2, 4, 6}}));
}

}  // namespace
