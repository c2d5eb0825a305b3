// Where the letter rules put the primary stress: the engine's walk of a
// marked word, the stress placeholder carried as its rule loop carries it,
// and the rules chosen to carry a stress mark of their own.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "letter_rule_set.h"

namespace letter_learning {

// The primary stress in a rule's sounds, before the vowel it marks.
constexpr char StressMark = '"';

// What the rules say for a word and where its primary stress falls.
struct aStressedSaying {
  std::string sounds;        // without stress marks
  std::vector<size_t> rules;      // the rule of each step
  std::vector<int> before;        // per step the vowels said before it
  std::vector<bool> afterVowel;   // per step whether it follows a vowel byte
  int placeholder = -1;      // the vowel the passes' stress lands on, or -1
  int marked = -1;           // the vowel the rules' own marks stress, or -1
  int stressed() const { return marked >= 0 ? marked : placeholder; }
};

// The word's letters between their edges, StressedLetter the letter the
// passes marked with the primary stress (-1 for none). None when no rule
// fits somewhere.
std::optional<aStressedSaying> SayWithStress(const aRuleSet &Rules, const std::string &Letters, int StressedLetter);

// The sounds with "'" before the stressed vowel, as StressedPhonemes writes
// them.
std::string StressedImage(const aStressedSaying &Saying);

// Gives the rules that put more training words' stress right than wrong
// by at least MinimumGain a mark before one of their vowels, the best
// first, while the rules still fit the table; the words count where the
// rules say their phonemes right and Stressed marks a stress.
// Answers the number of rules marked.
size_t MarkStressCarriers(aRuleSet &Rules, const std::vector<std::string> &Letters, const std::vector<int> &StressedLetters,
                          const std::vector<std::string> &Phonemes, const std::vector<std::string> &Stressed,
                          int MinimumGain, const std::function<bool(const aRuleSet &)> &Fits);

} // namespace letter_learning
