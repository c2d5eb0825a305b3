#pragma once
// Small text helpers of the word-list passes; every new text goes to the
// sentence's character store.

#include <cstddef>
#include <cstring>

#include "common/frontend/latin1_character_classes.h"
#include "engfe/tagging/sentence_store.h"

inline bool IsDigit(char c) { return HasLatin1Class(c, latin1DigitClass); }

// True for a non-empty text of digits alone.
inline bool AllDigits(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (!IsDigit(*text)) return false;
  return true;
}

inline bool TextIs(const aCDSWord* word, const char* text) {
  return word != nullptr && std::strcmp(word->orthography, text) == 0;
}

// first followed by second (and third).
inline char* JoinTexts(engfecds& stores, const char* first, const char* second, const char* third = "") {
  const std::size_t a = std::strlen(first), b = std::strlen(second), c = std::strlen(third);
  char* text = engctree::newString(stores, static_cast<int32_t>(a + b + c));
  std::memcpy(text, first, a);
  std::memcpy(text + a, second, b);
  std::memcpy(text + a + b, third, c);
  return text;
}
