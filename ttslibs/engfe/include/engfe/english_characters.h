// The English front end's Latin-1 character table: a class word per
// character code and the two case maps. Every English step that speaks of
// letters, digits, vowels, blanks, control characters or case uses it.
#pragma once

#include <array>
#include <cstdint>

enum anEnglishCharacterClass : uint16_t {
  controlCharacterClass = 0x1,
  digitCharacterClass = 0x2,
  hexadecimalCharacterClass = 0x4,
  upperCaseCharacterClass = 0x8,
  lowerCaseCharacterClass = 0x10,
  graphicCharacterClass = 0x20,
  punctuationCharacterClass = 0x40,
  blankCharacterClass = 0x80,
  vowelCharacterClass = 0x100
};

struct anEnglishCharacterTable {
  std::array<uint16_t, 256> classes;
  std::array<unsigned char, 256> lowerCase;
  std::array<unsigned char, 256> upperCase;
};

extern const anEnglishCharacterTable EnglishCharacters;

inline bool HasEnglishCharacterClass(char Character, uint16_t Classes) {
  return (EnglishCharacters.classes[static_cast<unsigned char>(Character)] & Classes) != 0;
}
inline bool IsEnglishControl(char Character) { return HasEnglishCharacterClass(Character, controlCharacterClass); }
inline bool IsEnglishUpperCase(char Character) { return HasEnglishCharacterClass(Character, upperCaseCharacterClass); }
inline bool IsEnglishBlank(char Character) { return HasEnglishCharacterClass(Character, blankCharacterClass); }
inline char EnglishLowerCase(char Character) {
  return static_cast<char>(EnglishCharacters.lowerCase[static_cast<unsigned char>(Character)]);
}
inline char EnglishUpperCase(char Character) {
  return static_cast<char>(EnglishCharacters.upperCase[static_cast<unsigned char>(Character)]);
}
