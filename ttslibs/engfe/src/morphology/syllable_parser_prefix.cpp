// The syllable table's text columns and the built-in short prefixes offered
// as extra dictionary lines.
#include <algorithm>
#include <iostream>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/prefix_lines.h"

namespace {
// Refills the syllable table from the pronunciation alone, and feeds the selected built-in prefix
// lines to readPrefixTags as if they were dictionary lines.
constexpr uint32_t pronouncerTrace = 0x40000;
// Both bits must be set on the same ending: the test compares the masked flags with the whole
// mask, so one bit alone does not count.
constexpr uint32_t prefersA = endingFlag::listed | 0x4000;
}  // namespace

void aMorphologicalPronouncer::scanSyllablesFrom(int start, int end) {
  ScanSyllables(pronunciationPointer->text, std::max(start, 0), end, syllables);
}

void aMorphologicalPronouncer::sPrefix(int position) {
  // Recorded even when no prefix line is found.
  path.lastPrefixPosition = word.partLetterStart;
  aPrefixQuery query;
  query.letters = word.letters;
  query.length = word.length;
  query.at = position;
  query.partLetterStart = word.partLetterStart;
  query.name = word.capitalised;
  // Follows the chain of endings until one qualifies or index 0 ends it.
  for (uint16_t e = word.ownEnding; e != 0 && !query.endingPrefersA; e = EndingsTable::Entry(e).nextEnding)
    query.endingPrefersA = (EndingsTable::Entry(e).flags & prefersA) == prefersA;
  const aPrefixChoice choice = SelectPrefixLines(query);
  for (int i = 0; i < choice.count; ++i) readPrefixTags(choice.lines[static_cast<size_t>(i)]);
  if (traces(pronouncerTrace) && choice.count > 0) {
    std::cerr << "[engartic.sPrefix] After finding short prefix:  " << std::endl;
    showData();
  }
}
