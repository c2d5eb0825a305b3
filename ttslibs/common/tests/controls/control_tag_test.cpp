// Control tags: the form, the dispatch by name, every tag's rule, the "vce"
// attributes and the part-of-speech designators.
#include <gtest/gtest.h>

#include "common/controls/voice_speech_controls.h"
#include "common/controls/word_marker_controls.h"
#include "common/tree/word.h"
#include "controls/control_parsing_fixture.h"

namespace {

// These four short names are the third column of the rejection rows below: the scope that tells
// why a control was not carried out.
constexpr auto invalid = invalidSpeechControlScope;
constexpr auto malformed = malformedSpeechControlScope;
constexpr auto unknown = unknownSpeechControlScope;
constexpr auto unsupported = unsupportedSpeechControlScope;

// The rate falls as the number grows, since it stretches time: 75 gives 2048 (2.0 in units of
// 1/1024) and 310 gives 102 (0.1). The two ends of the number range therefore meet the words
// "slowest" and "fastest". Tag names and words match in any case, as the SPD and "Fast" row shows.
TEST(ControlTagTest, SpeedTagGivesTheRateOfItsNumberOrWord) {
  const struct {
    const char* text;
    uint16_t rate;
  } cases[] = {{"\\spd=75\\", 2048},        {"\\spd=310\\", 102},    {"\\spd=180\\", 887},
               {"\\SPD=\"Fast\"\\", 819},    {"\\spd=\"fastest\"\\", 102},
               {"\\spd=\"slow\"\\", 1229},   {"\\spd=\"slowest\"\\", 2048},
               {"\\spd=\"normal\"\\", 1024}};
  for (const auto& c : cases) {
    // The text after the tag must stay unread, so consumed has to equal the length of the tag with
    // its closing back slash.
    const aParsedControl parsed = Parse(std::string(c.text) + " more");
    const auto* rate = parsed.as<aSpeechRateControl>();
    ASSERT_NE(rate, nullptr) << c.text;
    EXPECT_EQ(parsed.consumed, std::string(c.text).size()) << c.text;
    EXPECT_EQ(parsed.text(), c.text);
    EXPECT_EQ(rate->speechRateField, c.rate) << c.text;
    // A speed tag has no local form, so each of these rows must give a global control with the
    // same scope, whether its operand is a number or a word.
    EXPECT_TRUE(rate->isGlobalField);
    EXPECT_EQ(rate->scope(), nonBreakingMajorPhraseSpeechControlScope);
  }
}

TEST(ControlTagTest, WorkingTagsMakeTheirControls) {
  // 533 is the highest pitch the tag takes, because the top line is 1.2 times the pitch and is
  // stored in 16 bits. At 102.4 units per hertz, 533 gives a reference line of 54579, a base line
  // of 0.8 times that (43663) and a top line of 65495. With 534 the top line would be 65618,
  // beyond 65535.
  const aParsedControl pitch = Parse("\\pit=533\\");
  const auto* lines = pitch.as<aPitchControl>();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->baseLineField, 43663);
  EXPECT_EQ(lines->referenceLineField, 54579);
  EXPECT_EQ(lines->topLineField, 65495);
  EXPECT_EQ(pitch.consumed, 9u);

  // The largest 32-bit value is still a valid mark. Zero is not, which the refusal table below
  // covers with the bounds 1 and 4294967295.
  const aParsedControl markParsed = Parse("\\mrk=4294967295\\");
  const auto* mark = markParsed.as<aBookMarkControl>();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->bookMarkField, 4294967295u);

  // The tag has no operand, so the prominence is fixed at 2048, which is 2.0 in units of 1/1024.
  // The x directly behind the closing back slash is not part of the tag, hence five characters
  // consumed.
  const aParsedControl emphasis = Parse("\\EMP\\x");
  const auto* emphasize = emphasis.as<anEmphasizeWordControl>();
  ASSERT_NE(emphasize, nullptr);
  EXPECT_EQ(emphasize->prominenceField, 2048);
  EXPECT_EQ(emphasis.consumed, 5u);

  // Where the pointer is only compared with null, the parse result may be a temporary. Where
  // fields are read in later statements, the result is kept in a named variable first.
  EXPECT_NE(Parse("\\rst\\").as<aResetControl>(), nullptr);
  EXPECT_NE(Parse("\\chr=\"Normal\"\\").as<aNormalVoiceControl>(), nullptr);
  EXPECT_NE(Parse("\\chr=\"monotone\"\\").as<aMonotoneVoiceControl>(), nullptr);
  // Falsetto has no control class of its own here: it is a global pitch scaling of 2048, twice the
  // normal pitch.
  const aParsedControl falsettoParsed = Parse("\\chr=\"falsetto\"\\");
  const auto* falsetto = falsettoParsed.as<aPitchScalingControl>();
  ASSERT_NE(falsetto, nullptr);
  EXPECT_EQ(falsetto->pitchScalingField, 2048);
  EXPECT_TRUE(falsetto->isGlobalField);

  // Blanks and tabs inside the quotes belong to the string and do not end the tag. The control's
  // text keeps them unchanged and stops at the closing back slash, before " b".
  const aParsedControl comment = Parse("\\com=\"a \t\"\\ b");
  ASSERT_NE(comment.as<aCommentControl>(), nullptr);
  EXPECT_EQ(comment.text(), "\\com=\"a \t\"\\");
  // An empty string is a valid comment, although the chr and prt tags refuse one as malformed.
  ASSERT_NE(Parse("\\com=\"\"\\").as<aCommentControl>(), nullptr);
}

