#pragma once
// What tells the syllable walk of the pronunciation unit one notation from
// the other: the class of a phoneme, where a syllable begins, which coda
// phonemes stay voiced, and the names its messages give.

#include <cstdint>

class aPhonemeInventory;
struct aCDSPhoneme;

enum aSyllableClass : uint8_t { syllableVowel, syllableConsonant, syllableOther };

struct aSyllableRules {
  const aPhonemeInventory* inventory;
  aSyllableClass (*classOf)(const aSyllableRules&, const aCDSPhoneme*);
  // Asked of a phoneme that follows a nucleus or a coda.
  bool (*startsSyllable)(const aSyllableRules&, const aCDSPhoneme*);
  bool (*isSonorant)(const aSyllableRules&, const aCDSPhoneme*);
  const char* operation;  // "[engartic.buildSyllables] "
  uint16_t tooLongNumber;
  uint16_t unlinkedNumber;
};
