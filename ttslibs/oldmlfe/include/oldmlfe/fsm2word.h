#pragma once
// Building the word records of a sentence: a word's phoneme string turned
// into phoneme and tone-accent records, and the closing of the word chain.

#include "common/language.h"
#include "oldmlfe/mlfecds.h"

class aPhonemeInventory;

// The largest phoneme duration a transcription may give, in milliseconds.
constexpr int32_t maximumPhonemeDuration = 30000;

class aWordBuilder {
 public:
  aWordBuilder(mlfecds& stores, const aPhonemeInventory& inventory, aLanguage language)
      : stores(stores), inventory(inventory), language(language) {}

  // Appends the phonemes of `text` to the word's chain: stress and tone
  // marks go to the next vowel, "{...}" replaces the orthography and
  // "[ms]" gives the phoneme before it a duration.
  void parsePhonoTranscription(aMLCDSWord* word, const char* text) const;
  // Closes the chain with a major boundary word and links each word to its
  // nearest real neighbours.
  static void linkWordChain(mlfecds& stores, aMLCDSWord* first, aMLCDSWord* last);

 private:
  mlfecds& stores;
  const aPhonemeInventory& inventory;
  aLanguage language;
};
