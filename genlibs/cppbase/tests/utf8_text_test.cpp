#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cppbase/text_functions.h"
#include "cppbase/utf8_text.h"

namespace {

TEST(Utf8Text, TypographicCharactersTakeTheirPlainSpelling) {
  struct aCase {
    const char* utf8;
    const char* latin1;
    size_t dropped;
  };
  const aCase cases[] = {
      {"\xE2\x80\x98q\xE2\x80\x99 \xE2\x80\x94 a\xE2\x80\x8B" "b", "'q' - ab", 0},
      {"don\xE2\x80\x99t \xE2\x80\x9Cgo\xE2\x80\x9D\xE2\x80\xA6", "don't \"go\"...", 0},
      {"\xE2\x82\xAC" "5 caf\xC3\xA9", " EUR 5 caf\xE9", 0},
      {"\xE2\x82\xB9" "500", " INR 500", 0},
      {"3 \xCE\xBCs", "3 \xB5s", 0},
      // The micro sign and mu: a unit's prefix before a letter, else by name.
      {"\xCE\xBC = \xC2\xB5.", " mu  =  mu .", 0},
      {"\xC2\xB5m \xCE\xBC", "\xB5m  mu ", 0},
      // A bullet is a pause, single guillemets quotes.
      {"\xE2\x80\xA2 a \xE2\x80\xB9" "b\xE2\x80\xBA", ",  a \xAB" "b\xBB", 0},
      {"2\xCF\x80r \xE2\x88\x9A" "2", "2 pi r  sqrt 2", 0},
      // Greek letters of formulas by name, as in 16-bit text: "\u0394G".
      {"\xCE\x94G = \xCE\xB1 \xE2\x89\x88 1", " delta G =  alpha   ~=  1", 0},
      {"ok \xF0\x9F\x99\x82!", "ok !", 1},
      // A letter with a mark Latin-1 lacks keeps its word whole.
      {"Don\xC4\x8Di\xC4\x87 \xC5\x92uvre Erd\xC5\x91s", "Doncic OEuvre Erd\xF6s", 0},
      // Overlong forms and surrogates are no characters.
      {"\xC0\xAF\xED\xA0\x80x", "x", 5},
  };
  for (const aCase& c : cases) {
    size_t dropped = 0;
    EXPECT_EQ(Utf8ToLatin1(c.utf8, dropped), c.latin1) << c.utf8;
    EXPECT_EQ(dropped, c.dropped) << c.utf8;
  }
}

TEST(Utf8Text, ANameIsTakenOnlyAsItStands) {
  std::string latin1;
  EXPECT_TRUE(Utf8ToLatin1Exactly("caf\xC3\xA9.chn", latin1));
  EXPECT_EQ(latin1, "caf\xE9.chn");
  EXPECT_FALSE(Utf8ToLatin1Exactly("x\xE2\x80\x99.chn", latin1));
  EXPECT_FALSE(Utf8ToLatin1Exactly("caf\xE9.chn", latin1));
  EXPECT_TRUE(IsUtf8("plain \xC3\xA9"));
  EXPECT_FALSE(IsUtf8("caf\xE9"));
  EXPECT_FALSE(IsUtf8WithNonAscii("plain"));
}

// UTF-8 text is narrowed as the engine narrows 16-bit text: every
// character of the basic plane either has the same spelling in both or is
// left out of UTF-8 text where 16-bit text has a blank.
TEST(Utf8Text, NarrowedAsSixteenBitTextIs) {
  for (char32_t code = 0x100; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code < 0xE000) continue;
    std::string utf8;
    AppendUtf8(utf8, code);
    size_t dropped = 0, length = 0;
    const std::string narrow = Utf8ToLatin1(utf8, dropped);
    const char16_t unit[] = {static_cast<char16_t>(code)};
    const auto wide = WideToMultiByte(unit, sizeof unit, length);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(dropped != 0 ? " " : narrow, std::string(wide.get(), length)) << std::hex << uint32_t(code);
  }
}

