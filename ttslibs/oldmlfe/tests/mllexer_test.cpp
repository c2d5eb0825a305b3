// The lexer's tokens over small texts.

#include <gtest/gtest.h>

#include "mlfe_test_support.h"
#include "oldmlfe/mllexer.h"

namespace {

// Reads tokens straight from the lexer of a real front end, without running the analysis that
// normally consumes them.
class Lexer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { folder = new aDataFolder("oldmlfe_lexer"); }
  static void TearDownTestSuite() { delete folder; }
  static aDataFolder* folder;

  // The tokens of a text, each as kind and text, up to the end.
  std::vector<std::pair<int, std::string>> tokens(const std::string& text, bool lineMode = false) {
    // A new set-up for each text keeps lexer state from carrying over between cases.
    aSetupRun run({"-german", "-dd", folder->path()});
    EXPECT_FALSE(run.failed());
    aMultiLingualFrontEnd& frontEnd = *run.frontEnd();
    // Set before any token is read, since it decides whether a single line end closes a paragraph.
    frontEnd.lineMode = lineMode;
    frontEnd.takeText(0, text.data(), static_cast<uint32_t>(text.size()));
    std::vector<std::pair<int, std::string>> result;
    // A paragraph token is stored with empty text, so the expectations do not depend on what
    // current() holds for it.
    for (aRegionTextType kind; (kind = frontEnd.lexer.nextToken()) != TEXT_EOF;)
      result.emplace_back(kind, kind == TEXT_NEWPARAGRAPH ? "" : frontEnd.lexer.current());
    // The end is lasting: asking again gives TEXT_EOF once more.
    EXPECT_EQ(frontEnd.lexer.nextToken(), TEXT_EOF);
    return result;
  }
};
aDataFolder* Lexer::folder = nullptr;

using Tokens = std::vector<std::pair<int, std::string>>;

TEST_F(Lexer, TokensOfSmallTexts) {
  // "\r\n" counts as one line end and only separates words, while "\r\r" or a line end followed by
  // blanks starts a paragraph. An unknown tag name such as xyz, or a "\(" that is never closed,
  // falls back to ordinary text. A full stop ends the paragraph after "Haus", but not after
  // digits, on its own, or after "etc", which the folder's abbreviation file lists.
  const struct {
    const char* text;
    bool lineMode;
    Tokens expected;
  } cases[] = {
      {"ab  cd", false, {{TEXT_ORDINARY, "ab"}, {TEXT_ORDINARY, "cd"}}},
      {"ab\r\rcd", false, {{TEXT_ORDINARY, "ab"}, {TEXT_NEWPARAGRAPH, ""}, {TEXT_ORDINARY, "cd"}}},
      {"ab\r\ncd", false, {{TEXT_ORDINARY, "ab"}, {TEXT_ORDINARY, "cd"}}},
      {"ab\n  cd", false, {{TEXT_ORDINARY, "ab"}, {TEXT_NEWPARAGRAPH, ""}, {TEXT_ORDINARY, "cd"}}},
      {"ab\ncd", true, {{TEXT_ORDINARY, "ab"}, {TEXT_NEWPARAGRAPH, ""}, {TEXT_ORDINARY, "cd"}}},
      {"\\!vx12 ab", false, {{TEXT_ESCAPE, "\\!vx12"}, {TEXT_ORDINARY, "ab"}}},
      {"\\VOL=5\\ ab", false, {{TEXT_ESCAPE, "\\VOL=5\\"}, {TEXT_ORDINARY, "ab"}}},
      {"\\xyz=5\\", false, {{TEXT_ORDINARY, "\\xyz=5\\"}}},
      {"\\ab cd", false, {{TEXT_ORDINARY, "\\abcd"}}},
      {"\\(a b\\) c", false, {{TEXT_PRONUNC, "\\(a b\\)"}, {TEXT_ORDINARY, "c"}}},
      {"\\(a b", false, {{TEXT_ORDINARY, "\\(a b"}}},
      {"Haus. Tor", false, {{TEXT_ORDINARY, "Haus."}, {TEXT_NEWPARAGRAPH, ""}, {TEXT_ORDINARY, "Tor"}}},
      {"12. Tor", false, {{TEXT_ORDINARY, "12."}, {TEXT_ORDINARY, "Tor"}}},
      {"etc. Tor", false, {{TEXT_ORDINARY, "etc."}, {TEXT_ORDINARY, "Tor"}}},
      {". Tor", false, {{TEXT_ORDINARY, "."}, {TEXT_ORDINARY, "Tor"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens(c.text, c.lineMode), c.expected) << c.text;
}

TEST_F(Lexer, LongWordsAreCut) {
  // A word is cut at 510 characters and the rest follows as a further token: 510 + 90 = 600, so
  // nothing is lost.
  const Tokens result = tokens(std::string(600, 'a'));
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].second.size(), 510u);
  EXPECT_EQ(result[1].second.size(), 90u);
}

// The check is static and needs no front end. It wants a complete name: "vo" fails although "Vol"
// passes.
TEST(LexerNames, ControlTagNamesIgnoreCase) {
  for (const char* name : {"chr", "COM", "Vol", "prt"}) EXPECT_TRUE(mllexer::isControlTagName(name)) << name;
  for (const char* name : {"abc", "vo", ""}) EXPECT_FALSE(mllexer::isControlTagName(name)) << name;
}

}  // namespace
