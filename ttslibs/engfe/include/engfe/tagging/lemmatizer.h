// anEnglishLemmatizer: the lemmas of a sentence's inflected words (running
// gives run, mice mouse, better good), from a compiled-in list of telling
// suffixes, a table of 209 rules and a repair of the stem after a regular
// ending is cut. It may refine a word's tag (comparative, superlative).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engfe/tagging/part_of_speech_tag.h"
#include "engfe/tagging/sentence_store.h"

class anEnglishLemmatizer {
public:
  explicit anEnglishLemmatizer(engfecds &Stores) : stores(Stores) {}

  // Every word along next that is not DELETED, not punctuation, escape,
  // boundary or transcription, and whose tag has a lemma, gets a lemma in
  // the character store (its text with room for two more characters).
  void findLemmas(aCDSWord *FirstWord);
  // Reduces Text in place (it must have room for two more characters) and
  // may change Tag; returns Text.
  static char *lemmatize(char *Text, aPartOfSpeechTag &Tag);
  // The rule that the text's longest known suffix chooses, 0 to 208.
  static int ruleOf(const char *Text, size_t Length);
  // True for the 26 tags whose words get lemmas.
  static bool hasLemma(aPartOfSpeechTag Tag);

private:
  engfecds &stores;
};
