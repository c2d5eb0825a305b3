/*
 * Copies, joins, compares, splits, trims and recodes byte strings. The char arrays handed out come
 * from CopyOf, so the caller owns a fresh, terminated copy. The two token functions consume their
 * line argument, so repeated calls walk through it. Widening turns each byte into one unit, while
 * narrowing picks the unit width by looking for zeros and may change the length. Case is handled
 * for ASCII letters only, and no state is kept between calls.
 */
#include "cppbase/text_functions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "cppbase/exception.h"
#include "cppbase/utf8_text.h"

namespace {

std::unique_ptr<char[]> CopyOf(const std::string& text) {
  std::unique_ptr<char[]> copy(new char[text.size() + 1]);
  // The count comes from size(), so zeros inside the text are copied as well as the terminator.
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

int LowerCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

void DropLeadingBlanksAndTabs(std::string& line) {
  size_t n = 0;
  while (n < line.size() && IsBlankOrTab(line[n])) ++n;
  line.erase(0, n);
}

// Whether none of the units of the given size within byteCount bytes is 0.
template <typename Unit>
bool HasNoZeroUnit(const unsigned char* data, size_t byteCount) {
  // A tail shorter than one unit is ignored, and zero bytes pass the test. The memcpy lets data
  // start at an unaligned address.
  for (size_t i = 0; i + sizeof(Unit) <= byteCount; i += sizeof(Unit)) {
    Unit unit;
    std::memcpy(&unit, data + i, sizeof unit);
    if (unit == 0) return false;
  }
  return true;
}

// The 8-bit form of a character above 0xFF: its Latin-1 spelling (the
// marks word processors put into ordinary text, a letter with a mark,
// Greek letters of formulas by name), else a blank. Failing the whole text
// instead would silence every sentence that holds one curly apostrophe.
std::string_view BestFit(uint16_t character) {
  std::string_view spelling;
  return Latin1SpellingOf(character, spelling) ? spelling : std::string_view(" ");
}

// Low 16 bits of each unit to Latin-1, best fit above 0xFF.
template <typename Unit>
std::unique_ptr<char[]> NarrowUnits(const unsigned char* data, size_t byteCount, size_t& length) {
  std::string text;
  text.reserve(byteCount / sizeof(Unit));
  for (size_t i = 0; i + sizeof(Unit) <= byteCount; i += sizeof(Unit)) {
    Unit unit;
    std::memcpy(&unit, data + i, sizeof unit);
    const uint16_t character = static_cast<uint16_t>(unit);
    if (IsMicroOrMu(character)) {
      // The letters after it (no more than decide) say whether it is a unit's.
      char after[microLettersDecide + 1];
      size_t letters = 0;
      // Looks ahead without moving i, so later passes still append these letters. The 0x7F test
      // precedes the narrowing; otherwise 0x0161 would pass as 'a' (0x61).
      for (size_t j = i + sizeof(Unit); letters < sizeof after && j + sizeof(Unit) <= byteCount; j += sizeof(Unit)) {
        Unit next;
        std::memcpy(&next, data + j, sizeof next);
        if (next > 0x7F || !IsAsciiLetter(static_cast<char>(next))) break;
        after[letters++] = static_cast<char>(next);
      }
      text += MicroOrMuSpelling(std::string_view(after, letters));
    } else if (character > 0xFF)
      text += BestFit(character);
    else
      text += static_cast<char>(character);
  }
  // Can exceed the number of units, since one character may be spelled with several; the
  // terminator is not counted.
  length = text.size();
  return CopyOf(text);
}

}  // namespace

std::unique_ptr<char[]> NewCString(const char* text, bool rejectEmptyString) {
  if (text == nullptr)
    anException(NULLError, aMessage(15001, fatalErrorSeverity, "[cstrings.NewCString]  String is NULL.", TTS_HERE))
        .raise();
  if (rejectEmptyString && *text == '\0')
    anException(emptyStringError,
                aMessage(15002, fatalErrorSeverity,
                         "[cstrings.NewCString]  String points to an empty string in this and "
                         "RejectEmptyString is true.",
                         TTS_HERE))
        .raise();
  return CopyOf(text);
}

// Null parts are skipped; three nulls give an empty string, not a null pointer.
std::unique_ptr<char[]> ConcatenateCStrings(const char* a, const char* b, const char* c) {
  std::string text;
  for (const char* part : {a, b, c})
    if (part != nullptr) text += part;
  return CopyOf(text);
}

int CompareIgnoringCaseN(const char* a, const char* b, long n) {
  if (n <= 0) return 0;
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (long i = 0; i < n; ++i) {
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) {
      const int la = LowerCase(ca);
      const int lb = LowerCase(cb);
      if (la != lb) return la < lb ? -1 : 1;
    }
    // Equal zeros end both strings, and a lone zero has already returned above, so neither string
    // is read past its terminator.
    if (ca == '\0') return 0;
  }
  return 0;
}

