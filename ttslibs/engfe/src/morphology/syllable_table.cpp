// Syllables of a candidate pronunciation and vowel groups of a word.
#include "engfe/morphology/syllable_table.h"

#include <algorithm>
#include <cstring>

#include "engfe/morphology/morph_lists.h"
#include "morphology/pronouncer_letters.h"

// Finds syllables in a pronunciation and vowel groups in a word's letters, each without the other.
// ScanSyllables makes one entry per vowel and asks SyllableStart where it begins;
// FindLetterVowelGroups then adds letter positions to the same entries. SyllableStart walks back
// over at most two consonants, the second only if the pair may begin a syllable, and includes a
// boundary standing before them. Without one, a checked vowel just before takes the first
// consonant, unless its own syllable is marked.
int SyllableStart(const char* t, int vowel) {
  if (t[vowel] == 'R' && vowel > 0 && InSet("&eiu", t[vowel - 1])) --vowel;
  int onset = vowel;
  if (onset > 0 && IsTalvoConsonant(t[onset - 1]) && (t[onset - 1] != 'y' || InSet("Uu&", t[vowel]))) {
    --onset;
    if (onset > 0 && IsTalvoConsonant(t[onset - 1]) && MayBeginSyllable(t[onset - 1], t[onset])) --onset;
  }
  if (onset > 0 && IsTalvoBoundary(t[onset - 1])) return onset - 1;
  if (onset > 0 && onset < vowel && InSet(talvoClass::checkedVowels, t[onset - 1])) {
    // The checked vowel keeps a consonant unless its own syllable is marked.
    int j = onset - 2;
    while (j >= 0 && IsTalvoConsonant(t[j])) --j;
    if (j < 0 || !IsTalvoSyllableMark(t[j])) ++onset;
  }
  return onset;
}

int StressCode(char mark) {
  switch (mark) {
    case '"': return 4;
    case '`': return 3;
    case '.': return 2;
    case ',': return 1;
    default: return 0;
  }
}

bool ScanSyllables(const char* text, int start, int end, aSyllableTable& table) {
  // A start past the text's end finds nothing: the bytes after it are stale.
  start = static_cast<int>(strnlen(text, static_cast<size_t>(std::max(start, 0))));
  table.count = 0;
  table.marked = 0;
  table.stressPattern = 0;
  table.markPattern = 0;
  table.lastTextVowel = table.lastTextVowelEnd = -1;
  for (int i = start; i < end && text[i] != '\0'; ++i) {
    if (!IsTalvoVowel(text[i])) continue;
    // The table then holds the first syllables up to its limit, and false tells that more
    // followed.
    if (table.count == aSyllableTable::limit) return false;
    aSyllableEntry& s = table.syllable[static_cast<size_t>(++table.count)];
    s = aSyllableEntry();
    s.vowel = i;
    s.vowelEnd = i + 1;
    // An "R" after another vowel joins it rather than starting a syllable: with the vowel at 3 and
    // "R" at 4, vowelEnd is 5 and the loop goes on at 5.
    if (text[i] != 'R' && text[i + 1] == 'R' && i + 1 < end) s.vowelEnd = ++i + 1;
    int onset = SyllableStart(text, s.vowel);
    // Characters before the start belong to an earlier stretch, so neither they nor a mark among
    // them count for this syllable.
    if (onset < start) onset = start;
    s.onset = onset;
    const char mark = IsTalvoBoundary(text[onset]) ? text[onset] : '\0';
    s.mark = mark != '\0' ? onset : -1;
    s.stress = StressCode(mark);
    if (IsTalvoSyllableMark(mark)) ++table.marked;
    // A "," on the very first character of the stretch counts as unmarked here, although it still
    // adds to marked and to the stress.
    const uint32_t kind = mark == '"' ? 1 : (IsTalvoSyllableMark(mark) && !(mark == ',' && onset == start)) ? 2 : 3;
    table.stressPattern = (table.stressPattern << 3) | static_cast<uint32_t>(s.stress);
    table.markPattern = (table.markPattern << 3) | kind;
    table.lastTextVowel = s.vowel;
    table.lastTextVowelEnd = s.vowelEnd;
  }
  return true;
}

// The nth group goes to the nth entry, whether or not the pronunciation has as many syllables.
// Returns the number of groups, which may exceed the table's limit.
int FindLetterVowelGroups(const char* letters, int first, int last, aSyllableTable& table) {
  auto isVowel = [&](int i) {
    const char c = letters[i];
    // The "u" of "qu" is not a vowel, and a "y" is one only with no other vowel letter beside it:
    // "day" has one group, "a", while the "y" of "happy" is a group of its own.
    if (c == 'u' && i > first && letters[i - 1] == 'q') return false;
    if (c != 'y') return IsVowelLetter(c);
    const bool before = i > first && IsVowelLetter(letters[i - 1]) && letters[i - 1] != 'y';
    const bool after = i + 1 < last && IsVowelLetter(letters[i + 1]) && letters[i + 1] != 'y';
    return !before && !after;
  };
  int groups = 0;
  table.lastWordVowel = table.lastWordVowelEnd = -1;
  for (int i = first; i < last && letters[i] != '\0';) {
    if (!isVowel(i)) {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j < last && letters[j] != '\0' && isVowel(j)) ++j;
    ++groups;
    if (groups <= aSyllableTable::limit) {
      table.syllable[static_cast<size_t>(groups)].letterVowel = i;
      table.syllable[static_cast<size_t>(groups)].letterVowelEnd = j;
    }
    // Set for groups beyond the limit too, so these describe the last group in the range.
    table.lastWordVowel = i;
    table.lastWordVowelEnd = j;
    i = j;
  }
  return groups;
}
