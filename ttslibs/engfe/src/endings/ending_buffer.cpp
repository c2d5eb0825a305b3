// The ending buffer of the morphological pronouncer.
#include "engfe/endings/ending_buffer.h"

#include <cstring>

#include "engfe/morphology/morph_lists.h"

// Cuts an ending's pronunciation at its first blank and records where its body and first phoneme
// begin, the index that deleteAtPhoneme later relies on.
bool anEndingBuffer::load(std::string_view pronunciation, bool fromTable) {
  *this = anEndingBuffer();
  const size_t blank = pronunciation.find(' ');
  if (blank != std::string_view::npos) pronunciation = pronunciation.substr(0, blank);
  // An overlong ending leaves the buffer freshly reset, not holding the previous ending.
  if (pronunciation.size() >= static_cast<size_t>(size)) return false;
  if (!pronunciation.empty()) std::memcpy(text, pronunciation.data(), pronunciation.size());
  end = static_cast<int>(pronunciation.size());
  keepClass = fromTable;
  body = end > 0 && InSet("*:?_", text[0]) ? 1 : 0;
  phoneme = end > 0 && text[0] == '_' ? 1 : 0;
  while (phoneme < end && !IsTalvoVowel(text[phoneme]) && !IsTalvoConsonant(text[phoneme]) &&
         !(text[phoneme] >= '0' && text[phoneme] <= '9'))
    ++phoneme;
  return true;
}

void anEndingBuffer::deleteAtPhoneme() {
  if (phoneme >= end) return;
  // The count includes the byte at end: with phoneme 1 and end 4, bytes 2 to 4 move down.
  std::memmove(text + phoneme, text + phoneme + 1, static_cast<size_t>(end - phoneme));
  --end;
}
