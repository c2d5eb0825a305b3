// Phoneme features: names, keywords, the fixed classes and the category rule.

#include <gtest/gtest.h>

#include <cstring>

#include "common/phonemes/phoneme_features.h"

namespace {

// Checks the phoneme feature helpers against fixed expectations: the image and keyword of a
// feature, the lookup back from a keyword, the size and sample members of the fixed classes, and
// the rule that settles a set's category. Set builds the feature sets that the category and
// removal tests start from and compare with. The category rule both changes the set it is given
// and returns a decision, so its cases check the two together.
aPhonemeFeatureSet Set(std::initializer_list<aPhonemeFeature> features) {
  aPhonemeFeatureSet set;
  for (aPhonemeFeature f : features) set.insert(f);
  return set;
}

TEST(PhonemeFeatures, NamesAndKeywordsRoundTrip) {
  for (uint32_t m = firstPhonemeFeature; m <= lastPhonemeFeature; ++m) {
    const auto feature = static_cast<aPhonemeFeature>(m);
    const char* keyword = PhonemeFeatureKeyword(feature);
    // isTone has an empty keyword, and a lookup of length 0 finds nothing, so it cannot make the
    // round trip.
    if (feature == isTone) {
      EXPECT_STREQ(keyword, "");
      continue;
    }
    aPhonemeFeature found{};
    ASSERT_TRUE(PhonemeFeatureFromKeyword(keyword, std::strlen(keyword), found)) << keyword;
    EXPECT_EQ(found, feature);
  }
  EXPECT_EQ(PhonemeFeatureImage(isMidDepthVowel), "isMidDepthVowel");
  EXPECT_STREQ(PhonemeFeatureKeyword(isMidDepthVowel), "MID_DEPTH");
  EXPECT_EQ(PhonemeFeatureImage(aPhonemeFeature(0)), "??? aPhonemeFeature = 0 ???");
  EXPECT_EQ(PhonemeFeatureImage(aPhonemeFeature(55)), "??? aPhonemeFeature = 55 ???");
}

TEST(PhonemeFeatures, KeywordsAreExactAndCaseSensitive) {
  aPhonemeFeature found{};
  EXPECT_FALSE(PhonemeFeatureFromKeyword("stop", 4, found));
  EXPECT_FALSE(PhonemeFeatureFromKeyword("STO", 3, found));
  EXPECT_FALSE(PhonemeFeatureFromKeyword("", 0, found));
  // The length ends the keyword, not a terminator: the first 9 characters of HIGH_TONE|X are
  // HIGH_TONE, so a keyword can be looked up in place inside a longer text.
  EXPECT_TRUE(PhonemeFeatureFromKeyword("HIGH_TONE|X", 9, found));
  EXPECT_EQ(found, isHighTone);
  EXPECT_TRUE(PhonemeFeatureFromKeyword("HIGH", 4, found));
  EXPECT_EQ(found, isHighVowel);
}

TEST(PhonemeFeatures, ClassesHoldTheirMembers) {
  struct aCase {
    const aPhonemeFeatureSet& featureClass;
    unsigned size;
    aPhonemeFeature inside, outside;
  };
  const aCase cases[] = {
      {CategoryFeatures(), 3, isVowel, isAlveolar},
      {ConsonantEvidenceFeatures(), 30, isVoiced, isDiphthong},
      {VowelEvidenceFeatures(), 15, isApical, isVelar},
      {PhonFeatures(), 39, isMurmur, isFallingTone},
      {NonphonFeatures(), 9, isSyllableEnd, isCreaky},
      {ToneFeatures(), 6, isTone, isStressed},
  };
  // With the whole range in the set, the count of its features in a class is the size of that
  // class.
  aPhonemeFeatureSet all;
  all.insertRange(firstPhonemeFeature, lastPhonemeFeature);
  for (const aCase& c : cases) {
    EXPECT_EQ(CountPhonemeFeatures(all, c.featureClass), c.size);
    EXPECT_TRUE(c.featureClass.contains(c.inside));
    EXPECT_FALSE(c.featureClass.contains(c.outside));
  }
  EXPECT_EQ(CountPhonemeFeatures(all, CategoryConflictFeatures(isConsonant)), 4u);
  EXPECT_EQ(CountPhonemeFeatures(all, CategoryConflictFeatures(isVowel)), 19u);
  EXPECT_EQ(CountPhonemeFeatures(all, CategoryConflictFeatures(isSilence)), 36u);
  // isStop is not a category, so nothing conflicts with it.
  EXPECT_TRUE(CategoryConflictFeatures(isStop).isEmpty());
}

TEST(PhonemeFeatures, CategoryRule) {
  struct aCase {
    std::initializer_list<aPhonemeFeature> features;
    aCategoryDecision decision;
    aPhonemeFeatureSet after;
  };
  // Evidence can add a category, and when isConsonant and isVowel are both present it removes one:
  // isStop keeps isConsonant, isDiphthong keeps isVowel. isVoiced is consonant evidence, so
  // against isBackVowel it ends in a tie and the set stays as it was.
  const aCase cases[] = {
      {{isStop, isVoiced, isAlveolar}, consonantAdded,
       Set({isStop, isVoiced, isAlveolar, isConsonant})},
      {{isVoiced, isNasal, isLabial}, noCategoryTie, Set({isVoiced, isNasal, isLabial})},
      {{isFrontVowel, isHighVowel, isTenseVowel}, vowelAdded,
       Set({isFrontVowel, isHighVowel, isTenseVowel, isVowel})},
      {{isVoiced, isBackVowel}, noCategoryTie, Set({isVoiced, isBackVowel})},
      {{}, noCategoryTie, Set({})},
      {{isConsonant, isVowel, isStop}, consonantSelected, Set({isConsonant, isStop})},
      {{isConsonant, isVowel, isDiphthong}, vowelSelected, Set({isVowel, isDiphthong})},
      {{isConsonant, isSilence}, multipleCategoryTie, Set({isConsonant, isSilence})},
      {{isSilence}, categoryPresent, Set({isSilence})},
  };
  for (const aCase& c : cases) {
    aPhonemeFeatureSet set = Set(c.features);
    EXPECT_EQ(ChoosePhonemeCategory(set), c.decision);
    EXPECT_TRUE(set == c.after) << set.image();
  }
}

TEST(PhonemeFeatures, RemoveAndImage) {
  aPhonemeFeatureSet set = Set({isConsonant, isSonorant, isSyllableEnd});
  RemovePhonemeFeature(set, isSyllableEnd);
  RemovePhonemeFeature(set, isConsonant);
  RemovePhonemeFeature(set, isVowel);
  EXPECT_TRUE(set == Set({isSonorant}));
  // isSonorant is still in the set, yet this image shows only the braces.
  EXPECT_EQ(EmptyFlagSetImage(set), "{ }");
}

}  // namespace
