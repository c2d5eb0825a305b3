// The two syllabifiers of the older multilingual front end.

#include "oldmlfe/mlvsyllb.h"

#include <iostream>
#include <string>

#include "common/phonemes/phoneme_features.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

// Divides the phonemes of a word into syllables with onset, nucleus and coda, using a small state
// machine. vSyllabify finds the boundaries from phoneme features and marks, while
// vsyllabifySpecified splits only at marked phonemes. Both choose a state for each phoneme and let
// applyRule record it in the open syllable, whose voicing flag tells whether the vocalic part can
// still grow. finishLast completes the final syllable and writes the counts to the word; after an
// error, stop reports the phoneme instead and the counts are not written.
struct aSyllabifier::anOpenSyllable {
  aMLCDSWord* word;
  aMLCDSSyllable* syllable;
  bool voicing;
};

namespace {

// The phoneme after a word's last one: where its phonemes end.
aMLCDSPhoneme* EndPhoneme(const aMLCDSWord* word) {
  // Without a last phoneme, the first one of the next word serves as the limit, and null means
  // running to the end of the list.
  if (word->last_phon != nullptr) return word->last_phon->next;
  return word->rnext != nullptr ? word->rnext->first_phon : nullptr;
}

// Derives the outer limits from the parts: the onset or else the nucleus gives the start, the coda
// or else the nucleus gives the end. It must run after the last phoneme of the syllable has been
// recorded.
void Finish(aMLCDSSyllable* s, aMLCDSWord* word) {
  s->start = s->ons_start != nullptr ? s->ons_start : s->nucl_start;
  s->end = s->cod_end != nullptr ? s->cod_end : s->nucl_end;
  s->myword = word;
}

}  // namespace

bool aSyllabifier::has(const aMLCDSPhoneme* p, int feature) const {
  return inventory.definition(static_cast<char>(p->name))->hasFeature(static_cast<aPhonemeFeature>(feature));
}

// The mark can come from the individual phoneme or from its definition in the inventory.
bool aSyllabifier::isMarked(const aMLCDSPhoneme* p) const { return p->isSyllableEnd != 0 || has(p, isSyllableEnd); }

bool aSyllabifier::canBeginNucleus(const aMLCDSPhoneme* p) const {
  return has(p, isVowel) || has(p, isNuclear) || (has(p, isSonorant) && p->last != nullptr && has(p->last, isVowel));
}

bool aSyllabifier::canFollowNucleus(const aMLCDSPhoneme* p) const { return has(p, isVowel) || !has(p, isNuclear); }

// Every single consonant before a vowel is taken as a legal onset; clusters
// are split before their last consonant.
bool aSyllabifier::opensOnset(const aMLCDSPhoneme* p) const {
  const aMLCDSPhoneme* q = p->next;
  return !isMarked(p) && q != nullptr && !isMarked(q) && has(q, isVowel);
}

// A syllable starts after a marked phoneme, at a vowel that has a predecessor, or at a phoneme
// that opens an onset. vSyllabify does not ask this in the onset state, so the vowel after an
// onset stays with it.
bool aSyllabifier::startsSyllable(const aMLCDSPhoneme* p) const {
  return (p->last != nullptr && (isMarked(p->last) || has(p, isVowel))) || opensOnset(p);
}

// Gives the state for a phoneme within the same syllable; starting a new one is left to the
// callers. The error state is never left, and nothing leads back to the onset.
int32_t aSyllabifier::nextSyllabifierState(int32_t state, const aMLCDSPhoneme* p) const {
  if (p == nullptr) return errorState;
  switch (state) {
    case onsetState:
      // A marked phoneme ends its syllable, so it has to serve as the nucleus even if it could not
      // normally begin one.
      return canBeginNucleus(p) || isMarked(p) ? nucleusState : onsetState;
    case nucleusState:
    case codaState:
      return canFollowNucleus(p) ? codaState : errorState;
    case errorState:
      return errorState;
    default:
      std::cerr << "[mlvsyllb.nextSyllabifierState]  Error:  Unknown State " << state << '\n';
      return errorState;
  }
}

// The onset, nucleus or coda rule; false in the error state.
bool aSyllabifier::applyRule(anOpenSyllable& open, int32_t state, aMLCDSPhoneme* p) const {
  aMLCDSSyllable* s = open.syllable;
  switch (state) {
    case onsetState:
      if (s->ons_start == nullptr) s->ons_start = p;
      s->ons_end = p;
      open.voicing = false;
      break;
    case nucleusState:
      if (s->nucl_start == nullptr) s->nucl_start = p;
      if (s->vocstart == nullptr) s->vocstart = p;
      s->vocend = p;
      s->nucl_end = p;
      if (s->vowel == nullptr && has(p, isVowel)) s->vowel = p;
      // A stress of 0 counts as not yet set, and a lower number replaces a higher one: 2 followed
      // by 1 leaves 1. Stress 1 also makes this the accented syllable of the word, and a later
      // such syllable replaces an earlier one.
      if (s->stress == 0 || s->stress > p->stress) s->stress = p->stress;
      if (s->stress == 1) open.word->acc_syl = s;
      open.voicing = true;
      break;
    case codaState:
      if (s->cod_start == nullptr) s->cod_start = p;
      s->cod_end = p;
      // Sonorants directly after the nucleus extend the vocalic part, and the first other
      // consonant ends it for good. With the coda n, t, l it ends at n.
      if (open.voicing && has(p, isSonorant))
        s->vocend = p;
      else if (!has(p, isSonorant))
        open.voicing = false;
      break;
    default:
      return false;
  }
  // Phoneme, syllable and accent are linked to each other here. If several phonemes have accents,
  // the syllable keeps the last one.
  p->syl = s;
  if (p->accent != nullptr) {
    p->accent->syl = s;
    s->accent = p->accent;
  }
  return true;
}

