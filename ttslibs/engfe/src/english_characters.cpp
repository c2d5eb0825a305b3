#include "engfe/english_characters.h"

namespace {

constexpr bool InRange(unsigned c, unsigned low, unsigned high) { return c >= low && c <= high; }

constexpr bool IsUpper(unsigned c) { return InRange(c, 'A', 'Z') || (InRange(c, 0xC0, 0xDE) && c != 0xD7); }

constexpr bool IsLower(unsigned c) {
  return InRange(c, 'a', 'z') || c == 0xB5 || (InRange(c, 0xDF, 0xFF) && c != 0xF7);
}

constexpr bool IsVowel(unsigned c) {
  switch (c | 0x20) {
  case 'a': case 'e': case 'i': case 'o': case 'u': case 'y': return c < 0x80;
  default: break;
  }
  const unsigned upper = InRange(c, 0xE0, 0xFE) && c != 0xF7 ? c - 0x20 : c;
  return InRange(upper, 0xC0, 0xC6) || InRange(upper, 0xC8, 0xCF) || InRange(upper, 0xD2, 0xD6) ||
         InRange(upper, 0xD8, 0xDD) || c == 0xFF;
}

constexpr uint16_t ClassOf(unsigned c) {
  uint16_t classes = 0;
  if (c <= 0x1F || InRange(c, 0x7F, 0x9F)) classes |= controlCharacterClass;
  if (InRange(c, '0', '9')) classes |= digitCharacterClass | hexadecimalCharacterClass;
  if (InRange(c, 'a', 'f') || InRange(c, 'A', 'F')) classes |= hexadecimalCharacterClass;
  if (IsUpper(c)) classes |= upperCaseCharacterClass;
  if (IsLower(c)) classes |= lowerCaseCharacterClass;
  const bool graphic = InRange(c, 0x21, 0x7E) || InRange(c, 0xA1, 0xFF);
  if (graphic) classes |= graphicCharacterClass;
  if (graphic && !IsUpper(c) && !IsLower(c) && !InRange(c, '0', '9')) classes |= punctuationCharacterClass;
  if (InRange(c, 0x09, 0x0D) || c == 0x20 || c == 0xA0) classes |= blankCharacterClass;
  if (IsVowel(c)) classes |= vowelCharacterClass;
  return classes;
}

constexpr anEnglishCharacterTable MakeTable() {
  anEnglishCharacterTable table{};
  for (unsigned c = 0; c < 256; ++c) {
    table.classes[c] = ClassOf(c);
    table.lowerCase[c] = static_cast<unsigned char>(IsUpper(c) ? c + 0x20 : c);
    const bool hasUpper = IsLower(c) && c != 0xB5 && c != 0xDF && c != 0xFF;
    table.upperCase[c] = static_cast<unsigned char>(hasUpper ? c - 0x20 : c);
  }
  return table;
}

} // namespace

constinit const anEnglishCharacterTable EnglishCharacters = MakeTable();
