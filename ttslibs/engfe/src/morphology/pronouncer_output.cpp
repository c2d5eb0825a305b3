// The morphological pronouncer's result: the best candidate under the bound,
// turned into the output form with a mark before every syllable and the
// secondary marks settled; and the copying of candidates between records.
#include <cstring>
#include <iostream>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_driver.h"

namespace {

constexpr int32_t selectionBound = 300;
constexpr int textLimit = pronouncer::candidateTextSize - 1;

// Inserts c before text[at]; false when the text is full.
bool InsertAt(char* text, int& end, int at, char c) {
  if (end >= textLimit) return false;
  std::memmove(text + at + 1, text + at, static_cast<std::size_t>(end - at + 1));
  text[at] = c;
  ++end;
  return true;
}

}  // namespace

void aMorphologicalPronouncer::copyCandidate(aPronunciationCandidate& to, const aPronunciationCandidate& from) {
  if (&to == &from) return;
  std::memcpy(to.text, from.text, sizeof to.text);
  to.length = from.length;
  to.scor = from.scor;
  to.parts = from.parts;
  for (int i = 1; i <= from.parts; ++i) to.part[static_cast<size_t>(i)] = from.part[static_cast<size_t>(i)];
}

void aMorphologicalPronouncer::restoreCandidateState() {
  attempt.position = attempt.savedPosition;
  word.partLetterStart = attempt.savedPartLetterStart;
  attempt.partTextStart = attempt.savedPartTextStart;
  word.candidateFlags = attempt.savedCandidateFlags;
  word.penaltyTotal = attempt.savedPenaltyTotal;
  aPronunciationCandidate& P = *pronunciationPointer;
  copyCandidate(P, *saved);
  if (P.parts > 0) P.part[static_cast<size_t>(P.parts)].m = ' ';
}

int aMorphologicalPronouncer::selectFinal(char* out) {
  out[0] = '\0';
  for (int b = 0; b < pronouncer::bestCount; ++b) {
    aPronunciationCandidate& candidate = best[b];
    if (candidate.scor >= selectionBound || candidate.text[0] == '\0') return 0;
    copyCandidate(*pronunciationPointer, candidate);
    if (traces(driverTrace::pronouncer)) std::cerr << "[engartic.nounce] TAKING THE PREVIOUS BEST" << std::endl;
    const int length = convertOutput(out);
    if (length > 0) return length;
    candidate.scor = pronouncer::noScore;  // no primary stress: the next best
  }
  return 0;
}

int aMorphologicalPronouncer::convertOutput(char* out) {
  char* t = pronunciationPointer->text;
  int end = static_cast<int>(std::strlen(t));

  // A root tagged "L": a syllabic "l" after a consonant gets its schwa.
  if ((attempt.lineFlags & 0x80000) != 0) {
    for (int i = 1; i < end; ++i) {
      if (t[i] != 'l' || !IsTalvoConsonant(t[i - 1]) || t[i - 1] == 'r') continue;
      const int next = IsTalvoBoundary(t[i + 1]) ? i + 2 : i + 1;
      if (next < end && IsTalvoVowel(t[next])) continue;
      if (!InsertAt(t, end, i, '&')) break;
      ++i;
    }
  }

  // Every syllable begins with a mark; unmarked ones get "-".
  if (end == 0 || !IsTalvoBoundary(t[0])) {
    if (!InsertAt(t, end, 0, '-')) return 0;
  }
  bool marked = true;
  for (int i = 0; i < end; ++i) {
    const char c = t[i];
    if (IsTalvoBoundary(c)) {
      marked = true;
      continue;
    }
    if (!IsTalvoVowel(c) || (c == 'R' && i > 0 && (t[i - 1] == 'e' || t[i - 1] == 'i'))) continue;
    if (!marked) {
      const int before = end;
      if (!insertStressMark(i, end, '-')) break;
      if (end > before) ++i;
    }
    marked = false;
  }
  pronunciationPointer->length = end;

  // The output marks: one primary stress, secondary marks as ".", and ","
  // settled by the mark of the syllable after it.
  const bool hasPrimary = std::memchr(t, '"', static_cast<std::size_t>(end)) != nullptr;
  bool firstGrave = true;
  int n = 0;
  bool primary = false;
  for (int i = t[0] == '-' ? 1 : 0; i < end; ++i) {
    char c = t[i];
    if (c == '`') {
      c = !hasPrimary && firstGrave ? '"' : '.';
      firstGrave = false;
    } else if (c == ',') {
      int j = i + 1;
      while (j < end && IsTalvoConsonant(t[j])) ++j;
      while (j < end && IsTalvoVowel(t[j])) ++j;
      while (j < end && IsTalvoConsonant(t[j])) ++j;
      c = j < end && InSet("\"`,._", t[j]) ? '-' : '.';
    }
    primary = primary || c == '"';
    out[n++] = c;
  }
  out[n] = '\0';
  if (!primary) {
    out[0] = '\0';
    return 0;
  }
  return n;
}
