#include "engdata/letter_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engdata/american_pronunciation.h"
#include "engfe/pronounce/speakm_table.h"
#include "pronounce/letter_to_sound_word.h"

namespace {

constexpr std::string_view PhonemeSymbols = "&^ao>WIeRAiEOYuUCDJNSTZhbdfgklmnprstvwyz";
constexpr char PushBack = '\x80';

// A letter's aligned phonemes: none, one or two symbols.
using anEmission = std::string;

// ---- Alignment of letters with phonemes ---------------------------------

// Scores of emissions per letter, as log probabilities.
class anEmissionModel {
public:
  // Co-occurrence counts weighted by how near the two stand in their words.
  void seed(const std::vector<aLetterSoundWord> &Words) {
    for (const aLetterSoundWord &w : Words) {
      const double n = static_cast<double>(w.letters.size()), m = static_cast<double>(w.phonemes.size());
      for (size_t i = 0; i < w.letters.size(); ++i)
        for (size_t j = 0; j < w.phonemes.size(); ++j) {
          const double distance = std::abs((static_cast<double>(i) + 0.5) / n - (static_cast<double>(j) + 0.5) / m);
          counts[Key(w.letters[i], std::string(1, w.phonemes[j]))] += std::exp(-8.0 * distance);
        }
    }
    normalise(true);
  }

  // Counts of a hard alignment of every word.
  void recount(const std::vector<aLetterSoundWord> &Words, const std::vector<std::vector<anEmission>> &Alignments) {
    counts.clear();
    for (size_t w = 0; w < Words.size(); ++w)
      for (size_t i = 0; i < Alignments[w].size(); ++i) counts[Key(Words[w].letters[i], Alignments[w][i])] += 1.0;
    normalise(false);
  }

  double score(char Letter, std::string_view Emission) const {
    const auto found = scores.find(Key(Letter, std::string(Emission)));
    if (found != scores.end()) return found->second;
    if (seeded && Emission.size() == 2) return score(Letter, Emission.substr(0, 1)) + score(Letter, Emission.substr(1)) - 1.5;
    if (seeded && Emission.empty()) return std::log(0.15);
    return -20.0;
  }

private:
  static std::string Key(char Letter, const std::string &Emission) { return std::string(1, Letter) + Emission; }

  void normalise(bool Seeded) {
    seeded = Seeded;
    std::map<char, double> totals;
    for (const auto &[key, count] : counts) totals[key[0]] += count;
    scores.clear();
    for (const auto &[key, count] : counts) scores[key] = std::log((count + 0.01) / (totals[key[0]] + 1.0));
  }

  std::unordered_map<std::string, double> counts;
  std::unordered_map<std::string, double> scores;
  bool seeded = false;
};

// The best alignment: each letter takes none, one or two phonemes; the
// word's edges and the boundary mark take none. Empty when none exists.
std::vector<anEmission> Align(const aLetterSoundWord &Word, const anEmissionModel &Model) {
  const size_t n = Word.letters.size(), m = Word.phonemes.size();
  constexpr double none = -1e30;
  std::vector<double> best((n + 1) * (m + 1), none);
  std::vector<uint8_t> step((n + 1) * (m + 1), 0);
  const auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
  best[at(0, 0)] = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j <= m; ++j) {
      if (best[at(i, j)] == none) continue;
      const char letter = Word.letters[i];
      const size_t most = letter == '#' || letter == '|' ? 0 : 2;
      for (size_t e = 0; e <= most && j + e <= m; ++e) {
        const double s = best[at(i, j)] + Model.score(letter, std::string_view(Word.phonemes).substr(j, e));
        if (s > best[at(i + 1, j + e)]) {
          best[at(i + 1, j + e)] = s;
          step[at(i + 1, j + e)] = static_cast<uint8_t>(e);
        }
      }
    }
  if (best[at(n, m)] == none) return {};
  std::vector<anEmission> emissions(n);
  for (size_t i = n, j = m; i > 0; --i) {
    const size_t e = step[at(i, j)];
    emissions[i - 1] = Word.phonemes.substr(j - e, e);
    j -= e;
  }
  return emissions;
}

