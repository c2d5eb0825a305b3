#pragma once
// The public Italian lexicon: one entry a line, ("word" POS ((syllable) stress) ...),
// words in Latin-1, phones by their names in the Italian phone set.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

struct anItalianSyllable {
  std::vector<std::string> phones;
  bool stressed = false;
};

struct anItalianEntry {
  std::string word;
  std::vector<anItalianSyllable> syllables;
};

// One entry line; false for a header, a comment or a malformed line.
bool ParseItalianEntry(std::string_view Line, anItalianEntry &Entry);

// Every well-formed entry in file order, the first one of each spelling
// only (the later ones differ in part of speech); Rejected counts the
// lines that were not entries.
std::vector<anItalianEntry> ReadItalianLexicon(std::istream &In, std::size_t &Rejected);
