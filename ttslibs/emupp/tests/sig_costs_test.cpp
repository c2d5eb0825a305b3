/*
 * Checks how the signature parser rates a piece of text: it fills an array with one cost per
 * symbol, where a lower cost favours the symbol and -1 stands in slots that get none. Recognised
 * items such as mail addresses or phone numbers decide the array at once. Other text starts from
 * costs based on its shape, which word lists and likeness to the sender's name then lower. The
 * name matching behind that likeness is also checked directly, both as a score and as the parts it
 * finds.
 */
#include <gtest/gtest.h>

#include "sig_fixture.h"

namespace {

using SigCosts = aSigFolder;

// Builds the array expected for a recognised item: 1 in its own slot and -1 in the others. Both
// values are exact in floating point, so whole arrays can be compared for equality.
aSigCosts Only(int symbol) {
  aSigCosts c;
  c.fill(-1.0f);
  c[static_cast<size_t>(symbol)] = 1.0f;
  return c;
}

TEST_F(SigCosts, RecognisedItemsStandAloneOrBesideText) {
  aSigBlockParser parser = Parser(nullptr);
  struct Case {
    const char* text;
    bool result;
    int symbol;
  } cases[] = {
      {"john@example.com", true, 1},
      {"john@example.com www.example.com", false, 2},  // two kinds: the higher one
      {"www.example.com", true, 2},
      {"Tel: 555-1234", true, 3},
      {"Fax 555 9876", true, 4},
      {"Tel 555 1234 John", false, 3},  // the number beside other text
      {"John@example.com Smith", false, 1},
  };
  for (const Case& c : cases) {
    aSigCosts costs;
    // A false result doesn't mean that the costs are unset. An address with other text beside it
    // returns false, yet slot 1 is filled as it is for the address alone.
    EXPECT_EQ(parser.calcost(c.text, costs), c.result) << c.text;
    EXPECT_EQ(costs, Only(c.symbol)) << c.text;
  }
}

TEST_F(SigCosts, SoftCostsWithoutARecognisedItem) {
  aSigBlockParser parser = Parser(nullptr);
  aSigCosts costs;
  // Two words, two capitals: no digit, "twoword", not "sixword".
  ASSERT_TRUE(parser.calcost("John Doe", costs));
  EXPECT_EQ(costs[0], -1.0f);
  EXPECT_EQ(costs[1], -1.0f);
  EXPECT_EQ(costs[2], -1.0f);
  EXPECT_FLOAT_EQ(costs[3], 4.26f);
  EXPECT_FLOAT_EQ(costs[4], 4.27f);
  EXPECT_FLOAT_EQ(costs[5], 3.65f);
  EXPECT_FLOAT_EQ(costs[6], 3.64f);
  EXPECT_FLOAT_EQ(costs[9], 3.63f);
  EXPECT_FLOAT_EQ(costs[10], 3.7f);
  // A title, lower-case words and a quotation mark.
  ASSERT_TRUE(parser.calcost("\"the Engineer of things\"", costs));
  // The terms are kept apart to show the base cost and its adjustments: slot 5 ends at 2.65, slot
  // 3 at 6.26, slot 8 at 2.29 and slot 9 at 2.83, so slot 8 comes out cheapest of these four.
  EXPECT_FLOAT_EQ(costs[5], 3.95f - 1.0f - 0.3f);
  EXPECT_FLOAT_EQ(costs[3], 3.96f + 0.3f + 2.0f);
  EXPECT_FLOAT_EQ(costs[8], 3.99f - 0.7f - 1.0f);
  EXPECT_FLOAT_EQ(costs[9], 3.93f - 0.4f - 0.7f);
}

TEST_F(SigCosts, VerboseReportsCostsWithSixDecimals) {
  aSigBlockParser parser = Parser(nullptr, nullptr, true);
  aSigCosts costs;
  ASSERT_TRUE(parser.calcost("John Doe", costs));
  // A position of 0 means that the message must begin with this text, so spacing, order and the
  // missing colon after "N" all count.
  EXPECT_EQ(TextOf(messages, 36202).find("E: -1.000000 W: -1.000000 Ph: 4.260000 F: 4.270000 N 3.650000"),
            0u)
      << TextOf(messages, 36202);
  EXPECT_NE(TextOf(messages, 36203).find("str: John Doe"), std::string::npos);
  EXPECT_TRUE(Has(messages, 36201));
  // A recognised item reports nothing.
  aMessageList quiet;
  // The parser gets its own message list, because the first one already holds the cost messages of
  // "John Doe".
  aSigBlockParser other(&languageModel, nullptr, nullptr, matcher.get(), true, &quiet, &work);
  other.calcost("john@example.com", costs);
  EXPECT_TRUE(NumbersOf(quiet).empty());
}

TEST_F(SigCosts, SenderSimilarityLowersTheNameCost) {
  aSigBlockParser parser = Parser("jdoe@example.com");
  ASSERT_TRUE(parser.sender().has_value());
  // The sender is reduced to the part before the "@".
  EXPECT_EQ(*parser.sender(), "jdoe");
  aSigCosts costs;
  ASSERT_TRUE(parser.calcost("John Doe", costs));
  // 3.65 is the cost of the same text without a sender, so the likeness takes off 1.5 and leaves
  // 2.15.
  EXPECT_FLOAT_EQ(costs[5], 3.65f - 1.5f);
}

TEST_F(SigCosts, NameSimilarity) {
  aSigBlockParser parser = Parser(nullptr);
  struct Case {
    const char* name;
    const char* sender;
    int32_t similarity;
  } cases[] = {
      {"John Doe", "j", 2},         // first letter only: the second word unused
      {"John Doe", "jdoe", 3},      // first letter and the whole second word
      {"John Doe", "john.doe", 3},
      {"John Doe", "jd", 3},
      {"John Doe", "xyz", 0},
      {"John Doe", "", 0},
      {"John Doe 2", "jdoe", 0},    // a digit never matches
      {"Doe, John Quincy Adam", "jqadoe", 3},  // family name first goes last
      {"Doe John Quincy Adam", "jqadoe", 0},
      {"Johnny", "john", 3},
      {"Johnny", "doe", 0},
      {"A B C D E F", "abc", 0},    // more than five words
      {"Jo Doe", "jdoe", 3},
      {"Jo Doe", "jxdoe", 3},       // "?" reads the x
      {"Jo Doe", "jdoex", 0},
  };
  // A comma after the first word moves it to the end: "Doe, John Quincy Adam" is read as John
  // Quincy Adam Doe, and j + q + a + doe gives "jqadoe". Without the comma the order stays and
  // nothing matches. A stray letter is accepted between the parts, as in "jxdoe", but not at the
  // end, as in "jdoex".
  for (const Case& c : cases)
    EXPECT_EQ(parser.nameSimilarity(c.name, c.sender), c.similarity) << c.name << " / " << c.sender;
}

TEST_F(SigCosts, MatchNameListCountsLettersPerPart) {
  aSigBlockParser parser = Parser(nullptr);
  std::vector<std::string> parts;
  std::vector<int32_t> letters;
  ASSERT_TRUE(parser.matchNameList({"john", "quincy", "doe"}, "jqdoe", parts, letters));
  EXPECT_EQ(parts, (std::vector<std::string>{"john", "quincy", "doe"}));
  // The counts say how many letters of the sender each part used: j, q and doe give 1 + 1 + 3 = 5,
  // the length of "jqdoe".
  EXPECT_EQ(letters, (std::vector<int32_t>{1, 1, 3}));
  EXPECT_FALSE(parser.matchNameList({"john", "doe"}, "zz", parts, letters));
  ASSERT_TRUE(parser.matchNameList({"john", "doe"}, "jodoe", parts, letters));
  EXPECT_EQ(letters, (std::vector<int32_t>{2, 3}));
  // A prefix of the first three letters, one letter of any kind, the second
  // word: three parts.
  ASSERT_TRUE(parser.matchNameList({"john", "doe"}, "jxdoe", parts, letters));
  // The returned parts needn't be the words passed in: two words went in and three parts come
  // back, so the counts must be read against this list.
  EXPECT_EQ(parts, (std::vector<std::string>{"joh", "x", "doe"}));
  EXPECT_EQ(letters, (std::vector<int32_t>{1, 1, 3}));
}

TEST_F(SigCosts, TooManyWordsAreTruncatedWithAWarning) {
  aSigBlockParser parser = Parser(nullptr);
  std::string many;
  for (int i = 0; i < 1100; ++i) many += "ab ";
  // A name of more than five words scores 0 anyway, so it is the warning that shows the cut.
  EXPECT_EQ(parser.nameSimilarity(many, "ab"), 0);
  EXPECT_TRUE(Has(messages, 36416));
}

TEST_F(SigCosts, WordListsLowerTheirSymbols) {
  WriteWords("street", "main street\n");
  // The list exists but has only a blank line, so it loads without entries and can't affect the
  // costs.
  WriteWords("org", "\n");
  WriteWords("greeting", "cheers\n");
  WriteWords("title", "manager\n");
  WriteWords("country", "france\n");
  // The lists must be written before this call, because the classifier it returns has already
  // loaded its dictionaries.
  auto classifier = Classifier();
  aSigBlockParser parser = Parser(nullptr, classifier->dictionaries());
  aSigCosts plain, street, greeting, title;
  ASSERT_TRUE(parser.calcost("Side Lane", plain));
  ASSERT_TRUE(parser.calcost("Main Street", street));
  ASSERT_TRUE(parser.calcost("Cheers Folks", greeting));
  ASSERT_TRUE(parser.calcost("Sales Manager", title));
  // All four texts are two capitalised words without digits, so their shape costs agree and the
  // difference of 0.7 comes from the word list alone.
  EXPECT_FLOAT_EQ(street[6], plain[6] - 0.7f);
  EXPECT_FLOAT_EQ(greeting[9], plain[9] - 0.7f);
  EXPECT_FLOAT_EQ(title[7], plain[7] - 0.7f);
}

}  // namespace