// ---- Rules and their application -----------------------------------------

// Keys without their "%", in a trie over 7-bit characters.
class aRuleTrie {
public:
  aRuleTrie() : nodes(1) {}
  void add(std::string_view Key, uint32_t Rule) {
    uint32_t node = 0;
    for (char c : Key) {
      const auto index = static_cast<unsigned char>(c) & 0x7F;
      if (nodes[node].next[index] == 0) {
        nodes[node].next[index] = static_cast<uint32_t>(nodes.size());
        nodes.emplace_back();
      }
      node = nodes[node].next[index];
    }
    nodes[node].rule = Rule;
  }
  void remove(std::string_view Key) {
    uint32_t node = 0;
    for (char c : Key) node = nodes[node].next[static_cast<unsigned char>(c) & 0x7F];
    nodes[node].rule = NoRule;
  }
  // The rule of the longest key that begins Text, or -1; Shorter gets the
  // rule of the next shorter such key, or -1.
  int64_t longest(std::string_view Text, int64_t *Shorter = nullptr) const {
    int64_t rule = -1, before = -1;
    uint32_t node = 0;
    for (char c : Text) {
      node = nodes[node].next[static_cast<unsigned char>(c) & 0x7F];
      if (node == 0) break;
      if (nodes[node].rule != NoRule) {
        before = rule;
        rule = nodes[node].rule;
      }
    }
    if (Shorter != nullptr) *Shorter = before;
    return rule;
  }

private:
  static constexpr uint32_t NoRule = UINT32_MAX;
  struct aNode {
    std::array<uint32_t, 128> next{};
    uint32_t rule = NoRule;
  };
  std::vector<aNode> nodes;
};

// Ids of texts, in the order first met.
class aTextIds {
public:
  uint32_t id(const std::string &Text) {
    const auto [place, added] = ids.try_emplace(Text, static_cast<uint32_t>(texts.size()));
    if (added) texts.push_back(Text);
    return place->second;
  }
  const std::string &text(uint32_t Id) const { return texts[Id]; }
  size_t size() const { return texts.size(); }

private:
  std::unordered_map<std::string, uint32_t> ids;
  std::vector<std::string> texts;
};

constexpr size_t MaximumTaken = 4;
constexpr size_t MaximumKey = 5;
constexpr size_t RulesPerRound = 40;
// A letter of a word with n other wrong letters weighs WordWeight >> n.
constexpr size_t WeightSteps = 4;
constexpr int WordWeight = 1 << WeightSteps;
// How often a full table gives up its idle rules and learns on.
constexpr size_t PruneRounds = 4;
// Rounds of swapping weak rules for better candidates in a full table,
// rules swapped per round, and the gain a swap must bring beyond.
constexpr size_t SwapRounds = 20;
constexpr size_t SwapsPerRound = 40;
constexpr int SwapMargin = 16;
// Rounds of changes judged on whole words, later ones changing little,
// and the candidates each judges, the best by letters first.
constexpr size_t ExactRounds = 12;
constexpr size_t ExactCandidates = 20000;
// An entry's price in bytes, as a multiple of the bytes an entry may take
// on average: with values shared, entries run out long before bytes.
constexpr size_t EntryPriceWeight = 100;

// A rule that could be added at a place of a word: its key, how many
// letters it takes there, and what the alignment says they sound like.
struct aPlaceCandidate {
  uint32_t pair;  // (candidate, sounds)
  uint32_t candidate;
  uint8_t length;
  uint8_t consumed;
};

