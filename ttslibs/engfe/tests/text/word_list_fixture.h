#pragma once
// Word lists made straight from the scanner's tokens, for testing one pass
// of the sentence assembly at a time.

#include <cstring>
#include <string>
#include <vector>

#include "engfe/text/english_lexer_token.h"
#include "text/sentence_fixture.h"

class aWordListFixture : public anEnglishSentenceFixture {
 protected:
  // Every token of the text appended as it comes (escapes outside the
  // reading chain); white words too unless dropWhite.
  void list(const std::string& text, bool dropWhite = false) {
    englex& l = lex();
    frontEnd->clearTextBuffer();
    start(text);
    l.sentinel = aCDSWord{};
    l.sentinel.orthography = const_cast<char*>("");
    l.sentinel.last = l.sentinel.rlast = &l.sentinel;
    l.firstWord = l.lastWord = l.firstRWord = l.lastRWord = &l.sentinel;
    frontEnd->stores.reset();
    for (;;) {
      aCDSWord* word = l.getNextToken(false);
      if (word->toktype == S_ALLDONE) break;
      if (dropWhite && word->toktype == S_WHITE) continue;
      if (word->toktype == S_ESCAPE) word->type = ESCAPE;
      l.appendWord(word);
    }
  }

  // The texts along the full chain, white words left out.
  std::vector<std::string> words() {
    std::vector<std::string> texts;
    for (const aCDSWord* w = lex().firstWord; w != nullptr && w != &lex().sentinel; w = w->next)
      if (w->toktype != S_WHITE) texts.emplace_back(w->orthography);
    return texts;
  }

  // The texts along the reading chain, white words left out.
  std::vector<std::string> readingWords() {
    std::vector<std::string> texts;
    for (const aCDSWord* w = lex().firstRWord; w != nullptr && w != &lex().sentinel; w = w->rnext)
      if (w->toktype != S_WHITE) texts.emplace_back(w->orthography);
    return texts;
  }

  // The first word along the full chain with the text.
  aCDSWord* find(const char* text) {
    for (aCDSWord* w = lex().firstWord; w != nullptr && w != &lex().sentinel; w = w->next)
      if (std::strcmp(w->orthography, text) == 0) return w;
    ADD_FAILURE() << "no word " << text;
    return nullptr;
  }
};
