/*
 * Turns numbers, addresses, characters, strings and enumeration values into text for messages and
 * dumps. The functions share no changing state. Character and string images run through one
 * escaping routine, so they differ just in the quote they protect and in how their flag treats
 * bytes from 0x80 up. Arguments that can't be shown as asked, such as a bad width, raise a fatal
 * exception instead of giving a shortened text.
 */
#include "cppbase/images.h"

#include <cinttypes>
#include <cstdio>

#include "cppbase/exception.h"
#include "oslayer/process.h"

namespace {

const char hexDigits[] = "0123456789abcdef";

void AppendHexEscape(std::string& out, unsigned char c) {
  out += "\\x";
  out += hexDigits[c >> 4];
  out += hexDigits[c & 0xF];
}

// The escape shared by character and string images; quote is the one quote
// character that needs a backslash in this kind of image.
void AppendEscaped(std::string& out, unsigned char c, bool escapeHigh, char quote) {
  // Indexed by c - 0x07, so the order of the letters matters: a line feed, 0x0A, takes index 3 and
  // becomes \n.
  static const char controlLetters[] = "abtnvfr";  // 0x07 to 0x0D
  if (c >= 0x07 && c <= 0x0D) {
    out += '\\';
    out += controlLetters[c - 0x07];
  } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && escapeHigh)) {
    // Two digits are written even for small codes, so 0x1B becomes \x1b.
    AppendHexEscape(out, c);
  } else if (c == '\\' || c == static_cast<unsigned char>(quote)) {
    out += '\\';
    out += static_cast<char>(c);
  } else {
    out += static_cast<char>(c);
  }
}

}  // namespace

std::string UnsignedImage(uint32_t value) { return std::to_string(value); }

std::string SignedImage(int32_t value) { return std::to_string(value); }

std::string ErrorNumberImage(int error) {
  // Zero means no error, so no system text is looked up for it.
  if (error == 0) return "0";
  return std::to_string(error) + " (\"" + SystemErrorText(error) + "\")";
}

std::string HexadecimalImage(uint32_t value, unsigned width, bool prefix) {
  if (width != 2 && width != 4 && width != 6 && width != 8)
    anException(valueError, aMessage(16101, fatalErrorSeverity,
                                     "Width is %(1), but must be 2, 4, 6, or 8.", TTS_HERE,
                                     UnsignedImage(width)))
        .raise();
  std::string digits(width, '0');
  uint64_t rest = value;
  // Fills from the right, four bits a step. What is left in rest afterwards did not fit: 0x1FF
  // with width 2 gives "ff" and leaves 1, which raises 16102 rather than losing the high digit.
  for (unsigned i = width; i > 0; --i, rest >>= 4) digits[i - 1] = hexDigits[rest & 0xF];
  if (rest != 0)
    anException(stringError,
                aMessage(16102, fatalErrorSeverity,
                         "The value %(1) can not be expressed using only %(2) hexadecimal digits.",
                         TTS_HERE, UnsignedImage(value), UnsignedImage(width)))
        .raise();
  return prefix ? "0x" + digits : digits;
}

std::string AddressImage(const void* address) {
  if (address == nullptr) return "NULL";
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%016" PRIxPTR, reinterpret_cast<uintptr_t>(address));
  return buffer;
}

std::string RealImage(double value, uint8_t digits, bool trimTrailingZeros) {
  if (digits > 40)
    anException(rangeError, aMessage(16106, fatalErrorSeverity,
                                      "[RealImage] Digits is %(1), but must be less than or equal to forty.",
                                      TTS_HERE, UnsignedImage(digits)))
        .raise();
  char buffer[80];
  // The # flag keeps the decimal point and trailing zeros that %g would drop, so the precision
  // stays visible: 2.5 with six digits gives "2.50000".
  std::snprintf(buffer, sizeof buffer, "%#.*g", static_cast<int>(digits), value);
  std::string text = buffer;
  // Texts with an exponent stay as they are, since zeros at their end belong to the exponent;
  // infinities and NaN have no point and are returned too.
  if (!trimTrailingZeros || text.find_first_of("eE") != std::string::npos ||
      text.find('.') == std::string::npos)
    return text;
  text.erase(text.find_last_not_of('0') + 1);
  // Keeps one digit after the point: 3 with six digits goes from "3.00000" to "3." and then to
  // "3.0".
  if (text.back() == '.') text += '0';
  return text;
}

std::string CharacterImage(char character, bool keepHighCharacters) {
  std::string out;
  // The flag is inverted here: this function asks what to keep, AppendEscaped what to escape. No
  // quotes are put around the result.
  AppendEscaped(out, static_cast<unsigned char>(character), !keepHighCharacters, '\'');
  return out;
}

std::string StringImage(std::string_view text, bool escapeHighCharacters) {
  std::string out = "\"";
  for (char c : text) {
    // A view may hold a zero byte; the image ends there, as it would for a C string.
    if (c == '\0') break;
    AppendEscaped(out, static_cast<unsigned char>(c), escapeHighCharacters, '"');
  }
  return out + "\"";
}

std::string StringImage(const char* text, bool escapeHighCharacters) {
  if (text == nullptr) return "NULL";
  return StringImage(std::string_view(text), escapeHighCharacters);
}

std::string BoolImage(bool value) { return value ? "true" : "false"; }

std::string UnnamedEnumerationImage(std::string_view typeName, uint32_t value) {
  return "??? " + std::string(typeName) + " = " + UnsignedImage(value) + " ???";
}

std::string EnumerationImage(std::string_view typeName, const char* const* names, uint32_t count,
                             uint32_t value) {
  if (names != nullptr && value < count && names[value] != nullptr) return names[value];
  return UnnamedEnumerationImage(typeName, value);
}
