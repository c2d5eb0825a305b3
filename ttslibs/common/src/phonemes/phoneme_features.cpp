// Phoneme feature names, keywords and the fixed feature classes.

#include "common/phonemes/phoneme_features.h"

#include <cstring>

#include "cppbase/images.h"

namespace {

// Translates phoneme features to and from text through one table indexed by feature value, and
// groups them into classes that help decide whether a phoneme is a consonant or a vowel. The
// classes are built from spans of consecutive feature values on first use and then shared by
// reference, so the numbering carries meaning: moving a feature can change its classes as well as
// its table row. ChoosePhonemeCategory counts a set's features against these classes and edits the
// set in place.
struct aFeatureEntry {
  const char* name;
  const char* keyword;
};

// Indexed by the feature value; entry 0 is no feature.
const aFeatureEntry featureTable[] = {
    {nullptr, ""},
    {"isConsonant", "CONSONANT"},
    {"isSilence", "SILENCE"},
    {"isVowel", "VOWEL"},
    {"isAlveolar", "ALVEOLAR"},
    {"isAspirated", "ASPIRATED"},
    {"isClick", "CLICK"},
    {"isDental", "DENTAL"},
    {"isDorsal", "DORSAL"},
    {"isFlap", "FLAP"},
    {"isFricative", "FRICATIVE"},
    {"isGlide", "GLIDE"},
    {"isGlottal", "GLOTTAL"},
    {"isImplosive", "IMPLOSIVE"},
    {"isLateral", "LATERAL"},
    {"isLenited", "LENITED"},
    {"isLiaison", "LIAISON"},
    {"isPalatal", "PALATAL"},
    {"isPharyngeal", "PHARYNGEAL"},
    {"isStop", "STOP"},
    {"isTrill", "TRILL"},
    {"isUvular", "UVULAR"},
    {"isVelar", "VELAR"},
    {"isApical", "APICAL"},
    {"isBackVowel", "BACK"},
    {"isFrontVowel", "FRONT"},
    {"isHighVowel", "HIGH"},
    {"isLabial", "LABIAL"},
    {"isLowVowel", "LOW"},
    {"isNasal", "NASAL"},
    {"isPseudo", "PSEUDO"},
    {"isRetroflex", "RETROFLEX"},
    {"isSonorant", "SONORANT"},
    {"isVoiced", "VOICED"},
    {"isDiphthong", "DIPHTHONG"},
    {"isMidDepthVowel", "MID_DEPTH"},
    {"isMidHeightVowel", "MID_HEIGHT"},
    {"isTenseVowel", "TENSE"},
    {"isFallingTone", "FALLING"},
    {"isHighTone", "HIGH_TONE"},
    {"isLowTone", "LOW_TONE"},
    {"isRisingTone", "RISING"},
    {"isTone", ""},
    {"isToneBearingUnit", "TBU"},
    {"isStressed", "STRESS"},
    {"isPrimaryStress", "PRIMSTRESS"},
    {"isSecondaryStress", "SECSTRESS"},
    {"isTertiaryStress", "TERSTRESS"},
    {"isAccentualPhraseBoundary", "ACCENTPBOUNDARY"},
    {"isBoundary", "BOUNDARY"},
    {"isIntermediatePhraseBoundary", "INTERMPBOUNDARY"},
    {"isCreaky", "CREAKY"},
    {"isMurmur", "MURMUR"},
    {"isNuclear", "NUCL"},
    {"isSyllableEnd", "SYLLEND"},
};
constexpr uint32_t featureTableSize = sizeof featureTable / sizeof featureTable[0];
// Stops the build when the number of rows and the number of features differ. It does not check the
// order, so two swapped rows would still compile and give wrong texts.
static_assert(featureTableSize == lastPhonemeFeature + 1);

// Both ends are included, and the values between them must all be features; a first above last
// gives an empty set.
aPhonemeFeatureSet Range(aPhonemeFeature first, aPhonemeFeature last) {
  aPhonemeFeatureSet set;
  for (uint32_t m = first; m <= last; ++m) set.insert(static_cast<aPhonemeFeature>(m));
  return set;
}

// The set comes in by value, so the caller's set is unchanged and calls can be nested to add
// features that lie outside a range.
aPhonemeFeatureSet With(aPhonemeFeatureSet set, aPhonemeFeature feature) {
  set.insert(feature);
  return set;
}

}  // namespace

std::string PhonemeFeatureImage(aPhonemeFeature feature) {
  const char* names[featureTableSize];
  for (uint32_t i = 0; i < featureTableSize; ++i) names[i] = featureTable[i].name;
  return EnumerationImage("aPhonemeFeature", names, featureTableSize, feature);
}

// The result is also empty for value 0 and for isTone, so an empty keyword does not prove that the
// value is out of range.
const char* PhonemeFeatureKeyword(aPhonemeFeature feature) {
  return feature < featureTableSize ? featureTable[feature].keyword : "";
}

