// The word list of a sentence: a full chain (next, last) and a reading chain
// (rnext, rlast) over the same records, both headed by the sentinel. Escapes
// that are not transcriptions stay out of the reading chain but keep links
// into it, so that a walk can go on from them.

#include "cppbase/exception.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"

// Keeps the two chains of a sentence in step while words are added and removed. isReading decides
// which words join the reading chain; appendWord, insertWordBefore and removeWord then update both
// chains and their first and last pointers, with the sentinel standing in for a missing neighbour
// at the front. linkReadingChain rebuilds the links under different rules and ends them in null,
// so edits that count on matching links belong before it.
bool englex::isReading(const aCDSWord* word) const {
  return word->toktype != S_ESCAPE || (word->tokflags & PHONETIC) != 0;
}

void englex::appendWord(aCDSWord* word) {
  word->last = lastWord;
  word->next = nullptr;
  lastWord->next = word;
  lastWord = word;
  if (firstWord == &sentinel) firstWord = word;
  // An escape learns the reading word before it, but its rnext stays null until the next reading
  // word arrives and fills it in.
  word->rlast = lastRWord;
  word->rnext = nullptr;
  if (!isReading(word)) return;
  // Escapes appended since the last reading word now lead to this one.
  for (aCDSWord* escape = word->last; escape != &sentinel && escape != nullptr && !isReading(escape);
       escape = escape->last)
    escape->rnext = word;
  lastRWord->rnext = word;
  lastRWord = word;
  if (firstRWord == &sentinel) firstRWord = word;
}

// Passing the sentinel as before means append. Null arguments raise an exception.
void englex::insertWordBefore(aCDSWord* newWord, aCDSWord* before) {
  if (newWord == nullptr)
    anException(NULLError, aMessage(37802, fatalErrorSeverity, "NewWord is NULL.", TTS_HERE)).raise();
  if (before == nullptr)
    anException(operationError, aMessage(37803, fatalErrorSeverity, "Before is Null.", TTS_HERE)).raise();
  if (before == &sentinel) {
    appendWord(newWord);
    return;
  }
  aCDSWord* previous = before->last != nullptr ? before->last : &sentinel;
  newWord->next = before;
  newWord->last = previous;
  previous->next = newWord;
  before->last = newWord;
  if (firstWord == before) firstWord = newWord;

  // The place may be an escape, so the reading neighbour is the first reading word from there on;
  // if there is none, the new word becomes the last of that chain.
  aCDSWord* reading = before;
  while (reading != nullptr && !isReading(reading)) reading = reading->next;
  aCDSWord* readingBefore = reading != nullptr ? (reading->rlast != nullptr ? reading->rlast : &sentinel)
                                               : lastRWord;
  newWord->rlast = readingBefore;
  newWord->rnext = reading;
  if (!isReading(newWord)) return;
  readingBefore->rnext = newWord;
  if (reading != nullptr)
    reading->rlast = newWord;
  else
    lastRWord = newWord;
  if (firstRWord == reading || firstRWord == &sentinel) firstRWord = newWord;
}

// The copy keeps the model's position and modes but none of its links. Placed after the model, it
// goes before the next reading word, and so behind any escapes in between.
aCDSWord* englex::insertNewWord(aCDSWord* model, const char* text, bool before) {
  aCDSWord* word = stores.newVedorWord();
  *word = *model;
  word->type = 0;
  word->numflags = 0;
  word->punctword = 0;
  word->toktype = S_WORD;
  word->tokflags = COMMON;
  word->orthography = engctree::newString(stores, text, 0);
  word->next = word->last = word->rnext = word->rlast = nullptr;
  insertWordBefore(word, before ? model : (model->rnext != nullptr ? model->rnext : &sentinel));
  return word;
}

void englex::removeWord(aCDSWord* word) {
  aCDSWord* previous = word->last != nullptr ? word->last : &sentinel;
  previous->next = word->next;
  if (word->next != nullptr)
    word->next->last = word->last;
  else
    lastWord = previous;
  if (firstWord == word) firstWord = word->next != nullptr ? word->next : &sentinel;

  if (isReading(word)) {
    aCDSWord* readingBefore = word->rlast != nullptr ? word->rlast : &sentinel;
    readingBefore->rnext = word->rnext;
    if (word->rnext != nullptr)
      word->rnext->rlast = word->rlast;
    else
      lastRWord = readingBefore;
    if (firstRWord == word) firstRWord = word->rnext != nullptr ? word->rnext : &sentinel;
    // Escapes before the word may lead to it and are sent on to its successor.
    for (aCDSWord* escape = previous; escape != &sentinel && !isReading(escape); escape = escape->last) {
      if (escape->rnext == word) escape->rnext = word->rnext;
      if (escape->last == nullptr) break;
    }
  }
  // Cleared links tell englex::actualize that a word was split, and mean that a walk must fetch
  // its next word before removing one.
  word->next = word->last = word->rnext = word->rlast = nullptr;
}

void englex::linkReadingChain() {
  stores.firstWord = firstWord == &sentinel ? nullptr : firstWord;
  aCDSWord* previous = nullptr;
  for (aCDSWord* word = stores.firstWord; word != nullptr; word = word->next) {
    word->last = previous;
    previous = word;
  }
  aCDSWord* lastReading = nullptr;
  for (aCDSWord* word = stores.firstWord; word != nullptr; word = word->next) {
    word->rlast = lastReading;
    if (word->type & ESCAPE || word->tokflags & MUCHOWHITE) continue;
    lastReading = word;
  }
  // Going forward, punctuation is passed over as well, which the backward links do not do. For
  // "yes", ",", "no" without white, the rnext of "yes" is "no", but the rlast of "no" is the
  // comma.
  aCDSWord* nextReading = nullptr;
  for (aCDSWord* word = lastWord; word != nullptr && word != &sentinel; word = word->last) {
    word->rnext = nextReading;
    if (word->type & (PUNCTUATION | ESCAPE) || word->tokflags & MUCHOWHITE) continue;
    nextReading = word;
  }
}
