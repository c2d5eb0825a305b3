/*
 * Checks the conversion of accent names such as "L+H*" into anAccentProfile values, the reading of
 * a tone from a name's first letter, and the scaling of aspiration and tilt into 16 bits. Each
 * function is called directly on a table of inputs, with no state kept between calls.
 */
#include "engfe/phrasing/accent_profile_form.h"

#include <gtest/gtest.h>

#include <string>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

TEST(AccentProfileFormTest, EveryFormNamesItsProfile) {
  const struct {
    const char *form;
    anAccentProfile expected;
  } cases[] = {{nullptr, accentNone}, {"H", accentH},          {"L", accentL},
               {"*", accentStar},     {"-", accentDash},       {"0", accentDigit0},
               {"7", accentDigit7},   {"H*", accentHStar},     {"H%", accentHPercent},
               {"L*", accentLStar},   {"L%", accentLPercent},  {"H+L", accentHPlusL},
               {"H*+H", accentHStarPlusH}, {"H*+L", accentHStarPlusL}, {"L*+H", accentLStarPlusH},
               {"L+H*", accentLPlusHStar}};
  for (const auto &c : cases) EXPECT_EQ(accentProfileFromForm(c.form), c.expected) << (c.form ? c.form : "null");
  // Pins the numeric values, so reordering the enumeration fails here even though the names above
  // would still match.
  EXPECT_EQ(accentLPlusHStar, 3u);
  EXPECT_EQ(accentDigit7, 19u);
}

// An empty string is an error of its own, while a null form is accepted as accentNone. "L+H*+"
// begins with a valid form and is still refused, so the whole string has to match.
TEST(AccentProfileFormTest, UnknownFormsAreRefusedWithTheirNumber) {
  const struct {
    const char *form;
    uint16_t number;
    anExceptionKind kind;
    const char *text;
  } cases[] = {
      {"", 37601, emptyStringError, "Form points to an empty string."},
      {"HH", 37602, formatError, "Form \"HH\" is not a valid accent profile."},
      {"L+H*+", 37602, formatError, "Form \"L+H*+\" is not a valid accent profile."},
      {"12", 37602, formatError, "Form \"12\" is not a valid accent profile."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.form);
    try {
      accentProfileFromForm(c.form);
      ADD_FAILURE() << "accepted";
    } catch (const anException &e) {
      EXPECT_EQ(e.message().messageNumber(), c.number);
      EXPECT_EQ(e.kind(), c.kind);
      aMessageList list;
      EXPECT_NE(list.formatMessage(e.message(), false).find(c.text), std::string::npos);
    }
  }
}

TEST(AccentProfileFormTest, TonesReadTheFirstLetterOnly) {
  EXPECT_EQ(toneProfileFromForm("L%"), accentL);
  EXPECT_EQ(toneProfileFromForm("H*+L"), accentH);
  // "*" is a valid accent form but not a tone letter, so it gives accentNone here.
  EXPECT_EQ(toneProfileFromForm("*"), accentNone);
  EXPECT_EQ(toneProfileFromForm(nullptr), accentNone);
}

// Inputs are thousandths, scaled by 1024/1000: 500 becomes 512. Negative input becomes 0.
// Aspiration is capped at 65535, which 64000 would pass by one (65536). Tilt is capped at 996,
// first reached at 973 (996.35).
TEST(AccentProfileFormTest, AspirationAndTiltAreHeldInsideSixteenBits) {
  const struct {
    int32_t input;
    uint16_t aspiration, tilt;
  } cases[] = {{-5, 0, 0},          {0, 0, 0},           {1000, 1024, 996},     {500, 512, 512},
               {973, 996, 996},     {5000, 5120, 996},   {63999, 65535, 996},   {64000, 65535, 996},
               {65535, 65535, 996}, {1000000, 65535, 996}};
  for (const auto &c : cases) {
    EXPECT_EQ(convertAdditionalAspiration(c.input), c.aspiration) << c.input;
    EXPECT_EQ(convertAdditionalSpectralTilt(c.input), c.tilt) << c.input;
  }
}

} // namespace