// The micro sign and mu are a unit's prefix only before a unit's letters,
// in UTF-8 and 16-bit text alike: "\u03BCk" (a friction coefficient) is mu
// k, "\u03BCmol" micromoles, "\u03BCmols" no unit.
TEST(Utf8Text, MicroSignAndMuByTheLettersAfter) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"\u03BCs \u00B5 \u03BC", "\xB5s  mu   mu "},
      {u"\u03BCk = 0.2", " mu k = 0.2"},
      {u"3 \u00B5mol, \u03BCsec", "3 \xB5mol, \xB5sec"},
      {u"\u03BCmols \u03BCF \u03BC0", " mu mols  mu F  mu 0"},
      {u"\u00B5A\u03BCV", "\xB5" "A\xB5" "V"},
      {u"\u03BC\u03A9", " mu  Omega "},
  };
  for (const auto& [wide, latin1] : cases) {
    size_t length = 0;
    const auto narrow = WideToMultiByte(wide.data(), wide.size() * sizeof(char16_t), length);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(std::string(narrow.get(), length), latin1);
    std::string utf8;
    for (const char16_t unit : wide) AppendUtf8(utf8, unit);
    size_t dropped = 0;
    EXPECT_EQ(Utf8ToLatin1(utf8, dropped), latin1);
    EXPECT_EQ(dropped, 0u);
  }
}

// Every letter of the Greek and Coptic block is spelled by its name, none
// left out; the capital omega is "Omega", the other capitals as their small
// letters; what is no letter (marks, the numeral signs) keeps no spelling.
TEST(Utf8Text, EveryGreekLetterByName) {
  const std::pair<char32_t, const char*> named[] = {
      {0x391, " alpha "}, {0x397, " eta "},      {0x39B, " lambda "},  {0x39E, " xi "},    {0x3A1, " rho "},
      {0x3A4, " tau "},   {0x3A8, " psi "},      {0x3A9, " Omega "},   {0x2126, " Omega "}, {0x3B5, " epsilon "},
      {0x3B7, " eta "},   {0x3C1, " rho "},      {0x3C2, " sigma "},   {0x3C4, " tau "},    {0x3C8, " psi "},
      {0x3C9, " omega "}, {0x38F, " omega "},    {0x3AC, " alpha "},   {0x3D1, " theta "},  {0x3D5, " phi "},
      {0x3F5, " epsilon "}, {0x3F1, " rho "},    {0x3DD, " digamma "}, {0x3E2, " shei "},   {0x370, " heta "},
      {0x3FF, " sigma "},
  };
  for (const auto& [code, spelling] : named) {
    std::string_view got;
    EXPECT_TRUE(Latin1SpellingOf(code, got)) << std::hex << uint32_t(code);
    EXPECT_EQ(got, spelling) << std::hex << uint32_t(code);
  }
  size_t letters = 0;
  for (char32_t code = 0x370; code < 0x400; ++code) {
    std::string_view got;
    if (!Latin1SpellingOf(code, got)) continue;
    ++letters;
    if (code == 0x37E || code == 0x387) continue;  // the question mark and raised dot
    EXPECT_TRUE(got.size() > 3 && got.front() == ' ' && got.back() == ' ') << std::hex << uint32_t(code);
    for (const char c : got.substr(1, got.size() - 2)) EXPECT_TRUE(IsAsciiLetter(c)) << std::hex << uint32_t(code);
  }
  // The block's 128 letters and letter symbols, its two marks of punctuation.
  EXPECT_EQ(letters, 130u);
  for (const char32_t none : {0x374, 0x375, 0x37A, 0x384, 0x385, 0x378, 0x3A2}) {
    std::string_view got;
    EXPECT_FALSE(Latin1SpellingOf(none, got)) << std::hex << uint32_t(none);
  }
}

}  // namespace
