#pragma once
// Talvobet, the American pronunciation alphabet of the English front end:
// one printable character per phoneme, with marks for stress ("\"" primary,
// "." secondary, "," tertiary), syllable ends ("-", "#"), an orthography
// field "{...}" and a duration field "[...]".

#include <cstdint>

// How the syllabifier places a phoneme.
enum aTalvobetClass : uint8_t { talvobetOther = 0, talvobetVowel, talvobetConsonant };

struct aTalvobetSymbol {
  aTalvobetClass syllableClass;
  uint32_t type;  // aPhonemeClassFlag bits of the phoneme record
};

// The symbol's class and type flags; null for a character that is no
// phoneme symbol (the marks included).
const aTalvobetSymbol* TalvobetSymbol(char symbol);

// The stress a mark sets (1 to 3), 0 for any other character.
inline int32_t TalvobetStress(char mark) {
  return mark == '"' ? 1 : mark == '.' ? 2 : mark == ',' ? 3 : 0;
}
