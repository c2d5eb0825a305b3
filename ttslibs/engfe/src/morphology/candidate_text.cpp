// Edits of the candidate text that keep it within its record.
#include <cstring>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"

// Edits the text in place: stress marks become dots, so its length stays the same, while
// reviseSpan swaps a span and reports the new end through textEnd.
void DemoteStressMarks(char* text, int length) {
  for (int i = 0; i < length && text[i] != '\0'; ++i)
    if (text[i] == '"' || text[i] == '`') text[i] = '.';
}

bool aMorphologicalPronouncer::reviseSpan(int from, int to, const char* replacement, int length, int& textEnd) {
  char* t = pronunciationPointer->text;
  if (from < 0 || to < from || to > textEnd) return false;
  int n = 0;
  while (n < length && replacement[n] != '\0' && replacement[n] != ' ') ++n;
  const int newEnd = textEnd - (to - from) + n;
  if (newEnd > pronouncer::candidateTextSize - 1) return false;
  // The tail moves first, because copying the new text could overwrite it; the extra byte carries
  // the terminator along.
  std::memmove(t + from + n, t + to, static_cast<size_t>(textEnd - to + 1));
  std::memcpy(t + from, replacement, static_cast<size_t>(n));
  textEnd = newEnd;
  return true;
}
