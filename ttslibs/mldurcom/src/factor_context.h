#pragma once
// Where a phone stands in its syllable, word and phrases: the counts and
// places the universal factors are made of.

#include <cstdint>

#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "mldurcom/phone_cursor.h"

// The phone's phoneme node; null for a minor phrase's silence.
inline aPhoneme *PhonemeOf(const aPhoneCursor &Phone) { return dynamic_cast<aPhoneme *>(Phone.phoneme); }
// The phone's syllable; null for a silence or a phoneme without one.
inline aSyllable *SyllableOf(const aPhoneCursor &Phone) {
  aPhoneme *phoneme = PhonemeOf(Phone);
  return phoneme != nullptr ? phoneme->syllableField : nullptr;
}

// Nodes of one level strictly between From and To, walking forward from
// From; 0 when To is From or cannot be reached.
template <typename T> uint32_t NodesBetween(const T *From, const T *To) {
  uint32_t count = 0;
  for (const aTreeNode *node = From; node != nullptr && node != To; node = node->nextNodeField) ++count;
  return count;
}

// The counts of a phone that has a syllable: before (p) and after (f) it.
struct aPhoneContext {
  uint32_t pP = 0, fP = 0; // phonemes in the syllable
  uint32_t pS = 0, fS = 0; // syllables in the word
  uint32_t pW = 0, fW = 0; // words in the major phrase
  uint32_t pWm = 0, fWm = 0; // words in the minor phrase
  uint32_t pM = 0, fM = 0; // minor phrases in the major phrase
  uint32_t pL = 0, fL = 0; // not first, not last phone of its segment
};

// All zero for a silence or a phoneme without a syllable.
aPhoneContext PhoneContext(const aPhoneCursor &Phone);
