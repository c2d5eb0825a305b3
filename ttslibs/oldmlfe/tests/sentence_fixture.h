#pragma once
// A sentence built by hand in the stores, with a tree of a toy inventory,
// for the escape, phrase and transfer tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"
#include "mlfe_test_support.h"
#include "oldmlfe/fsm2word.h"
#include "oldmlfe/mlfe_flag_tables.h"
#include "oldmlfe/mlfecds.h"

// '*' silence, 'a' and 'i' vowels, 't' a stop, 'n' a sonorant.
inline aPhonemeInventory* SentenceInventory() {
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, std::initializer_list<aPhonemeFeature> features) {
    result.definitions[static_cast<unsigned char>(symbol)] = TestPhonemeDefinition(symbol, features);
    ++result.phonemeDefinitions;
  };
  add('*', {isSilence});
  add('a', {isVowel, isSonorant});
  add('i', {isVowel, isSonorant});
  add('t', {isConsonant, isStop});
  add('n', {isConsonant, isSonorant, isNasal});
  result.language = "test";
  return new aPhonemeInventory(aString("test.phondef"), result);
}

class SentenceTest : public ::testing::Test {
 protected:
  SentenceTest() { tree.setMessageHandler(&treeMessages); }

  // A word whose syllables are the space-separated groups of `syllables`;
  // in each group the first vowel is the nucleus, what precedes it the
  // onset and what follows it the coda.
  aMLCDSWord* word(const char* orthography, const std::string& syllables = "ta") {
    aMLCDSWord* w = append(orthography, 0);
    aMLCDSPhoneme* last = nullptr;
    aMLCDSSyllable* syllable = nullptr;
    for (std::size_t at = 0; at <= syllables.size(); ++at) {
      const std::size_t end = syllables.find(' ', at);
      const std::string group = syllables.substr(at, end == std::string::npos ? std::string::npos : end - at);
      syllable = stores->newLinkedSyllable(syllable, nullptr);
      syllable->myword = w;
      syllable->stress = 1;
      if (w->first_syl == nullptr) w->first_syl = syllable;
      w->last_syl = syllable;
      ++w->nsyl;
      bool vowelSeen = false;
      for (char c : group) {
        last = stores->newLinkedPhoneme(last, nullptr);
        last->name = static_cast<uint8_t>(c);
        last->syl = syllable;
        last->start = last->end = last->dur = -1;
        if (w->first_phon == nullptr) w->first_phon = last;
        if (syllable->start == nullptr) syllable->start = last;
        syllable->end = last;
        ++w->nphon;
        const bool vowel = c == 'a' || c == 'i';
        if (vowel && !vowelSeen) {
          vowelSeen = true;
          syllable->nucl_start = syllable->nucl_end = syllable->vowel = syllable->vocstart = syllable->vocend = last;
        } else if (!vowelSeen) {
          if (syllable->ons_start == nullptr) syllable->ons_start = last;
          syllable->ons_end = last;
        } else {
          if (syllable->cod_start == nullptr) syllable->cod_start = last;
          syllable->cod_end = last;
        }
      }
      if (end == std::string::npos) break;
      at = end;
    }
    w->last_phon = last;
    w->fpart_str = stores->newString("NN", 0u);
    return w;
  }
  aMLCDSWord* escape(const char* text) { return append(text, mlEscapeWord); }
  aMLCDSWord* boundary(const char* text) {
    const uint32_t level = std::string(text) == ",," ? mlMinorWord
                           : std::string(text) == "ii" ? mlIntermediateWord
                           : std::string(text) == "aa" ? mlAccentualWord
                                                       : mlMajorWord;
    return append(text, static_cast<int32_t>(mlPunctuationWord | mlBoundaryWord | level));
  }
  // Closes the chain with ".." and links real neighbours, as the path
  // reader does.
  aMLCDSWord* link() {
    aWordBuilder::linkWordChain(*stores, first, lastWord);
    return first;
  }

  // The orthographies of the chain from the first word.
  std::vector<std::string> chain() const {
    std::vector<std::string> out;
    const aMLCDSWord* w = first;
    while (w->last != nullptr) w = w->last;
    for (; w != nullptr; w = w->next) out.push_back(w->orthography != nullptr ? w->orthography : "");
    return out;
  }

  // The lists outlive the tree, which reports into them as it goes.
  aMessageList treeMessages{true};
  aMessageList messages{true};
  std::unique_ptr<mlfecds> stores = std::make_unique<mlfecds>(nullptr);
  aTTSTree tree{64, SentenceInventory(), maleVoice};
  aMLCDSWord* first = nullptr;
  aMLCDSWord* lastWord = nullptr;

 private:
  aMLCDSWord* append(const char* orthography, int32_t type) {
    aMLCDSWord* w = stores->newLinkedWord(lastWord, nullptr);
    w->orthography = stores->newString(orthography, 0u);
    w->type = type;
    if (first == nullptr) first = w;
    lastWord = w;
    return w;
  }
};
