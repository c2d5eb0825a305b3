#include <gtest/gtest.h>

#include <string>

#include "cppbase/utf8_text.h"

namespace {

TEST(Utf8Text, TypographicCharactersTakeTheirPlainSpelling) {
  struct aCase {
    const char* utf8;
    const char* latin1;
    size_t dropped;
  };
  const aCase cases[] = {
      {"\xE2\x80\x98q\xE2\x80\x99 \xE2\x80\x94 a\xE2\x80\x8B" "b", "'q'  -  ab", 0},
      {"don\xE2\x80\x99t \xE2\x80\x9Cgo\xE2\x80\x9D\xE2\x80\xA6", "don't \"go\"...", 0},
      {"\xE2\x82\xAC" "5 caf\xC3\xA9", "EUR5 caf\xE9", 0},
      {"\xE2\x82\xB9" "500", "INR500", 0},
      {"3 \xCE\xBCs", "3 \xB5s", 0},
      {"2\xCF\x80r \xE2\x88\x9A" "2", "2 pi r  sqrt 2", 0},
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

}  // namespace