// The training words with, for every place, the candidates that start
// there and the aligned sounds of the next one to three letters.
class aCandidateSpace {
public:
  explicit aCandidateSpace(const std::vector<std::pair<std::string, std::vector<anEmission>>> &Words) {
    for (const auto &[text, emissions] : Words) {
      aWord word{text, {}, {}};
      for (size_t pos = 0; pos < text.size(); ++pos) {
        word.firstCandidate.push_back(static_cast<uint32_t>(places.size()));
        std::string sound;
        for (size_t c = 1; c <= MaximumTaken; ++c) {
          if (pos + c <= text.size()) sound += emissions[pos + c - 1];
          word.sounds.push_back(pos + c <= text.size() ? sounds.id(sound) : UINT32_MAX);
        }
        for (size_t length = 1; length <= MaximumKey && pos + length <= text.size(); ++length)
          for (size_t consumed = 1; consumed <= std::min(length, MaximumTaken); ++consumed) {
            const uint32_t candidate = candidates.id(text.substr(pos, length) + static_cast<char>('0' + consumed));
            const uint32_t sound = word.sounds[pos * MaximumTaken + consumed - 1];
            const auto [place, added] =
                pairs.try_emplace((uint64_t{candidate} << 32) | sound, static_cast<uint32_t>(pairCandidate.size()));
            if (added) {
              pairCandidate.push_back(candidate);
              pairSound.push_back(sound);
            }
            places.push_back({place->second, candidate, static_cast<uint8_t>(length), static_cast<uint8_t>(consumed)});
          }
      }
      word.firstCandidate.push_back(static_cast<uint32_t>(places.size()));
      words.push_back(std::move(word));
    }
  }

  struct aWord {
    std::string text;
    std::vector<uint32_t> firstCandidate;  // per place, and one past the last
    std::vector<uint32_t> sounds;          // per place, for 1 to 3 letters
  };
  std::vector<aWord> words;
  std::vector<aPlaceCandidate> places;
  aTextIds candidates;  // key and the count of letters taken, as a digit
  aTextIds sounds;
  std::unordered_map<uint64_t, uint32_t> pairs;
  std::vector<uint32_t> pairCandidate, pairSound;
};

struct aRule {
  std::string key;     // without "%"
  std::string sounds;  // what it says
  size_t consumed;     // letters of the key it takes; the rest go back
  uint32_t soundId = UINT32_MAX;
  bool alive = true;
};

