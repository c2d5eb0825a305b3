/*
 * Pins down how raw message text turns into display text: codes of the form %(c) are replaced, and
 * the result is wrapped to a width if asked. Tests call formatMessage on a list, whose second
 * argument switches wrapping on, or call FormatMessageText directly to choose the width. The lists
 * are built with true, so a problem met while formatting is kept as a further message; tests
 * therefore format first and read KeptNumbers or messageCount afterwards.
 */
#include <gtest/gtest.h>

#include "cppbase/message_list.h"
#include "message_test_support.h"
#include "ttsmsgfl.h"

namespace {

// A message about line 12, column 7 of "in.txt", issued at "src.cpp" line 99.
aMessage Located(const std::string& raw, aMessageSeverity severity = errorSeverity) {
  return aMessage(16001, severity, raw, "src.cpp", 99, "in.txt", 12, 7, "one", "two", "three", "four", "five");
}

struct aFormatCase {
  const char* raw;
  const char* formatted;  // without wrapping
  const char* problems;   // numbers added to the list while formatting
};

TEST(FormatMessageText, CodesAreReplacedByTheirValues) {
  // Text that lacks the four-character shape of a code, such as %x or %(1x, stays as it is and is
  // not reported. A code cut off by the end of the text also stays but adds 27204, while a
  // complete code that cannot be used is dropped and adds 27202 or 27203. The mark from %(a) is
  // still visible here as \x1F because nothing is wrapped.
  const aFormatCase cases[] = {
      {"%(1) %(2) %(3) %(4) %(5)", "one two three four five", ""},
      {"a%(b)b%(t)c%(#)d%(x)e%(i)f", "a\nb\tc d ef", ""},
      {"col %(c) line %(l) path %(p)", "col 7 line 12 path in.txt", ""},
      {"%(f):%(n) %(s)", "src.cpp:99 Error", ""},
      {"Com%(a)mand", "Com\x1Fmand", ""},
      {"%%(1)", "%(1)", ""},
      {"100%% sure", "100% sure", ""},
      {"50% off", "50% off", ""},
      {"ends in %", "ends in %", ""},
      {"%x and %(1x and", "%x and %(1x and", ""},
      {"short %()", "short %()", "27204"},
      {"a%(q)b", "ab", "27203"},
      {"a%())b", "ab", "27203"},
      {"a%(m)b%(\")c%(?)d", "abcd", "27202 27202 27202"},
      {"tail %(1", "tail %(1", "27204"},
      {"tail %(", "tail %(", "27204"},
      {"%(w)x", "*** \x1F" "Error in column 7 of line 12 of file in.txt:  x", ""},
  };
  for (const auto& c : cases) {
    aMessageList list(true);
    EXPECT_EQ(list.formatMessage(Located(c.raw), false), c.formatted) << c.raw;
    EXPECT_EQ(KeptNumbers(list), c.problems) << c.raw;
  }
}

TEST(FormatMessageText, InsertsAreNotScannedForCodes) {
  aMessageList list(true);
  // Insert 1 looks like a code itself; scanning the result a second time would replace it by
  // insert 2.
  aMessage m(16001, errorSeverity, "%(1)|%(2)", TTS_HERE, "%(2)", "%%");
  EXPECT_EQ(list.formatMessage(m, false), "%(2)|%%");
  EXPECT_EQ(list.messageCount(), 0u);
}

TEST(FormatMessageText, ProblemMessagesNameTheCodeAndTheMessage) {
  aMessageList list(true);
  list.formatMessage(Located("x%(q)y tail %(9"), false);
  ASSERT_EQ(KeptNumbers(list), "27203 27204");
  const aMessage* bad = list.firstMessage();
  EXPECT_EQ(bad->severity(), errorSeverity);
  EXPECT_EQ(list.formatMessage(*bad, true),
            "The message customization code beginning \"q...\" in the raw text of message\n"
            "16001 is malformed; it has been ignored.  [This is a TTS engine build error,\n"
            "not an end-user error.]");
  EXPECT_EQ(bad->next()->insertImage(1), "%(9");
}

struct aLocationPrefixCase {
  const char* path;
  uint32_t line, column;
  aMessageSeverity severity;
  const char* prefix;
};

TEST(FormatMessageText, LocationPrefixNamesWhatIsKnown) {
  // An empty path and a zero line or column mean unknown and are left out. The first known part is
  // joined by "in" and the others by "of"; a column is shown even without a line.
  const aLocationPrefixCase cases[] = {
      {"", 0, 0, warningSeverity, "*** Warning:  "},
      {"f.chn", 0, 0, errorSeverity, "*** Error in file f.chn:  "},
      {"f.chn", 3, 0, errorSeverity, "*** Error in line 3 of file f.chn:  "},
      {"", 3, 0, usageSeverity, "*** Usage in line 3:  "},
      {"", 0, 5, fatalErrorSeverity, "*** Fatal Error in column 5:  "},
      {"", 3, 5, informationSeverity, "*** Information in column 5 of line 3:  "},
      {"f.chn", 3, 5, errorSeverity, "*** Error in column 5 of line 3 of file f.chn:  "},
      {"f.chn", 0, 5, errorSeverity, "*** Error in column 5 of file f.chn:  "},
  };
  for (const auto& c : cases) {
    aMessageList list(true);
    aMessage m(16001, c.severity, "%(w)", TTS_HERE, c.path, c.line, c.column);
    EXPECT_EQ(list.formatMessage(m, true), c.prefix) << c.prefix;
  }
}

TEST(FormatMessageText, PathHoldingCodesIsShownAsItIs) {
  aMessageList list(true);
  // The insert is there to expose a second scan: if codes in the path were replaced, %(1) would
  // show as "insert".
  aMessage m(16001, errorSeverity, "%(w)", TTS_HERE, "50%%/%(w)/%(1)", 0, 0, "insert");
  EXPECT_EQ(list.formatMessage(m, true), "*** Error in file 50%%/%(w)/%(1):  ");
  EXPECT_EQ(list.messageCount(), 0u);
}

struct aWrapCase {
  const char* name;
  std::string raw;
  unsigned width;
  std::string wrapped;
};

TEST(WrapMessageText, EdgeCases) {
  const std::string x100(100, 'x');
  const std::string words = "aaaa bbbb cccc dddd";
  // At width 9, "aaaa bbbb" fills the line, but a blank follows, so the break falls before bbbb;
  // the final "cccc dddd" is just as long and stays whole because nothing follows it. The hanging
  // indent is the mark's column on its own output line, held to width minus 1: for
  // "1234567%(a)abcdef" at width 4 the mark comes after "567", giving indent 3 and room for one
  // character.
  const aWrapCase cases[] = {
      {"long word is split after the width", x100, 80, std::string(80, 'x') + "\n" + std::string(20, 'x')},
      {"exactly the width stays", std::string(80, 'y'), 80, std::string(80, 'y')},
      {"tab shows as ?", "a\tb", 80, "a?b"},
      {"break at the last blank run, blanks vanish", "aaaa bbbb   cccc", 12, "aaaa bbbb\ncccc"},
      {"several breaks", words, 10, "aaaa bbbb\ncccc dddd"},
      {"a word ending at the width moves down when a blank follows", words, 9, "aaaa\nbbbb\ncccc dddd"},
      {"mark indents continuation lines", "ab%(a)cd eeee ffff gggg", 10, "abcd eeee\n  ffff\n  gggg"},
      {"mark is never shown", "Com%(a)mand", 80, "Command"},
      {"line feed ends a line; leading blanks vanish", "one%(b)   two", 80, "one\ntwo"},
      {"line feed takes the hanging indent", "ab%(a)c%(b)d", 80, "abc\n  d"},
      {"trailing blanks stay", "end   ", 80, "end   "},
      {"leading blanks of the text stay", "  lead", 80, "  lead"},
      {"long word after a mark near the width", "1234567%(a)abcdef", 4, "1234\n567a\n   b\n   c\n   d\n   e\n   f"},
      {"indent past the width still places a character per line", "1234%(a)abc", 4, "1234\n   a\n   b\n   c"},
      {"width 0 places one character per line", "ab c", 0, "a\nb\nc"},
  };
  for (const auto& c : cases) {
    aMessageList list(true, 80);
    aMessage m(16001, errorSeverity, c.raw, TTS_HERE);
    EXPECT_EQ(FormatMessageText(m, c.width, true, list), c.wrapped) << c.name;
    EXPECT_EQ(list.messageCount(), 0u) << c.name;
  }
}

TEST(WrapMessageText, LocationPrefixIndentsContinuationLinesToTheSeverity) {
  aMessageList list(true);
  // The prefix carries its mark right after "*** ", so continuation lines start with four blanks.
  aMessage m(16001, errorSeverity,
             "%(w)The set-up file names a module that is not registered in this engine; the line has "
             "been ignored and the channel will not open.",
             TTS_HERE, "x.chn", 3, 0);
  EXPECT_EQ(list.formatMessage(m, true),
            "*** Error in line 3 of file x.chn:  The set-up file names a module that is not\n"
            "    registered in this engine; the line has been ignored and the channel will\n"
            "    not open.");
}

TEST(WrapMessageText, OtherControlCharactersBecomeBlanksAndAreReported) {
  aMessageList list(true);
  // The literal is split after each escape because b and c are hexadecimal digits and would be
  // read as part of it.
  aMessage m(16007, warningSeverity, std::string("a\x01" "b\x7f" "c"), TTS_HERE);
  EXPECT_EQ(list.formatMessage(m, true), "a b c");
  ASSERT_EQ(KeptNumbers(list), "27201 27201");
  EXPECT_EQ(list.formatMessage(*list.firstMessage(), true),
            "The text of message 16007 contains the control character \\x01; the control\n"
            "character has been replaced by a blank.  [This is a TTS engine build error, not\n"
            "an end-user error.]");
  // Still the second of the two reports: formatting the first one added nothing, because the
  // character appears there in escaped form.
  EXPECT_EQ(list.lastMessage()->insertImage(2), "\\x7f");
}

TEST(WrapMessageText, ControlCharacterInAnInsertEndsAfterOneReportPerLevel) {
  aMessageList list(true);
  aMessage m(16007, warningSeverity, "%(\x02)", TTS_HERE);
  EXPECT_EQ(list.formatMessage(m, true), "");
  ASSERT_EQ(KeptNumbers(list), "27203");
  // The bad code character goes into the report as an insert, which shows
  // it escaped: formatting that report reports nothing more.
  EXPECT_NE(list.formatMessage(*list.firstMessage(), true).find("beginning \"\\x02...\""), std::string::npos);
  EXPECT_EQ(KeptNumbers(list), "27203");
}

}  // namespace
