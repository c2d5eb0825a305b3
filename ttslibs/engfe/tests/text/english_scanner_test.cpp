// The English scanner: token kinds, flags, rewritten texts and positions,
// the escapes and tags it carries out, and its messages.

#include "text/english_scanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "engfe/text/english_lexer_token.h"
#include "text/sentence_fixture.h"

namespace {

// Runs the flex-based scanner over short texts and compares what each yylex() call leaves behind.
// Text goes in through the fixture's start() or the front end's takeText(); the token text comes
// back from the scanner object, while flags, position and modes are read from lex(). Those values
// describe the latest token only, so scan() copies them into this struct before asking for the
// next one. Escapes and tags may yield no token at all, and are then checked through the modes,
// the collected messages or the error stream.
struct aToken {
  int kind;
  std::string text;
  uint32_t flags;
  uint32_t position;
};

class EnglishScannerTest : public anEnglishSentenceFixture {
 protected:
  // Every token of the text up to the end of the input.
  std::vector<aToken> scan(const std::string& text, anInputMode mode = defaultInputModeValue) {
    start(text);
    // Set after start() and before the first yylex(), so that the requested mode already governs
    // the first token. Escapes in the text can still change it during the scan.
    lex().inputMode = mode;
    anEnglishLexer scanner(*frontEnd, lex());
    std::vector<aToken> tokens;
    // The bound turns a scanner that never reports S_ALLDONE into a failed comparison instead of a
    // hanging test.
    for (int guard = 0; guard < 1000; ++guard) {
      const int kind = scanner.yylex();
      if (kind == S_ALLDONE) break;
      // The text is copied by length, not up to a NUL, and at once, because the next yylex()
      // reuses the buffer behind YYText().
      tokens.push_back({kind, std::string(scanner.YYText(), static_cast<std::size_t>(scanner.YYLeng())),
                        lex().tokenFlags, lex().tokenPosition});
    }
    return tokens;
  }
};

// One row of the rule table. kinds, texts and flags are parallel and must have equal lengths: the
// loop checks only the size of kinds against the tokens and then indexes all three.
struct aScanCase {
  const char* input;
  anInputMode mode;
  std::vector<int> kinds;
  std::vector<std::string> texts;
  std::vector<uint32_t> flags;
};

// Rows often come in pairs that differ in one condition. A newline before four spaces is
// MUCHOWHITE but before three is NEWLINE, so its flag depends on the text after it. "\!eb"
// disappears when a space follows, yet comes out as S_ESCAPE at the end of the text.
TEST_F(EnglishScannerTest, RulesGiveKindsTextsAndFlags) {
  const anInputMode plain = defaultInputModeValue;
  // Raw mode switches off rewriting and joining: "''" stays two S_SQUOTE tokens instead of one
  // double quote, and "cat$n" gives three tokens instead of one S_UPARSED.
  const anInputMode raw = plain | rawInputMode;
  // Without significant case, "xiv " is taken as a Roman numeral and flagged ROMAN; in plain mode
  // the same letters are a COMMON word.
  const anInputMode caseless = plain | caseNotSignificantInputMode;
  const aScanCase cases[] = {
      {"XIV.", plain, {S_ACRONYM, S_ENDPUNCT}, {"XIV", "."}, {ROMAN | ACRONYM | PROPER, PUNCT | PERIOD}},
      // At the end of the text as before a stop; not before an apostrophe.
      {"XIV", plain, {S_ACRONYM}, {"XIV"}, {ROMAN | ACRONYM | PROPER}},
      {"xiv", caseless, {S_ACRONYM}, {"xiv"}, {ROMAN | ACRONYM}},
      {"XIV'", plain, {S_ACRONYM, S_SQUOTE}, {"XIV", "'"}, {ACRONYM | PROPER, PUNCT | TRANSPUNCT}},
      {"MIX.", plain, {S_ACRONYM, S_ENDPUNCT}, {"MIX", "."}, {ACRONYM | PROPER, PUNCT | PERIOD}},
      {"xiv ", plain, {S_WORD, S_WHITE}, {"xiv", " "}, {COMMON, SPACE}},
      {"xiv ", caseless, {S_ACRONYM, S_WHITE}, {"xiv", " "}, {ROMAN | ACRONYM, SPACE}},
      {"I", plain, {S_WORD}, {"I"}, {CAPLET}},
      {"A", plain, {S_WORD}, {"A"}, {CAPLET | PROPER}},
      {"IBM", plain, {S_ACRONYM}, {"IBM"}, {ACRONYM | PROPER}},
      {"Smith", plain, {S_WORD}, {"Smith"}, {PROPER}},
      {"McDonald", plain, {S_WORD}, {"McDonald"}, {PROPER}},
      {"eBay", plain, {S_WORD}, {"eBay"}, {COMMON}},
      {"O'Brien", plain, {S_WORD}, {"O'Brien"}, {PROPER}},
      {"don't", plain, {S_WORD, S_SQUOTE, S_WORD}, {"don", "'", "t"}, {COMMON, PUNCT | TRANSPUNCT, COMMON}},
      {"B2B", plain, {S_ALPHANUM}, {"B2B"}, {ALPHANUM | PROPER}},
      {"3rd", plain, {S_ALPHANUM}, {"3rd"}, {ALPHANUM | NUMERIC}},
      {"a1", plain, {S_ALPHANUM}, {"a1"}, {ALPHANUM | COMMON}},
      {"1", plain, {S_NUMBER}, {"1"}, {SNUM}},
      {"01", plain, {S_NUMBER}, {"01"}, {PNUM}},
      {"cat$n", plain, {S_UPARSED}, {"cat$n"}, {0}},
      {"Cat$n", plain, {S_UPARSED}, {"Cat$n"}, {PROPER}},
      {"cat$n", raw, {S_WORD, S_PUNCT, S_WORD}, {"cat", "$", "n"}, {COMMON, PUNCT, COMMON}},
      // Letters before an amount: "$2" is no tag there.
      {"US$200", plain, {S_ACRONYM, S_PUNCT, S_NUMBER}, {"US", "$", "200"}, {ACRONYM | PROPER, PUNCT, PNUM}},
      {"cat$1", plain, {S_UPARSED}, {"cat$1"}, {0}},
      {"''", plain, {S_DQUOTE}, {"\""}, {TRANSPUNCT | PUNCT}},
      {"''", raw, {S_SQUOTE, S_SQUOTE}, {"'", "'"}, {PUNCT | TRANSPUNCT, PUNCT | TRANSPUNCT}},
      {"``", plain, {S_DQUOTE}, {"\""}, {TRANSPUNCT | PUNCT}},
      {"\xAB", plain, {S_DQUOTE}, {"\""}, {TRANSPUNCT | PUNCT}},
      {"\xBB", raw, {S_DQUOTE}, {"\xBB"}, {TRANSPUNCT | PUNCT}},
      {",;-?:!", plain, {S_COMMA, S_COMMA, S_HYPHEN, S_ENDPUNCT, S_ENDPUNCT, S_ENDPUNCT},
       {",", ";", "-", "?", ":", "!"},
       {PUNCT | COMMA, PUNCT | COMMA, PUNCT | HYPHEN, PUNCT | QUESTMARK, PUNCT | COLON, PUNCT | EXCLAMATION}},
      {"( )", plain, {S_PUNCT, S_WHITE, S_PUNCT}, {"(", " ", ")"}, {PUNCT | TRANSPUNCT, SPACE, PUNCT | TRANSPUNCT}},
      {"a  _b", plain, {S_WORD, S_WHITE, S_WORD}, {"a", "  _", "b"}, {COMMON, SPACES, COMMON}},
      {"a   b\tc", plain, {S_WORD, S_WHITE, S_WORD, S_WHITE, S_WORD}, {"a", "   ", "b", "\t", "c"},
       {COMMON, MUCHOWHITE, COMMON, MUCHOWHITE, COMMON}},
      {"a\r\nb", plain, {S_WORD, S_WHITE, S_WORD}, {"a", "\n", "b"}, {COMMON, NEWLINE, COMMON}},
      {"a\n    b", plain, {S_WORD, S_WHITE, S_WHITE, S_WORD}, {"a", "\n", "    ", "b"},
       {COMMON, MUCHOWHITE, MUCHOWHITE, COMMON}},
      {"a\n   b", plain, {S_WORD, S_WHITE, S_WHITE, S_WORD}, {"a", "\n", "   ", "b"},
       {COMMON, NEWLINE, MUCHOWHITE, COMMON}},
      {"a\n\tb", raw, {S_WORD, S_WHITE, S_WHITE, S_WORD}, {"a", "\n", "\t", "b"},
       {COMMON, NEWLINE, MUCHOWHITE, COMMON}},
      {"\x01" "a", plain, {S_WORD}, {"a"}, {COMMON}},
      {"\\!eb ", plain, {S_WHITE}, {" "}, {SPACE}},
      {"\\!eb ", raw, {S_WORD, S_WHITE}, {"\\!eb", " "}, {COMMON, SPACE}},
      {"\\!eb", plain, {S_ESCAPE}, {"\\!eb"}, {0}},
      {"\\!ebx ", plain, {S_ESCAPE, S_WHITE}, {"\\!ebx", " "}, {0, SPACE}},
      {"\\!rb x", plain, {S_STOP, S_WHITE, S_WORD}, {"\\!rb", " ", "x"}, {IGNORE_TOKEN, SPACE, COMMON}},
      {"\\!C\"a b\"", plain, {S_ESCAPE}, {"\\!C\"a b\""}, {0}},
      {"\\( h e l o \\)", plain, {S_ESCAPE}, {"h e l o"}, {PHONETIC}},
      {"\\Pau=500\\", plain, {S_ESCAPE}, {"*[500]"}, {PHONETIC}},
      {"\\Pau=0\\", plain, {}, {}, {}},
      {"\\Vol=50\\\\Emp\\\\rst\\", plain, {S_ESCAPE, S_ESCAPE, S_ESCAPE}, {"\\Vol=50\\", "\\Emp\\", "\\rst\\"},
       {0, 0, 0}},
      {"\\Com=a\\\\b\\", plain, {S_ESCAPE}, {"\\Com=a\\\\b\\"}, {0}},
      {"\\Rpit=3\\\\Rmw=2\\", plain, {S_ESCAPE, S_ESCAPE}, {"\\Rpit=3\\", "\\Rmw=2\\"}, {0, 0}},
  };
  for (const aScanCase& c : cases) {
    SCOPED_TRACE(c.input);
    const std::vector<aToken> tokens = scan(c.input, c.mode);
    // Must be an ASSERT, since the loop below indexes the expectations by token. A wrong count
    // also ends the test, so later rows are then not run.
    ASSERT_EQ(tokens.size(), c.kinds.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].kind, c.kinds[i]) << i;
      EXPECT_EQ(tokens[i].text, c.texts[i]) << i;
      EXPECT_EQ(tokens[i].flags, c.flags[i]) << i;
    }
  }
}

