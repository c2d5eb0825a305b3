#pragma once
// Builds a sentence in the English front end's stores by hand, as the
// earlier steps would leave it: words with syllables and phonemes, the
// chains of words, and phrases over them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engfe/tagging/sentence_store.h"

// One word: its text and its syllables, the first marked stressed by a
// leading "'"; none for a word without phonemes. Vowels (a, e, i) make the
// nucleus, what comes before them the onset, after them the coda.
struct aStoredWordSpec {
  const char *orthography;
  std::vector<std::string> syllables;
  uint32_t type = 0;
  uint8_t fate = 0;
};

class aStoredSentenceBuilder {
public:
  explicit aStoredSentenceBuilder(engfecds &Stores) : stores(Stores) {}

  static bool IsVowel(char Symbol) { return Symbol == 'a' || Symbol == 'e' || Symbol == 'i'; }

  aCDSWord *addWord(const aStoredWordSpec &Spec) {
    aCDSWord *word = stores.newWord();
    word->orthography = engctree::newString(stores, Spec.orthography, 0);
    word->type = Spec.type;
    word->fate = Spec.fate;
    word->fpart = K_UNSET;
    aCDSPhoneme *previous = nullptr;
    for (const std::string &text : Spec.syllables) {
      aCDSSyllable *syllable = stores.newSyllable();
      syllable->myword = word;
      std::size_t i = 0;
      if (!text.empty() && text[0] == '\'') {
        syllable->stress = 1;
        ++i;
      }
      for (; i < text.size(); ++i) {
        aCDSPhoneme *p = stores.newPhoneme();
        p->name = text[i];
        p->syl = syllable;
        p->stress = syllable->stress;
        p->last = previous;
        if (previous != nullptr) previous->next = p;
        previous = p;
        if (syllable->start == nullptr) syllable->start = p;
        syllable->end = p;
        if (IsVowel(p->name)) {
          if (syllable->nucl_start == nullptr) syllable->nucl_start = syllable->vowel = syllable->vocstart = p;
          syllable->nucl_end = syllable->vocend = p;
        } else if (syllable->nucl_start == nullptr) {
          if (syllable->ons_start == nullptr) syllable->ons_start = p;
          syllable->ons_end = p;
        } else {
          if (syllable->cod_start == nullptr) syllable->cod_start = p;
          syllable->cod_end = p;
        }
        if (word->first_phon == nullptr) word->first_phon = p;
        word->last_phon = p;
        ++word->nphon;
      }
      if (word->last_syl != nullptr) {
        word->last_syl->next = syllable;
        syllable->last = word->last_syl;
      } else {
        word->first_syl = syllable;
      }
      word->last_syl = syllable;
      ++word->nsyl;
    }
    if (!words.empty()) {
      words.back()->next = word;
      word->last = words.back();
    }
    words.push_back(word);
    return word;
  }

  // The words along next and, for the real ones, rnext; the first word
  // becomes the sentence's.
  void sentence(const std::vector<aStoredWordSpec> &Specs) {
    for (const aStoredWordSpec &spec : Specs) addWord(spec);
    aCDSWord *lastReal = nullptr;
    for (aCDSWord *word : words) {
      word->rlast = lastReal;
      if ((word->type & (PUNCTUATION | ESCAPE)) != 0) continue;
      if (lastReal != nullptr) lastReal->rnext = word;
      lastReal = word;
    }
    stores.firstWord = words.front();
  }

  // Phrases over the sentence: each number is the count of words of one
  // minor phrase; a minor phrase in Majors starts a new major phrase.
  aCDSMajorPhrase *phrases(const std::vector<int> &Counts, const std::vector<int> &Majors = {}) {
    aCDSMajorPhrase *first = nullptr, *major = nullptr;
    aCDSMinorPhrase *minor = nullptr;
    std::size_t index = 0;
    int ordinal = 0;
    for (int count : Counts) {
      aCDSMinorPhrase *next = stores.newMinor();
      const bool newMajor = major == nullptr || std::find(Majors.begin(), Majors.end(), ordinal) != Majors.end();
      if (minor != nullptr) {
        minor->next = next;
        next->last = minor;
      }
      if (newMajor) {
        aCDSMajorPhrase *nextMajor = stores.newMajor();
        if (major != nullptr) {
          major->next = nextMajor;
          nextMajor->last = major;
        } else {
          first = nextMajor;
          nextMajor->type = INITIAL;
          next->type = INITIAL;
        }
        nextMajor->initial = next;
        nextMajor->start = words[index];
        major = nextMajor;
      }
      next->major = major;
      next->start = words[index];
      for (int i = 0; i < count; ++i) words[index++]->minor = next;
      next->end = words[index - 1];
      major->end = next->end;
      major->final = next;
      minor = next;
      ++ordinal;
    }
    minor->type |= TERMINAL;
    return first;
  }

  engfecds &stores;
  std::vector<aCDSWord *> words;
};
