/*
 * Trades rules of a learned table for better ones, judged in two ways. SwapWeakRules relies on
 * figures counted letter by letter, while ExactSwaps says whole training words with the rules
 * changed and counts how many come out right. Both see the table through a const reference but
 * change it through the caller's Add and Remove, so Rules changes while they run. Figures taken at
 * the start then go stale, so both record what they touched and leave it alone for the rest of the
 * call.
 */
#include <algorithm>
#include <unordered_map>

#include "letter_rule_selection.h"

namespace letter_learning {
namespace {

// Rules a full table swaps per round, and the gain a swap must bring
// beyond.
constexpr size_t SwapsPerRound = 40;
constexpr int SwapMargin = 16;
// The candidates a round of changes judged on whole words judges, the
// best by letters first.
constexpr size_t ExactCandidates = 20000;

} // namespace

// Choices are taken in the order given and set against the weakest rule left. Rules added here are
// not up for removal in the same call, as Worth does not cover them.
size_t SwapWeakRules(const aRuleSet &Rules, const std::vector<int> &Worth, const std::vector<aChoice> &Choices,
                     size_t Entries, const std::function<bool(const aRule &)> &Fits,
                     const std::function<void(aRule)> &Add, const std::function<void(size_t)> &Remove) {
  std::vector<size_t> weak;
  // A one-letter key stays whatever its worth: the walk falls back on it where no longer key fits.
  for (size_t r = 0; r < Worth.size(); ++r)
    if (Rules.all()[r].alive && Rules.all()[r].key.size() > 1) weak.push_back(r);
  std::sort(weak.begin(), weak.end(), [&](size_t a, size_t b) {
    return Worth[a] != Worth[b] ? Worth[a] < Worth[b] : Rules.all()[a].key < Rules.all()[b].key;
  });
  std::vector<std::string> touched;
  // Keys clash when one begins the other, as "ch" and "che" do: the longest match decides between
  // them, so changing one shifts the places of the other and its counts no longer hold.
  const auto clashes = [&](const std::string &Key) {
    return std::any_of(touched.begin(), touched.end(),
                       [&](const std::string &t) { return t.starts_with(Key) || Key.starts_with(t); });
  };
  size_t added = 0, next = 0;
  for (const aChoice &choice : Choices) {
    if (added == SwapsPerRound) break;
    if (!Fits(choice.rule) || clashes(choice.rule.key)) continue;
    if (Rules.size() >= Entries) {
      while (next < weak.size() && clashes(Rules.all()[weak[next]].key)) ++next;
      // If the weakest worth is 5, a gain of 21 is refused and 22 accepted. A refusal leaves the
      // weak rule in place for the next choice.
      if (next == weak.size() || choice.gain <= Worth[weak[next]] + SwapMargin) continue;
      touched.push_back(Rules.all()[weak[next]].key);
      Remove(weak[next++]);
    }
    touched.push_back(choice.rule.key);
    Add(choice.rule);
    ++added;
  }
  return added;
}

size_t ExactSwaps(const aRuleSet &Rules, const aCandidateSpace &Space, const std::vector<std::string> &References,
                  const std::vector<aChoice> &Choices, size_t Entries, const std::function<bool(const aRule &)> &Fits,
                  const std::function<void(aRule)> &Add, const std::function<void(size_t)> &Remove) {
  const auto &words = Space.words;
  std::vector<uint8_t> right(words.size()), touched(words.size(), 0);
  std::vector<std::vector<uint32_t>> users(Rules.all().size());
  std::vector<std::pair<size_t, size_t>> used;
  // Per rule, letters taken and what they sound like where it is taken.
  std::unordered_map<uint64_t, int> soundings;
  for (uint32_t w = 0; w < words.size(); ++w) {
    used.clear();
    right[w] = Rules.apply(words[w].text, nullptr, nullptr, &used) == References[w];
    for (const auto &[r, pos] : used) {
      if (users[r].empty() || users[r].back() != w) users[r].push_back(w);
      // One 64-bit key holds the sound in its low 32 bits, the letters taken in the next 3 and the
      // rule above them. MaximumTaken must stay below 8, or it would run into the rule's bits.
      for (size_t taken = 1; taken <= std::min(Rules.all()[r].key.size(), MaximumTaken); ++taken)
        if (pos + taken <= words[w].text.size())
          ++soundings[(uint64_t{r} << 35) | (uint64_t{taken} << 32) | words[w].sounds[pos * MaximumTaken + taken - 1]];
    }
  }
  // Right words gained when the rules change so, on Words.
  const auto delta = [&](const std::vector<uint32_t> &Words, const aRule *Without, const aRule *With) {
    int change = 0;
    // Measured against right[], which is filled once before any change: two words lost and one
    // gained give -1.
    for (uint32_t w : Words) change += int{Rules.apply(words[w].text, Without, With) == References[w]} - int{right[w]};
    return change;
  };
  const auto free = [&](const std::vector<uint32_t> &Words) {
    // Words an earlier change may have altered are off limits, since right[] and the gains
    // describe them as they were.
    return std::none_of(Words.begin(), Words.end(), [&](uint32_t w) { return touched[w] != 0; });
  };
  const auto touch = [&](const std::vector<uint32_t> &Words) {
    for (uint32_t w : Words) touched[w] = 1;
  };
  // The weak rules, least lost first.
  std::vector<std::pair<int, size_t>> weak;
  // The cost is the drop in right words without the rule: 0 for a rule no word uses, negative for
  // one that does harm.
  for (size_t r = 0; r < users.size(); ++r)
    if (Rules.all()[r].alive && Rules.all()[r].key.size() > 1)
      weak.emplace_back(-delta(users[r], &Rules.all()[r], nullptr), r);
  std::sort(weak.begin(), weak.end());
  // The best candidates with the words that hold their keys.
  std::vector<const aChoice *> best;
  std::unordered_map<std::string, size_t> byKey;
  for (const aChoice &choice : Choices) {
    if (best.size() == ExactCandidates) break;
    if (!Fits(choice.rule) || byKey.count(choice.rule.key) != 0) continue;
    byKey.emplace(choice.rule.key, best.size());
    best.push_back(&choice);
  }
  std::vector<std::vector<uint32_t>> holders(best.size());
  for (uint32_t w = 0; w < words.size(); ++w)
    for (size_t pos = 0; pos < words[w].text.size(); ++pos)
      for (size_t length = 1; length <= MaximumKey && pos + length <= words[w].text.size(); ++length) {
        const auto found = byKey.find(words[w].text.substr(pos, length));
        if (found != byKey.end() && (holders[found->second].empty() || holders[found->second].back() != w))
          holders[found->second].push_back(w);
      }
  std::vector<std::pair<int, size_t>> gains;
  for (size_t c = 0; c < best.size(); ++c) gains.emplace_back(-delta(holders[c], nullptr, &best[c]->rule), c);
  std::sort(gains.begin(), gains.end());
  size_t changes = 0, next = 0;
  // A rule that says something else where it is taken: the most frequent
  // other sound, the rule taking as many letters as that sound is for.
  std::vector<std::pair<int, uint64_t>> other(Rules.all().size(), {0, 0});
  for (const auto &[sounding, count] : soundings) {
    const size_t r = sounding >> 35, taken = (sounding >> 32) & 7;
    const uint32_t sound = sounding & 0xFFFFFFFF;
    const aRule &rule = Rules.all()[r];
    if ((taken == rule.consumed && sound == rule.soundId) || count < 2) continue;
    // Equal counts go to the smaller packed key, so the result does not hang on the hash map's
    // order.
    if (count > other[r].first || (count == other[r].first && sounding < other[r].second)) other[r] = {count, sounding};
  }
  for (size_t r = 0; r < other.size(); ++r) {
    if (other[r].first == 0 || Rules.all()[r].key.size() < 2 || !free(users[r])) continue;
    const aRule rule = Rules.all()[r];
    aRule resounded{rule.key, Space.sounds.text(other[r].second & 0xFFFFFFFF), (other[r].second >> 32) & 7};
    if (delta(users[r], &Rules.all()[r], &resounded) <= 0) continue;
    // This also keeps r, which may still stand in the weak list, from being removed a second time:
    // its words are no longer free.
    touch(users[r]);
    Remove(r);
    // The new value may not fit the bytes left; the rule then stays.
    if (!Fits(resounded)) {
      Add(rule);
      continue;
    }
    Add(resounded);
    ++changes;
  }
  for (; next < weak.size() && weak[next].first <= 0; ++next)
    if (free(users[weak[next].second])) {
      touch(users[weak[next].second]);
      Remove(weak[next].second);
      ++changes;
    }
  for (const auto &[negativeGain, c] : gains) {
    if (-negativeGain <= 0) break;
    // The bytes are checked again: every rule added takes some.
    if (!free(holders[c]) || !Fits(best[c]->rule)) continue;
    if (Rules.size() < Entries) {
      touch(holders[c]);
      Add(best[c]->rule);
      ++changes;
      continue;
    }
    while (next < weak.size() && !free(users[weak[next].second])) ++next;
    // From here gains only fall and costs only rise, so no later pair could pay either.
    if (next == weak.size() || weak[next].first >= -negativeGain) break;
    const size_t r = weak[next++].second;
    // The two word lists can overlap, so the separate gain and cost need not add up; the pair is
    // judged once over the merged list.
    std::vector<uint32_t> both = users[r];
    both.insert(both.end(), holders[c].begin(), holders[c].end());
    std::sort(both.begin(), both.end());
    both.erase(std::unique(both.begin(), both.end()), both.end());
    if (delta(both, &Rules.all()[r], &best[c]->rule) <= 0) continue;
    touch(both);
    Remove(r);
    Add(best[c]->rule);
    ++changes;
  }
  return changes;
}

} // namespace letter_learning
