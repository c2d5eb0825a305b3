// How the letter-rule learner weighs candidates against the rules it holds
// and changes a full table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "letter_rule_set.h"

namespace letter_learning {

struct aChoice {
  int gain;
  aRule rule;
};

// Walks every word with the rules and marks each letter right when the
// step that took it said what the alignment says. Then, at each step, the
// keys longer than the one taken count, in letters, what they would say
// there and how many of the letters they would take are already right: a
// rule that takes two letters is weighed against both, so that "th" is not
// lost to a rule that only silences the "t".
// Worth gets, per rule, what it puts right beyond the next shorter key;
// Uses how often it is taken.
void CountCandidates(const aCandidateSpace &Space, const aRuleSet &Rules, std::vector<int> &PairCounts,
                     std::vector<int> &RightNow, std::vector<int> &Worth, std::vector<int> &Uses);

// Per key the candidate that puts most right, the most gain per cost
// first: a rule costs an entry, priced at EntryPrice bytes, and its own
// bytes.
std::vector<aChoice> RankedChoices(const aCandidateSpace &Space, const std::vector<int> &PairCounts,
                                   const std::vector<int> &RightNow, const aRuleBytes &Bytes, size_t EntryPrice);

// A full table swaps its weakest rules, those that put least right beyond
// the next shorter key (Worth), for candidates that would put more right,
// the best candidates first; free entries take candidates outright. Keys
// that begin one another are not changed in one round, as the counts of
// one assume the other stays. Answers the number of rules added.
size_t SwapWeakRules(const aRuleSet &Rules, const std::vector<int> &Worth, const std::vector<aChoice> &Choices,
                     size_t Entries, const std::function<bool(const aRule &)> &Fits,
                     const std::function<void(aRule)> &Add, const std::function<void(size_t)> &Remove);

// Changes judged on whole training words, each counted exactly on the
// words it touches: a rule says instead what its letters most often sound
// like where it is taken, when that puts more words right; a rule whose
// removal costs no right word goes; a rule goes for a candidate that puts
// more words right than the rule's words lose without it. A word touched
// once is not judged again in the round. Answers the number of changes.
size_t ExactSwaps(const aRuleSet &Rules, const aCandidateSpace &Space, const std::vector<std::string> &References,
                  const std::vector<aChoice> &Choices, size_t Entries, const std::function<bool(const aRule &)> &Fits,
                  const std::function<void(aRule)> &Add, const std::function<void(size_t)> &Remove);

} // namespace letter_learning
