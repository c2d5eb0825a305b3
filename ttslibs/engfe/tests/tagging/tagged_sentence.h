#pragma once
// A sentence in the stores as the scanner and the tagger leave it: words
// with tags and lemmas along next, the real ones along rnext and rlast, and
// PREPUNCT on the word before each punctuation or boundary word.

#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/tagging/sentence_store.h"

struct aTaggedWordSpec {
  const char *orthography;
  aPartOfSpeechTag tag = K_UNSET;
  const char *lemma = nullptr;
  uint32_t type = 0;
  uint8_t fate = 0;
  uint32_t tokflags = 0;
};

// A sentence-final period and a comma that became a boundary word.
inline aTaggedWordSpec Period() { return {".", K_PERIOD, nullptr, PUNCTUATION | BOUNDARY | MAJOR}; }
inline aTaggedWordSpec Comma() { return {",", K_COMMA, nullptr, BOUNDARY | MINOR}; }
// An escape word of the scanner.
inline aTaggedWordSpec Escape(const char *Text) { return {Text, K_UNSET, nullptr, ESCAPE}; }

class aTaggedSentence {
public:
  explicit aTaggedSentence(engfecds &Stores) : stores(Stores) {}

  void build(const std::vector<aTaggedWordSpec> &Specs) {
    stores.reset();
    words.clear();
    for (const aTaggedWordSpec &spec : Specs) {
      aCDSWord *word = stores.newWord();
      word->orthography = engctree::newString(stores, spec.orthography, 0);
      if (spec.lemma != nullptr) word->lemma = engctree::newString(stores, spec.lemma, 0);
      word->fpart = spec.tag;
      word->type = spec.type;
      word->fate = spec.fate;
      word->tokflags = spec.tokflags;
      if (!words.empty()) {
        words.back()->next = word;
        word->last = words.back();
      }
      words.push_back(word);
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      aCDSWord *word = words[i];
      for (std::size_t j = i + 1; j < words.size() && word->rnext == nullptr; ++j)
        if ((words[j]->type & (PUNCTUATION | ESCAPE)) == 0 && (words[j]->tokflags & MUCHOWHITE) == 0)
          word->rnext = words[j];
      for (std::size_t j = i; j-- > 0 && word->rlast == nullptr;)
        if ((words[j]->type & ESCAPE) == 0 && (words[j]->tokflags & MUCHOWHITE) == 0) word->rlast = words[j];
      if ((word->type & (PUNCTUATION | BOUNDARY)) != 0 && word->rlast != nullptr) word->rlast->type |= PREPUNCT;
    }
    stores.firstWord = words.empty() ? nullptr : words.front();
  }

  // The first word with that orthography.
  aCDSWord &operator[](const char *Orthography) const {
    for (aCDSWord *word : words)
      if (std::strcmp(word->orthography, Orthography) == 0) return *word;
    throw std::out_of_range(Orthography);
  }

  engfecds &stores;
  std::vector<aCDSWord *> words;
};

// What a unit of the sentence steps works on: its own stores, debug flags,
// trace stream and message list, and a sentence builder.
struct aSentenceUnitState {
  std::unique_ptr<engfecds> owned = std::make_unique<engfecds>();
  engfecds &stores = *owned;
  uint32_t debugFlags = 0;
  std::ostringstream trace;
  aMessageList messages{true};
  aMessageList *messageList = &messages;
  aTaggedSentence sentence{stores};
};
