#pragma once
// The built-in tables that index the American rhyming dictionary: the
// onsets a word may begin with, the vowel classes, and the start of each
// rhyming list. Also the two index computations over a word or a
// dictionary line's spelling.

#include <cstdint>

// Where the rhyming lists begin, as element numbers of the rhyming file's
// three parts (0: no list). They must agree with the file in use, so the
// pronouncer takes them as one set with it.
struct aRhymeStartTables {
  static constexpr int rhymeCount = 3383;
  const uint16_t* rhymeStart = nullptr;         // by rhyme index, first part
  const uint16_t (*pairStart)[26] = nullptr;    // by vowel class 1 to 5 (row 0 to 4) and letter, second part
  const uint16_t* vowelStart = nullptr;         // by vowel class 1 to 5 (0 to 4), third part
};
// The tables built into the program.
const aRhymeStartTables& BuiltInRhymeStarts();

namespace Onsets {
constexpr int count = 184;       // 0 (none) and the 183 clusters
constexpr int vowelStart = 184;  // the number of a word that begins with a vowel
// Five-bit letter code of a consonant letter (b 1 ... z 20); 0 for others.
uint8_t LetterCode(char letter);
uint32_t Code(int number);  // 0 to 183
// Clusters that are rare at the start of an English word.
bool Unusual(int number);   // 0 to 184
}  // namespace Onsets

// "a" 1, "e" 2, "i" 3, "o" 4, "u" 5, every other byte 0.
uint8_t VowelClass(char letter);

// The onset number of the letters: 184 when they begin with a vowel
// letter, the first table entry with the code of the leading consonant
// letters, 0 when that cluster is not in the table (every "y" start).
// onsetEnd receives the position after the onset: after a "u" that
// follows a "q", and one letter for a "y" start.
int OnsetIndex(const char* letters, int* onsetEnd = nullptr);

// Where a rhyme index came from.
struct aRhymePosition {
  int onset = 0;             // onset number
  int firstRhymeLetter = 0;  // position of the first rhyme letter
  uint16_t lastEnding = 0;   // last ending code met among the rhyme letters
};

// The rhyme index (1 to 3382) of a word or a dictionary line's spelling,
// whose ending codes stand for their endings' letters; 0 when it has none.
int RhymeIndex(const char* letters, aRhymePosition* position = nullptr);
