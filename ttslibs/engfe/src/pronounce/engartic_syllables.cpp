// The syllables of an American word's phonemes, and the context variants
// of "r", "l" and "yU" that an inventory may define.

#include <iostream>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/engartic.h"
#include "engfe/pronounce/talvobet.h"
#include "pronounce/syllable_rules.h"

namespace {

// Divides a word's phoneme chain into linked syllables with onset, nucleus and coda, then renames
// "r", "l" and "yU" according to their surroundings. A small state machine does the division; the
// language-dependent decisions come through a rules record, so syllabify itself knows no American
// phonemes. Syllables must be built before fixUpRLU runs, because its coda variants depend on the
// syllable links set here. Both walks stop at the word's last phoneme where one is set, since the
// chain may run on into the next word.
constexpr uint32_t syllableTrace = 0x10;
// A word longer than this is cut at its next syllable boundary.
constexpr int32_t maximumWordPhonemes = 240;
// The tree transfer finds a phoneme in its syllable by walking at most ten
// of the syllable's phonemes: a longer run (a transcription's string of
// consonants) is cut into syllables of this many.
constexpr int32_t longestSyllable = 10;

aTalvobetClass SyllableClass(const aCDSPhoneme* phoneme) {
  const aTalvobetSymbol* symbol = TalvobetSymbol(phoneme->name);
  // An unknown symbol becomes "other", which NextState turns into an error.
  return symbol != nullptr ? symbol->syllableClass : talvobetOther;
}

aSyllableClass AmericanClass(const aSyllableRules&, const aCDSPhoneme* phoneme) {
  switch (SyllableClass(phoneme)) {
    case talvobetVowel: return syllableVowel;
    case talvobetConsonant: return syllableConsonant;
    default: return syllableOther;
  }
}

// Only these pairs open a syllable together. For "s" and "t" between vowels the answer is false,
// so "s" closes the first syllable and "t" alone opens the next.
bool IsOnsetPair(char first, char second) {
  switch (first) {
    case 'T': case 'd': case 't': return second == 'r' || second == 'w';
    case 'b': case 'f': case 'g': case 'p': return second == 'l' || second == 'r';
    case 'k': return second == 'l' || second == 'r' || second == 'w';
    default: return false;
  }
}

// Whether the phoneme, following a nucleus or a coda, begins a syllable.
bool IsSyllableStart(const aSyllableRules&, const aCDSPhoneme* phoneme) {
  // A boundary written in the pronunciation wins over the consonant rules below. A vowel always
  // starts a syllable here, because a nucleus holds just one phoneme.
  if (phoneme->last != nullptr && ((phoneme->last->type & SYLLEND) != 0 || SyllableClass(phoneme) == talvobetVowel))
    return true;
  int consonants = 0;
  // Counts the consonants up to the next vowel. The scan gives up at the end of the chain, at a
  // phoneme flagged SYLLEND or at a third consonant, and the phoneme then stays in the coda.
  for (const aCDSPhoneme* p = phoneme;; p = p->next) {
    if (p == nullptr || (p->type & SYLLEND) != 0) return false;
    if (SyllableClass(p) == talvobetVowel) break;
    if (++consonants == 3) return false;
  }
  // A single consonant goes with the following vowel, except "N", which stays in the coda.
  if (consonants == 1) return phoneme->name != 'N';
  return consonants == 2 && IsOnsetPair(phoneme->name, phoneme->next->name);
}

// A syllable of consonants alone has them as its nucleus.
void CloseSyllable(aCDSSyllable* syllable) {
  // Needs at least one phoneme in the syllable, or start and end would stay null. A second call
  // changes nothing, which syllabify relies on after truncating a word.
  if (syllable->nucl_start == nullptr && syllable->ons_start != nullptr) {
    syllable->nucl_start = syllable->ons_start;
    syllable->nucl_end = syllable->ons_end;
    syllable->ons_start = syllable->ons_end = nullptr;
  }
  if (syllable->vocstart == nullptr) syllable->vocstart = syllable->nucl_start;
  if (syllable->vocend == nullptr) syllable->vocend = syllable->nucl_end;
  syllable->start = syllable->ons_start != nullptr ? syllable->ons_start : syllable->nucl_start;
  syllable->end = syllable->cod_end != nullptr ? syllable->cod_end : syllable->nucl_end;
}

enum aSyllableState { onsetState, nucleusState, codaState, newSyllableState, errorState };

// The flag comes from the symbol's type, copied when the phoneme was built.
bool HasSonorantFlag(const aSyllableRules&, const aCDSPhoneme* phoneme) { return (phoneme->type & SONORANT) != 0; }

constexpr aSyllableRules americanRules = {nullptr, AmericanClass, IsSyllableStart, HasSonorantFlag,
                                          "[engartic.buildSyllables] ", 37123, 37124};

// A vowel after a nucleus or coda is an error here: the caller must have recognized the syllable
// start and set newSyllableState first. That state accepts the same classes as onsetState.
aSyllableState NextState(aSyllableState state, aSyllableClass syllableClass) {
  switch (state) {
    case onsetState:
    case newSyllableState:
      return syllableClass == syllableVowel ? nucleusState
             : syllableClass == syllableConsonant ? onsetState
                                                  : errorState;
    case nucleusState:
    case codaState:
      return syllableClass == syllableConsonant ? codaState : errorState;
    default:
      return errorState;
  }
}

}  // namespace

