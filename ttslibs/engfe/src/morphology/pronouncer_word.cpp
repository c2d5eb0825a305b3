// The morphological pronouncer's word: the key normalised into the word
// buffer, its stem without contractions, possessives and plurals, its tag,
// and the endings it ends with.
#include <cstring>
#include <iostream>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/rhyming_tables.h"
#include "morphology/pronouncer_driver.h"
#include "morphology/pronouncer_letters.h"

namespace {

bool IsUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLetter(char c) { return IsUpperAscii(c) || IsLowerLetter(c); }

// Whether the onset of the letters from `at` may begin a name's stem group.
bool IsUsualOnset(const char* letters) {
  const int number = OnsetIndex(letters);
  return number != 0 && !Onsets::Unusual(number);
}

}  // namespace

void aMorphologicalPronouncer::nounceWord(const char* key) {
  word.ownEnding = 0;
  attempt.nameEnding = 0;
  attempt.nameStemEnd = 0;
  attempt.nameStemPosition = 0;
  attempt.tagCharacter = 0;
  attempt.properNoun = false;
  keyTag = 0;
  word.length = 0;
  word.stemLength = 0;
  word.letters[0] = '\0';

  const char* k = key;
  int counted = 0;  // letters copied, a skipped leading apostrophe included
  if (*k == '\'') {
    ++k;
    ++counted;
  }
  const bool firstUpper = IsUpperAscii(*k);
  int n = 0;
  if (k[0] == 'S' && k[1] == 't' && IsUpperAscii(k[2])) {
    std::memcpy(word.letters, "saint", 5);
    n = 5;
    counted += 5;
    k += 2;
  }
  for (; *k != '\0'; ++k) {
    if (*k == '-') continue;
    if (!IsAsciiLetter(*k) && *k != '\'') break;
    if (counted >= pronouncer::wordSize - 1) return;  // 48 letters or more
    word.letters[n++] = IsUpperAscii(*k) ? static_cast<char>(*k - 'A' + 'a') : *k;
    ++counted;
  }
  if (n > 0 && word.letters[n - 1] == '\'') --n;
  word.letters[n] = '\0';

  // The character that ended the word decides the tag.
  if (*k == '$' || *k == '#')
    keyTag = k[1];
  else if (k[0] == '\\' && k[1] == '#')
    keyTag = k[2];

  word.length = n;
  word.stemLength = n;
  if (n == 0) return;
  const int jen = MatchBackward(driverLists::finalEndings, word.letters, n - 1);
  if (jen != 0) {
    int cut = static_cast<int>(driverLists::FinalEndingLength(jen));
    if (jen <= driverLists::lastEsForm) {
      const int before = n - cut - 1;  // last letter before the "es"
      if (before < 0 || MatchBackward("ch|sh|u|x|z", word.letters, before) == 0) --cut;
    }
    word.stemLength = n - cut;
  }

  word.capitalised = firstUpper && keyTag == 0;
  if (keyTag != 0 && InSet("CPvnj1234#", keyTag)) {
    if (keyTag == '#') {
      if (traces(driverTrace::pronouncer))
        std::cerr << "[engartic.nounceWord] word tagged # - leave it for namesa" << std::endl;
      word.length = 0;
      word.stemLength = 0;
      return;
    }
    if (keyTag == 'P') {
      attempt.properNoun = true;
    } else {
      attempt.tagCharacter = keyTag;
      word.capitalised = keyTag == 'C';
    }
  }
  word.candidateFlags = 0;
  if (word.capitalised) {
    attempt.tagCharacter = 'C';
    word.candidateFlags |= 0x80000;
  }
  word.pluralBit = word.letters[n - 1] == 's' ? endingFlag::plural : 0;
  word.ownEnding = FindWordEnding(word.letters, word.pluralBit != 0 ? n - 1 : n, word.pluralBit);
  if (word.capitalised) findNameEnding();
}

void aMorphologicalPronouncer::findNameEnding() {
  uint16_t e = word.ownEnding;
  for (; e != 0; e = EndingsTable::Entry(e).nextEnding) {
    const anEnding& entry = EndingsTable::Entry(e);
    if ((entry.flags & endingFlag::nameEnding) != 0 && (entry.flags & endingFlag::plural) <= word.pluralBit) break;
  }
  if (e == 0) return;
  const int stemEnd = word.stemLength - static_cast<int>(ComparedSpelling(EndingsTable::Entry(e)).size());
  if (stemEnd <= 0) return;
  const char* letters = word.letters;
  // The consonant group that ends the stem, from its first letter.
  int group = stemEnd;
  while (group > 0 && IsConsonantLetter(letters[group - 1])) --group;
  if (!IsUsualOnset(letters + group)) {
    if (!InSet("bdfklmnprstvy", letters[group]) || !IsUsualOnset(letters + group + 1)) return;
    ++group;
  }
  if (group >= 2 && IsVowelLetter(letters[group - 1]) && IsVowelLetter(letters[group - 2])) return;
  if (group >= 1 && IsVowelLetter(letters[group - 1])) --group;
  attempt.nameEnding = e;
  attempt.nameStemEnd = stemEnd;
  attempt.nameStemPosition = group + 1;
}

bool aMorphologicalPronouncer::nounce1(const char* key) {
  if (traces(driverTrace::pronouncer))
    std::cerr << "[engartic.nounce1] Entered for input word \"" << (key != nullptr ? key : "") << "\"." << std::endl;
  clearPronouncerState();
  if (key == nullptr) return true;
  nounceWord(key);
  if (word.length == 0) return true;
  pronunciationPointer->scor = pronouncer::noScore;
  return false;
}

void aMorphologicalPronouncer::clearPronouncerState() {
  stackTop[0] = stackTop[1] = 0;
  attempt.position = 1;
  attempt.partTextStart = 0;
  attempt.minimumEndingStart = 3;
  attempt.retries = 0;
  attempt.completed = 0;
  attempt.attempt = 0;
  attempt.lineFlags = 0;
  // The last word's break-up may have left it counting a revised tag group
  // that no ending reset: its next join then parsed its stem as changed.
  attempt.changeCounter = 0;
  attempt.tagCounts.fill(0);
  attempt.doubleHashCount = 0;
  attempt.rootTags[0] = '\0';
  attempt.savedCandidateFlags = 0;
  attempt.savedPenaltyTotal = 0;
  path = aPathState();
  word.partLetterStart = 1;
  word.penaltyTotal = 0;
  word.currentEnding = 0;
  word.currentEndingStart = 0;
  word.rootTags = attempt.rootTags;
  word.candidateFlags &= 0x80000;  // the name flag belongs to the word
  cursor = anAttemptCursor();
  alternativesFiled = false;
  for (aFoundLine& slot : found) slot = aFoundLine();
  for (aCrossMatch& slot : crossMatches) slot = aCrossMatch();
  endingCount = 0;
  resetLineBuffers();
}
