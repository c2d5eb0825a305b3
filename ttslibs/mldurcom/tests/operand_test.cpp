/*
 * Checks how an operand holding an integer, real, string or feature set is compared, converted,
 * cleared and printed. The small builders each fill one operand, and the tests feed those to the
 * calls under test. Failures are checked through Raised, which turns the thrown message into one
 * comparable string.
 */
#include "mldurcom/operand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cppbase/exception.h"

namespace {

anOperand Integer(int32_t v) {
  anOperand o;
  o.setInteger(v);
  return o;
}
anOperand Real(double v) {
  anOperand o;
  o.setReal(v);
  return o;
}
anOperand Text(const char *v) {
  anOperand o;
  o.setString(v);
  return o;
}
anOperand Features(uint32_t high, uint32_t low, uint32_t excludedHigh = 0, uint32_t excludedLow = 0) {
  anOperand o;
  o.setFeatureSet(high, low, excludedHigh, excludedLow);
  return o;
}

// The message a call raises: its formatted number and inserts.
std::string Raised(const std::function<void()> &call) {
  // The message text is compared with its %(1) and %(2) marks unfilled, and the two inserts follow
  // in brackets. A call that throws nothing gives "none", so an expected failure that does not
  // happen shows up as a mismatch.
  try {
    call();
  } catch (const anException &failure) {
    const aMessage &m = failure.message();
    return std::to_string(m.messageNumber()) + " " + m.messageText() + " [" + m.insertImage(1) + "," +
           m.insertImage(2) + "]";
  }
  return "none";
}

TEST(OperandTest, Comparisons) {
  struct aCase {
    anOperand value, pattern;
    bool equal;
  };
  // The type is set by hand and setString is not called, yet this operand must equal one built
  // from "".
  anOperand noText;
  noText.type = stringOperand;
  anOperand character;
  character.setCharacter('x');
  // In the feature cases the second operand is the pattern. Value low word 0x6 meets required 0x2,
  // but 0x2 fails required 0x6 because bit 0x4 is absent. High word 0x800000 is bit 23, member 32
  // + 23 = 55, so it spoils a match that the low word alone would give.
  const aCase cases[] = {
      {Integer(3), Real(3.0), true},  {Real(3.0), Integer(3), true},  {Real(3.5), Integer(3), false},
      {Integer(3), Integer(4), false}, {Text("tcl"), Text("tcl"), true}, {Text(""), noText, true},
      {Text("t"), Text("tcl"), false}, {character, character, true},
      // Every required feature, none excluded, nothing above member 54.
      {Features(0x1, 0x6), Features(0x1, 0x2), true}, {Features(0, 0x2), Features(0, 0x6), false},
      {Features(0, 0x6), Features(0, 0x2, 0, 0x4), false}, {Features(0x800000, 0x2), Features(0, 0x2), false},
  };
  for (const aCase &c : cases) EXPECT_EQ(OperandEqual(c.value, c.pattern), c.equal);
  EXPECT_EQ(Raised([] { OperandEqual(Integer(1), Text("1")); }),
            "42202 INTERNAL Error: operand type '%(1)' != '%(2)' [1,4]");
  // Two operands without a type do not count as equal; the comparison raises instead.
  EXPECT_EQ(Raised([] { OperandEqual(anOperand(), anOperand()); }),
            "42205 INTERNAL Error: operand type '%(1)' disallowed in 'OperandEqual' [0,]");
}

TEST(OperandTest, ValuesAndClearing) {
  // Conversion truncates toward zero, as rounding down would give -3.
  EXPECT_EQ(Real(-2.75).integerValue(), -2);
  EXPECT_EQ(Integer(7).realValue(), 7.0);
  EXPECT_EQ(Raised([] { Text("a").realValue(); }), "42203 INTERNAL Error: operand type '%(1)' != '_REAL_' [4,]");
  EXPECT_EQ(Raised([] { Features(0, 0).integerValue(); }),
            "42204 INTERNAL Error: operand type '%(1)' != '_INTEGER_' [5,]");
  anOperand text = Text("abc");
  text.clear();
  EXPECT_EQ(text.type, noOperand);
  EXPECT_TRUE(text.text.empty());
  anOperand odd;
  odd.type = 9;
  EXPECT_EQ(Raised([&] { odd.clear(); }), "42201 INTERNAL Error: unknown operand type '%(1)'. [9,]");
}

TEST(OperandTest, Images) {
  struct aCase {
    anOperand operand;
    const char *image;
  };
  anOperand noText;
  noText.type = stringOperand;
  // Feature sets print as required high|low, then excluded ~high|~low. The words print as signed
  // numbers, so 0x80000000 appears as -2147483648.
  const aCase cases[] = {{Integer(-4), "-4"},
                         {Real(1.5), "1.500000"},
                         {Text("tcl"), "tcl"},
                         {noText, ""},
                         {Features(0x80000000u, 5, 0, 2), "-2147483648|5 ~0|~2"}};
  for (const aCase &c : cases) {
    testing::internal::CaptureStderr();
    c.operand.print();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.image);
  }
  EXPECT_EQ(Raised([] { anOperand().print(); }), "42206 INTERNAL Error: unknown operand type '%(1)'. [0,]");
}

} // namespace
