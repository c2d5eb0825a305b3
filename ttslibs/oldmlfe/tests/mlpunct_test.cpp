// The punctuation file and its lookups.

#include <gtest/gtest.h>

#include "cppbase/message_list.h"
#include "mlfe_test_support.h"
#include "oldmlfe/mlpunct.h"

namespace {

// Checks how tagged text lines become three punctuation lookup tables, and how unusable lines and
// files are reported. aReading parses a literal text with readText in its constructor body, so a
// test starts from filled tables and from the messages of that one parse. The last test calls read
// directly, because it is about the file itself.
struct aReading {
  explicit aReading(const std::string& text) { tables.readText(text, aString("p.punct"), messages); }
  mlpunct tables;
  aMessageList messages{true};
};

TEST(PunctuationFile, TablesFromTaggedLines) {
  // The line that begins with a tab has no tag; its ';' lands in the whitespace table, not in the
  // PU table of the line before it.
  aReading r("WSP\t\xA0\n# comment\tx\nEOS\t.\r\nPU\t,\n\t;\nPUNCT\n");
  EXPECT_TRUE(r.messages.firstMessage() == nullptr);
  EXPECT_TRUE(r.tables.isListed(0xA0, 0, mlpunct::whitespaceTable));
  EXPECT_TRUE(r.tables.isListed(';', 0, mlpunct::whitespaceTable));
  EXPECT_TRUE(r.tables.isListed('.', 0, mlpunct::endOfSentenceTable));
  EXPECT_FALSE(r.tables.isListed('.', 0, mlpunct::whitespaceTable));
  EXPECT_TRUE(r.tables.isListed(',', 0, mlpunct::punctuationTable));
  EXPECT_FALSE(r.tables.isListed('x', 0, mlpunct::whitespaceTable));
  // The tag without a tab adds an empty entry.
  EXPECT_EQ(r.tables.count(mlpunct::punctuationTable), 4u);
}

TEST(PunctuationFile, LookupsNeedWholeEntries) {
  aReading r("WSP\tabc\nEOS\t\xA1\x43\n");
  for (unsigned char c : {'a', 'b', 'c'}) EXPECT_FALSE(r.tables.isListed(c, 0, mlpunct::whitespaceTable)) << c;
  // The second argument is the byte before the character: 0x43 is found only together with 0xA1.
  EXPECT_TRUE(r.tables.isListed(0x43, 0xA1, mlpunct::endOfSentenceTable));
  EXPECT_FALSE(r.tables.isListed(0x43, 0, mlpunct::endOfSentenceTable));
}

TEST(PunctuationFile, BadLinesAreReportedAndSkipped) {
  const std::string longLine = "WSP\t" + std::string(300, 'x');
  aReading r("XYZ\t,\n" + longLine + "\nWSP\t-\nEOS\t!");
  EXPECT_EQ(MessageNumbers(r.messages), (std::vector<uint16_t>{43911, 43912}));
  EXPECT_EQ(InsertOf(r.messages, 43911), "1");
  EXPECT_EQ(InsertOf(r.messages, 43912), "2");
  EXPECT_TRUE(r.tables.isListed('-', 0, mlpunct::whitespaceTable));
  // The last line has no line feed.
  EXPECT_EQ(r.tables.count(mlpunct::endOfSentenceTable), 1u);
}

TEST(PunctuationFile, AFullTableDropsWhatDoesNotFit) {
  std::string text;
  for (int i = 0; i < 33; ++i) text += std::string("W\t") + static_cast<char>('A' + i) + "\n";
  aReading r(text);
  EXPECT_EQ(r.tables.count(mlpunct::whitespaceTable), 64u);
  // Of the 33 entries the first 31, 'A' to 'A' + 30, can be found.
  EXPECT_TRUE(r.tables.isListed('A' + 30, 0, mlpunct::whitespaceTable));
  EXPECT_FALSE(r.tables.isListed('A' + 31, 0, mlpunct::whitespaceTable));
  EXPECT_FALSE(r.tables.isListed('A' + 32, 0, mlpunct::whitespaceTable));
}

TEST(PunctuationFile, AMissingFileIsFatal) {
  mlpunct tables;
  aMessageList messages(true);
  EXPECT_THROW(tables.read(aString("/nonexistent/p.punct"), messages), anException);
  EXPECT_EQ(MessageNumbers(messages), (std::vector<uint16_t>{43910}));
  // A default-constructed name neither throws nor adds a message, so the count stays at 1.
  tables.read(aString(), messages);
  EXPECT_EQ(MessageNumbers(messages).size(), 1u);
}

}  // namespace