// The tag name, the attribute name and the value each match without regard to case; one row varies
// each of them.
TEST(ControlTagTest, GenderAttributeOfTheVoiceTag) {
  const struct {
    const char* text;
    aVoiceGender gender;
  } cases[] = {{"\\vce=gender=\"Male\"\\", maleVoice},
               {"\\vce=GENDER=\"female\"\\", femaleVoice},
               {"\\Vce=gender=\"MALE\"\\", maleVoice}};
  for (const auto& c : cases) {
    const aParsedControl parsed = Parse(c.text);
    const auto* gender = parsed.as<aGenderControl>();
    ASSERT_NE(gender, nullptr) << c.text;
    EXPECT_EQ(gender->genderField, c.gender);
    EXPECT_TRUE(gender->isGlobalField);
  }
}

// Only the short designators are accepted, in any case. The full word "noun" is refused as invalid
// with 26120, while "n" gives the noun.
TEST(ControlTagTest, PartOfSpeechDesignators) {
  const struct {
    const char* designator;
    aPartOfSpeech partOfSpeech;
  } cases[] = {{"n", nounPartOfSpeech},          {"V", verbPartOfSpeech},
               {"adv", adverbPartOfSpeech},      {"ADJ", adjectivePartOfSpeech},
               {"prop", properNounPartOfSpeech}, {"pron", pronounPartOfSpeech},
               {"conj", conjunctionPartOfSpeech}, {"card", cardinalNumberPartOfSpeech},
               {"det", determinerPartOfSpeech},  {"quant", quantifierPartOfSpeech},
               {"punct", punctuationPartOfSpeech}, {"cont", contractionPartOfSpeech},
               {"interj", interjectionPartOfSpeech}, {"abbr", abbreviationPartOfSpeech},
               {"prep", prepositionPartOfSpeech}, {"ord", ordinalNumberPartOfSpeech}};
  for (const auto& c : cases) {
    const aParsedControl parsed = Parse(std::string("\\prt=\"") + c.designator + "\"\\");
    const auto* part = parsed.as<aPartOfSpeechControl>();
    ASSERT_NE(part, nullptr) << c.designator;
    EXPECT_EQ(part->partOfSpeechField, c.partOfSpeech) << c.designator;
  }
}