TEST_F(EnglishScannerTest, PositionsCountWholeMatchesAndDroppedText) {
  // A NUL is a control character like any other: dropped, but counted.
  const std::vector<aToken> tokens = scan(std::string("''a\r\nb\0 c\\!eb d", 15));
  ASSERT_EQ(tokens.size(), 8u);
  const uint32_t positions[] = {0, 2, 3, 5, 7, 8, 13, 14};
  for (std::size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].position, positions[i]) << i;
  // The front end's counter ends at the full input length, dropped bytes included.
  EXPECT_EQ(frontEnd->bufferPositionField, 15u);
}

TEST_F(EnglishScannerTest, ModeEscapesChangeModes) {
  scan("\\!ce \\!ab \\!ee \\!hav \\!hnt \\!mb \\!pn \\!nmr \\!nau \\!cb ");
  // The sum comes to 0xA44: both bits of the starting value 0x180 are cleared and four others are
  // set.
  EXPECT_EQ(lex().inputMode, 0x180u - 0x80u - 0x100u + 0x40u + 0x200u + 0x4u + 0x800u);
  // Number modes are two-bit groups, each 2 in 0x2AAAA. Here bits 0-1 drop to 1 and bits 6-7 rise
  // to 3, which gives 0x2AAE9.
  EXPECT_EQ(lex().numberMode, (0x2AAAAu & ~0xC3u) | 0xC0u | 0x1u);
  scan("\\!de \\Ctx=Address\\");
  EXPECT_EQ(lex().inputMode, 0x180u);
  // Adding the low bit to a group that holds 2 makes it 3. The Address context raises bits 0-1 and
  // 8-9 this way, giving 0x2ABAB.
  EXPECT_EQ(lex().numberMode, 0x2AAAAu | 0x1u | 0x100u);
  scan("\\Ctx=Numbers\\");
  // The groups at bits 2-3, 10-11 and 14-15 are now 3, and those raised for Address are back at 2,
  // so contexts do not pile up.
  EXPECT_EQ(lex().numberMode, 0x2AAAAu | 0x4u | 0x400u | 0x4000u);
}

