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
  // As a singular noun: 'm', 'f', '?' (both), 0 (none).
  char gender = 0;
};

// One entry line; false for a header, a comment or a malformed line.
bool ParseItalianEntry(std::string_view Line, anItalianEntry &Entry);

// A syllable without a vowel (the lexicon has a few, "brr") joins the one
// before it, or the first one the next; a word without any vowel is left
// one unstressed syllable.
void JoinSyllablesWithoutVowel(anItalianEntry &Entry);

// Every well-formed entry in file order, the first one of each spelling
// only (the later ones differ in part of speech, whose noun genders it
// gathers); Rejected counts the lines that were not entries. Syllables
// without a vowel are joined.
std::vector<anItalianEntry> ReadItalianLexicon(std::istream &In, std::size_t &Rejected);

// The number words the lexicon lacks ("tre", "trentadue", "tremila"),
// joined from its entries of their parts; returns how many were added.
std::size_t AddItalianNumberWords(std::vector<anItalianEntry> &Entries);
