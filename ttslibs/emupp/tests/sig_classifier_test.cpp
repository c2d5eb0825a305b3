/*
 * Checks the word lists used for signatures and the classifier that turns a block of lines into
 * entries of a symbol and its lines. A dictionary is loaded from a file through a shared matcher
 * and then asked whether a text contains one of its entries as whole words. The classifier cuts
 * the lines into segments with a row and a column range, groups them into components and gathers
 * segments of one symbol into entries. Refused input is recognised by the return value together
 * with the message numbers, so several cases depend on which message list is in use.
 */
#include <gtest/gtest.h>

#include "sig_fixture.h"

namespace {

using SigDictionary = aSigFolder;
using SigClassifier = aSigFolder;

TEST_F(SigDictionary, WholeWordsInAnyCase) {
  WriteWords("street", "Main Street\n   \nstreet\n\nlast without break");
  aSigDictionary d;
  ASSERT_TRUE(d.load(aString((folder / SigWordListName(language, "street")).string().c_str()),
                     matcher.get(), &messages));
  EXPECT_EQ(d.count(), 2u);  // blank lines skipped, the unterminated last line not read
  EXPECT_TRUE(d.lookup("12 Main STREET", &messages));
  EXPECT_TRUE(d.lookup("main street.", &messages));
  // The entry "street" does occur here, but with letters on both sides, so it is no whole word.
  EXPECT_FALSE(d.lookup("Mainstreetwise", &messages));
  // Only an entry's first occurrence counts: inside a word, then alone.
  EXPECT_FALSE(d.lookup("Backstreet street", &messages));
  EXPECT_FALSE(d.lookup("without break", &messages));
}

TEST_F(SigDictionary, SharedOnceAndCrlfAndLongLines) {
  WriteWords("title", "Manager\r\n" + std::string(1100, 'q') + "\nchief\n");
  const aString path((folder / SigWordListName(language, "title")).string().c_str());
  aSigDictionary first, second;
  ASSERT_TRUE(first.load(path, matcher.get(), &messages));
  ASSERT_TRUE(second.load(path, matcher.get(), &messages));
  // The three entries are "manager" without its carriage return, the long line and "chief". The 77
  // characters cut from the long line (1100 - 1023) don't become an entry of their own.
  EXPECT_EQ(first.count(), 3u);
  EXPECT_TRUE(first.lookup("Sales manager", &messages));
  EXPECT_TRUE(second.lookup("the Chief", &messages));
  // A long line is cut at 1023 characters and reading goes on.
  EXPECT_TRUE(first.lookup(std::string(1023, 'Q'), &messages));
  // The 1023-letter entry is found at the start but is followed by one more letter, so it fails
  // the whole-word rule.
  EXPECT_FALSE(first.lookup(std::string(1024, 'Q'), &messages));
}

TEST_F(SigDictionary, MissingFileIsReportedAndEmpty) {
  aSigDictionary d;
  const std::string path = (folder / "nowhere.dat").string();
  // Loading succeeds even though the file is missing. The result is an empty dictionary and
  // message 36013, so the return value can't be used to detect a missing list.
  ASSERT_TRUE(d.load(aString(path.c_str()), matcher.get(), &messages));
  EXPECT_EQ(d.count(), 0u);
  EXPECT_NE(TextOf(messages, 36013).find("nowhere.dat"), std::string::npos);
}

TEST_F(SigClassifier, SecondLoadDoesNothing) {
  auto c = Classifier();
  const size_t before = NumbersOf(messages).size();
  // The classifier from the fixture is already loaded. The path doesn't exist, so an unchanged
  // message count shows that no list was looked for there.
  EXPECT_TRUE(c->load(aString("/nonexistent"), language));
  EXPECT_EQ(NumbersOf(messages).size(), before);
}

TEST_F(SigClassifier, TwoColumnSignatureKeepsItsLayout) {
  auto c = Classifier();
  const std::vector<std::string> lines = {
      "John Doe                      Tel 555 1234\n",
      "Senior Engineer               Fax 555 9876\r\n",
      "                              jdoe@example.com",
  };
  std::vector<aFunctionBlockEntry> block;
  ASSERT_TRUE(c->run(lines, "jdoe@example.com", block));
  // Entries follow the columns, not the rows: the two left cells come first, then the three right
  // ones from top to bottom. Text from the right column keeps its 30 leading blanks.
  ASSERT_EQ(block.size(), 5u);
  EXPECT_EQ(block[0].symbol, sigNameSymbol);
  EXPECT_EQ(block[0].lines, std::vector<std::string>{"John Doe"});
  EXPECT_EQ(block[1].symbol, sigMiscSymbol);  // a second name that does not fit
  EXPECT_EQ(block[2].symbol, sigPhoneSymbol);
  EXPECT_EQ(block[2].lines, std::vector<std::string>{std::string(30, ' ') + "Tel 555 1234"});
  EXPECT_EQ(block[3].symbol, sigFaxSymbol);
  EXPECT_EQ(block[4].symbol, sigEmailSymbol);
  // The last line had no terminator and keeps its last character.
  EXPECT_EQ(block[4].lines, std::vector<std::string>{std::string(30, ' ') + "jdoe@example.com"});
}

TEST_F(SigClassifier, EntriesGatherLinesOfOneSymbol) {
  auto c = Classifier();
  aConComponent one;
  auto seg = [](const char* text, int32_t row, int32_t start, int32_t symbol) {
    aLineSegment s;
    s.text = text, s.row = row, s.start = start, s.symbol = symbol;
    // The end column is inclusive. "12 Main St" starts at 2 and ends at 2 + 10 - 1 = 11, so
    // "Suite" at 14 leaves columns 12 and 13 blank, which gives the two spaces expected below.
    s.end = start + static_cast<int32_t>(s.text.size()) - 1;
    return s;
  };
  one.segments = {seg("12 Main St", 0, 2, 6), seg("Suite", 0, 14, 6), seg("Springfield", 1, 0, 6),
                  seg("Tel 1", 2, 0, 3)};
  aConComponent two;
  two.segments = {seg("more", 3, 0, 0)};
  std::vector<aFunctionBlockEntry> block;
  ASSERT_TRUE(c->cc2FuncBlock({one, two}, block));
  // The three segments of symbol 6 share one entry, with a new line where the row changes. The
  // change to symbol 3 starts the second entry and the next component the third.
  ASSERT_EQ(block.size(), 3u);
  EXPECT_EQ(block[0].lines, (std::vector<std::string>{"  12 Main St  Suite", "Springfield"}));
  EXPECT_EQ(block[1].symbol, 3);
  EXPECT_EQ(block[2].symbol, 0);
  one.segments.back().end = 1023;
  // The block still holds three entries from the call before, and a failed call must leave it
  // empty.
  EXPECT_FALSE(c->cc2FuncBlock({one}, block));
  EXPECT_TRUE(Has(messages, 36003));
  EXPECT_TRUE(block.empty());
}

TEST_F(SigClassifier, BlocksThatAreNotClassified) {
  auto c = Classifier();
  std::vector<aFunctionBlockEntry> block;
  // Only punctuation: no components, no message.
  const size_t before = NumbersOf(messages).size();
  EXPECT_FALSE(c->run({"-- \n", "***\n"}, nullptr, block));
  EXPECT_EQ(NumbersOf(messages).size(), before);
  // Too long a line, or too large a grid: not even segmented.
  EXPECT_FALSE(c->run({std::string(1023, 'a') + "\n"}, nullptr, block));
  EXPECT_TRUE(Has(messages, 36003));
  // Each line has 1001 characters before its break, which is below the line limit, so it is the
  // size of the whole grid that gets refused.
  std::vector<std::string> tall(70, std::string(1000, ' ') + "x\n");
  // The first list already contains 36003 from the line above, so a separate list is needed to
  // show that this call reports it too.
  aMessageList fresh;
  aSigBlockClassifier other(&languageModel, matcher.get(), false, &fresh, &work);
  EXPECT_FALSE(other.run(tall, nullptr, block));
  EXPECT_TRUE(Has(fresh, 36003));
  EXPECT_FALSE(Has(fresh, 36010));
  // A failed segmentation is reported.
  std::vector<std::string> many(1024, "x\n");
  // These lines are one character wide, so the grid is small and segmentation is reached. It then
  // fails on the number of lines, with its own message 36321 and the classifier's 36010.
  EXPECT_FALSE(c->run(many, nullptr, block));
  EXPECT_TRUE(Has(messages, 36321));
  EXPECT_TRUE(Has(messages, 36010));
}

}  // namespace