class aRuleSet {
public:
  void add(aRule Rule) {
    trie.add(Rule.key, static_cast<uint32_t>(rules.size()));
    rules.push_back(std::move(Rule));
    ++alive;
  }
  const aRule *longest(std::string_view Text, const aRule **Shorter = nullptr) const {
    int64_t shorter = -1;
    const int64_t rule = trie.longest(Text, &shorter);
    if (Shorter != nullptr) *Shorter = shorter < 0 ? nullptr : &rules[static_cast<size_t>(shorter)];
    return rule < 0 ? nullptr : &rules[static_cast<size_t>(rule)];
  }
  // Every rule ever added; removed ones are no longer alive.
  const std::vector<aRule> &all() const { return rules; }
  size_t size() const { return alive; }
  size_t index(const aRule &Rule) const { return static_cast<size_t>(&Rule - rules.data()); }
  void remove(size_t Index) {
    trie.remove(rules[Index].key);
    rules[Index].alive = false;
    --alive;
  }
  // The sounds of marked letters; none when no rule fits somewhere. They
  // are said as if Without were left out and With put in (either may be
  // null); Used gets the rules taken and where.
  std::optional<std::string> apply(std::string_view Letters, const aRule *Without = nullptr, const aRule *With = nullptr,
                                   std::vector<std::pair<size_t, size_t>> *Used = nullptr) const {
    std::string sounds;
    for (size_t pos = 0; pos < Letters.size();) {
      const aRule *shorter = nullptr;
      const aRule *rule = longest(Letters.substr(pos), &shorter);
      if (rule != nullptr && rule == Without) rule = shorter;
      if (With != nullptr && Letters.substr(pos).starts_with(With->key) &&
          (rule == nullptr || rule->key.size() < With->key.size()))
        rule = With;
      if (rule == nullptr) return std::nullopt;
      if (Used != nullptr && rule != With) Used->emplace_back(index(*rule), pos);
      sounds += rule->sounds;
      pos += rule->consumed;
    }
    return sounds;
  }

private:
  aRuleTrie trie;
  std::vector<aRule> rules;
  size_t alive = 0;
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

// The value a rule writes: its sounds, then the letters it pushes back.
std::string RuleValue(const aRule &Rule) {
  std::string value = Rule.sounds;
  if (Rule.consumed < Rule.key.size()) value += PushBack + Rule.key.substr(Rule.consumed);
  return value;
}

// The string table's bytes for the rules' keys and values, a value that
// equals another or is its tail stored once, as the table is written.
class aRuleBytes {
public:
  // Exact for the live rules.
  void recount(const aRuleSet &Rules) {
    std::vector<std::string> values;
    keyBytes = 0;
    for (const aRule &rule : Rules.all())
      if (rule.alive) {
        keyBytes += rule.key.size() + 2;
        values.push_back(RuleValue(rule));
      }
    valueBytes = PackSpeakMStrings({values.begin(), values.end()}).table.size();
    tails.clear();
    for (const std::string &value : values) addTails(value);
  }
  // What adding a rule costs at most: its key, and its value unless the
  // value is already held.
  size_t cost(const aRule &Rule) const {
    const std::string value = RuleValue(Rule);
    return Rule.key.size() + 2 + (tails.count(value) != 0 ? 0 : value.size() + 1);
  }
  void add(const aRule &Rule) {
    const std::string value = RuleValue(Rule);
    keyBytes += Rule.key.size() + 2;
    if (tails.count(value) == 0) valueBytes += value.size() + 1;
    addTails(value);
  }
  size_t total() const { return keyBytes + valueBytes; }

private:
  void addTails(const std::string &Value) {
    for (size_t i = 0; i <= Value.size(); ++i) tails.insert(Value.substr(i));
  }
  size_t keyBytes = 0, valueBytes = 0;
  std::unordered_set<std::string> tails;
};

struct aChoice {
  int gain;
  aRule rule;
};

// Per key the candidate that puts most right, the most gain per cost
// first: a rule costs an entry, priced at EntryPrice bytes, and its own
// bytes.
std::vector<aChoice> RankedChoices(const aCandidateSpace &Space, const std::vector<int> &PairCounts,
                                   const std::vector<int> &RightNow, const aRuleBytes &Bytes, size_t EntryPrice) {
  // Per candidate its best sound; per key its best candidate.
  std::vector<std::pair<int, uint32_t>> bestPair(Space.candidates.size(), {0, UINT32_MAX});
  for (uint32_t pair = 0; pair < PairCounts.size(); ++pair) {
    const uint32_t candidate = Space.pairCandidate[pair];
    if (PairCounts[pair] > bestPair[candidate].first) bestPair[candidate] = {PairCounts[pair], pair};
  }
  std::map<std::string, aChoice> bestByKey;
  for (uint32_t candidate = 0; candidate < bestPair.size(); ++candidate) {
    const auto [count, pair] = bestPair[candidate];
    const int gain = count - RightNow[candidate];
    if (pair == UINT32_MAX || gain < 1) continue;
    const std::string &name = Space.candidates.text(candidate);
    const std::string key = name.substr(0, name.size() - 1);
    const size_t consumed = static_cast<size_t>(name.back() - '0');
    aChoice choice{gain, {key, Space.sounds.text(Space.pairSound[pair]), consumed}};
    auto [place, added] = bestByKey.try_emplace(key, choice);
    // Ties go to the rule that takes fewer letters, the same in every run.
    if (!added && (gain > place->second.gain || (gain == place->second.gain && consumed < place->second.rule.consumed)))
      place->second = choice;
  }
  std::vector<aChoice> choices;
  std::vector<size_t> costs;
  for (auto &[key, choice] : bestByKey) {
    costs.push_back(EntryPrice + Bytes.cost(choice.rule));
    choices.push_back(std::move(choice));
  }
  std::vector<size_t> order(choices.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const size_t left = static_cast<size_t>(choices[a].gain) * costs[b];
    const size_t right = static_cast<size_t>(choices[b].gain) * costs[a];
    return left != right ? left > right : choices[a].rule.key < choices[b].rule.key;
  });
  std::vector<aChoice> ranked;
  for (size_t i : order) ranked.push_back(std::move(choices[i]));
  return ranked;
}