TEST(ControlTagTest, TagsAcceptedAndIgnored) {
  // Each row holds the input, the number of characters consumed, the scope, the message number and
  // the message inserts. In the xyz row the blank within the quotes does not end the tag, so 13
  // characters are consumed and " e" is left. The first row shows that a second attribute makes
  // the whole voice tag unsupported, although gender="male" works alone.
  const aRejection cases[] = {
      {"\\vce=gender=\"male\",age=\"kid\"\\", 29, unsupported, 26101, {"\\vce=gender=\"male\",age=\"kid\"\\"}},
      {"\\xyz:a\"b c\"d\\ e", 13, unsupported, 26101, {"\\xyz:a\"b c\"d\\"}},
      {"\\chr=\"whispery\"\\", 16, unsupported, 26102, {"\\chr=\"whispery\"\\"}},
      {"\\chr=\"loud\"\\", 12, unsupported, 26103, {"\\chr=\"loud\"\\"}},
      {"\\ctx=\"email\"\\", 13, unsupported, 26106, {"\\ctx=\"email\"\\"}},
      {"\\eng\\", 5, unsupported, 26109, {"\\eng\\"}},
      {"\\engx=12\\", 9, unsupported, 26109, {"\\engx=12\\"}},
      {"\\pau=0\\", 7, unsupported, 26112, {"\\pau=0\\"}},
      {"\\prn=\"x\"\\", 9, unsupported, 26116, {"\\prn=\"x\"\\"}},
      {"\\pro=5\\", 7, unsupported, 26118, {"\\pro=5\\"}},
      {"\\rms=5\\", 7, unsupported, 26122, {"\\rms=5\\"}},
      {"\\rmw=5\\", 7, unsupported, 26124, {"\\rmw=5\\"}},
      {"\\rpit=5\\", 8, unsupported, 26126, {"\\rpit=5\\"}},
      {"\\rspd=5\\", 8, unsupported, 26128, {"\\rspd=5\\"}},
      {"\\vce=age=\"kid\"\\", 15, unsupported, 26136, {"\\vce=age=\"kid\"\\"}},
      {"\\vce=style=\"x\"\\", 15, unsupported, 26137, {"\\vce=style=\"x\"\\"}},
      {"\\vce=accent=\"x\"\\", 16, unsupported, 26138, {"\\vce=accent=\"x\"\\"}},
      {"\\vce=gender=\"neutral\"\\", 22, unsupported, 26141, {"\\vce=gender=\"neutral\"\\"}},
      {"\\vce=speaker=\"x\"\\", 17, unsupported, 26144, {"\\vce=speaker=\"x\"\\"}},
      {"\\vce=language=\"x\"\\", 18, unsupported, 26145, {"\\vce=language=\"x\"\\"}},
      {"\\vol=50\\", 8, unsupported, 26149, {"\\vol=50\\"}},
  };
  for (const aRejection& c : cases) ExpectRejection(c);
}

TEST(ControlTagTest, TagsRefusedByTheirRules) {
  const aRejection cases[] = {
      {"\\chr=\"\"\\", 8, malformed, 26104, {"\\chr=\"\"\\"}},
      {"\\chr\\", 5, malformed, 26104, {"\\chr\\"}},
      {"\\com=5\\", 7, malformed, 26105, {"\\com=5\\"}},
      {"\\ctx\\", 5, malformed, 26107, {"\\ctx\\"}},
      {"\\emp=1\\", 7, malformed, 26108, {"\\emp=1\\"}},
      {"\\empx\\", 6, malformed, 26108, {"\\empx\\"}},
      {"\\mrk=0\\", 7, invalid, 26110, {"\\mrk=0\\", "1", "4294967295"}},
      {"\\mrk=\"1\"\\", 9, invalid, 26111, {"\\mrk=\"1\"\\"}},
      {"\\pau\\", 5, invalid, 26113, {"\\pau\\"}},
      {"\\pit=534\\", 9, invalid, 26114, {"\\pit=534\\", "534", "0", "533"}},
      {"\\pit=\"5\"\\", 9, invalid, 26115, {"\\pit=\"5\"\\", "0", "533"}},
      {"\\prn\\", 5, malformed, 26117, {"\\prn\\"}},
      {"\\pro\\", 5, malformed, 26119, {"\\pro\\"}},
      {"\\prt=\"noun\"\\", 12, invalid, 26120, {"\\prt=\"noun\"\\"}},
      {"\\prt=\"\"\\", 8, malformed, 26121, {"\\prt=\"\"\\"}},
      {"\\rms\\", 5, malformed, 26123, {"\\rms\\"}},
      {"\\rmw\\", 5, malformed, 26125, {"\\rmw\\"}},
      {"\\rpit\\", 6, malformed, 26127, {"\\rpit\\"}},
      {"\\rspd=\"x\"\\", 10, malformed, 26129, {"\\rspd=\"x\"\\"}},
      {"\\rst=1\\", 7, malformed, 26130, {"\\rst=1\\"}},
      {"\\spd=74\\", 8, invalid, 26131, {"\\spd=74\\", "74", "75", "310"}},
      {"\\spd=311\\", 9, invalid, 26131, {"\\spd=311\\", "311", "75", "310"}},
      {"\\spd=65636\\", 11, invalid, 26131, {"\\spd=65636\\", "65636", "75", "310"}},
      {"\\spd=\"zoom\"\\", 12, invalid, 26132, {"\\spd=\"zoom\"\\"}},
      {"\\spd=\"quickly\"\\", 15, invalid, 26133, {"\\spd=\"quickly\"\\"}},
      {"\\spd=\"medium\"\\", 14, invalid, 26134, {"\\spd=\"medium\"\\"}},
      {"\\spd=\"up\"\\", 10, invalid, 26135, {"\\spd=\"up\"\\", "75", "310"}},
      {"\\spd\\", 5, invalid, 26135, {"\\spd\\", "75", "310"}},
      {"\\spdx=180\\", 10, invalid, 26135, {"\\spdx=180\\", "75", "310"}},
      {"\\vce=gender=\"girl\"\\", 19, invalid, 26139, {"\\vce=gender=\"girl\"\\"}},
      {"\\vce=gender=\"mister\"\\", 21, invalid, 26140, {"\\vce=gender=\"mister\"\\"}},
      {"\\vce=gender=\"boy\"\\", 18, invalid, 26142, {"\\vce=gender=\"boy\"\\"}},
      {"\\vce=gender=\"neutrum\"\\", 22, invalid, 26142, {"\\vce=gender=\"neutrum\"\\"}},
      {"\\vce=height=\"x\"\\", 16, invalid, 26143, {"\\vce=height=\"x\"\\"}},
      {"\\vce=mood=\"x\"\\", 14, invalid, 26146, {"\\vce=mood=\"x\"\\"}},
      {"\\vce=\"male\"\\", 12, malformed, 26148, {"\\vce=\"male\"\\"}},
      {"\\vol=\"x\"\\", 9, malformed, 26150, {"\\vol=\"x\"\\"}},
      {"\\abc\\", 5, unknown, 26151, {"\\abc\\"}},
      {"\\abcd=\"x\"\\", 10, unknown, 26151, {"\\abcd=\"x\"\\"}},
  };
  for (const aRejection& c : cases) ExpectRejection(c);
}

