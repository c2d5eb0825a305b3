/*
 * Sorts phonemes into silences, vowel-likes and sonorant-likes by the features of their definition
 * and, for a phrase's own pause, by the node's type.
 */
#pragma once
// The phoneme classes the intonation model looks at.

#include "common/phonemes/phoneme_features.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/abstract_phoneme.h"
#include "common/tree/silence_phoneme.h"

// A phoneme without a definition gets the empty set, so the feature tests on it answer false.
inline aPhonemeFeatureSet FeaturesOf(const anAbstractPhoneme &Phoneme) {
  const aPhonemeDefinition *definition = Phoneme.definition();
  return definition != nullptr ? definition->phonemeFeatureSet() : aPhonemeFeatureSet();
}

// A minor phrase's own pause.
inline bool IsPhraseSilence(const anAbstractPhoneme &Phoneme) {
  return dynamic_cast<const aSilencePhoneme *>(&Phoneme) != nullptr;
}

inline bool IsSilence(const anAbstractPhoneme &Phoneme) {
  return IsPhraseSilence(Phoneme) || FeaturesOf(Phoneme).contains(isSilence);
}

inline bool IsVowelLike(const aPhonemeFeatureSet &F) { return F.contains(isVowel) || F.contains(isDiphthong); }

// Holds for whatever IsVowelLike accepts, and for other sonorants too.
inline bool IsSonorantLike(const aPhonemeFeatureSet &F) {
  return F.contains(isVowel) || F.contains(isSonorant) || F.contains(isDiphthong);
}
