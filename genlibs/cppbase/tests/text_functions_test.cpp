/*
 * Exercises helpers for C strings, in-place editing of std::string, and conversion between Latin-1
 * and wide text. The token functions cut from the front of the caller's string, so successive
 * calls walk through a line. The conversions return an owned buffer and report its length through
 * a reference, with null and zero on failure. Tables of cases cover the functions with many edge
 * cases.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "cppbase/text_functions.h"
#include "message_test_support.h"

namespace {

TEST(CStrings, NewAndConcatenate) {
  // The second argument decides whether an empty string is refused: true raises 15002, false
  // returns an empty copy. Null is refused even with false.
  EXPECT_STREQ(NewCString("abc", true).get(), "abc");
  EXPECT_STREQ(NewCString("", false).get(), "");
  anExceptionKind kind = noException;
  EXPECT_EQ(RaisedMessageNumber([] { NewCString(nullptr, false); }, &kind), 15001u);
  EXPECT_EQ(kind, NULLError);
  EXPECT_EQ(RaisedMessageNumber([] { NewCString("", true); }, &kind), 15002u);
  EXPECT_EQ(kind, emptyStringError);
  // Null parts are skipped, and three nulls still give an empty string, not a null pointer.
  EXPECT_STREQ(ConcatenateCStrings("a", nullptr, "c").get(), "ac");
  EXPECT_STREQ(ConcatenateCStrings(nullptr, nullptr, nullptr).get(), "");
}

TEST(CStrings, CompareIgnoringCase) {
  struct aCase {
    const char* a;
    const char* b;
    long n;  // -1: whole strings
    // Compared for equality, so the functions must return exactly -1, 0 or 1, not just the right
    // sign.
    int result;
  } const cases[] = {
      {"abc", "ABC", -1, 0},  {"abc", "abd", -1, -1}, {"B", "a", -1, 1},
      {"ab", "abc", -1, -1},  {"", "", -1, 0},        {"a\xe9", "a\xc9", -1, 1},
      {"[", "a", -1, -1},     {"[", "A", -1, -1},     {"abcX", "ABCy", 3, 0},
      {"abcX", "ABCy", 4, -1}, {"x", "y", 0, 0},       {"x", "y", -3, 0},
      {nullptr, "", -1, 0},
  };
  // Some rows pin down the folding. "[" is 0x5B, between the two cases of the alphabet, and sorts
  // before "A" (0x41) only if letters are folded to lower case (0x61). Only ASCII letters fold, so
  // 0xE9 stays greater than 0xC9. Null compares equal to "".
  for (const auto& c : cases) {
    // A count of -1 selects the unbounded function, so the row with -3 is the one that passes a
    // negative count, which compares nothing and gives 0.
    const int r = c.n == -1 ? CompareIgnoringCase(c.a, c.b) : CompareIgnoringCaseN(c.a, c.b, c.n);
    EXPECT_EQ(r, c.result) << (c.a ? c.a : "null") << " / " << c.b << " / " << c.n;
  }
}

TEST(Tokens, NextToken) {
  std::string line = "  alpha beta";
  // Leading blanks are dropped and the separator after the token is consumed, leaving "beta"
  // without a blank in front.
  EXPECT_EQ(NextToken(line, " "), "alpha");
  EXPECT_EQ(line, "beta");
  EXPECT_EQ(NextToken(line, " "), "beta");
  EXPECT_EQ(line, "");
  line = "\tkey=value=x";
  // The leading tab goes although it is not a separator here, and only the first "=" cuts the
  // line.
  EXPECT_EQ(NextToken(line, "="), "key");
  EXPECT_EQ(line, "value=x");
  // With no separators the whole remaining line is the token.
  EXPECT_EQ(NextToken(line, ""), "value=x");
  EXPECT_EQ(line, "");
}

TEST(Tokens, NextQuotedToken) {
  // After a quoted token the rest starts right behind the closing quote, so " c" keeps its blank,
  // while an unquoted token consumes the tab that ends it. Blanks just inside the opening quote
  // are dropped, and a missing closing quote lets the token run to the end.
  struct aCase {
    const char* line;
    const char* token;
    const char* rest;
  } const cases[] = {
      {" \"a b\" c", "a b", " c"},
      {"\"  lead\"", "lead", ""},
      {"\"open ended", "open ended", ""},
      {"plain\tnext", "plain", "next"},
      {"   ", "", ""},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(NextQuotedToken(line), c.token) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
}

TEST(Trimming, LeadingWhiteSpaceAndCase) {
  std::string text = "--x-";
  TrimLeading(text, "-");
  EXPECT_EQ(text, "x-");
  text = "----";
  TrimLeading(text, "-");
  EXPECT_EQ(text, "");
  text = " \t\r\n mid dle \n";
  TrimWhiteSpace(text);
  EXPECT_EQ(text, "mid dle");
  text = " \t ";
  TrimWhiteSpace(text);
  EXPECT_EQ(text, "");
  text = "mixed Case 9\xe9";
  ToUpperCase(text);
  // The byte 0xE9 is unchanged: only ASCII letters are raised.
  EXPECT_EQ(text, "MIXED CASE 9\xe9");
}

TEST(WideText, MultiByteToWide) {
  // Starts at a wrong value so that a count left unset would show.
  size_t count = 99;
  // The limit counts input bytes: 3 takes h, 0xE9 and one l. A limit past the end, like the 10
  // below, stops at the terminator.
  auto wide = MultiByteToWide("h\xe9llo", 3, count);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(std::u16string(wide.get()), u"h\u00e9l");
  wide = MultiByteToWide("ab", 10, count);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(std::u16string(wide.get()), u"ab");
  EXPECT_EQ(MultiByteToWide(nullptr, 4, count), nullptr);
  EXPECT_EQ(count, 0u);
}

TEST(WideText, WideToMultiByte) {
  size_t length = 99;
  const char16_t units16[] = {u'h', u'\u00e9', u'y'};
  // The size is in bytes, not units: 6 bytes here give a length of 3.
  auto text = WideToMultiByte(units16, sizeof units16, length);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text.get(), "h\xe9y");
  EXPECT_EQ(length, 3u);

  const uint32_t units32[] = {'o', 'k'};
  text = WideToMultiByte(units32, sizeof units32, length);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text.get(), "ok");
  EXPECT_EQ(length, 2u);

  const uint32_t withZero[] = {'o', 0};
  // A zero unit within the given size makes the whole conversion fail, and length is reset to 0.
  EXPECT_EQ(WideToMultiByte(withZero, sizeof withZero, length), nullptr);
  EXPECT_EQ(length, 0u);

  // Above Latin-1: the marks of ordinary typed text and letters with marks
  // get their nearest form, anything else a blank; the rest of the text is
  // kept.
  const struct {
    std::u16string wide;
    // Expected Latin-1 bytes. The literal "L\xf3" "dz" is split because the hex escape would
    // otherwise take the d as another digit.
    std::string narrow;
  } aboveLatin1[] = {
      {u"It\u2019s \u201cfine\u201d", "It's \"fine\""},
      {u"9\u201317 \u2014 ok", "9-17 - ok"},
      {u"wait\u2026", "wait..."},
      {u"\u20ac5", " EUR 5"},
      {u"\u20b9500", " INR 500"},
      // Greek mu for the micro sign, the minus sign as a hyphen: "3 \u03bcs", "UTC\u22123".
      {u"3 \u03bcs UTC\u22123", "3 \xB5s UTC-3"},
      // Pi and the root sign of a formula become words: "2\u03c0r", "\u221a2".
      {u"2\u03c0r \u221a2", "2 pi r  sqrt 2"},
      // Greek letters of formulas by name, the approximate sign as ASCII writes it.
      {u"sin\u00b2\u03b8 \u0394x", "sin\xB2 theta   delta x"},
      {u"A \u2248 3", "A  ~=  3"},
      {u"a\u4e2db", "a b"},
      {u"\U0001F600!", "  !"},
      // Letters with marks Latin-1 lacks: the word stays one word.
      {u"Don\u010di\u0107", "Doncic"},
      {u"\u015awi\u0105tek", "Swiatek"},
      {u"Erdo\u011fan", "Erdogan"},
      {u"\u0141\u00f3d\u017a", "L\xf3" "dz"},
      {u"Erd\u0151s", "Erd\xf6s"},
      {u"\u0152uvre \u0218tefan", "OEuvre Stefan"},
      {u"Hawai\u02bbi", "Hawai'i"},  // the glottal stop's letter
  };
  for (const auto& c : aboveLatin1) {
    // The result can be longer than the input: the euro sign and 5 are two units, 4 bytes, and
    // become the six characters " EUR 5". A character above U+FFFF is two units and gives two
    // blanks.
    text = WideToMultiByte(c.wide.data(), c.wide.size() * sizeof(char16_t), length);
    ASSERT_NE(text, nullptr) << c.narrow;
    EXPECT_EQ(std::string(text.get()), c.narrow);
    EXPECT_EQ(length, c.narrow.size());
  }

  // An odd last byte is ignored.
  text = WideToMultiByte(units16, sizeof units16 - 1, length);
  ASSERT_NE(text, nullptr);
  // Five bytes hold two whole units, h and 0xE9; the fifth is half of the y.
  EXPECT_EQ(length, 2u);
}

}  // namespace
