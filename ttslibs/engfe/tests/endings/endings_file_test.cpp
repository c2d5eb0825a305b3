/*
 * Checks how the tagger reads an endings file, whose lines hold a word ending, a tab and then
 * tab-separated values. TaggerWithEndings puts the text under test among a minimal set of tagger
 * files, and loadAll must run before the table or the messages are looked at. Value reads the
 * loaded table, while the message numbers and texts tell which lines were dropped and why. A
 * missing file is a failure with its own number and kind, not a warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_fixture.h"

namespace {

aTestTagger TaggerWithEndings(const std::string &Endings) {
  // The minimal files come first because they supply the path that the endings text is then
  // written to.
  aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("endings"));
  WriteTestFile(paths.endings, Endings);
  return aTestTagger(paths);
}

std::string Value(const engparts &Tagger, const char *Ending) {
  // A null result becomes "(none)", so a dropped line can be compared like a stored value.
  const char *values = Tagger.endingsTable->find(Ending);
  return values == nullptr ? "(none)" : values;
}

} // namespace

TEST(EndingsFile, LinesAreTakenOrDroppedWithTheirWarnings) {
  const struct {
    std::string file;
    std::vector<uint16_t> messages;
    const char *ending;
    const char *value;
  } cases[] = {
      {"ing\nly\tRB/5\n", {38214}, "ing", "(none)"},
      {"ed\tVBD\n", {}, "ed", "VBD"},                              // the last value is not tested
      {"ed\tVBD\tVBN/2\n", {38215}, "ed", "(none)"},
      {"\nly\tRB/5\n", {38213}, "ly", "RB/5"},
      {"ly\tRB/5\nly\tJJ/1\tRB/2\r\n", {}, "ly", "JJ/1\tRB/2"},    // the later line wins
      {"ly\tRB/5\x01x\n", {38216}, "ly", "(none)"},
      {"ous\tJJ/7", {}, "ous", "JJ/7"},                            // no line end at the end
      {"a b\tNN/1\r", {}, "a b", "NN/1"},
  };
  for (const auto &c : cases) {
    // A new tagger for each case keeps entries and messages from carrying over.
    aTestTagger t = TaggerWithEndings(c.file);
    t.loadAll();
    EXPECT_EQ(t.messageNumbers(), c.messages) << c.file;
    EXPECT_EQ(Value(*t.tagger, c.ending), c.value) << c.file;
  }
}

TEST(EndingsFile, WarningTextsNameLineColumnAndCharacter) {
  aTestTagger t = TaggerWithEndings("\ning\n\ned\tVBD\tVBN/2\nly\tRB/5\x01\n");
  t.loadAll();
  ASSERT_EQ(t.messageNumbers(), (std::vector<uint16_t>{38213, 38214, 38213, 38215, 38216}));
  const std::string file = "file \"" + t.files.endings + "\"";
  const std::string unit = "[engparts.initializeEndingsHashTable]  ";
  EXPECT_EQ(t.messageText(0), unit + "Line 1 of " + file + " begins with the control character \"0x0a\".  The first character of an endings file line must specify a word ending and cannot therefore be a control character.  This character has been ignored.");
  EXPECT_EQ(t.messageText(1), unit + "Column 4 of line 1 of " + file + " is the control character \"0x0a\".  It is supposed to be a tab character following the word ending \"ing\".  Every endings file line must begin with a word ending and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.");
  // Columns count from 1 and a tab takes one: in "ed\tVBD\t" the second tab is column 7.
  EXPECT_EQ(t.messageText(3), unit + "Line 2 of " + file + " begins with the text \"ed\tVBD\".  The \"ps/n\" value preceding column 7 has no slash in it.  Every endings file line must begin with a word ending and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.");
  EXPECT_EQ(t.messageText(4), unit + "Column 8 of line 3 of " + file + " is the control character \"0x01\".  The only valid control characters in endings file lines are tabs and line ends.  This line has been ignored.");
}

TEST(EndingsFile, ManyShortLinesNeverFillTheTable) {
  std::string file;
  for (int i = 0; i < 3000; ++i) file += std::to_string(i) + "\tN/1\n";
  aTestTagger t = TaggerWithEndings(file);
  t.loadAll();
  EXPECT_EQ(Value(*t.tagger, "2999"), "N/1");
  const aFailure missing = FailureOf([] {
    aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("endingsgone"));
    paths.endings += ".gone";
    aTestTagger gone(paths);
    // The loader is called directly, with only the endings path changed.
    gone.tagger->initializeEndingsHashTable(aString(paths.endings));
  });
  EXPECT_EQ(missing.number, 38211);
  EXPECT_EQ(missing.kind, pathOpenError);
}
