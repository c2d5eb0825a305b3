#pragma once
// The pronouncer's working state as a parse leaves it just before an ending
// is joined: the word, the stem's text and syllables, and the ending.

#include <cstring>
#include <string>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/syllable_table.h"

// Each syllable takes the stem's vowel groups in order and begins one letter
// before its group when a consonant stands there. The ending begins at
// letter endingStart (1-based), with the given pronunciation and class;
// ending number 100 carries no flags.
inline void PrepareJoin(aMorphologicalPronouncer& p, const std::string& letters, const std::string& text,
                        int endingStart, const std::string& ending, int endingClass, const char* rootTags = "") {
  p.word = aPronouncerWord();
  std::strncpy(p.word.letters, letters.c_str(), pronouncer::wordSize);
  p.word.length = static_cast<int>(letters.size());
  p.word.stemLength = p.word.length;
  p.word.currentEnding = 100;
  p.word.currentEndingStart = endingStart;
  p.word.rootTags = rootTags;
  p.attempt.partTextStart = 0;
  p.join = aJoinState();
  p.join.endingClass = endingClass;
  p.join.stemEndBound = endingStart - 1;
  std::strcpy(p.pronunciationPointer->text, text.c_str());
  ScanSyllables(p.pronunciationPointer->text, 0, static_cast<int>(text.size()), p.syllables);
  FindLetterVowelGroups(p.word.letters, 0, endingStart - 1, p.syllables);
  for (int i = 1; i <= p.syllables.count; ++i) {
    aSyllableEntry& s = p.syllables.syllable[static_cast<size_t>(i)];
    s.letter = s.letterVowel > 0 && std::strchr("aeiouy", p.word.letters[s.letterVowel - 1]) == nullptr
                   ? s.letterVowel - 1
                   : s.letterVowel;
  }
  p.join.stressableSyllables = p.syllables.count;
  p.endingBuffer.load(ending, true);
}
