#pragma once
// The phonetic features of phoneme definitions, their keywords and the
// fixed feature classes the definition reader works with.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cppbase/flag_set.h"

enum aPhonemeFeature : uint32_t {
  isConsonant = 1,
  isSilence = 2,
  isVowel = 3,
  isAlveolar = 4,
  isAspirated = 5,
  isClick = 6,
  isDental = 7,
  isDorsal = 8,
  isFlap = 9,
  isFricative = 10,
  isGlide = 11,
  isGlottal = 12,
  isImplosive = 13,
  isLateral = 14,
  isLenited = 15,
  isLiaison = 16,
  isPalatal = 17,
  isPharyngeal = 18,
  isStop = 19,
  isTrill = 20,
  isUvular = 21,
  isVelar = 22,
  isApical = 23,
  isBackVowel = 24,
  isFrontVowel = 25,
  isHighVowel = 26,
  isLabial = 27,
  isLowVowel = 28,
  isNasal = 29,
  isPseudo = 30,
  isRetroflex = 31,
  isSonorant = 32,
  isVoiced = 33,
  isDiphthong = 34,
  isMidDepthVowel = 35,
  isMidHeightVowel = 36,
  isTenseVowel = 37,
  isFallingTone = 38,
  isHighTone = 39,
  isLowTone = 40,
  isRisingTone = 41,
  isTone = 42,
  isToneBearingUnit = 43,
  isStressed = 44,
  isPrimaryStress = 45,
  isSecondaryStress = 46,
  isTertiaryStress = 47,
  isAccentualPhraseBoundary = 48,
  isBoundary = 49,
  isIntermediatePhraseBoundary = 50,
  isCreaky = 51,
  isMurmur = 52,
  isNuclear = 53,
  isSyllableEnd = 54
};

constexpr aPhonemeFeature firstPhonemeFeature = isConsonant;
constexpr aPhonemeFeature lastPhonemeFeature = isSyllableEnd;

using aPhonemeFeatureSet = aWideFlagSet<aPhonemeFeature, lastPhonemeFeature>;

// The printed and XML image of every node feature set and phoneme feature
// set: "{ }", whatever members the set holds.
template <class aSet>
std::string EmptyFlagSetImage(const aSet&) {
  return "{ }";
}

// The enumerator name ("isStop"); 0 gives "??? aPhonemeFeature = 0 ???",
// values beyond 54 the same form with their number.
std::string PhonemeFeatureImage(aPhonemeFeature feature);

// The definition-file keyword ("STOP"); empty for isTone, which has none,
// and for values outside 1 to 54.
const char* PhonemeFeatureKeyword(aPhonemeFeature feature);

// The feature whose keyword is exactly the `length` characters at `text`
// (case-sensitive); false when none matches.
bool PhonemeFeatureFromKeyword(const char* text, std::size_t length,
                               aPhonemeFeature& feature);

// The fixed feature classes.
const aPhonemeFeatureSet& CategoryFeatures();           // 1 to 3
const aPhonemeFeatureSet& ConsonantEvidenceFeatures();  // 4 to 33
const aPhonemeFeatureSet& VowelEvidenceFeatures();      // 23 to 37
const aPhonemeFeatureSet& PhonFeatures();               // 1 to 37, 51, 52
const aPhonemeFeatureSet& NonphonFeatures();            // 44 to 50, 53, 54
const aPhonemeFeatureSet& ToneFeatures();               // 38 to 43

// The features incompatible with a PHON definition of the given category
// (isConsonant, isVowel or isSilence); the empty set for any other value.
const aPhonemeFeatureSet& CategoryConflictFeatures(aPhonemeFeature category);

// Removes one member (the set type has no remove of its own).
void RemovePhonemeFeature(aPhonemeFeatureSet& set, aPhonemeFeature feature);

// The number of members of `set` that also lie in `featureClass`.
unsigned CountPhonemeFeatures(const aPhonemeFeatureSet& set,
                              const aPhonemeFeatureSet& featureClass);

// How a PHON definition's category was settled.
enum aCategoryDecision : uint32_t {
  categoryPresent = 1,     // exactly one category feature: nothing done
  consonantAdded = 2,      // none, consonant evidence won
  vowelAdded = 3,          // none, vowel evidence won
  consonantSelected = 4,   // several, consonant evidence won
  vowelSelected = 5,       // several, vowel evidence won
  noCategoryTie = 6,       // none, tie: reject
  multipleCategoryTie = 7  // several, tie: reject
};

// Settles the category of a PHON definition's set in place; the set is
// unchanged when the decision is a tie.
aCategoryDecision ChoosePhonemeCategory(aPhonemeFeatureSet& set);