TEST(ControlTagTest, MalformedFormsEndAtTheirToken) {
  const aRejection cases[] = {
      // Names of two and of five letters.
      {"\\ab\\", 4, malformed, 26208, {"\\ab\\"}},
      {"\\abcde\\", 7, malformed, 26208, {"\\abcde\\"}},
      // A blank stops the consumed text; the rest is the front end's.
      {"\\spd=18 0\\", 7, malformed, 26208, {"\\spd=18"}},
      {"\\vce:a b\\", 6, malformed, 26208, {"\\vce:a"}},
      // A quoted string on the way is passed over whole.
      {"\\spd;\"a b\"x y", 11, malformed, 26208, {"\\spd;\"a b\"x"}},
      {"\\vce=gender\\", 12, malformed, 26208, {"\\vce=gender\\"}},
      {"\\vce=gender=male\\", 17, malformed, 26208, {"\\vce=gender=male\\"}},
      {"\\vce=gender=\"male\";\\", 20, malformed, 26208, {"\\vce=gender=\"male\";\\"}},
      {"\\spd=\"fast\"x\\", 13, malformed, 26208, {"\\spd=\"fast\"x\\"}},
      {"\\spd=180x\\", 10, malformed, 26208, {"\\spd=180x\\"}},
      {"\\spd=-5\\", 8, malformed, 26208, {"\\spd=-5\\"}},
  };
  for (const aRejection& c : cases) ExpectRejection(c);
}

TEST(ControlTagTest, OperandReadersRefuseStringsAndNumbers) {
  // The last column is the text of the control, which here is the operand alone, while the
  // consumed count still starts at the tag: \com="a is 7 characters, but the control holds only
  // the quote and the a. The first insert of 26209 names the offending character in hexadecimal,
  // with 0x00 for the end of the input. A string error stops before that character; the number
  // error consumes the closing back slash as well, hence 17.
  const aRejection cases[] = {
      // A back slash in a string ends the tag before it: the next sequence begins there.
      {"\\com=\"a\\b\"\\", 7, malformed, 26210, {"\"a"}, "\"a"},
      {"\\com=\"a\nb\"\\", 7, malformed, 26209, {"0x0a", "\"a"}, "\"a"},
      {"\\com=\"ab", 8, malformed, 26209, {"0x00", "\"ab"}, "\"ab"},
      {"\\vce=gender=\"m\\", 14, malformed, 26210, {"\"m"}, "\"m"},
      {"\\vce:\"a\x7f\"\\", 7, malformed, 26209, {"0x7f", "\"a"}, "\"a"},
      // Eleven digits beyond 32 bits: the number reader's invalid control.
      {"\\mrk=99999999999\\", 17, invalid, 26202, {"99999999999"}, "99999999999"},
  };
  for (const aRejection& c : cases) ExpectRejection(c);
}

}  // namespace
