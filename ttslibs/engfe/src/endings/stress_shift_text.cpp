// Helpers of the stress shift and the vowel reduction: edits of the
// candidate text that keep the syllable table's positions in step, the
// mark kinds of the table, the root's weight mark and the letter tests
// around the join.
#include <cstring>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/syllable_table.h"

void aMorphologicalPronouncer::shiftSyllablePositions(int at, int delta) {
  // A start at the edit moves with what follows; an end there stays
  // before an insertion and moves back over a removal.
  const auto start = [&](int& p) {
    if (p >= at) p += delta;
  };
  const auto end = [&](int& p) {
    if (p > at || (delta < 0 && p == at)) p += delta;
  };
  for (int i = 1; i <= syllables.count; ++i) {
    aSyllableEntry& s = syllables.syllable[static_cast<size_t>(i)];
    if (s.mark >= 0) start(s.mark);
    start(s.onset);
    start(s.vowel);
    end(s.vowelEnd);
  }
  if (syllables.lastTextVowel >= 0) start(syllables.lastTextVowel);
  if (syllables.lastTextVowelEnd >= 0) end(syllables.lastTextVowelEnd);
}

bool aMorphologicalPronouncer::editStressText(int from, int to, std::string_view with) {
  int end = static_cast<int>(std::strlen(pronunciationPointer->text));
  if (!reviseSpan(from, to, with.data(), static_cast<int>(with.size()), end)) return false;
  const int delta = static_cast<int>(with.size()) - (to - from);
  if (delta != 0) shiftSyllablePositions(to, delta);
  pronunciationPointer->length = end;
  return true;
}

void aMorphologicalPronouncer::rescanStressText() {
  // The letter columns stay with their syllable numbers.
  const aSyllableTable before = syllables;
  const char* t = pronunciationPointer->text;
  ScanSyllables(t, 0, static_cast<int>(std::strlen(t)), syllables);
  for (int i = 1; i <= syllables.count; ++i) {
    aSyllableEntry& s = syllables.syllable[static_cast<size_t>(i)];
    const aSyllableEntry& old = before.syllable[static_cast<size_t>(i)];
    s.letter = old.letter;
    s.letterVowel = old.letterVowel;
    s.letterVowelEnd = old.letterVowelEnd;
  }
  syllables.lastWordVowel = before.lastWordVowel;
  syllables.lastWordVowelEnd = before.lastWordVowelEnd;
  pronunciationPointer->length = static_cast<int>(std::strlen(t));
}

void aMorphologicalPronouncer::setSyllableStress(int k, int code) {
  aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  s.stress = code;
  const int shift = 3 * (syllables.count - k);
  const uint32_t kind = code == 4 ? 1 : code != 0 ? 2 : 3;
  syllables.stressPattern = (syllables.stressPattern & ~(7u << shift)) | (static_cast<uint32_t>(code) << shift);
  syllables.markPattern = (syllables.markPattern & ~(7u << shift)) | (kind << shift);
}

int aMorphologicalPronouncer::markKindOf(int k) const {
  if (k < 1 || k > syllables.count) return 0;
  return static_cast<int>((syllables.markPattern >> (3 * (syllables.count - k))) & 7u);
}

int aMorphologicalPronouncer::partFirstSyllable() const {
  if (word.partLetterStart <= 3) return 1;
  for (int i = 1; i <= syllables.count; ++i)
    if (syllables.syllable[static_cast<size_t>(i)].vowel >= attempt.partTextStart) return i;
  return syllables.count + 1;
}

void aMorphologicalPronouncer::setRootWeight(char weight) {
  // The weight is the root's first tag character; keep the tags in the
  // attempt's own copy so that a literal is never written.
  if (word.rootTags != attempt.rootTags) {
    std::strncpy(attempt.rootTags, word.rootTags, pronouncer::tagSize - 1);
    attempt.rootTags[pronouncer::tagSize - 1] = '\0';
    word.rootTags = attempt.rootTags;
  }
  attempt.rootTags[0] = weight;
}

bool aMorphologicalPronouncer::stemEndsIn(std::string_view list) const {
  return join.stemEndBound >= 1 && MatchBackward(list, word.letters, join.stemEndBound - 1) != 0;
}

bool aMorphologicalPronouncer::lettersBeforeEndingEndIn(std::string_view list) const {
  return word.currentEndingStart >= 2 && MatchBackward(list, word.letters, word.currentEndingStart - 2) != 0;
}

bool aMorphologicalPronouncer::endingBeginsWith(std::string_view list) const {
  return word.currentEndingStart >= 1 && StartsWithAny(list, word.letters, word.currentEndingStart - 1);
}
