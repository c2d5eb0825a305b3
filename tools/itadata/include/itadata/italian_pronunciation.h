#pragma once
// The Italian phonetic model: the lexicon's words with their stress as
// paths of letter-to-phone pairs, and for every other word letter rules
// learnt from the same lexicon (each letter read in the context of its
// neighbours, the stress placed by counting syllables to the word's end).

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "itadata/italian_lexicon.h"
#include "itadata/machine_draft.h"

// The letters of lexical words (after the surface machine).
const std::string &ItalianWordLetters();

// The left context of the letter after C, when Left came before C.
char LeftContext(char Left, char C);

// What one letter of a word stands for: the phone characters, whether they
// open a syllable other than the first, and whether they hold the stressed
// vowel.
struct anItalianLetterChunk {
  std::string phones;
  bool opensSyllable = false;
  bool opensStressed = false;  // the first phone of the stressed syllable
  bool stressed = false;
};

// The letters of Entry aligned to its phones; false when no alignment
// exists or a letter is not a word letter.
bool AlignItalianEntry(const anItalianEntry &Entry, std::vector<anItalianLetterChunk> &Chunks);

class anItalianLetterModel {
 public:
  void learn(const std::string &Word, const std::vector<anItalianLetterChunk> &Chunks);
  // For the letter C between Left and Right ('^' and '$' at the word's ends).
  bool opensSyllable(char Left, char C, char Right) const;
  // The cost of saying C between Left and Right as Phones, stressed or not:
  // how rarely the lexicon does.
  float phoneCost(char Left, char C, char Right, bool Stressed, const std::string &Phones) const;
  // RightLast: Right is the word's last letter.
  std::string phones(char Left, char C, char Right, bool RightLast, bool Stressed) const;
  // The cost of ending a word on Left C with Count syllables opened after
  // the stressed one (3: no stress placed).
  float endCost(char Left, char C, int Count) const;
  // The cost of Count syllables opened after the stressed one when the
  // word ends on Left C Last, Last not yet read.
  float endCost(char Left, char C, char Last, int Count) const;
  // The cost of reading C between Left and Right with Count syllables
  // opened since the stressed one.
  float countCost(char Left, char C, char Right, int Count) const;

 private:
  using aKey = std::array<char, 3>;
  template <typename T>
  // The most frequent value of the narrowest context that has one Allowed
  // (any when Allowed is empty).
  static const T *best(const std::map<aKey, std::map<T, unsigned>> &Table, char Left, char C, char Right,
                       const std::function<bool(const T &)> &Allowed = {});
  std::map<aKey, std::map<bool, unsigned>> opens;
  std::map<aKey, std::map<int, unsigned>> endings, counts, lastThree;
  std::array<std::map<aKey, std::map<std::string, unsigned>>, 2> phoneTables, lastPhoneTables;
};

struct anItalianPronunciationStatistics {
  std::size_t words = 0, unaligned = 0;
};

// The phonetic model machine of the given entries.
aMachineDraft ItalianPronunciationMachine(const std::vector<anItalianEntry> &Entries,
                                          anItalianPronunciationStatistics &Statistics);