TEST_F(EnglishScannerTest, ContextTagSetsLineModeAndReportsUnknownValues) {
  const struct {
    const char* tag;
    bool lineMode;
    bool message;
  } cases[] = {{"\\Ctx=Line\\", true, false},     {"\\ctx=sentence\\", false, false},
               {"\\CTX=S\\", false, false},       {"\\Ctx=\\", false, false},
               {"\\Ctx=Sentences\\", true, true}, {"\\Ctx=Lines\\", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Starting from the opposite value proves that an accepted tag really sets the mode, even
    // where the result is false. An empty value counts as accepted and gives false.
    lex().lineMode = !c.lineMode;
    // Rows with an unknown value start from the expected mode instead, which shows that such a tag
    // leaves it alone: "\Ctx=Sentences\" starts true and stays true.
    if (c.message) lex().lineMode = c.lineMode;
    messages.clear();
    EXPECT_TRUE(scan(c.tag).empty());
    EXPECT_EQ(lex().lineMode, c.lineMode);
    EXPECT_EQ(HasMessage(messages, 37904), c.message);
  }
}

TEST_F(EnglishScannerTest, TagsReportTheirValues) {
  const struct {
    const char* text;
    uint16_t number;
    const char* inserted;
  } cases[] = {
      {"\\Pau=30001\\", 37907, "\"30001\" specified for the \"\\Pau=...\\\" SAPI control tag in line 1 is greater than 30000"},
      {"\\Pau=abc\\", 37908, "\"abc\" specified"},
      {"\\Pau=99999999999\\", 37909, "greater than 30000"},
      {"\\(  \\)", 37903, "The token \"\\(  \\)\" in line 1"},
      {"\n\\Prn=word\\", 37905, "The value \"word\" specified for the \"\\Prn=...\\\" SAPI control tag in line 2"},
      {"\\Prn=word=w3rd\\", 37906, "\"\\Prn=word=w3rd\\\""},
      {"\\Eng;x\\", 37911, "\"\\Eng...\\\" occurring in line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    messages.clear();
    const std::vector<aToken> tokens = scan(c.text);
    // A rejected tag must not reach the caller as S_ESCAPE. The only token allowed is the white
    // space from the row that begins with a newline.
    for (const aToken& t : tokens) EXPECT_EQ(t.kind, S_WHITE);
    ASSERT_TRUE(HasMessage(messages, c.number));
    EXPECT_NE(MessageText(messages, c.number).find(c.inserted), std::string::npos)
        << MessageText(messages, c.number);
  }
}

TEST_F(EnglishScannerTest, AFlexFailureIsThrownAndScanningGoesOn) {
  // A token longer than the scanner's buffer cannot be matched.
  start(std::string(20000, 'a') + " end");
  anEnglishLexer scanner(*frontEnd, lex());
  std::vector<uint16_t> thrown;
  std::string last;
  // The same scanner is called again after each exception. The number of throws is left open; only
  // the first message number is fixed, along with the kind of every failure.
  for (int guard = 0; guard < 100; ++guard) {
    try {
      const int kind = scanner.yylex();
      if (kind == S_ALLDONE) break;
      last = scanner.YYText();
    } catch (const anException& failure) {
      thrown.push_back(failure.message().messageNumber());
      EXPECT_EQ(failure.kind(), operationError);
    }
  }
  ASSERT_FALSE(thrown.empty());
  EXPECT_EQ(thrown[0], 37901);
  // Reaching the word behind the oversized run shows that the scanner recovered and did not lose
  // the rest of the input.
  EXPECT_EQ(last, "end");
}

TEST_F(EnglishScannerTest, ResetForgetsBufferedTextAndLines) {
  start("one\ntwo three");
  anEnglishLexer scanner(*frontEnd, lex());
  EXPECT_EQ(scanner.yylex(), S_WORD);
  EXPECT_EQ(scanner.yylex(), S_WHITE);
  EXPECT_EQ(scanner.line(), 2u);
  // By now the scanner has read past the newline, with "two three" still waiting. Reset must drop
  // that text as well as the line count, or the next word would be "two" instead of "four".
  scanner.reset();
  EXPECT_EQ(scanner.line(), 1u);
  frontEnd->takeText(noTextPosition, "four", 4);
  EXPECT_EQ(scanner.yylex(), S_WORD);
  EXPECT_STREQ(scanner.YYText(), "four");
  EXPECT_EQ(scanner.yylex(), S_ALLDONE);
}

TEST_F(EnglishScannerTest, TextAddedAfterTheEndIsRead) {
  start("one");
  anEnglishLexer scanner(*frontEnd, lex());
  EXPECT_EQ(scanner.yylex(), S_WORD);
  EXPECT_EQ(scanner.yylex(), S_ALLDONE);
  // S_ALLDONE is not final: the same scanner object must pick up text that arrives later, without
  // a reset.
  frontEnd->takeText(noTextPosition, "two", 3);
  EXPECT_EQ(scanner.yylex(), S_WORD);
  EXPECT_STREQ(scanner.YYText(), "two");
}

}  // namespace

namespace {

TEST_F(EnglishScannerTest, PrintOutsAndTracesGoToTheErrorStream) {
  testing::internal::CaptureStderr();
  scan("\\!dv \\!co ");
  const std::string settings = testing::internal::GetCapturedStderr();
  // rfind with position 0 can match only at the start, so 0 means that the output begins with this
  // heading.
  EXPECT_EQ(settings.rfind("VEDOR VERSION:                   2.5.210\n"
                           "Based on original source dated:  Tue Nov 10 12:11:13 EST 1992\n"
                           "Using modified source dated:     Tue Aug  3 10:17:01 EST 1999\n"
                           "*************** CURRENT VEDOR SETTINGS ***************\n",
                           0),
            0u);
  EXPECT_NE(settings.find("\n******************************************************\n"), std::string::npos);

  // The flag is set on the front end before scan() builds its scanner, so the whole run over "ab"
  // is traced.
  frontEnd->debugTextScannerField = true;
  testing::internal::CaptureStderr();
  scan("ab");  // after the ten characters above
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find(" (yytext is \"ab\"; position is 10).\n"), std::string::npos) << trace;
  // The buffer runs out while "ab" is still being matched.
  EXPECT_NE(trace.find("--(end of buffer or a NUL) (yytext is \"ab\"; position is 10).\n"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find("--EOF (start condition 0) (yytext is \"\"; position is 12).\n"), std::string::npos)
      << trace;

  aCDSWord word{};
  word.orthography = const_cast<char*>("Dr");
  word.toktype = S_WORD;
  word.tokflags = PROPER | QUESTMARK | 0x800000;
  word.numflags = 0x102;
  word.fpart = K_NP;
  const std::string tag = PartOfSpeechTagImage(K_NP);
  const auto line = [&](const char* flags) {
    // The tag's text comes from PartOfSpeechTagImage and is padded to seven columns. The size test
    // keeps the unsigned subtraction from wrapping when a tag is longer than that.
    return std::string("type=0x000000 S_WORD     [") + flags + "] numflags: 0x0102 fpart: " + tag +
           std::string(tag.size() < 7 ? 7 - tag.size() : 0, ' ') + "   Dr\n";
  };
  testing::internal::CaptureStderr();
  for (uint32_t flags : {uint32_t{PROPER | QUESTMARK | 0x800000}, uint32_t{0x800000}, uint32_t{0}}) {
    word.tokflags = flags;
    lex().printToken(&word);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            line("QUESTION   (0x08800040)") + line("???        (0x00800000)") + line("NONE       (0x00000000)"));
}

}  // namespace
