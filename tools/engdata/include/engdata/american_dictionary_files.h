// The morphological pronouncer's three American dictionary files made from
// the pronouncing lexicon: the sorted main dictionary of stems with their
// pronunciations and tags, the index table of its first three letters and
// the rhyming dictionary.
#pragma once

#include <string>
#include <vector>

#include "engdata/cmu_lexicon.h"

struct anAmericanDictionaryFiles {
  std::string main;     // text lines "spelling pronunciation[/tags] ..."
  std::string index;    // 18954 little-endian 16-bit words
  std::string rhyming;  // 33255 + 618 + 2 little-endian 32-bit words
};

// One line per spelling (lower-case letters and apostrophes), in byte
// order, with the spelling's distinct readings separated by blanks; a
// reading the lexicon gives a part of speech is tagged "/n", "/v" or "/j",
// and a reading of a compound part (CompoundParts) ">" as a first part and
// "<" as a second after that.
// The rhyming lists follow the engine's built-in start tables: a list for
// a vowel and the letter after it holds lines whose rhyme begins so, the
// shortest spellings first.
anAmericanDictionaryFiles AmericanDictionaryKit(const std::vector<aCmuEntry> &Entries);