void engartic::buildSyllables(aCDSWord* word) { syllabify(word, americanRules); }

void engartic::syllabify(aCDSWord* word, const aSyllableRules& rules) {
  if (word->first_phon == nullptr) return;
  // The exclusive end of the walk: what follows the last phoneme if that is known, otherwise the
  // next word's first phoneme, otherwise the end of the chain.
  const aCDSPhoneme* end = word->last_phon != nullptr ? word->last_phon->next
                           : word->rnext != nullptr   ? word->rnext->first_phon
                                                      : nullptr;
  aCDSSyllable* syllable = frontEndField.stores.newSyllable();
  syllable->myword = word;
  word->first_syl = syllable;
  int32_t phonemes = 0;
  int32_t syllables = 1;
  bool voiced = false;
  int32_t syllablePhonemes = 0;
  aSyllableState state = onsetState;
  for (aCDSPhoneme* p = word->first_phon; p != nullptr && p != end; p = p->next) {
    // The length limit applies in every state, the start rule only once a nucleus exists. Twelve
    // consonants in a row thus give syllables of ten and two.
    if (syllablePhonemes == longestSyllable ||
        ((state == nucleusState || state == codaState) && rules.startsSyllable(rules, p))) {
      // Tested only at a syllable start, so a word may pass 240 phonemes before it is cut, and the
      // cut never splits a syllable.
      if (phonemes >= maximumWordPhonemes) {
        report(aMessage(rules.tooLongNumber, errorSeverity,
                        std::string(rules.operation) +
                            "The word \"%(1)\" has a pronunciation requiring 240 or more "
                        "phonemes; the pronunciation has been truncated after phoneme %(2) and the word's "
                        "syllabification has therefore been prematurely terminated.",
                        TTS_HERE, word->orthography != nullptr ? word->orthography : "", SignedImage(phonemes)));
        CloseSyllable(syllable);
        // CloseSyllable has to come first, as it sets the end used here. The phoneme now at hand
        // and those after it are left out of the word.
        word->last_phon = syllable->end;
        syllable->end->next = nullptr;
        break;
      }
      CloseSyllable(syllable);
      aCDSSyllable* next = frontEndField.stores.newSyllable();
      next->myword = word;
      next->last = syllable;
      syllable->next = next;
      syllable = next;
      ++syllables;
      syllablePhonemes = 0;
      state = newSyllableState;
    }
    state = NextState(state, rules.classOf(rules, p));
    switch (state) {
      case onsetState:
        syllable->ons_end = p;
        if (syllable->ons_start == nullptr) syllable->ons_start = p;
        // Clears what the previous syllable left behind, so voicing counts only from this
        // syllable's own nucleus.
        voiced = false;
        break;
      case nucleusState:
        syllable->vocstart = syllable->vocend = syllable->nucl_start = syllable->nucl_end = p;
        syllable->stress = p->stress;
        // If several vowels carry stress 1, the last of them decides.
        if (p->stress == 1) word->acc_syl = syllable;
        voiced = true;
        break;
      case codaState:
        syllable->cod_end = p;
        if (syllable->cod_start == nullptr) syllable->cod_start = p;
        // The voiced stretch grows over sonorants directly after the vowel and ends for good at
        // the first other consonant. With vowel, sonorant, non-sonorant, sonorant, vocend stays on
        // the first sonorant.
        if (voiced && rules.isSonorant(rules, p))
          syllable->vocend = p;
        else
          voiced = false;
        break;
      default:
        report(aMessage(rules.unlinkedNumber, errorSeverity,
                        std::string(rules.operation) +
                            "The phoneme %(1) can not be linked correctly.  The syllabification "
                        "of word \"%(2)\" has therefore been terminated.",
                        TTS_HERE, CharacterImage(p->name), word->orthography != nullptr ? word->orthography : ""));
        // The counts cover the phonemes before the failing one; the word keeps the syllables made
        // so far.
        word->last_syl = syllable;
        word->nphon = phonemes;
        word->nsyl = syllables;
        return;
    }
    // This back link is what lets fixUpRLU and removeGlide find a phoneme's onset and coda.
    p->syl = syllable;
    ++phonemes;
    ++syllablePhonemes;
  }
  CloseSyllable(syllable);
  word->last_syl = syllable;
  word->nphon = phonemes;
  word->nsyl = syllables;
}

