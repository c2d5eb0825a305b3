// Parsers of whole texts. The C library's conversions do the work; errno is
// per thread, so they stay reentrant.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "cppbase/exception.h"
#include "cppbase/images.h"

namespace {

const char realFormatText[] = "The string \"%(1)\" does not have the format required for a real number.";
const char unsignedFormatText[] =
    "The string \"%(1)\" does not have the format required for an unsigned integer.";
const char unsignedOverflowText[] = "The string \"%(1)\" is too large to treat as an unsigned integer.";
const char hexadecimalFormatText[] =
    "The string \"%(1)\" does not have the format required for an unsigned hexadecimal integer.";
const char hexadecimalOverflowText[] =
    "The string \"%(1)\" is too large to treat as an unsigned hexadecimal integer.";

// Raises an exception whose message carries the whole input text as its first insert. TTS_HERE at
// the call supplies sourceFile and line, so the message points at the failing check and not at
// this helper. Callers rely on it not returning.
[[noreturn]] void RaiseParseError(anExceptionKind kind, uint16_t number, const char* messageText,
                                  const char* text, const char* sourceFile, uint32_t line) {
  anException(kind, aMessage(number, fatalErrorSeverity, messageText, sourceFile, line, text))
      .raise();
}

// Narrower than isspace, which the parsers use for leading space: a line feed after the number
// counts as a trailing character and is refused.
bool OnlyBlanksAndTabs(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

// The numbers one unsigned parser fails with: trailing characters, a range
// error with result 0, an overflow.
struct anUnsignedParse {
  // Base 0 lets strtoul choose by prefix: "0x10" is 16, "010" is 8 and "10" is 10.
  int base;
  uint16_t trailingNumber, rangeZeroNumber, overflowNumber;
  const char* formatText;
  const char* overflowText;
};

// strtoul with base 0 or 16, with the sign handled here: unsigned long is
// 64 bits wide on this platform, and a value must fit in 32 bits the way it
// did where unsigned long had 32.
uint32_t ParseUnsigned(const char* text, const anUnsignedParse& how) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  // strtoul would accept white space and a sign of its own here, so demanding a digit first
  // refuses texts such as "+-5" or "- 5". A "0x" prefix passes, as it starts with a digit.
  const bool digitFollows = how.base == 16 ? std::isxdigit(static_cast<unsigned char>(*p))
                                           : std::isdigit(static_cast<unsigned char>(*p));
  if (!digitFollows) {
    // Nothing converted: the whole text must be blanks and tabs.
    if (!OnlyBlanksAndTabs(text)) RaiseParseError(formatError, how.trailingNumber, how.formatText, text, TTS_HERE);
    // An empty or blank text counts as zero, but a lone sign has already raised the format error.
    return 0;
  }
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success, so an old ERANGE must be
  // removed first.
  errno = 0;
  const unsigned long value = std::strtoul(p, &end, how.base);
  const bool rangeError = errno == ERANGE || value > std::numeric_limits<uint32_t>::max();
  // Checked before the range, so a number that is both too large and followed by letters is
  // reported as a format error.
  if (!OnlyBlanksAndTabs(end)) RaiseParseError(formatError, how.trailingNumber, how.formatText, text, TTS_HERE);
  if (rangeError && value == 0) RaiseParseError(formatError, how.rangeZeroNumber, how.formatText, text, TTS_HERE);
  if (rangeError) RaiseParseError(overflowError, how.overflowNumber, how.overflowText, text, TTS_HERE);
  const uint32_t result = static_cast<uint32_t>(value);
  // Negation wraps modulo 2 to the 32nd, as strtoul does for its own type: "-1" gives 4294967295.
  // The range check above saw the magnitude, so "-4294967296" overflows.
  return negative ? 0u - result : result;
}

}  // namespace

double RealValue(const char* text) {
  if (text == nullptr) text = "";
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (errno != ERANGE) {
    // When nothing converts, end equals text, so a null, empty or blank text yields 0 while "abc"
    // raises the format error.
    if (!OnlyBlanksAndTabs(end)) RaiseParseError(formatError, 16107, realFormatText, text, TTS_HERE);
    return value;
  }
  if (value == 0.0 && end == text) RaiseParseError(formatError, 16108, realFormatText, text, TTS_HERE);
  // A subnormal result also comes with a range error: that is an underflow too.
  if (value == 0.0 || std::fabs(value) < std::numeric_limits<double>::min())
    RaiseParseError(underflowError, 16109,
                    "The string \"%(1)\" underflows when converted to a real number.", text, TTS_HERE);
  // What remains is a result too large for a double. This call does not return, which is why no
  // return statement follows it.
  RaiseParseError(overflowError, 16110, "The string \"%(1)\" overflows when converted to a real number.",
                  text, TTS_HERE);
}

// The strict decimal parser: unlike ParseUnsigned it accepts no sign and raises for empty or blank
// text instead of giving 0. The base is fixed at 10, so "010" is ten and "0x10" fails at the x.
uint32_t UnsignedValue(const char* text) {
  if (text == nullptr) text = "";
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p)))
    RaiseParseError(formatError, 16114, unsignedFormatText, text, TTS_HERE);
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(p, &end, 10);
  // With a 64-bit unsigned long, 4294967296 converts without ERANGE, so the 32-bit limit needs its
  // own comparison.
  const bool rangeError = errno == ERANGE || value > std::numeric_limits<uint32_t>::max();
  if (!OnlyBlanksAndTabs(end))
    RaiseParseError(formatError, 16115, unsignedFormatText, text, TTS_HERE);
  if (rangeError && value == 0) RaiseParseError(formatError, 16116, unsignedFormatText, text, TTS_HERE);
  if (rangeError) RaiseParseError(overflowError, 16117, unsignedOverflowText, text, TTS_HERE);
  return static_cast<uint32_t>(value);
}

uint32_t UnsignedNumberValue(const char* text) {
  static const anUnsignedParse how{0, 16118, 16119, 16120, unsignedFormatText, unsignedOverflowText};
  return ParseUnsigned(text == nullptr ? "" : text, how);
}

uint32_t HexadecimalValue(const char* text) {
  static const anUnsignedParse how{16, 16121, 16122, 16123, hexadecimalFormatText,
                                   hexadecimalOverflowText};
  return ParseUnsigned(text == nullptr ? "" : text, how);
}

// An empty text gives true, and size is not judged: "4294967296" passes here but makes
// UnsignedValue raise an overflow.
bool IsDecimalDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
