// The letter-rule learner's rules, the trie that finds the longest key,
// the candidates the training words offer and the bytes the rules take in
// the written table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engfe/pronounce/speakm_table.h"
#include "letter_alignment.h"

namespace letter_learning {

// The byte before the letters a rule pushes back.
constexpr char PushBack = '\x80';
// Letters a rule may take, and the longest key.
constexpr size_t MaximumTaken = 4;
constexpr size_t MaximumKey = 5;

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

// A rule that could be added at a place of a word: its key, how many
// letters it takes there, and what the alignment says they sound like.
struct aPlaceCandidate {
  uint32_t pair;  // (candidate, sounds)
  uint32_t candidate;
  uint8_t length;
  uint8_t consumed;
};

// The training words with, for every place, the candidates that start
// there and the aligned sounds of the next letters a rule may take.
class aCandidateSpace {
public:
  explicit aCandidateSpace(const std::vector<std::pair<std::string, std::vector<anEmission>>> &Words) {
    static_assert(MaximumKey <= 7);
    candidateIds.reserve(1 << 20);
    pairs.reserve(1 << 21);
    for (const auto &[text, emissions] : Words) {
      aWord word{text, {}, {}};
      for (size_t pos = 0; pos < text.size(); ++pos) {
        word.firstCandidate.push_back(static_cast<uint32_t>(places.size()));
        std::string sound;
        for (size_t c = 1; c <= MaximumTaken; ++c) {
          if (pos + c <= text.size()) sound += emissions[pos + c - 1];
          word.sounds.push_back(pos + c <= text.size() ? sounds.id(sound) : UINT32_MAX);
        }
        uint64_t letters = 0;
        for (size_t length = 1; length <= MaximumKey && pos + length <= text.size(); ++length) {
          letters = (letters << 8) | static_cast<unsigned char>(text[pos + length - 1]);
          for (size_t consumed = 1; consumed <= std::min(length, MaximumTaken); ++consumed) {
            const auto [named, fresh] =
                candidateIds.try_emplace((letters << 3) | consumed, static_cast<uint32_t>(candidates.size()));
            if (fresh) {
              candidates.id(text.substr(pos, length) + static_cast<char>('0' + consumed));
              const auto key = keyIds.try_emplace(letters, static_cast<uint32_t>(keyIds.size()));
              candidateKey.push_back(key.first->second);
            }
            const uint32_t candidate = named->second;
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
      }
      word.firstCandidate.push_back(static_cast<uint32_t>(places.size()));
      words.push_back(std::move(word));
    }
  }

  struct aWord {
    std::string text;
    std::vector<uint32_t> firstCandidate;  // per place, and one past the last
    std::vector<uint32_t> sounds;          // per place, for 1 to MaximumTaken letters
  };
  std::vector<aWord> words;
  std::vector<aPlaceCandidate> places;
  aTextIds candidates;  // key and the count of letters taken, as a digit
  aTextIds sounds;
  // A candidate's id by its key's bytes and the count of letters taken
  // (keys of up to seven letters), quicker to find than by its text.
  std::unordered_map<uint64_t, uint32_t> candidateIds, keyIds;
  std::vector<uint32_t> candidateKey;  // per candidate its key's id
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
  void resound(size_t Index, std::string Sounds) { rules[Index].sounds = std::move(Sounds); }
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

// The value a rule writes: its sounds, then the letters it pushes back.
inline std::string RuleValue(const aRule &Rule) {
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

} // namespace letter_learning
