/*
 * Spells words of one to three syllables from the caller's random engine, whose seed thus settles
 * the list.
 */
#pragma once
// Word-like spellings for the pronouncer's benchmarks: consonant clusters
// and vowels in turn.
#include <random>
#include <string>

inline std::string MadeUpWord(std::mt19937& random) {
  static const char* const onsets[] = {"b", "c", "d", "f", "g", "h", "l", "m", "n", "p", "r", "s", "t", "v",
                                       "w", "br", "cr", "st", "str", "pl", "tr", "sh", "ch", "th", "gr"};
  static const char* const vowels[] = {"a", "e", "i", "o", "u", "ea", "ou", "y"};
  std::string word;
  for (int syllables = 1 + static_cast<int>(random() % 3); syllables > 0; --syllables)
    word += std::string(onsets[random() % std::size(onsets)]) + vowels[random() % std::size(vowels)];
  // About half the words get a closing consonant; the first 15 onsets are the single letters,
  // before "br".
  if (random() % 2 != 0) word += onsets[random() % 15];
  return word;
}
