/*
 * Pins the exact text that the image functions produce and the values, or failures, that the
 * parsers give for text. Failing calls go through RaisedMessageNumber, which yields the number of
 * the raised message, or 0 when nothing was raised, and can also deliver the exception kind. The
 * parsers differ on purpose-sensitive details such as empty text, signs and prefixes, so each has
 * its own case table. The unsigned parsers share one checking function, while the real parser has
 * its own loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cppbase/images.h"
#include "message_test_support.h"

namespace {

TEST(Images, Numbers) {
  EXPECT_EQ(UnsignedImage(0), "0");
  EXPECT_EQ(UnsignedImage(4294967295u), "4294967295");
  EXPECT_EQ(SignedImage(-5), "-5");
  // The minimum has no positive counterpart in int32_t, so an image made by negating the value in
  // its own type would overflow.
  EXPECT_EQ(SignedImage(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(BoolImage(true), "true");
  EXPECT_EQ(BoolImage(false), "false");
}

TEST(Images, Hexadecimal) {
  // The width counts digits and leaves out the 0x prefix.
  EXPECT_EQ(HexadecimalImage(255, 2, true), "0xff");
  EXPECT_EQ(HexadecimalImage(0xABC, 4, false), "0abc");
  EXPECT_EQ(HexadecimalImage(0xFFFFFFFF, 8, true), "0xffffffff");
  EXPECT_EQ(HexadecimalImage(0, 6, false), "000000");
  anExceptionKind kind = noException;
  // 256 is 0x100, three digits, so it cannot fit in a width of 2; it raises rather than losing the
  // top digit.
  EXPECT_EQ(RaisedMessageNumber([] { HexadecimalImage(256, 2, false); }, &kind), 16102u);
  EXPECT_EQ(kind, stringError);
  EXPECT_EQ(RaisedMessageNumber([] { HexadecimalImage(0x1000000, 6, false); }), 16102u);
  // Unsupported widths raise valueError even though the value 1 would fit in most of them; a value
  // too large for a good width is a stringError instead.
  for (unsigned width : {0u, 1u, 3u, 10u}) {
    EXPECT_EQ(RaisedMessageNumber([&] { HexadecimalImage(1, width, false); }, &kind), 16101u) << width;
    EXPECT_EQ(kind, valueError);
  }
}

TEST(Images, Address) {
  EXPECT_EQ(AddressImage(nullptr), "NULL");
  const std::string image = AddressImage(reinterpret_cast<const void*>(uintptr_t{0xBEEF}));
  // Padded to 16 digits, the full width of a 64-bit address.
  EXPECT_EQ(image, "0x000000000000beef");
}

TEST(Images, Real) {
  struct aCase {
    double value;
    // Significant digits, not decimals: 2.0 with 6 digits untrimmed is "2.00000". Trimming drops
    // trailing zeros but leaves one digit after the point, as in "2.0"; in the exponent case the
    // zeros stay.
    uint8_t digits;
    bool trim;
    const char* image;
  } const cases[] = {
      {2.5, 16, true, "2.5"},          {2.0, 16, true, "2.0"},
      {12.5, 8, true, "12.5"},         {0.0, 6, true, "0.0"},
      {-0.25, 6, true, "-0.25"},       {100.0, 3, true, "100.0"},
      {1e20, 6, true, "1.00000e+20"},  {2.0, 6, false, "2.00000"},
      {1.0 / 3.0, 4, true, "0.3333"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealImage(c.value, c.digits, c.trim), c.image) << c.image;
  // 40 is the largest digit count accepted: 40 digits plus the point make 41 characters.
  EXPECT_EQ(RealImage(1.0, 40, false).size(), 41u);
  anExceptionKind kind = noException;
  EXPECT_EQ(RaisedMessageNumber([] { RealImage(1.0, 41, true); }, &kind), 16106u);
  EXPECT_EQ(kind, rangeError);
}

TEST(Images, CharacterAndStringEscapes) {
  struct aCase {
    char character;
    // When true, a byte above 0x7F is passed through unchanged; when false it becomes a \x escape.
    bool keepHigh;
    const char* image;
  } const cases[] = {
      {'a', false, "a"},       {'\a', false, "\\a"},     {'\r', false, "\\r"},
      {'\x1b', false, "\\x1b"}, {'\x7f', false, "\\x7f"}, {'\0', false, "\\x00"},
      {'\'', false, "\\'"},    {'"', false, "\""},       {'\\', false, "\\\\"},
      {'\xe9', false, "\\xe9"}, {'\xe9', true, "\xe9"},
  };
  for (const auto& c : cases) EXPECT_EQ(CharacterImage(c.character, c.keepHigh), c.image) << c.image;

  // A string escapes the double quote and leaves the apostrophe alone, the reverse of
  // CharacterImage.
  EXPECT_EQ(StringImage("a\"b\t"), "\"a\\\"b\\t\"");
  EXPECT_EQ(StringImage("it's \\ \x01"), "\"it's \\\\ \\x01\"");
  EXPECT_EQ(StringImage("caf\xe9"), "\"caf\xe9\"");
  // The flag has the opposite sense to CharacterImage's: true here turns high bytes into escapes,
  // and the default keeps them.
  EXPECT_EQ(StringImage("caf\xe9", true), "\"caf\\xe9\"");
  // The image ends at the first NUL, even though the std::string holds five bytes.
  EXPECT_EQ(StringImage(std::string("ab\0cd", 5)), "\"ab\"");
  EXPECT_EQ(StringImage(static_cast<const char*>(nullptr)), "NULL");
}

TEST(Images, Enumerations) {
  // A null entry marks a value without a name; it gets the same fallback text as an index past the
  // end of the table.
  const char* const names[] = {nullptr, "before", "after"};
  EXPECT_EQ(EnumerationImage("anInsertionPosition", names, 3, 0), "??? anInsertionPosition = 0 ???");
  EXPECT_EQ(EnumerationImage("anInsertionPosition", names, 3, 2), "after");
  EXPECT_EQ(EnumerationImage("anInsertionPosition", names, 3, 7), "??? anInsertionPosition = 7 ???");
  EXPECT_EQ(UnnamedEnumerationImage("aVoiceGender", 0), "??? aVoiceGender = 0 ???");
}

// Parser cases: the text, and either the value or the message number and kind of the failure.
struct anUnsignedCase {
  const char* text;
  uint32_t value;
  // Expected message number, or 0 for success; the value is compared on success and the kind on
  // failure.
  unsigned error;
  anExceptionKind kind;
};

// Runs each case through the given parser. The number is checked first, then either the value or
// the kind, so a case's unused field may hold anything. The parser's name and the input are
// printed because many cases share these lines.
void CheckUnsignedParser(uint32_t (*parse)(const char*), const char* name,
                         std::initializer_list<anUnsignedCase> cases) {
  for (const auto& c : cases) {
    uint32_t value = 0;
    anExceptionKind kind = noException;
    const unsigned error = RaisedMessageNumber([&] { value = parse(c.text); }, &kind);
    EXPECT_EQ(error, c.error) << name << "(\"" << c.text << "\")";
    if (c.error == 0) {
      EXPECT_EQ(value, c.value) << name << "(\"" << c.text << "\")";
    } else {
      EXPECT_EQ(kind, c.kind) << name << "(\"" << c.text << "\")";
    }
  }
}

TEST(Parsers, UnsignedValue) {
  // Blanks and tabs may surround the number, but a newline is accepted in front and refused
  // behind. Signs and empty text count as having no number at all (16114), trailing characters as
  // a bad format (16115). 4294967296 is 2^32, the first value that overflows; the longer text
  // exceeds 64 bits as well.
  CheckUnsignedParser(UnsignedValue, "UnsignedValue",
                      {{"42", 42, 0, noException},
                       {" 42\t", 42, 0, noException},
                       {"\n7", 7, 0, noException},
                       {"4294967295", 4294967295u, 0, noException},
                       {"+5", 0, 16114, formatError},
                       {"-5", 0, 16114, formatError},
                       {"", 0, 16114, formatError},
                       {"   ", 0, 16114, formatError},
                       {"0x10", 0, 16115, formatError},
                       {"42\n", 0, 16115, formatError},
                       {"4294967296", 0, 16117, overflowError},
                       {"99999999999999999999999", 0, 16117, overflowError}});
  EXPECT_EQ(RaisedMessageNumber([] { UnsignedValue(nullptr); }), 16114u);
}

TEST(Parsers, UnsignedNumberValue) {
  // The prefix picks the base, so "010" is 8 and "08" fails because 8 is no octal digit. Empty
  // text is 0, unlike in UnsignedValue. A minus sign wraps modulo 2^32, giving 4294967295 for
  // "-1", but the magnitude must itself fit in 32 bits, so "-4294967296" overflows.
  CheckUnsignedParser(UnsignedNumberValue, "UnsignedNumberValue",
                      {{"0x10", 16, 0, noException},
                       {"010", 8, 0, noException},
                       {" 12 ", 12, 0, noException},
                       {"", 0, 0, noException},
                       {" \t", 0, 0, noException},
                       {"+3", 3, 0, noException},
                       {"-1", 4294967295u, 0, noException},
                       {"0xffffffff", 4294967295u, 0, noException},
                       {"08", 0, 16118, formatError},
                       {"12abc", 0, 16118, formatError},
                       {"-", 0, 16118, formatError},
                       {"- 1", 0, 16118, formatError},
                       {"+-1", 0, 16118, formatError},
                       {"0x100000000", 0, 16120, overflowError},
                       {"-4294967296", 0, 16120, overflowError}});
}

TEST(Parsers, HexadecimalValue) {
  // The 0x prefix is optional and empty text is 0. "100000000" is 2^32, one more than eight digits
  // can hold.
  CheckUnsignedParser(HexadecimalValue, "HexadecimalValue",
                      {{"ff", 255, 0, noException},
                       {"FF\t", 255, 0, noException},
                       {"0x1A", 26, 0, noException},
                       {"", 0, 0, noException},
                       {"fg", 0, 16121, formatError},
                       {"g", 0, 16121, formatError},
                       {"100000000", 0, 16123, overflowError},
                       {"ffffffffffffffffff", 0, 16123, overflowError}});
}

TEST(Parsers, RealValue) {
  struct aCase {
    const char* text;
    double value;
    unsigned error;
    anExceptionKind kind;
  } const cases[] = {
      {" 1.5 ", 1.5, 0, noException},     {"-2e3\t", -2000.0, 0, noException},
      {"", 0.0, 0, noException},          {"  ", 0.0, 0, noException},
      {"1.5x", 0, 16107, formatError},    {"x", 0, 16107, formatError},
      {"1.5\n", 0, 16107, formatError},   {"1e999", 0, 16110, overflowError},
      {"-1e999", 0, 16110, overflowError}, {"1e-999", 0, 16109, underflowError},
      {"1e-310", 0, 16109, underflowError},
  };
  for (const auto& c : cases) {
    // Starts at a value that no case expects, so a parse that stored nothing could not pass for
    // 0.0.
    double value = -1.0;
    anExceptionKind kind = noException;
    // 1e-310 is still representable as a subnormal double, yet it is reported as underflow just
    // like 1e-999.
    EXPECT_EQ(RaisedMessageNumber([&] { value = RealValue(c.text); }, &kind), c.error) << c.text;
    if (c.error == 0)
      EXPECT_EQ(value, c.value) << c.text;
    else
      EXPECT_EQ(kind, c.kind) << c.text;
  }
}

TEST(Parsers, FailureQuotesTheWholeTextAndFormatsCleanly) {
  try {
    UnsignedValue(" 12 apples");
    FAIL() << "no exception";
  } catch (const anException& e) {
    EXPECT_EQ(e.message().severity(), fatalErrorSeverity);
    aMessageList list(true);
    // Passing true wraps the text, hence the line break before "integer."; the quoted input keeps
    // its leading blank.
    EXPECT_EQ(list.formatMessage(e.message(), true),
              "The string \" 12 apples\" does not have the format required for an unsigned\ninteger.");
    // Formatting through a list does not add the message to it.
    EXPECT_EQ(list.messageCount(), 0u);
  }
}

TEST(Parsers, IsDecimalDigits) {
  // Empty text passes because it has no character that is not a digit; callers needing a number
  // must check for it themselves.
  EXPECT_TRUE(IsDecimalDigits(""));
  EXPECT_TRUE(IsDecimalDigits("0123456789"));
  EXPECT_FALSE(IsDecimalDigits("12a"));
  EXPECT_FALSE(IsDecimalDigits(" 1"));
  EXPECT_FALSE(IsDecimalDigits("-1"));
}

}  // namespace
