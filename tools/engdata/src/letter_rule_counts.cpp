/*
 * Measures, over all training words, what each possible rule would put right against the rules now
 * held, and turns the counts into a ranked list of rules to add. CountCandidates fills the counts
 * per pair and per candidate; RankedChoices then needs those same counts with the same candidate
 * space, as both index by its ids.
 */
#include <algorithm>

#include "letter_rule_selection.h"

namespace letter_learning {
namespace {

// A letter of a word with n other wrong letters weighs WordWeight >> n.
constexpr size_t WeightSteps = 4;
// Gives 16, 8, 4 and 2 for none to three other wrong letters, and 1 from four on.
constexpr int WordWeight = 1 << WeightSteps;

} // namespace

// PairCounts and RightNow must come in sized to the space's pairs and candidates, as they are only
// zeroed here. Worth and Uses get a slot for every rule ever added, removed ones included.
void CountCandidates(const aCandidateSpace &Space, const aRuleSet &Rules, std::vector<int> &PairCounts,
                     std::vector<int> &RightNow, std::vector<int> &Worth, std::vector<int> &Uses) {
  std::fill(PairCounts.begin(), PairCounts.end(), 0);
  std::fill(RightNow.begin(), RightNow.end(), 0);
  Worth.assign(Rules.all().size(), 0);
  Uses.assign(Rules.all().size(), 0);
  std::vector<uint8_t> right;
  struct aStep {
    size_t pos, taken;
    const aRule *rule, *shorter;
  };
  std::vector<aStep> steps;
  const auto says = [&](const aCandidateSpace::aWord &w, size_t pos, const aRule *rule) {
    // The length test comes first because sounds past the word's end are held as UINT32_MAX, which
    // is also the value of a soundId not yet set.
    return rule != nullptr && pos + rule->consumed <= w.text.size() &&
           rule->soundId == w.sounds[pos * MaximumTaken + rule->consumed - 1];
  };
  for (const aCandidateSpace::aWord &w : Space.words) {
    const std::string_view text = w.text;
    right.assign(text.size() + 1, 0);
    steps.clear();
    for (size_t pos = 0; pos < text.size();) {
      const aRule *shorter = nullptr;
      const aRule *rule = Rules.longest(text.substr(pos), &shorter);
      // Where no rule fits, the step counts as taking 0 letters, so every candidate there is
      // weighed; the walk then ends and the letters after it stay wrong.
      steps.push_back({pos, rule == nullptr ? 0 : rule->key.size(), rule, shorter});
      if (rule == nullptr) break;
      const bool good = says(w, pos, rule);
      for (size_t k = pos; k < pos + rule->consumed && k < text.size(); ++k) right[k] = good;
      pos += rule->consumed;
    }
    size_t wrong = 0;
    for (size_t k = 0; k < text.size(); ++k) wrong += right[k] == 0;
    for (const auto &[pos, taken, rule, shorter] : steps) {
      if (rule != nullptr) {
        const int weight = WordWeight >> std::min<size_t>(wrong, WeightSteps);
        ++Uses[Rules.index(*rule)];
        // Goes negative when the shorter rule would do better. With one wrong letter in the word,
        // a rule right on two letters over a shorter one right on one earns 8 * (2 - 1) = 8.
        Worth[Rules.index(*rule)] += weight * (static_cast<int>(says(w, pos, rule) ? rule->consumed : 0) -
                                               static_cast<int>(says(w, pos, shorter) ? shorter->consumed : 0));
      }
      for (uint32_t p = w.firstCandidate[pos]; p < w.firstCandidate[pos + 1]; ++p) {
        const aPlaceCandidate &place = Space.places[p];
        if (place.length <= taken) continue;
        size_t rightThere = 0;
        for (size_t k = pos; k < pos + place.consumed; ++k) rightThere += right[k];
        // Letters of words with fewer other faults weigh more: a fix that
        // makes a word right is worth more than one in a word still wrong.
        const size_t elsewhere = wrong - (place.consumed - rightThere);
        const int weight = WordWeight >> std::min<size_t>(elsewhere, WeightSteps);
        PairCounts[place.pair] += weight * place.consumed;
        RightNow[place.candidate] += weight * static_cast<int>(rightThere);
      }
    }
  }
}

std::vector<aChoice> RankedChoices(const aCandidateSpace &Space, const std::vector<int> &PairCounts,
                                   const std::vector<int> &RightNow, const aRuleBytes &Bytes, size_t EntryPrice) {
  // Per candidate its best sound; per key its best candidate.
  std::vector<std::pair<int, uint32_t>> bestPair(Space.candidates.size(), {0, UINT32_MAX});
  for (uint32_t pair = 0; pair < PairCounts.size(); ++pair) {
    const uint32_t candidate = Space.pairCandidate[pair];
    // A candidate without counts keeps UINT32_MAX and is passed over below.
    if (PairCounts[pair] > bestPair[candidate].first) bestPair[candidate] = {PairCounts[pair], pair};
  }
  // Per key the candidate of most gain; ties go to the rule that takes
  // fewer letters, the same in every run.
  std::vector<std::pair<int, uint32_t>> bestOfKey(Space.keyIds.size(), {0, UINT32_MAX});
  for (uint32_t candidate = 0; candidate < bestPair.size(); ++candidate) {
    const auto [count, pair] = bestPair[candidate];
    const int gain = count - RightNow[candidate];
    if (pair == UINT32_MAX || gain < 1) continue;
    auto &best = bestOfKey[Space.candidateKey[candidate]];
    const auto taken = [&](uint32_t c) { return Space.candidates.text(c).back(); };
    // A gain here is at least 1 and best starts at 0, so the tie test never looks up the
    // UINT32_MAX placeholder.
    if (gain > best.first || (gain == best.first && taken(candidate) < taken(best.second))) best = {gain, candidate};
  }
  std::vector<aChoice> choices;
  std::vector<size_t> costs;
  for (const auto &[gain, candidate] : bestOfKey) {
    if (candidate == UINT32_MAX) continue;
    const std::string &name = Space.candidates.text(candidate);
    const size_t consumed = static_cast<size_t>(name.back() - '0');
    // The name "th2" gives the key "th" with two letters taken.
    aChoice choice{gain, {name.substr(0, name.size() - 1), Space.sounds.text(Space.pairSound[bestPair[candidate].second]), consumed}};
    costs.push_back(EntryPrice + Bytes.cost(choice.rule));
    choices.push_back(std::move(choice));
  }
  std::vector<size_t> order(choices.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    // Compares gain per cost by cross-multiplying, without rounding: a gain of 5 at cost 8 beats 6
    // at cost 12, as 60 is more than 48. Keys differ between choices, so ties also have a fixed
    // order.
    const size_t left = static_cast<size_t>(choices[a].gain) * costs[b];
    const size_t right = static_cast<size_t>(choices[b].gain) * costs[a];
    return left != right ? left > right : choices[a].rule.key < choices[b].rule.key;
  });
  std::vector<aChoice> ranked;
  for (size_t i : order) ranked.push_back(std::move(choices[i]));
  return ranked;
}

} // namespace letter_learning
