// Default channel set-up file names and the resolving of set-up file names.
#include <gtest/gtest.h>

#include "chanpack/channel_open_packet.h"
#include "chanpack/language_codes.h"

namespace {

// Each row traces a name piece by piece: language 17, gender 2, rate 8000 and email 1 give "x",
// "eslmxm", ".08", "m", "e" and ".chn". The rate is cut to whole thousands and padded to two
// digits, so 11025 becomes 11. A version of 0 adds nothing, while 7 adds ".v007". A language with
// no text, such as 3 or 99, leaves just the "x".
TEST(LanguageCodesTest, InitFileNamesFromTheirParts) {
  struct aCase {
    uint16_t language, gender;
    uint32_t rate, email, version;
    const char* expected;
  } cases[] = {
      {4, 1, 11025, 0, 0, "xengusg.11f.chn"}, {17, 2, 8000, 1, 0, "xeslmxm.08me.chn"},
      {3, 1, 11025, 2, 0, "x.11f.chn"},       {2, 3, 22050, 1, 0, "xchixxm.22ne.chn"},
      {5, 0, 48000, 2, 0, "xenggbr.48n.chn"}, {6, 2, 16000, 0, 7, "xfrafrs.16m.v007.chn"},
      {99, 2, 8000, 0, 0, "x.08m.chn"},
  };
  for (const auto& name : cases) {
    EXPECT_EQ(initFileName(name.language, name.gender, name.rate, name.email, name.version), name.expected);
  }
}

// Unlike initFileName, the default builder replaces a value it can't use: languages 0 and 19
// become "engusg", genders 0 and 4 become "m", and rates 0, 7999 and 48001 become 11. Gender 3 is
// in range and keeps its "n", and 8000 and 48000 are accepted.
TEST(LanguageCodesTest, DefaultNamesReplaceOutOfRangeValues) {
  struct aCase {
    uint16_t language, gender;
    uint32_t rate, email;
    const char* expected;
  } cases[] = {
      {0, 0, 0, 0, "xengusg.11m.chn"},        {19, 4, 7999, 3, "xengusg.11m.chn"},
      {8, 1, 48000, 1, "xdeudes.48fe.chn"},   {9, 3, 48001, 2, "xitaits.11n.chn"},
      {16, 2, 22050, 1, "xesless.22me.chn"},  {7, 1, 8000, 2, "xfracaq.08f.chn"},
  };
  for (const auto& name : cases) {
    aString built;
    ASSERT_TRUE(aChannelOpenPacket::buildDefaultInitFileName(built, "", name.language, name.gender, name.rate,
                                                             name.email));
    EXPECT_EQ(std::string(built.text()), name.expected);
  }
  // A directory is joined with a slash, whereas the empty directory used above adds none.
  aString placed;
  ASSERT_TRUE(aChannelOpenPacket::buildDefaultInitFileName(placed, "/voices", 4, 1, 11025, 2));
  EXPECT_EQ(std::string(placed.text()), "/voices/xengusg.11f.chn");
}

TEST(LanguageCodesTest, EveryClientLanguageCodeHasItsText) {
  const char* const texts[19] = {"",       "",       "chixxm", "",       "engusg", "enggbr", "frafrs",
                                 "fracaq", "deudes", "itaits", "",       "",       "",       "",
                                 "",       "",       "esless", "eslmxm", ""};
  // Codes without a text still need an index below 17, because the index is passed straight on to
  // the text lookup.
  for (uint16_t code = 0; code < 19; ++code) {
    EXPECT_LT(languageCodeIndex(code), 17u) << code;
    EXPECT_EQ(languageCodeText(languageCodeIndex(code)), texts[code]) << code;
  }
  EXPECT_EQ(languageCodeText(languageCodeIndex(19)), "");
  EXPECT_EQ(initFileName(18, 1, 11025, 0), "x.11f.chn");
}

// Any gender other than 1 or 2 tried here reads as "n". The fill width is a minimum, so 1234 at
// width 2 keeps its four digits.
TEST(LanguageCodesTest, GenderLettersAndZeroFilledImages) {
  EXPECT_EQ(genderLetterText(genderIndex(1)), "f");
  EXPECT_EQ(genderLetterText(genderIndex(2)), "m");
  EXPECT_EQ(genderLetterText(genderIndex(0)), "n");
  EXPECT_EQ(genderLetterText(genderIndex(3)), "n");
  EXPECT_EQ(ZeroFilledImage(7, 3), "007");
  EXPECT_EQ(ZeroFilledImage(1234, 2), "1234");
  EXPECT_EQ(initFileNamePrefix(false, false, true), "y");
  EXPECT_EQ(initFileNamePrefix(false, true, true), "b");
  EXPECT_EQ(initFileNamePrefix(false, true, false), "l");
}

// The default format ends in 0x2B11, which is 11025, so a name built from the packet gets ".11".
// The text is copied into the returned string before the local packet is destroyed.
std::string Resolved(const char* name, const std::string& directory, uint32_t audioFormat = 0x12102B11) {
  aSpeakerParameterBlock voice;
  voice.genderCode = 1;
  aChannelOpenPacket open(0, 0, 1, 4, audioFormat, 1, 2, 1, voice, name);
  EXPECT_TRUE(open.resolveInitFileName(directory));
  return open.fileName().text();
}

TEST(LanguageCodesTest, ResolvingKeepsAbsoluteNamesAndPlacesRelativeOnes) {
  EXPECT_EQ(Resolved("C:\\voices\\x.chn", "/setup"), "C:\\voices\\x.chn");
  EXPECT_EQ(Resolved("/voices/x.chn", "/setup"), "/voices/x.chn");
  EXPECT_EQ(Resolved("\\voices\\x.chn", "/setup"), "\\voices\\x.chn");
  // A drive letter with no slash after it counts as relative, so the directory still goes in
  // front.
  EXPECT_EQ(Resolved("C:x.chn", "/setup"), "/setup/C:x.chn");
  EXPECT_EQ(Resolved("voices/x.chn", "/setup"), "/setup/voices/x.chn");
  EXPECT_EQ(Resolved("voices/x.chn", ""), "voices/x.chn");
  // A null or empty name is built from the packet's own language, gender and rate, then placed
  // like a relative one. In the next case the low half of the format is 22050, which gives ".22".
  EXPECT_EQ(Resolved(nullptr, "/setup"), "/setup/xengusg.11f.chn");
  EXPECT_EQ(Resolved("", "", 0x12100000 + 22050), "xengusg.22f.chn");
}

}  // namespace
