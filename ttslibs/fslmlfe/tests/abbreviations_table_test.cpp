// The abbreviations file reader and its look-up.

#include <gtest/gtest.h>

#include <cstring>

#include "fslmlfe/abbreviations_table.h"
#include "fslmlfe_test_support.h"

namespace {

// Feeds the abbreviations reader small files from a scratch folder and checks the tokens it keeps,
// the messages it gives and its look-up. A table of byte strings drives one parameterised test for
// the file format; the tests after it cover look-up, an absent path, a missing file and the trace.
// Each test has a message list of its own, so no message of one case can count for another.
struct anAbbreviationsCase {
  const char* name;
  // Holds a zero byte in one case, which a C string could not carry.
  std::string bytes;
  // Compared as a whole, so an extra message fails the case just as a missing one does.
  std::vector<uint16_t> messages;
  uint32_t tokens;
};

class AbbreviationsFileTest : public ::testing::TestWithParam<anAbbreviationsCase> {};

TEST_P(AbbreviationsFileTest, ReadsTokensAndWarns) {
  const anAbbreviationsCase& c = GetParam();
  aScratchFolder folder;
  aMessageList messages;
  anFSLMLFEAbbreviationsTable table(aString(folder.write("a.abbrev", c.bytes).c_str()), &messages, false);
  EXPECT_EQ(MessageNumbers(messages), c.messages);
  EXPECT_EQ(table.numberOfTokens(), c.tokens);
}

// In ControlCharactersSeparate the literal is split after \x01 and \x85, since b and c would be
// read as further hex digits. Its length of 12 is the eleven bytes written plus the closing zero.
// ValidAmongInvalid shows that a refused token costs only itself: "x" gives 49008 and "ok." is
// kept.
INSTANTIATE_TEST_SUITE_P(
    Files, AbbreviationsFileTest,
    ::testing::Values(
        anAbbreviationsCase{"Empty", "", {49001}, 0},
        anAbbreviationsCase{"WhiteSpaceOnly", " \t\r\n\v\f\xA0", {49007}, 0},
        anAbbreviationsCase{"LonePeriodAndNoPeriod", ".\nabc\n", {49008, 49009, 49010}, 0},
        anAbbreviationsCase{"CaseVariantsKept", "etc.\nEtc.\n", {}, 2},
        anAbbreviationsCase{"TabsAndCrLf", "Dr.\tProf.\r\nz.B.\r\n", {}, 3},
        anAbbreviationsCase{"ControlCharactersSeparate", std::string("a.\x01" "b.\x85" "c.\0d.", 12), {}, 4},
        anAbbreviationsCase{"ValidAmongInvalid", "x\nok.\n", {49008}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AbbreviationsTableTest, LookUpIsExactAndCaseSensitive) {
  aScratchFolder folder;
  aMessageList messages;
  anFSLMLFEAbbreviationsTable table(aString(folder.write("a.abbrev", "etc.\nEtc.\nz.B.\n\xE4hnl.\n").c_str()),
                                    &messages, false);
  // Neither case, a missing or doubled period nor a leading bracket is smoothed over. The entries
  // with \xE4 and \xFF try bytes above 127, one present and one absent.
  const struct {
    const char* text;
    bool found;
  } lookups[] = {{"etc.", true},  {"Etc.", true},  {"ETC.", false}, {"z.B.", true},  {"\xE4hnl.", true},
                 {"etc", false},  {"etc..", false}, {"(etc.", false}, {"a.", false}, {"\xFF.", false}};
  for (const auto& lookup : lookups)
    EXPECT_EQ(table.contains(lookup.text, static_cast<uint32_t>(std::strlen(lookup.text))), lookup.found)
        << lookup.text;
  // Only the given length counts, not what follows it.
  EXPECT_TRUE(table.contains("etc.!", 4));
  // Length zero finds nothing, although the pointer stands at a known token.
  EXPECT_FALSE(table.contains("etc.", 0));
}

// An empty path is a valid choice and stays silent, unlike an empty file, which gives 49001.
TEST(AbbreviationsTableTest, NoPathGivesAnEmptyTableWithoutMessages) {
  aMessageList messages;
  anFSLMLFEAbbreviationsTable table(aString(), &messages, false);
  EXPECT_TRUE(table.isEmpty());
  EXPECT_FALSE(table.contains("etc.", 4));
  EXPECT_TRUE(MessageNumbers(messages).empty());
}

TEST(AbbreviationsTableTest, AMissingFileThrows) {
  aScratchFolder folder;
  aMessageList messages;
  EXPECT_NE(ThrownNumber([&] {
              anFSLMLFEAbbreviationsTable(aString((folder.path() + "/none").c_str()), &messages, false);
            }),
            0u);
}

// "etc.\n" is four characters and a line end, hence size 5 and one token. The constructor writes
// the trace, so the capture starts before it.
TEST(AbbreviationsTableTest, TraceNamesTheFileAndCount) {
  aScratchFolder folder;
  aMessageList messages;
  const std::string path = folder.write("a.abbrev", "etc.\n");
  testing::internal::CaptureStderr();
  anFSLMLFEAbbreviationsTable table(aString(path.c_str()), &messages, true);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[fslmlabb.constructor] Reading abbreviations file \"" + path + "\" with size 5..."),
            std::string::npos);
  EXPECT_NE(trace.find("   has been successfully read; it contains 1 token(s)."), std::string::npos);
}

}  // namespace
