// The operand readers on their own: where each stops, what it accepts and
// the control it makes when it refuses.
#include <gtest/gtest.h>

#include <cfloat>

#include "controls/control_parsing.h"
#include "common/controls/error_speech_controls.h"

namespace {

// Feeds short texts straight to the operand readers and checks how many characters each consumes,
// the value it returns and the message number of a refusal. Most tests run a table of cases
// through one reader, using the text as the failure label. The shared context supplies the path
// and position that refusals report.
const aControlContext context{"f.txt", 4, 2};

// Gives 0 both for an accepted operand and for a rejection that carries no message, because
// dynamic_cast yields null in either case. A table can thus use 0 for "accepted".
uint16_t NumberOf(const anOperand& operand) {
  const auto* carrier = dynamic_cast<const anErrorCarryingControl*>(operand.rejection.get());
  return carrier == nullptr ? 0 : carrier->carriedMessage().messageNumber();
}

TEST(ControlOperandsTest, EndAndNumberCharacters) {
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r', '\0', '\x1f', '\x7f', '\\'})
    EXPECT_TRUE(IsControlTextEnd(c)) << int(c);
  // The last two characters are negative where char is signed, so a plain comparison with the
  // space would wrongly take them for ends.
  for (char c : {'a', '!', '"', '~', '\x80', '\xff'}) EXPECT_FALSE(IsControlTextEnd(c)) << int(c);
  EXPECT_TRUE(IsNumberCharacter('.') && IsNumberCharacter('0') && IsNumberCharacter('9'));
  EXPECT_FALSE(IsNumberCharacter('-') || IsNumberCharacter('e'));
}

TEST(ControlOperandsTest, UnsignedNumbers) {
  // Reading stops at the first character that is not a digit and leaves it for the caller; the x
  // is no error here.
  const anUnsignedOperand largest = ParseUnsignedOperand(context, "4294967295x");
  EXPECT_EQ(largest.value, 4294967295u);
  EXPECT_EQ(largest.consumed, 10u);
  EXPECT_EQ(largest.rejection, nullptr);

  // One above the largest 32-bit value: the result stays at the maximum, but all ten digits are
  // consumed and become the control's text, without the space.
  const anUnsignedOperand beyond = ParseUnsignedOperand(context, "4294967296 ");
  EXPECT_EQ(beyond.value, 4294967295u);
  EXPECT_EQ(beyond.consumed, 10u);
  EXPECT_EQ(NumberOf(beyond), 26202);
  EXPECT_EQ(beyond.rejection->scope(), invalidSpeechControlScope);
  EXPECT_STREQ(beyond.rejection->text().text(), "4294967296");

  // With no digit at all nothing is consumed and the control's text is empty; the offending
  // character survives only as the message's first insert.
  const anUnsignedOperand letter = ParseUnsignedOperand(context, "k9");
  EXPECT_EQ(letter.value, 0u);
  EXPECT_EQ(letter.consumed, 0u);
  EXPECT_EQ(NumberOf(letter), 26201);
  EXPECT_TRUE(letter.rejection->text().isEmpty());
  EXPECT_EQ(static_cast<const anErrorCarryingControl&>(*letter.rejection).carriedMessage().insertImage(1), "k");
}

TEST(ControlOperandsTest, RealNumbers) {
  // Strict reading demands that the number fill the whole token. "1.5%" gives 1.5 after 3
  // characters when lenient, but is refused with all 4 consumed when strict. A lone point is
  // refused, while ".5" and "5." pass. In the last case the quoted space belongs to the token,
  // which makes 8 characters.
  const struct {
    const char* text;
    bool strict;
    uint32_t consumed;
    float value;
    uint16_t number;
  } cases[] = {{"1.5%", false, 3, 1.5f, 0},    {"1.5%", true, 4, 0.0f, 26206},
               {".5 ", true, 2, 0.5f, 0},      {"5.\\", true, 2, 5.0f, 0},
               {". ", true, 1, 0.0f, 26206},   {"1.2.3 x", true, 5, 0.0f, 26206},
               {"x", false, 1, 0.0f, 26206},   {"12", true, 2, 12.0f, 0},
               {"1.\"a b\"c d", false, 2, 1.0f, 0},
               {"1.\"a b\"c d", true, 8, 0.0f, 26206}};
  for (const auto& c : cases) {
    const aRealOperand real = ParseRealOperand(context, c.text, c.strict);
    EXPECT_EQ(real.consumed, c.consumed) << c.text;
    EXPECT_EQ(NumberOf(real), c.number) << c.text;
    EXPECT_FLOAT_EQ(real.value, c.value) << c.text;
    if (c.number != 0) {
      EXPECT_EQ(std::string(real.rejection->text().text()), std::string(c.text, c.consumed));
    }
  }
  // This is exactly halfway between FLT_MAX and 2 to the power 128, so rounding to nearest even
  // would overflow. It is refused and the value held at FLT_MAX.
  const aRealOperand huge = ParseRealOperand(context, "340282356779733661637539395458142568448", true);
  EXPECT_EQ(NumberOf(huge), 26204);
  EXPECT_EQ(huge.value, FLT_MAX);
  // FLT_MAX written out in full must still be accepted, which pins the limit from below.
  const aRealOperand largest = ParseRealOperand(context, "340282346638528859811704183484516925440", true);
  EXPECT_EQ(largest.rejection, nullptr);
  EXPECT_EQ(largest.value, FLT_MAX);
}

TEST(ControlOperandsTest, QuotedStrings) {
  // A tab ends control text outside quotes but is allowed inside them. The 5 characters include
  // both quotes.
  const anOperand tab = ParseQuotedStringOperand(context, "\"a\tb\" x");
  EXPECT_EQ(tab.consumed, 5u);
  EXPECT_EQ(tab.rejection, nullptr);
  // A line break or the end of the text leaves the string open and gives 26209 with the
  // character's code as insert. A backslash gives 26210 with the text read so far. The stopping
  // character is not consumed, so the counts are 3, 3, 2 and 0.
  const struct {
    const char* text;
    uint32_t consumed;
    uint16_t number;
    const char* insert1;
  } cases[] = {{"\"ab\ncd\"", 3, 26209, "0x0a"}, {"\"ab", 3, 26209, "0x00"},
               {"\"a\\b\"", 2, 26210, "\"a"},     {"", 0, 26209, "0x00"}};
  for (const auto& c : cases) {
    const anOperand string = ParseQuotedStringOperand(context, c.text);
    EXPECT_EQ(string.consumed, c.consumed) << c.text;
    EXPECT_EQ(NumberOf(string), c.number) << c.text;
    const aMessage& message =
        static_cast<const anErrorCarryingControl&>(*string.rejection).carriedMessage();
    EXPECT_EQ(message.insertImage(1), c.insert1);
    EXPECT_EQ(message.endUserPathName(), "f.txt");
    EXPECT_EQ(string.rejection->scope(), malformedSpeechControlScope);
  }
}

TEST(ControlOperandsTest, TokensSkipQuotedStringsWhole) {
  // The space inside the quotes does not end the token, but the one after e does, giving 8. In the
  // next case the newline cuts the open string short after 4.
  EXPECT_EQ(SkipControlToken("ab\"c d\"e f"), 8u);
  EXPECT_EQ(SkipControlToken("ab\"c\nd"), 4u);
  EXPECT_EQ(SkipControlToken("\\x"), 0u);
  EXPECT_EQ(SkipControlToken("\xe9\xe8"), 2u);
}

TEST(ControlOperandsTest, ToneLabels) {
  // The longest label that matches completely wins. "L*+H" takes 4 characters, but "L*+x" falls
  // back to "L*" with 2, and "L+" to "L" with 1. When nothing matches, no character is consumed
  // and the profile is accentNone.
  const struct {
    const char* text;
    uint32_t consumed;
    anAccentProfile profile;
  } cases[] = {{"L%", 2, accentLPercent},  {"L+H*", 4, accentLPlusHStar}, {"L*+H", 4, accentLStarPlusH},
               {"L*+x", 2, accentLStar},   {"L+", 1, accentL},            {"H%", 2, accentHPercent},
               {"H*+L", 4, accentHStarPlusL}, {"H*+H", 4, accentHStarPlusH}, {"H*+x", 2, accentHStar},
               {"H+L", 1, accentH},        {"-", 1, accentDash},          {"x", 0, accentNone},
               {"", 0, accentNone}};
  for (const auto& c : cases) {
    const anAccentProfileOperand tone = ParseAccentProfileOperand(c.text);
    EXPECT_EQ(tone.consumed, c.consumed) << c.text;
    EXPECT_EQ(tone.profile, c.profile) << c.text;
  }
}

TEST(ControlOperandsTest, RateWords) {
  // The whole token has to equal a known word, in lower case, so "fast1" is refused and not read
  // as "fast". A refused word is still consumed and yields the neutral factor 1.0. Faster words
  // have smaller factors.
  const struct {
    const char* text;
    uint32_t consumed;
    float factor;
    bool refused;
  } cases[] = {{"fast x", 4, 0.8f, false},    {"fastest", 7, 0.1f, false}, {"slow\\", 4, 1.2f, false},
               {"slowest", 7, 2.0f, false},   {"normal", 6, 1.0f, false},  {"Fast", 4, 1.0f, true},
               {"faster x", 6, 1.0f, true},   {"fast1", 5, 1.0f, true},    {"", 0, 1.0f, true}};
  for (const auto& c : cases) {
    const aRealOperand rate = ParseSpeechRateWord(context, c.text);
    EXPECT_EQ(rate.consumed, c.consumed) << c.text;
    EXPECT_FLOAT_EQ(rate.value, c.factor) << c.text;
    EXPECT_EQ(NumberOf(rate), c.refused ? 26203 : 0) << c.text;
  }
}

TEST(ControlOperandsTest, ControlTagForms) {
  // Positions count from the leading backslash, so 0 can stand for "none". In the fourth case the
  // attribute a is at 5 and its quoted operand at 7. A list reports the positions of its first
  // pair, and the colon form reports none.
  const struct {
    const char* text;
    uint32_t consumed;
    uint32_t attribute;
    uint32_t operand;
    uint32_t value;
    bool isList;
  } cases[] = {{"\\rst\\", 5, 0, 0, 0, false},
               {"\\rspd=12\\", 9, 0, 6, 12, false},
               {"\\chr=\"a\"\\", 9, 0, 5, 0, false},
               {"\\vce=a=\"b\"\\", 11, 5, 7, 0, false},
               {"\\vce=a=\"b\",cd=\"e\"\\", 18, 5, 7, 0, true},
               {"\\vce:x\"y z\"\\", 12, 0, 0, 0, true}};
  for (const auto& c : cases) {
    const aControlTagForm form = ParseControlTagForm(context, c.text);
    EXPECT_EQ(form.rejection, nullptr) << c.text;
    EXPECT_EQ(form.consumed, c.consumed) << c.text;
    EXPECT_EQ(form.attributePosition, c.attribute) << c.text;
    EXPECT_EQ(form.operandPosition, c.operand) << c.text;
    EXPECT_EQ(form.value, c.value) << c.text;
    EXPECT_EQ(form.isList, c.isList) << c.text;
  }
  // A bad string stops the malformed walk at its opening quote, and its own
  // refusal gives way to 26208.
  const aControlTagForm broken = ParseControlTagForm(context, "\\vce;\"a\nb\"");
  EXPECT_EQ(broken.consumed, 5u);
  EXPECT_EQ(NumberOf(broken), 26208);
}

}  // namespace
