/*
 * Runs the signature block parser first in its single steps and then as a whole. Segments go in as
 * components, are split where they mix kinds, get a symbol each, and the symbols decide whether
 * the block is a signature. The labels come from the toy machines of the fixture, so the texts are
 * chosen for them: an "@" makes an e-mail address and "tel" a phone number. Where a test is about
 * the verdict alone, it sets the symbols by hand.
 */
#include <gtest/gtest.h>

#include "sig_fixture.h"

namespace {

using SigParser = aSigFolder;

// The end column is inclusive: "John Doe" at column 0 ends at 7. A symbol of -1 stands for a
// segment not yet labelled.
aLineSegment Segment(const char* text, int32_t row, int32_t start, int32_t symbol = -1) {
  aLineSegment s;
  s.text = text;
  s.row = row;
  s.start = start;
  s.end = start + static_cast<int32_t>(s.text.size()) - 1;
  s.symbol = symbol;
  return s;
}

TEST_F(SigParser, SplitPositionsKeepDigitGroupsTogether) {
  aSigBlockParser parser = Parser(nullptr);
  std::vector<int32_t> positions;
  ASSERT_TRUE(parser.getSplitPos("john@example.com  Tel 555 1234", " ", positions));
  // "Tel" starts at 18 after two blanks and "555" at 22. The blank before "1234" lies between
  // digits, so 26 is no split position.
  EXPECT_EQ(positions, (std::vector<int32_t>{0, 18, 22}));
  ASSERT_TRUE(parser.getSplitPos(" a, b,,c", ",", positions));
  EXPECT_EQ(positions, (std::vector<int32_t>{0, 3, 7}));  // runs of delimiters count once
  std::string many;
  for (int i = 0; i < 1025; ++i) many += "w ";
  ASSERT_TRUE(parser.getSplitPos(many, " ", positions));
  // Too many pieces is not a failure: the call returns true, empties the list and leaves message
  // 36205.
  EXPECT_TRUE(positions.empty());
  EXPECT_TRUE(Has(messages, 36205));
}

TEST_F(SigParser, MixedSegmentIsSplitAtBlanks) {
  aSigBlockParser parser = Parser(nullptr);
  aConComponent c;
  c.segments = {Segment("Jane Roe", 0, 0), Segment("jr@example.com Tel 555 1234", 1, 2)};
  ASSERT_TRUE(parser.adjustConComponent(c));
  ASSERT_EQ(c.segments.size(), 4u);
  EXPECT_EQ(c.segments[1].text, "jr@example.com");
  EXPECT_EQ(c.segments[2].text, "Tel");
  EXPECT_EQ(c.segments[3].text, "555 1234");
  // Columns count from the row, not from the segment: "555" is 19 characters into a text that
  // starts at column 2, so 21, and its eight characters end at 28.
  EXPECT_EQ(c.segments[3].start, 21);
  EXPECT_EQ(c.segments[3].end, 28);
  EXPECT_EQ(c.segments[3].row, 1);
  EXPECT_EQ(c.segments[1].costs[1], 1.0f);
  // A mixed segment without a blank cannot be split.
  aConComponent single;
  single.segments = {Segment("Tel:555-1234John", 0, 0)};
  ASSERT_TRUE(parser.adjustConComponent(single));
  EXPECT_EQ(single.segments.size(), 1u);
  EXPECT_NE(TextOf(messages, 36215).find("Tel:555-1234John"), std::string::npos);
}

TEST_F(SigParser, Verdict) {
  aSigBlockParser parser = Parser(nullptr);
  auto block = [](int32_t miscLength, int32_t phoneSymbol) {
    aConComponent c;
    c.segments = {Segment("John Smith", 0, 0, sigNameSymbol), Segment("555 123 45", 1, 0, phoneSymbol),
                  Segment(std::string(static_cast<size_t>(miscLength), 'x').c_str(), 2, 0, sigMiscSymbol)};
    return std::vector<aConComponent>{c};
  };
  EXPECT_TRUE(parser.verdict(block(13, sigPhoneSymbol)));   // 39 % misc
  EXPECT_FALSE(parser.verdict(block(14, sigPhoneSymbol)));  // 41 %
  EXPECT_FALSE(parser.verdict(block(2, sigMiscSymbol)));    // one kind only
  // Continuations of a misc part count as misc.
  auto chained = block(2, sigPhoneSymbol);
  // With the 20 continued characters 22 of 42 are misc, about 52 %. Counted apart from the misc
  // part they would leave it only 2 of 42, and the block would pass.
  chained[0].segments.push_back(Segment("yyyyyyyyyyyyyyyyyyyy", 3, 0, sigContinued));
  EXPECT_FALSE(parser.verdict(chained));
}

TEST_F(SigParser, RunLabelsAndDemotesNamesThatDoNotFit) {
  aSigBlockParser parser = Parser("jdoe@example.com");
  aConComponent c;
  c.segments = {Segment("John Doe", 0, 0), Segment("Jane Smith", 1, 0), Segment("Tel 555 1234", 2, 0),
                Segment("jdoe@example.com", 3, 0)};
  std::vector<aConComponent> components = {c};
  ASSERT_TRUE(parser.run(components));
  std::vector<int32_t> symbols;
  for (const aLineSegment& s : components[0].segments) symbols.push_back(s.symbol);
  // The sender's user name "jdoe" fits "John Doe" but not "Jane Smith", which therefore drops from
  // name to misc.
  EXPECT_EQ(symbols, (std::vector<int32_t>{sigNameSymbol, sigMiscSymbol, sigPhoneSymbol, sigEmailSymbol}));

  // Without a sender address the user name comes from the block itself;
  // when neither name fits, both stay names.
  aSigBlockParser other = Parser(nullptr);
  c.segments[0].text = "Dr Bob Ray";
  c.segments[1].text = "Dr Jane Smith";
  // run() labelled the copy in components, so c still has unset symbols and can be used again.
  components = {c};
  ASSERT_TRUE(other.run(components));
  EXPECT_EQ(*other.sender(), "jdoe");
  EXPECT_EQ(components[0].segments[0].symbol, sigNameSymbol);
  EXPECT_EQ(components[0].segments[1].symbol, sigNameSymbol);
}

TEST_F(SigParser, NameAndMiscOnlyIsNoSignature) {
  aSigBlockParser parser = Parser(nullptr);
  aConComponent c;
  // The digits make 13 of 21 characters, about 62 %, and as misc they leave the name as the one
  // useful kind.
  c.segments = {Segment("John Doe", 0, 0), Segment("1 2 3 4 5 6 7", 1, 0)};
  std::vector<aConComponent> components = {c};
  EXPECT_FALSE(parser.run(components));
}

TEST_F(SigParser, MissingLanguageModelLeavesSymbolsUnset) {
  FSM* none = nullptr;
  // The parser takes the address of a model pointer, so the null is met in run() and not in the
  // constructor.
  aSigBlockParser parser(&none, nullptr, nullptr, matcher.get(), false, &messages, &work);
  aConComponent c;
  c.segments = {Segment("John Doe", 0, 0), Segment("Tel 555 1234", 1, 0)};
  std::vector<aConComponent> components = {c};
  EXPECT_FALSE(parser.run(components));
  EXPECT_EQ(components[0].segments[0].symbol, -1);
  EXPECT_TRUE(Has(messages, 36217));
}

}  // namespace
