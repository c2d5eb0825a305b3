#pragma once
// Word endings learnt from the lexicon: the last letters of its words, as
// most of the words that end so say them, and where the stress stands
// before them. They let the letter rules see a word's end: "-atici" is
// said "-"a-ti-Ci" whatever the letter before says.

#include <string>
#include <unordered_map>
#include <vector>

#include "itadata/italian_pronunciation.h"

struct anItalianEnding {
  char left = '^';      // the left context of the ending's first letter
  std::string letters;  // the ending
  // Syllables opened since the stressed one before the ending, as the
  // letter rules count them (3: the stress lies in the ending).
  int count = 3;
  std::vector<anItalianLetterChunk> chunks;  // one a letter
  float share = 0;                           // of the words so ending
};

class anItalianEndingTable {
 public:
  void learn(const std::string &Word, const std::vector<anItalianLetterChunk> &Chunks);
  // The endings of 2 to MaxLetters letters that at least MinWords words
  // have and at least MinShare of them say the same way.
  std::vector<anItalianEnding> chosen(std::size_t MaxLetters, unsigned MinWords, float MinShare) const;

 private:
  // Key: the left context and the letters; value: the count and the
  // chunks written out, with how many words say them so.
  std::unordered_map<std::string, std::unordered_map<std::string, unsigned>> table;
};
