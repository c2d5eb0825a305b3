// Flag words printed by name.

#include <gtest/gtest.h>

#include <sstream>

#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// Prints flag words through their name tables and compares the text. Names are joined by bars in
// the order of the table, and a word without flags prints as 0.
TEST(FlagNames, FlagWordsByName) {
  const struct {
    uint32_t flags;
    const aFlagMaskName* table;
    const char* printed;
  } cases[] = {
      {0x3, mlFateNames, "DELETED|DEACCENTED"},
      {0x41, mlTokenFlagNames, "PROPER|"},
      {0x1, mlTokenFlagNames, ""},
      {0, mlWordTypeNames, "0"},
      {0x100021, mlWordTypeNames, "PUNCTUATION|ESCAPE|ACCENTUAL"},
      {0x1801, mlPhraseTypeNames, "INITIAL|PHR_A_DOWNSTEP|INTONATIONAL_TAG"},
      {0x6, mlSyntaxNames, "NPHRASE_LEFT|NPHRASE_RIGHT"},
  };
  for (const auto& c : cases) {
    std::ostringstream stream;
    printFlagNames(stream, c.flags, c.table);
    EXPECT_EQ(stream.str(), c.printed) << c.flags;
  }
}

TEST(FlagNames, PartOfSpeechTagsRunFromFullStopToPart) {
  EXPECT_STREQ(mlPartOfSpeechTagNames[0], ".");
  EXPECT_STREQ(mlPartOfSpeechTagNames[69], "ILLEGAL");
  EXPECT_STREQ(mlPartOfSpeechTagNames[84], "PART");
}

}  // namespace