// A full table swaps its weakest rules, those that put least right beyond
// the next shorter key (Worth), for candidates that would put more right,
// the best candidates first; free entries take candidates outright. Keys
// that begin one another are not changed in one round, as the counts of
// one assume the other stays. Answers the number of rules added.
template <typename aFits, typename anAdd, typename aRemove>
size_t SwapWeakRules(const aRuleSet &Rules, const std::vector<int> &Worth, const std::vector<aChoice> &Choices,
                     size_t Entries, const aFits &Fits, const anAdd &Add, const aRemove &Remove) {
  std::vector<size_t> weak;
  for (size_t r = 0; r < Worth.size(); ++r)
    if (Rules.all()[r].alive && Rules.all()[r].key.size() > 1) weak.push_back(r);
  std::sort(weak.begin(), weak.end(), [&](size_t a, size_t b) {
    return Worth[a] != Worth[b] ? Worth[a] < Worth[b] : Rules.all()[a].key < Rules.all()[b].key;
  });
  std::vector<std::string> touched;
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

// Changes judged on whole training words, each counted exactly on the
// words it touches: a rule says instead what its letters most often sound
// like where it is taken, when that puts more words right; a rule whose
// removal costs no right word goes; a rule goes for a candidate that puts
// more words right than the rule's words lose without it. A word touched
// once is not judged again in the round. Answers the number of changes.
template <typename aFits, typename anAdd, typename aRemove>
size_t ExactSwaps(const aRuleSet &Rules, const aCandidateSpace &Space, const std::vector<std::string> &References,
                  const std::vector<aChoice> &Choices, size_t Entries, const aFits &Fits, const anAdd &Add,
                  const aRemove &Remove) {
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
      for (size_t taken = 1; taken <= std::min(Rules.all()[r].key.size(), MaximumTaken); ++taken)
        if (pos + taken <= words[w].text.size())
          ++soundings[(uint64_t{r} << 35) | (uint64_t{taken} << 32) | words[w].sounds[pos * MaximumTaken + taken - 1]];
    }
  }
  // Right words gained when the rules change so, on Words.
  const auto delta = [&](const std::vector<uint32_t> &Words, const aRule *Without, const aRule *With) {
    int change = 0;
    for (uint32_t w : Words) change += int{Rules.apply(words[w].text, Without, With) == References[w]} - int{right[w]};
    return change;
  };
  const auto free = [&](const std::vector<uint32_t> &Words) {
    return std::none_of(Words.begin(), Words.end(), [&](uint32_t w) { return touched[w] != 0; });
  };
  const auto touch = [&](const std::vector<uint32_t> &Words) {
    for (uint32_t w : Words) touched[w] = 1;
  };
  // The weak rules, least lost first.
  std::vector<std::pair<int, size_t>> weak;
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
    if (count > other[r].first || (count == other[r].first && sounding < other[r].second)) other[r] = {count, sounding};
  }
  for (size_t r = 0; r < other.size(); ++r) {
    if (other[r].first == 0 || Rules.all()[r].key.size() < 2 || !free(users[r])) continue;
    const aRule rule = Rules.all()[r];
    aRule resounded{rule.key, Space.sounds.text(other[r].second & 0xFFFFFFFF), (other[r].second >> 32) & 7};
    if (delta(users[r], &Rules.all()[r], &resounded) <= 0) continue;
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
    if (next == weak.size() || weak[next].first >= -negativeGain) break;
    const size_t r = weak[next++].second;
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

} // namespace

std::string PlainPhonemes(std::string_view AmericanPronunciation) {
  std::string plain;
  for (char c : AmericanPronunciation) {
    if (c == '@') c = 'o';
    if (c == '&') c = '^';
    if (PhonemeSymbols.find(c) != std::string_view::npos) plain += c;
  }
  return plain;
}

