#pragma once
// Generated American dictionaries for the pronouncer's benchmarks: word-like
// spellings (consonant clusters and vowels in turn) and the dictionary kit
// made from lines of them, with the words to look up.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/pronounce/american_dictionary_writer.h"

inline std::string MadeUpWord(std::mt19937& random) {
  static const char* const onsets[] = {"b", "c", "d", "f", "g", "h", "l", "m", "n", "p", "r", "s", "t", "v",
                                       "w", "br", "cr", "st", "str", "pl", "tr", "sh", "ch", "th", "gr"};
  static const char* const vowels[] = {"a", "e", "i", "o", "u", "ea", "ou", "y"};
  std::string word;
  for (int syllables = 1 + static_cast<int>(random() % 3); syllables > 0; --syllables)
    word += std::string(onsets[random() % std::size(onsets)]) + vowels[random() % std::size(vowels)];
  if (random() % 2 != 0) word += onsets[random() % 15];
  return word;
}

struct aGeneratedDictionary {
  void build(std::vector<std::string> lines) {
    kit = std::make_unique<anAmericanDictionaryKit>(std::move(lines));
    dictionaries = kit->view();
    starts = kit->starts();
  }
  std::unique_ptr<anAmericanDictionaryKit> kit;
  anAmericanDictionaries dictionaries;
  aRhymeStartTables starts;
  std::vector<std::string> words;
};