int CompareIgnoringCase(const char* a, const char* b) {
  const size_t la = a == nullptr ? 0 : std::strlen(a);
  const size_t lb = b == nullptr ? 0 : std::strlen(b);
  // For "ab" and "abc" the bound is 4; index 2 compares the terminator with 'c' and gives -1.
  return CompareIgnoringCaseN(a, b, static_cast<long>(std::max(la, lb) + 1));
}

// Removes the token and the one delimiter after it from line: " a,b" with "," returns "a" and
// leaves "b". A delimiter at the front gives an empty token. With no delimiter found, the whole
// rest is returned and line becomes empty.
std::string NextToken(std::string& line, const std::string& delimiters) {
  DropLeadingBlanksAndTabs(line);
  const size_t at = delimiters.empty() ? std::string::npos : line.find_first_of(delimiters);
  std::string token;
  if (at == std::string::npos) {
    token.swap(line);
  } else {
    token = line.substr(0, at);
    line.erase(0, at + 1);
  }
  return token;
}

std::string NextQuotedToken(std::string& line) {
  DropLeadingBlanksAndTabs(line);
  if (!line.empty() && line[0] == '"') {
    // The opening quote must go first, or NextToken would stop at it. From "a b" c in the line, a
    // b is returned and the blank and c remain.
    line.erase(0, 1);
    return NextToken(line, "\"");
  }
  return NextToken(line, " \t");
}

void TrimLeading(std::string& text, const std::string& set) {
  const size_t first = text.find_first_not_of(set);
  // Text made up wholly of characters in set, or empty, ends up empty.
  text.erase(0, first == std::string::npos ? text.size() : first);
}

void TrimWhiteSpace(std::string& text) {
  // The cast is needed because isspace is undefined for negative char values.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  size_t end = text.size();
  while (end > 0 && space(text[end - 1])) --end;
  size_t begin = 0;
  while (begin < end && space(text[begin])) ++begin;
  text = text.substr(begin, end - begin);
}

void ToUpperCase(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::unique_ptr<char16_t[]> MultiByteToWide(const char* text, size_t length, size_t& count) {
  count = 0;
  if (text == nullptr) return nullptr;
  const size_t n = strnlen(text, length);
  std::unique_ptr<char16_t[]> wide(new char16_t[n + 1]);
  // Without the unsigned cast, a signed char 0xE9 would widen to 0xFFE9 instead of 0x00E9.
  for (size_t i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  wide[n] = u'\0';
  count = n;
  return wide;
}

std::unique_ptr<char[]> WideToMultiByte(const void* data, size_t byteCount, size_t& length) {
  length = 0;
  if (data == nullptr) return nullptr;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  // The 16-bit reading is tried first. A 32-bit 'A' holds a zero half, fails here and is taken by
  // the next test. A zero unit in both readings, such as a counted terminator, gives null; zero
  // bytes give an empty string.
  if (HasNoZeroUnit<uint16_t>(bytes, byteCount)) return NarrowUnits<uint16_t>(bytes, byteCount, length);
  if (HasNoZeroUnit<uint32_t>(bytes, byteCount)) return NarrowUnits<uint32_t>(bytes, byteCount, length);
  return nullptr;
}
