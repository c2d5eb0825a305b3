#pragma once
// The syllables of a candidate pronunciation as the morphological
// pronouncer sees them: per syllable its mark, stress code, onset and vowel
// in the text, and its letters in the word; at most ten syllables.

#include <array>
#include <cstdint>

struct aSyllableEntry {
  int mark = -1;        // position of its mark in the text, -1 when unmarked
  int stress = 0;       // 4 '"', 3 '`', 2 '.', 1 ',', 0 none
  int onset = 0;        // start of its onset in the text
  int vowel = 0;        // start of its vowel in the text
  int vowelEnd = 0;     // after it (an "R" after the vowel belongs to it)
  int letter = 0;       // index in the word where it begins (known after a parse)
  int letterVowel = 0;  // its vowel group in the word (indexes, as letter)
  int letterVowelEnd = 0;
};

struct aSyllableTable {
  static constexpr int limit = 10;
  std::array<aSyllableEntry, limit + 1> syllable{};  // 1 to count
  int count = 0;
  int marked = 0;
  int lastTextVowel = -1, lastTextVowelEnd = -1;
  int lastWordVowel = -1, lastWordVowelEnd = -1;
  // A successful parseWord writes its own kinds into both pattern words
  // (markPattern 1 '"', 2 '.', 3 '-' or none, 4 '_'; stressPattern the same
  // with '`' as 2 and an unmarked syllable with a "~&iR" vowel as 4) and
  // counts only '"' marks in `marked`.
  uint32_t stressPattern = 0;  // three bits per syllable, the last lowest
  uint32_t markPattern = 0;    // 1 '"', 2 another mark, 3 boundary, "," at the start or none
};

// The stress code of a syllable's mark (4 '"', 3 '`', 2 '.', 1 ',', 0 any other).
int StressCode(char mark);

// Where the syllable of the vowel at text[vowel] starts (0-based).
int SyllableStart(const char* text, int vowel);

// Fills the text columns and the pattern words from the syllables of
// text[start, end), none past the text's end; false when it has more than
// ten (the table then holds the first ten).
bool ScanSyllables(const char* text, int start, int end, aSyllableTable& table);

// Fills the word columns from the vowel groups of letters[first, last):
// vowel letters, a "u" after "q" not counted, a "y" a vowel unless a vowel
// letter stands next to it. Returns the number of groups (at most ten kept).
int FindLetterVowelGroups(const char* letters, int first, int last, aSyllableTable& table);
