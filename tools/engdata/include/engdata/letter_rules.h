// Letter-to-sound rules learned from the pronouncing lexicon: each word is
// marked by the engine's own letter passes, its letters aligned with its
// phonemes, and rules ("%" and the letters a rule consumes, then letters
// it only looks at and pushes back) are added greedily, those that put the
// most training letters right first (letters of words with few other
// faults weigh more), until the table's budget is spent; a full table then
// gives up the rules that do no better than the next shorter key and
// learns on in their room, swaps its weakest rules for candidates that put
// clearly more right, and at last makes the swaps that put more whole
// training words right, counted exactly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engdata/cmu_lexicon.h"

// A word to learn from or to test on: the letters as the passes mark them,
// between the "#" edges, and the phoneme symbols without stress or syllable
// marks ("@" read as "o", "&" as "^", as the table's codes have it).
struct aLetterSoundWord {
  std::string word;
  std::string letters;
  std::string phonemes;
  std::string stressed;  // as StressedPhonemes gives them
  int stressedLetter;    // the letter the passes give the primary stress, or -1
  // The lexicon stresses one syllable only: "stressed" marks the primary
  // stress (else it marks the first of several, primary or secondary).
  bool oneStress;
};

// The plain phonemes with "'" before the vowel that carries the primary
// stress (the first stressed syllable's): words equal under it are right
// with their stress.
std::string StressedPhonemes(std::string_view AmericanPronunciation);

// The lexicon's plain words ("a" to "z" only), the first reading of each.
std::vector<aLetterSoundWord> LetterSoundWords(const std::vector<aCmuEntry> &Entries);

// The phoneme symbols of an American pronunciation, marks dropped and "@",
// "&" read as "o", "^".
std::string PlainPhonemes(std::string_view AmericanPronunciation);

struct aLetterRuleBudget {
  size_t entries;      // rules that may be added
  size_t stringBytes;  // bytes their keys and values may take, NULs counted,
                       // a value held once however many rules share it
};

// Rules keyed "%..." with values in the American symbols (the caller codes
// them), a pushed-back tail after a byte 0x80; one rule for every letter
// the training words hold, then the learned ones. Last, rules that put the
// training words' primary stress right more often than the passes' stress
// get a stress mark ("\"") after their first vowel, which wins over the
// passes' in every word they say. Deterministic.
std::vector<std::pair<std::string, std::string>> LearnLetterRules(const std::vector<aLetterSoundWord> &Training,
                                                                  const aLetterRuleBudget &Budget);

// The phonemes the rules give each word's marked letters when every step
// takes the longest key that fits, without stress marks; none where no
// rule fits. Stressed, when given, gets them as StressedPhonemes writes
// them, the stress where the engine puts it.
std::vector<std::optional<std::string>> ApplyLetterRules(const std::vector<std::pair<std::string, std::string>> &Rules,
                                                         const std::vector<aLetterSoundWord> &Words,
                                                         std::vector<std::string> *Stressed = nullptr);

// The phonemes that must be put in, dropped or changed to turn one string
// into the other (Levenshtein distance).
size_t PhonemeEditDistance(std::string_view From, std::string_view To);

// Held-out figures: words exactly right and the phoneme error rate, the
// edit distance summed over the words per reference phoneme.
struct aHeldOutScore {
  size_t words = 0;
  size_t right = 0;
  size_t errors = 0;
  size_t phonemes = 0;
  size_t stressRight = 0;  // right with the primary stress too
  bool stressCounted = false;
  void add(std::string_view Said, std::string_view Reference);
  // Also counts the words right with their stress (StressedPhonemes).
  void add(std::string_view Said, std::string_view Reference, std::string_view SaidStressed,
           std::string_view ReferenceStressed);
  // "R of N held-out words right (P%, stress aside), phoneme error rate E",
  // then "; S right with the stress (Q%)" when that was counted.
  std::string image() const;
};