// Reports the phoneme and makes the open syllable the last one of the word. The phoneme and
// syllable counts keep the values they had before.
void aSyllabifier::stop(anOpenSyllable& open, aMLCDSPhoneme* p, uint16_t number, const char* where) const {
  const aMLCDSWord* word = open.word;
  messages.addMessage(aMessage(number, errorSeverity,
                               std::string("[mlvsyllb.") + where +
                                   "]  The phoneme %(1) can not be linked correctly.  The syllabification of word "
                                   "\"%(2)\" has therefore been terminated.",
                               TTS_HERE, std::string(1, static_cast<char>(p->name)),
                               word->orthography != nullptr ? word->orthography : ""));
  open.word->last_syl = open.syllable;
}

void aSyllabifier::finishLast(anOpenSyllable& open, uint32_t phonemes, uint32_t syllables) const {
  aMLCDSSyllable* s = open.syllable;
  // A last syllable made up of onset consonants alone has them moved to the nucleus. For s and t,
  // both become nucleus and vocalic part, and the vowel stays null.
  if (s->nucl_start == nullptr && s->ons_start != nullptr) {
    s->nucl_start = s->ons_start;
    s->nucl_end = s->ons_end;
    s->ons_start = s->ons_end = nullptr;
  }
  if (s->vocstart == nullptr) s->vocstart = s->nucl_start;
  if (s->vocend == nullptr) s->vocend = s->nucl_end;
  // The vowel may still be missing, so the vocalic part is searched from its start to its end for
  // the first one.
  if (s->vowel == nullptr && s->vocstart != nullptr)
    for (aMLCDSPhoneme* p = s->vocstart; p != nullptr; p = p->next) {
      if (has(p, isVowel)) {
        s->vowel = p;
        break;
      }
      if (p == s->vocend) break;
    }
  Finish(s, open.word);
  open.word->last_syl = s;
  open.word->nphon = static_cast<int32_t>(phonemes);
  open.word->nsyl = static_cast<int32_t>(syllables);
}

// For t, a, p, a with unmarked, non-sonorant, non-nuclear consonants, t is onset and a is nucleus.
// Then p opens an onset before the second vowel, so a new syllable starts, giving 2 syllables and
// 4 phonemes.
void aSyllabifier::vSyllabify(aMLCDSWord* word) const {
  if (word->first_phon == nullptr) return;
  anOpenSyllable open{word, stores.newSyllable(), false};
  open.syllable->myword = word;
  word->first_syl = word->last_syl = open.syllable;
  int32_t state = onsetState;
  uint32_t phonemes = 0, syllables = 1;
  const aMLCDSPhoneme* end = EndPhoneme(word);
  for (aMLCDSPhoneme* p = word->first_phon; p != nullptr && p != end; p = p->next) {
    if (state == onsetState) {
      state = nextSyllabifierState(state, p);
    } else if (startsSyllable(p)) {
      // The old syllable is completed before the new one is linked behind it, because
      // open.syllable is the only handle on it here.
      Finish(open.syllable, word);
      open.syllable = stores.newLinkedSyllable(open.syllable, nullptr);
      open.syllable->myword = word;
      ++syllables;
      state = canBeginNucleus(p) ? nucleusState : onsetState;
    } else {
      state = nextSyllabifierState(state, p);
    }
    if (!applyRule(open, state, p)) return stop(open, p, 43901, "vSyllabify");
    ++phonemes;
  }
  finishLast(open, phonemes, syllables);
}

// A word may begin with a vowel, in which case the machine starts in the nucleus state with
// voicing on.
void aSyllabifier::vsyllabifySpecified(aMLCDSWord* word) const {
  if (word->first_phon == nullptr) return;
  const bool vowelFirst = has(word->first_phon, isVowel);
  anOpenSyllable open{word, stores.newSyllable(), vowelFirst};
  open.syllable->myword = word;
  word->first_syl = word->last_syl = open.syllable;
  int32_t state = vowelFirst ? nucleusState : onsetState;
  uint32_t phonemes = 0, syllables = 1;
  const aMLCDSPhoneme* end = EndPhoneme(word);
  aMLCDSPhoneme* p = word->first_phon;
  while (p != nullptr && p != end) {
    if (!applyRule(open, state, p)) return stop(open, p, 43902, "vsyllabifySpecified");
    // A mark in the onset state is ignored, because the syllable has no nucleus yet.
    const bool boundary = state != onsetState && isMarked(p);
    ++phonemes;
    p = p->next;
    // Stopping here keeps a mark on the last phoneme from opening an empty syllable.
    if (p == nullptr || p == end) break;
    if (boundary) {
      Finish(open.syllable, word);
      open.syllable = stores.newLinkedSyllable(open.syllable, nullptr);
      open.syllable->myword = word;
      ++syllables;
      state = has(p, isVowel) ? nucleusState : onsetState;
      open.voicing = false;
    } else if (state == onsetState && has(p, isVowel)) {
      state = nucleusState;
    } else if (state == nucleusState && has(p, isConsonant)) {
      state = codaState;
    } else if (state == codaState && has(p, isVowel)) {
      state = errorState;
    }
  }
  finishLast(open, phonemes, syllables);
}