std::vector<aLetterSoundWord> LetterSoundWords(const std::vector<aCmuEntry> &Entries) {
  std::vector<aLetterSoundWord> words;
  std::string previous;
  for (const aCmuEntry &entry : Entries) {
    if (entry.word == previous) continue;  // the first reading only
    previous = entry.word;
    if (entry.word.size() < 2 || entry.word.size() > 20 ||
        !std::all_of(entry.word.begin(), entry.word.end(), [](char c) { return c >= 'a' && c <= 'z'; }) ||
        entry.word.find_first_of("aeiouy") == std::string::npos)
      continue;  // the engine spells these
    const auto pronunciation = AmericanPronunciation(entry);
    if (!pronunciation) continue;
    aLetterToSoundWord w;
    if (!w.load(entry.word)) continue;
    MarkLetters(w, StripPluralSuffix(w));
    if (w.overflow) continue;
    words.push_back({entry.word, "#" + std::string(w.text()) + "#", PlainPhonemes(*pronunciation)});
  }
  return words;
}

std::vector<std::pair<std::string, std::string>> LearnLetterRules(const std::vector<aLetterSoundWord> &Training,
                                                                  const aLetterRuleBudget &Budget) {
  anEmissionModel model;
  model.seed(Training);
  std::vector<std::vector<anEmission>> alignments(Training.size());
  for (int iteration = 0; iteration < 4; ++iteration) {
    for (size_t w = 0; w < Training.size(); ++w) alignments[w] = Align(Training[w], model);
    model.recount(Training, alignments);
  }
  std::vector<std::pair<std::string, std::vector<anEmission>>> aligned;
  for (size_t w = 0; w < Training.size(); ++w)
    if (!alignments[w].empty()) aligned.emplace_back(Training[w].letters, alignments[w]);
  aCandidateSpace space(aligned);

  // One rule per letter: its most frequent sound.
  std::map<char, std::map<std::string, int>> single;
  for (const aLetterSoundWord &word : Training)
    for (char letter : word.letters) single[letter].try_emplace("", 0);
  for (const auto &[text, emissions] : aligned)
    for (size_t i = 0; i < text.size(); ++i) ++single[text[i]][emissions[i]];
  aRuleSet rules;
  aRuleBytes bytes;
  bool full = false;
  const auto add = [&](aRule Rule) {
    Rule.soundId = space.sounds.id(Rule.sounds);
    bytes.add(Rule);
    rules.add(std::move(Rule));
  };
  for (const auto &[letter, sounds] : single) {
    const auto most = std::max_element(sounds.begin(), sounds.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    add({std::string(1, letter), most->first, 1});
  }

  std::vector<int> pairCounts(space.pairCandidate.size()), rightNow(space.candidates.size()), worth, uses;
  std::set<std::string> pruned;  // rules taken out are not added again
  const auto name = [](const aRule &Rule) { return Rule.key + '\x01' + static_cast<char>('0' + Rule.consumed) + Rule.sounds; };
  // A rule may go in when its key is new, it was never taken out and its
  // bytes fit.
  const auto fits = [&](const aRule &Rule) {
    if (bytes.total() + bytes.cost(Rule) > Budget.stringBytes || pruned.count(name(Rule)) != 0) return false;
    const aRule *same = rules.longest(Rule.key);
    return same == nullptr || same->key != Rule.key;
  };
  const size_t entryPrice = EntryPriceWeight * Budget.stringBytes / std::max<size_t>(Budget.entries, 1);
  std::vector<std::string> references;
  for (const auto &[text, emissions] : aligned) {
    references.emplace_back();
    for (const anEmission &emission : emissions) references.back() += emission;
  }
  for (size_t round = 0, prunings = 0, swapRounds = 0, exactRounds = 0;; ++round) {
    CountCandidates(space, rules, pairCounts, rightNow, worth, uses);
    bytes.recount(rules);
    // A full table gives up the rules that put nothing right beyond the
    // next shorter key, and learns on in their room.
    if ((rules.size() >= Budget.entries || full) && prunings == PruneRounds) {
      const std::vector<aChoice> choices = RankedChoices(space, pairCounts, rightNow, bytes, entryPrice);
      const auto remove = [&](size_t r) {
        pruned.insert(name(rules.all()[r]));
        rules.remove(r);
      };
      if (swapRounds < SwapRounds) {
        ++swapRounds;
        if (SwapWeakRules(rules, worth, choices, Budget.entries, fits, add, remove) == 0) swapRounds = SwapRounds;
        continue;
      }
      if (exactRounds++ == ExactRounds || ExactSwaps(rules, space, references, choices, Budget.entries, fits, add, remove) == 0) break;
      continue;
    }
    if (rules.size() >= Budget.entries || full) {
      ++prunings;
      // A rule never taken goes; so does one that does worse than the next
      // shorter key, unless a shorter key of it goes too (their places
      // would then fall to a key not weighed against).
      std::set<std::string> worse;
      for (size_t r = 0; r < worth.size(); ++r)
        if (rules.all()[r].alive && uses[r] > 0 && worth[r] < 0) worse.insert(rules.all()[r].key);
      const auto goes = [&](size_t r) {
        const aRule &rule = rules.all()[r];
        if (!rule.alive || rule.key.size() < 2) return false;
        if (uses[r] == 0) return true;
        if (worth[r] >= 0) return false;
        for (size_t length = 1; length < rule.key.size(); ++length)
          if (worse.count(rule.key.substr(0, length)) != 0) return false;
        return true;
      };
      size_t removed = 0;
      for (size_t r = 0; r < worth.size(); ++r)
        if (goes(r)) {
          pruned.insert(name(rules.all()[r]));
          rules.remove(r);
          ++removed;
        }
      full = false;
      if (removed == 0) prunings = PruneRounds;
      continue;
    }
    const std::vector<aChoice> choices =
        RankedChoices(space, pairCounts, rightNow, bytes, entryPrice);
    size_t taken = 0;
    for (const aChoice &choice : choices) {
      if (taken == RulesPerRound || rules.size() >= Budget.entries) break;
      if (!fits(choice.rule)) continue;
      add(choice.rule);
      ++taken;
    }
    if (taken == 0) full = true;
  }

  std::vector<std::pair<std::string, std::string>> table;
  for (const aRule &rule : rules.all())
    if (rule.alive) table.emplace_back("%" + rule.key, RuleValue(rule));
  return table;
}

std::vector<std::optional<std::string>> ApplyLetterRules(const std::vector<std::pair<std::string, std::string>> &Rules,
                                                         const std::vector<aLetterSoundWord> &Words) {
  aRuleSet rules;
  for (const auto &[key, value] : Rules) {
    const size_t push = value.find(PushBack);
    const std::string letters = key.substr(1);
    const size_t pushed = push == std::string::npos ? 0 : value.size() - push - 1;
    rules.add({letters, value.substr(0, push), letters.size() - pushed});
  }
  std::vector<std::optional<std::string>> sounds;
  for (const aLetterSoundWord &word : Words) sounds.push_back(rules.apply(word.letters));
  return sounds;
}

size_t PhonemeEditDistance(std::string_view From, std::string_view To) {
  std::vector<size_t> row(To.size() + 1);
  for (size_t j = 0; j <= To.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= From.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= To.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (From[i - 1] == To[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[To.size()];
}

void aHeldOutScore::add(std::string_view Said, std::string_view Reference) {
  ++words;
  right += Said == Reference;
  errors += PhonemeEditDistance(Said, Reference);
  phonemes += Reference.size();
}

std::string aHeldOutScore::image() const {
  char text[160];
  std::snprintf(text, sizeof text, "%zu of %zu held-out words right (%.1f%%, stress aside), phoneme error rate %.3f",
                right, words, words == 0 ? 0.0 : 100.0 * static_cast<double>(right) / static_cast<double>(words),
                phonemes == 0 ? 0.0 : static_cast<double>(errors) / static_cast<double>(phonemes));
  return text;
}