void engartic::fixUpRLU(aCDSWord* word) {
  const bool trace = traces(syllableTrace);
  if (word->first_phon == nullptr) {
    if (trace) std::cerr << "[engartic.fixUpRLU] Ended; no phonemes below W exist." << std::endl;
    return;
  }
  if (trace)
    std::cerr << "[engartic.fixUpRLU] Entered for = \"" << (word->orthography != nullptr ? word->orthography : "")
              << "\"; phonemes = " << word->nphon << "." << std::endl;
  // Holds the original name of the preceding phoneme in this word. The blank at the start keeps a
  // "y" that ends the previous word from merging with this word's first "U".
  char before = ' ';
  for (aCDSPhoneme* p = word->first_phon; p != nullptr; p = p->next) {
    const char old = p->name;
    if (old == 'U' && before == 'y' && p->last != nullptr) {
      removeGlide(word, p);
      // Comes before the coda rule, so an "r" or "l" between vowels gets this variant even when it
      // closes a syllable. The left neighbour is looked up under its present name, perhaps already
      // "4", so the inventory must define the variants too.
      if (trace) std::cerr << "[engartic.fixUpRLU] Phoneme sequence /yU/ was changed to /4/." << std::endl;
    } else if ((old == 'r' || old == 'l') && p != word->first_phon && p->next != nullptr && p->last != nullptr &&
               inventoryField->definition(p->last->name)->hasFeature(isVowel) &&
               inventoryField->definition(p->next->name)->hasFeature(isVowel)) {
      p->name = old == 'l' ? '1' : '2';
      if (trace)
        std::cerr << "[engartic.fixUpRLU] Phoneme /" << old << "/ was changed to /" << p->name << "/ in the context /"
                  << p->last->name << old << p->next->name << "/." << std::endl;
    } else if ((old == 'r' || old == 'l') && p->syl != nullptr && p->syl->cod_start != nullptr) {
      // Walks the coda to learn whether the phoneme is in it; an "r" or "l" in an onset is not
      // found and keeps its name.
      for (const aCDSPhoneme* c = p->syl->cod_start; c != nullptr; c = c->next) {
        if (c == p) {
          p->name = old == 'l' ? 'L' : '9';
          if (trace)
            std::cerr << "[engartic.fixUpRLU] Coda phoneme /" << old << "/ was changed to /" << p->name << "/."
                      << std::endl;
          break;
        }
        if (c == p->syl->cod_end) break;
      }
    }
    before = old;
    if (p == word->last_phon) break;
  }
  if (trace) std::cerr << "[engartic.fixUpRLU] Ended; phonemes = " << word->nphon << std::endl;
}

// Lets the vowel take the glide's place in the chain and in the syllable. The vowel must have a
// predecessor, which the caller checks.
void engartic::removeGlide(aCDSWord* word, aCDSPhoneme* vowel) {
  aCDSPhoneme* glide = vowel->last;
  vowel->name = '4';
  vowel->last = glide->last;
  if (glide->last != nullptr) glide->last->next = vowel;
  if (word->first_phon == glide) word->first_phon = vowel;
  if (aCDSSyllable* syllable = glide->syl; syllable != nullptr) {
    // For "yU" the onset becomes empty and the syllable's start moves to the vowel below; for
    // "kyU" the onset shrinks to "k" and the start stays.
    if (syllable->ons_start == glide && syllable->ons_end == glide) {
      syllable->ons_start = syllable->ons_end = nullptr;
    } else if (syllable->ons_end == glide) {
      syllable->ons_end = glide->last;
    }
    for (aCDSPhoneme** pointer : {&syllable->start, &syllable->vocstart, &syllable->nucl_start})
      if (*pointer == glide) *pointer = vowel;
  }
  // Keeps the count equal to the chain's length; the number of syllables does not change.
  --word->nphon;
}