// Compares length and bytes exactly, including case, so the text needs no terminating zero and
// HIGH is not confused with HIGH_TONE. On failure the output feature keeps its old value.
bool PhonemeFeatureFromKeyword(const char* text, std::size_t length, aPhonemeFeature& feature) {
  // An empty text must be refused here, because it would otherwise match the empty keyword of
  // isTone.
  if (text == nullptr || length == 0) return false;
  for (uint32_t m = firstPhonemeFeature; m < featureTableSize; ++m) {
    const char* keyword = featureTable[m].keyword;
    if (std::strlen(keyword) == length && std::memcmp(keyword, text, length) == 0) {
      feature = static_cast<aPhonemeFeature>(m);
      return true;
    }
  }
  return false;
}

const aPhonemeFeatureSet& CategoryFeatures() {
  static const aPhonemeFeatureSet set = Range(isConsonant, isVowel);
  return set;
}

// Overlaps the vowel evidence from isApical to isVoiced. A feature in the overlap raises both
// counts, so it cannot tip the choice in ChoosePhonemeCategory.
const aPhonemeFeatureSet& ConsonantEvidenceFeatures() {
  static const aPhonemeFeatureSet set = Range(isAlveolar, isVoiced);
  return set;
}

const aPhonemeFeatureSet& VowelEvidenceFeatures() {
  static const aPhonemeFeatureSet set = Range(isApical, isTenseVowel);
  return set;
}

const aPhonemeFeatureSet& PhonFeatures() {
  static const aPhonemeFeatureSet set =
      With(With(Range(isConsonant, isTenseVowel), isCreaky), isMurmur);
  return set;
}

const aPhonemeFeatureSet& NonphonFeatures() {
  static const aPhonemeFeatureSet set =
      With(With(Range(isStressed, isIntermediatePhraseBoundary), isNuclear), isSyllableEnd);
  return set;
}

const aPhonemeFeatureSet& ToneFeatures() {
  static const aPhonemeFeatureSet set = Range(isFallingTone, isToneBearingUnit);
  return set;
}

// For a consonant or a vowel, the conflicts are the part of the opposite evidence class that the
// two classes do not share. Silence excludes both evidence classes, plus isCreaky and isMurmur.
const aPhonemeFeatureSet& CategoryConflictFeatures(aPhonemeFeature category) {
  static const aPhonemeFeatureSet consonant = Range(isDiphthong, isTenseVowel);
  static const aPhonemeFeatureSet vowel = Range(isAlveolar, isVelar);
  static const aPhonemeFeatureSet silence =
      With(With(Range(isAlveolar, isTenseVowel), isCreaky), isMurmur);
  static const aPhonemeFeatureSet none;
  switch (category) {
    case isConsonant: return consonant;
    case isVowel: return vowel;
    case isSilence: return silence;
    default: return none;
  }
}

// The set is changed through its two 32-bit words: feature 5 clears bit 5 of the low word, feature
// 37 clears bit 5 of the high word. Values from 64 up change nothing.
void RemovePhonemeFeature(aPhonemeFeatureSet& set, aPhonemeFeature feature) {
  uint32_t high = set.highWord();
  uint32_t low = set.lowWord();
  if (feature < 32)
    low &= ~(uint32_t{1} << feature);
  else if (feature < 64)
    high &= ~(uint32_t{1} << (feature - 32));
  set.import(high, low);
}

unsigned CountPhonemeFeatures(const aPhonemeFeatureSet& set,
                              const aPhonemeFeatureSet& featureClass) {
  unsigned count = 0;
  for (uint32_t m = firstPhonemeFeature; m <= lastPhonemeFeature; ++m) {
    const auto feature = static_cast<aPhonemeFeature>(m);
    if (set.contains(feature) && featureClass.contains(feature)) ++count;
  }
  return count;
}

aCategoryDecision ChoosePhonemeCategory(aPhonemeFeatureSet& set) {
  const unsigned k = CountPhonemeFeatures(set, CategoryFeatures());
  // A single category is accepted as it stands, even silence, without weighing the evidence.
  if (k == 1) return categoryPresent;
  const unsigned c = CountPhonemeFeatures(set, ConsonantEvidenceFeatures());
  const unsigned v = CountPhonemeFeatures(set, VowelEvidenceFeatures());
  // On a tie the set is left untouched and the result tells the caller whether it held no category
  // or several.
  if (c == v) return k == 0 ? noCategoryTie : multipleCategoryTie;
  const aPhonemeFeature chosen = v < c ? isConsonant : isVowel;
  if (k == 0) {
    set.insert(chosen);
    return chosen == isConsonant ? consonantAdded : vowelAdded;
  }
  // Silence is never chosen here. For example, isSilence, isVowel and isStop give c = 1 and v = 0,
  // so both categories are removed and isConsonant is inserted.
  for (aPhonemeFeature category : {isConsonant, isSilence, isVowel})
    if (category != chosen) RemovePhonemeFeature(set, category);
  // Keep the chosen category even if the set held only the other two.
  set.insert(chosen);
  return chosen == isConsonant ? consonantSelected : vowelSelected;
}
