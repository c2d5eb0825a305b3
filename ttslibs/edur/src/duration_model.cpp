// Case selection and evaluation of the duration model.

#include <cmath>
#include <cstring>

#include "common/tree/phoneme.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "duration_tables.h"

namespace {

// Lies outside the 57 cases, so it must be tested before it can index theDurationCases.
constexpr int32_t silenceCase = 9999;

// The case of the current phone; sets the closure flag for consonant cases.
int32_t SelectCase(aDurationContext& c, int32_t& location) {
  location = 0;
  // "&" is also of the vowel class, so it has to be caught before the vowel test.
  if (std::strcmp(c.name, "&") == 0) return 1;
  const int32_t phoneClass = DurationPhoneClass(c.name);
  if (phoneClass == vowelClass) return 0;
  if (phoneClass >= voicedAffricateClass && phoneClass <= voicedContinuantClass) {
    // An intervocalic consonant returns before closureFlag is set, so the flag keeps the caller's
    // value.
    if (DurationPhoneClass(c.previousName) == vowelClass &&
        DurationPhoneClass(c.nextName) == vowelClass)
      return 2;
    c.closureFlag = c.name[0] != '\0' && c.name[1] == 'c' && c.name[2] == 'l' ? 1 : 0;
    // Nothing remaining outranks the place in the syllable: 2 is phrase-final, 0 onset, 1 coda.
    if (c.remaining == 0)
      location = 2;
    else if (c.syllable.vowelsBefore == 0)
      location = 0;
    else if (c.syllable.vowelsAfter == 0)
      location = 1;
    else
      RaiseDurationFailure("weird location", "", __LINE__);
    // Classes 0 to 8 fill cases 3 to 56. "tcl" in a coda gives 6 * 7 + 2 * 1 + 1 + 3 = 48.
    return 6 * phoneClass + 2 * location + c.closureFlag + 3;
  }
  if (std::strcmp(c.name, "*") == 0) return silenceCase;
  RaiseDurationFailure("get_duration (p)", "casenumber <= -1", __LINE__);
}

// The product of one case's factors from 1.0, or its default duration.
double EvaluateCase(const aDurationContext& c, int32_t caseNumber) {
  const aDurationCase& durationCase = theDurationCases[caseNumber];
  double product = 1.0;
  if (durationCase.name == nullptr) {
    get_default_dur(c, &product);
    return product;
  }
  for (const aDurationFactorEntry& entry : durationCase.factors) {
    if (entry.factor == nullptr) break;
    // The chooser's index is used unchecked, so a table must cover all the levels its chooser can
    // return.
    product *= entry.table.levels[entry.factor(c, entry.table)].value;
  }
  return product;
}

// The context of the same phone in the middle of a phrase.
void MakeMedial(aDurationContext& c) {
  c.remaining = 10;
  if (std::strcmp(c.nextName, "*") == 0) std::strcpy(c.nextName, "s");
  if (std::strcmp(c.secondNextName, "*") == 0) std::strcpy(c.secondNextName, "t");
  c.notLastInMinorPhrase = 1;
  c.notLastInMajorPhrase = 1;
}

// A weighted geometric mean: 0.1 medial and 0.2 phrase-end at weight 0.7 give about 0.162. A
// boundary outside 0 to 4 keeps the phrase-end value alone.
double Blend(double medial, double phraseEnd, const aDurationContext& c) {
  const double weight = c.boundary >= 0 && c.boundary <= 4 ? theBoundaryWeights[c.boundary] : 1.0;
  return std::pow(medial, 1.0 - weight) * std::pow(phraseEnd, weight);
}

int32_t RateIndex(const aDurationContext& c, int32_t caseNumber, int32_t location) {
  switch (caseNumber) {
    case 0:
      return c.final == 1 ? 9 : 8;
    case 1:
      return c.final == 1 ? 11 : 10;
    case 2:
      return c.stopFlag != 0 ? 2 : 4;
    default:
      // The closure test comes first, so a closure uses base 1 whatever its stopFlag.
      if (c.closureFlag != 0) return 1;
      if (c.stopFlag != 0) return 3;
      return 5 + location;
  }
}

double OutputMapping(double d) {
  // The two pieces nearly meet at 0.6 (0.4311 and 0.4295); 0.1 maps to about 0.088.
  const double mapped =
      d >= 0.6 ? 0.4002941 * d + 0.190942
               : -0.7769787 * d * d * d + 0.2254672 * d * d + 0.8587714 * d + 0.0009020929;
  return mapped < 0.02 ? 0.02 : mapped;
}

uint16_t SpeechRateOf(const aPhoneme& phoneme) {
  const aSyllable* syllable = phoneme.syllable();
  return syllable->word()->speechRateField;
}

}  // namespace

// May leave the context changed to its medial form, so a second call needs a freshly filled one.
double get_duration(aDurationContext& c, const aPhoneme& phoneme) {
  int32_t location = 0;
  const int32_t caseNumber = SelectCase(c, location);
  if (caseNumber == silenceCase) return 0.0;

  double product = EvaluateCase(c, caseNumber);
  if (caseNumber >= 3 && location == 2) {
    const double phraseEnd = product;
    MakeMedial(c);
    // Keeps the class and closure but swaps the location for coda: 50 becomes 6 * 7 + 1 + 5 = 48.
    const int32_t medialCase = 6 * ((caseNumber - 3) / 6) + c.closureFlag + 5;
    product = Blend(EvaluateCase(c, medialCase), phraseEnd, c);
  } else if (caseNumber <= 1 && c.notLastInMinorPhrase == 0 && c.remaining < 6 &&
             c.word.vowelsAfter < 2) {
    const double phraseEnd = product;
    MakeMedial(c);
    product = Blend(EvaluateCase(c, caseNumber), phraseEnd, c);
  }

  const double rate = SpeechRateOf(phoneme) / 1024.0;
  // 1024 is neutral. 1536 multiplies by the base and 512 divides by it. The original case and
  // location choose the base, even after blending.
  if (rate != 1.0)
    product *= std::pow(theRateBases[RateIndex(c, caseNumber, location)], 2.0 * (rate - 1.0));
  return OutputMapping(product);
}
