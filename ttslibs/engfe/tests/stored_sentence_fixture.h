#pragma once
// A front end over a tree with a small British inventory (R is a pseudo
// phoneme spoken as r) and a sentence built by hand in its stores, as the
// earlier steps would leave it: words with syllables and phonemes, and
// phrases over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/phoneme_inventory.h"
#include "common/tts_tree.h"
#include "engfe/english_front_end.h"
#include "engfe_test_support.h"

// One word: its text and its syllables, the first marked stressed by a
// leading "'"; "" for a word without phonemes. Vowels (a, e, i) make the
// nucleus, what comes before them the onset, after them the coda.
struct aStoredWordSpec {
  const char *orthography;
  std::vector<std::string> syllables;
  uint32_t type = 0;
  uint8_t fate = 0;
};

class aStoredSentenceFixture : public ::testing::Test {
protected:
  void SetUp() override {
    anEnglishFrontEndFiles files;
    for (aString *name : {&files.DataDirectory, &files.ComNGramFile, &files.DisambComFile, &files.DisambUncFile,
                          &files.EndingsFile, &files.FtspecBFile, &files.SupplementalSystemDictionaryFile,
                          &files.TrieFile})
      *name = "unused";
    files.SpeakMFile = theKit + "/lenggbr.speak.m";
    anEnglishFrontEndSettings settings;
    settings.EnglishVariant = BritishEnglish;
    settings.messageHandler = &messages;
    auto *inventory =
        new aPhonemeInventory(aString(TTS_TEST_DATA_DIR "/rewrite/xenggbr.phondef"), messages, false, false);
    auto *tree = new aTTSTree(100, inventory, maleVoice);
    tree->setMessageHandler(&messages);
    frontEnd = std::make_unique<anEnglishFrontEnd>(files, settings, tree);
  }

  engfecds &stores() { return frontEnd->stores; }
  aTTSTree &tree() { return *frontEnd->tree(); }

  static bool IsVowel(char Symbol) { return Symbol == 'a' || Symbol == 'e' || Symbol == 'i'; }

  aCDSWord *addWord(const aStoredWordSpec &Spec) {
    aCDSWord *word = stores().newWord();
    word->orthography = engctree::newString(stores(), Spec.orthography, 0);
    word->type = Spec.type;
    word->fate = Spec.fate;
    word->fpart = K_UNSET;
    aCDSPhoneme *previous = nullptr;
    for (const std::string &text : Spec.syllables) {
      aCDSSyllable *syllable = stores().newSyllable();
      syllable->myword = word;
      std::size_t i = 0;
      if (!text.empty() && text[0] == '\'') {
        syllable->stress = 1;
        ++i;
      }
      for (; i < text.size(); ++i) {
        aCDSPhoneme *p = stores().newPhoneme();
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
  void sentence(std::initializer_list<aStoredWordSpec> Specs) {
    for (const aStoredWordSpec &spec : Specs) addWord(spec);
    aCDSWord *lastReal = nullptr;
    for (aCDSWord *word : words) {
      word->rlast = lastReal;
      if ((word->type & (PUNCTUATION | ESCAPE)) != 0) continue;
      if (lastReal != nullptr) lastReal->rnext = word;
      lastReal = word;
    }
    stores().firstWord = words.front();
  }

  // Phrases over the sentence: each number is the count of words of one
  // minor phrase; a minor phrase in Majors starts a new major phrase.
  aCDSMajorPhrase *phrases(std::initializer_list<int> Counts, std::initializer_list<int> Majors = {}) {
    aCDSMajorPhrase *first = nullptr, *major = nullptr;
    aCDSMinorPhrase *minor = nullptr;
    std::size_t index = 0;
    int ordinal = 0;
    for (int count : Counts) {
      aCDSMinorPhrase *next = stores().newMinor();
      const bool newMajor = major == nullptr || std::find(Majors.begin(), Majors.end(), ordinal) != Majors.end();
      if (minor != nullptr) {
        minor->next = next;
        next->last = minor;
      }
      if (newMajor) {
        aCDSMajorPhrase *nextMajor = stores().newMajor();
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

  // The sentence's words along next, from the first.
  std::string wordTexts() {
    std::string text;
    for (const aCDSWord *word = stores().firstWord; word != nullptr; word = word->next)
      text += std::string(text.empty() ? "" : " ") + word->orthography;
    return text;
  }

  // A word's phonemes from first_phon to last_phon.
  static std::string Phonemes(const aCDSWord &Word) {
    std::string text;
    for (const aCDSPhoneme *p = Word.first_phon; p != nullptr; p = p->next) {
      text += p->name;
      if (p == Word.last_phon) break;
    }
    return text;
  }

  aCDSAccent *accent(aCDSWord &Word, const char *Lex, int32_t Prominence) {
    aCDSAccent *accent = stores().newAccent();
    accent->lex = Lex == nullptr ? nullptr : engctree::newString(stores(), Lex, 0);
    accent->prom = Prominence;
    Word.accent = accent;
    Word.fate |= ACCENTED;
    return accent;
  }

  aMessageList messages{true};
  std::unique_ptr<anEnglishFrontEnd> frontEnd;
  std::vector<aCDSWord *> words;
};
