// The syllables of a British word: the class of each phoneme and the onsets
// that may begin a syllable come from the features of its definition.

#include "common/phonemes/phoneme_inventory.h"
#include "engfe/pronounce/engartic.h"
#include "engfe/tagging/sentence_store.h"
#include "pronounce/syllable_rules.h"

namespace {

// Works out the class of a phoneme and whether a syllable may begin at it, from the features the
// inventory holds under the phoneme's name. buildSyllablesUK packs the inventory and these tests
// into one rules object and hands it to syllabify. The start test also reads the neighbours
// through last and next, so the word's phonemes must be linked, and any SYLLEND marks set, before
// it runs.
bool Has(const aSyllableRules& rules, const aCDSPhoneme* phoneme, aPhonemeFeature feature) {
  return rules.inventory->definition(phoneme->name)->hasFeature(feature);
}

aSyllableClass BritishClass(const aSyllableRules& rules, const aCDSPhoneme* phoneme) {
  if (Has(rules, phoneme, isVowel) || Has(rules, phoneme, isSilence)) return syllableVowel;
  return Has(rules, phoneme, isConsonant) ? syllableConsonant : syllableOther;
}

bool BritishSonorant(const aSyllableRules& rules, const aCDSPhoneme* phoneme) {
  return Has(rules, phoneme, isSonorant);
}

bool IsSyllableStartRule(const aSyllableRules& rules, const aCDSPhoneme* phoneme) {
  return IsSyllableStartUK(*rules.inventory, phoneme);
}

}  // namespace

bool IsSyllableStartUK(const aPhonemeInventory& inventory, const aCDSPhoneme* phoneme) {
  const auto has = [&inventory](const aCDSPhoneme* p, aPhonemeFeature feature) {
    return inventory.definition(p->name)->hasFeature(feature);
  };
  if (phoneme->last != nullptr && (phoneme->last->type & SYLLEND) != 0) return true;
  // Tested before the phoneme's own SYLLEND, so that a syllable of a single vowel still counts as
  // a start, while a consonant that ends its syllable does not.
  if (has(phoneme, isVowel)) return true;
  if ((phoneme->type & SYLLEND) != 0) return false;
  const aCDSPhoneme* next = phoneme->next;
  if (next == nullptr || (next->type & SYLLEND) != 0) return false;
  if (has(next, isVowel)) return !(has(phoneme, isVelar) && has(phoneme, isNasal));
  // Only onsets of two consonants pass from here on: at the first phoneme of "str" a third
  // consonant follows, so the answer is false.
  const aCDSPhoneme* after = next->next;
  if (after == nullptr || (after->type & SYLLEND) != 0 || has(after, isConsonant)) return false;
  if (!has(next, isSonorant)) return false;
  enum { lateral, rLike, wLike } kind;
  if (has(next, isLateral))
    kind = lateral;
  else if (has(next, isRetroflex))
    kind = rLike;
  else if (has(next, isGlide) && has(next, isLabial))
    kind = wLike;
  else
    return false;
  const bool voiced = has(phoneme, isVoiced);
  if (has(phoneme, isStop)) {
    if (has(phoneme, isVelar)) return voiced ? kind != wLike : true;
    if (has(phoneme, isAlveolar)) return kind != lateral;
    if (has(phoneme, isLabial)) return kind != wLike;
    return false;
  }
  // A voiceless dental fricative that is also labial may open with l or r ("fl", "fr"), one that
  // is not with r or w ("thr", "thw").
  if (has(phoneme, isFricative) && has(phoneme, isDental) && !voiced)
    return has(phoneme, isLabial) ? kind != wLike : kind != lateral;
  return false;
}

void engartic::buildSyllablesUK(aCDSWord* word) {
  const aSyllableRules rules = {inventoryField, BritishClass, IsSyllableStartRule, BritishSonorant,
                                "[engartic.buildSyllablesUK] ", 37125, 37126};
  syllabify(word, rules);
}
