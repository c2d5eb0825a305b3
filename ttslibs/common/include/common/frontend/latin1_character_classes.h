/*
 * Classifies a character by table lookup, so a test costs one index and one mask at run time.
 * ClassOf holds the rules; the class table and both case maps are built from it at compile time,
 * so a change there reaches them all. The inline functions at the end index these constant tables
 * and keep no other state.
 */
#pragma once
// The class of every Latin-1 character, as the front ends' lexers and data
// file readers see it: one class word per code, its bits below.

#include <array>
#include <cstdint>

// Bits combine within one word: 'A' is 0x12C, that is vowel, graphic, upper case and hexadecimal
// digit.
enum aLatin1CharacterClassBit : uint16_t {
  latin1ControlClass = 0x1,
  latin1DigitClass = 0x2,
  latin1HexadecimalDigitClass = 0x4,
  latin1UpperCaseClass = 0x8,
  latin1LowerCaseClass = 0x10,
  latin1GraphicClass = 0x20,
  latin1PunctuationClass = 0x40,
  latin1SpaceClass = 0x80,
  latin1VowelClass = 0x100,
};

namespace latin1_detail {

constexpr bool In(unsigned c, unsigned first, unsigned last) { return c >= first && c <= last; }

// The first matching test wins, so narrow cases must stay ahead of the ranges that contain them.
// Tab would lose its space bit if the control test came first, and 'E' its vowel and hexadecimal
// bits if the 'A' to 'Z' range did.
constexpr uint16_t ClassOf(unsigned c) {
  if (In(c, 0x09, 0x0D)) return 0x081;
  if (c < 0x20 || c == 0x7F || In(c, 0x80, 0x9F)) return 0x001;
  if (c == 0x20 || c == 0xA0) return 0x080;
  if (In(c, '0', '9')) return 0x026;
  if (c == 'A' || c == 'E') return 0x12C;
  if (c == 'a' || c == 'e') return 0x134;
  if (c == 'B' || c == 'C' || c == 'D' || c == 'F') return 0x02C;
  if (c == 'b' || c == 'c' || c == 'd' || c == 'f') return 0x034;
  if (c == 'I' || c == 'O' || c == 'U' || c == 'Y' || In(c, 0xC0, 0xC6) || In(c, 0xC8, 0xCF) ||
      In(c, 0xD2, 0xD6) || In(c, 0xD8, 0xDD))
    return 0x128;
  if (c == 'i' || c == 'o' || c == 'u' || c == 'y' || In(c, 0xE0, 0xE6) || In(c, 0xE8, 0xEF) ||
      In(c, 0xF2, 0xF6) || In(c, 0xF8, 0xFD) || c == 0xFF)
    return 0x130;
  if (In(c, 'A', 'Z') || c == 0xC7 || c == 0xD0 || c == 0xD1 || c == 0xDE) return 0x028;
  if (In(c, 'a', 'z') || c == 0xB5 || c == 0xDF || c == 0xE7 || c == 0xF0 || c == 0xF1 || c == 0xFE)
    return 0x030;
  // The multiplication and division signs, 0xD7 and 0xF7, end up here because the letter ranges
  // above leave them out.
  return 0x060;  // every remaining code is graphic punctuation
}

constexpr std::array<uint16_t, 256> BuildTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = ClassOf(c);
  return table;
}

// Case maps: an upper-case letter maps to lower case and back; the three
// lower-case letters without an upper-case partner in Latin-1 (micro sign,
// sharp s, y with diaeresis) map to themselves.
constexpr bool IsUpper(unsigned c) { return (ClassOf(c) & 0x8) != 0; }
constexpr bool IsLower(unsigned c) { return (ClassOf(c) & 0x10) != 0; }

constexpr std::array<unsigned char, 256> BuildLowerCaseMap() {
  std::array<unsigned char, 256> map{};
  // The highest upper-case code is 0xDE, which gives 0xFE, so the sum always fits a byte.
  for (unsigned c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(IsUpper(c) ? c + 0x20 : c);
  return map;
}

constexpr std::array<unsigned char, 256> BuildUpperCaseMap() {
  std::array<unsigned char, 256> map{};
  for (unsigned c = 0; c < 256; ++c) {
    // Subtracting 0x20 from these three would give unrelated characters: 0xB5 would become the
    // control code 0x95, 0xFF the sharp s 0xDF.
    const bool hasUpper = IsLower(c) && c != 0xB5 && c != 0xDF && c != 0xFF;
    map[c] = static_cast<unsigned char>(hasUpper ? c - 0x20 : c);
  }
  return map;
}

}  // namespace latin1_detail

inline constexpr std::array<uint16_t, 256> theLatin1CharacterClassTable = latin1_detail::BuildTable();

inline constexpr std::array<unsigned char, 256> theLatin1LowerCaseMap = latin1_detail::BuildLowerCaseMap();
inline constexpr std::array<unsigned char, 256> theLatin1UpperCaseMap = latin1_detail::BuildUpperCaseMap();

// The cast is needed where char is signed: 0xE9 would otherwise be negative and index outside the
// table.
inline uint16_t Latin1Class(char c) { return theLatin1CharacterClassTable[static_cast<unsigned char>(c)]; }
// True when at least one of the given bits is set, not only when all are.
inline bool HasLatin1Class(char c, uint16_t classes) { return (Latin1Class(c) & classes) != 0; }
inline char Latin1LowerCase(char c) { return static_cast<char>(theLatin1LowerCaseMap[static_cast<unsigned char>(c)]); }
inline char Latin1UpperCase(char c) { return static_cast<char>(theLatin1UpperCaseMap[static_cast<unsigned char>(c)]); }
inline bool IsLatin1Control(char c) { return (Latin1Class(c) & latin1ControlClass) != 0; }
inline bool IsLatin1Space(char c) { return (Latin1Class(c) & latin1SpaceClass) != 0; }
inline bool IsLatin1ControlOrSpace(char c) {
  return (Latin1Class(c) & (latin1ControlClass | latin1SpaceClass)) != 0;
}
inline bool IsLatin1Graphic(char c) { return (Latin1Class(c) & latin1GraphicClass) != 0; }
inline bool IsLatin1UpperCase(char c) { return (Latin1Class(c) & latin1UpperCaseClass) != 0; }
inline bool IsLatin1LetterOrDigit(char c) {
  return (Latin1Class(c) & (latin1DigitClass | latin1UpperCaseClass | latin1LowerCaseClass)) != 0;
}
// Graphic, or a space that is not a control character (blank, no-break space).
inline bool IsLatin1Printable(char c) {
  // Tab, 0x081, carries both the space and control bits and so fails, while a blank, 0x080,
  // passes.
  const uint16_t word = Latin1Class(c);
  return (word & latin1GraphicClass) != 0 ||
         ((word & latin1SpaceClass) != 0 && (word & latin1ControlClass) == 0);
}
