#include "letter_rule_stress.h"

#include "engdata/spelling_table.h"
#include "pronounce/letter_to_sound_word.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace letter_learning {
namespace {

bool IsVowelSound(char c) { return c != '\0' && std::string_view("^ao>WIeRAiEOYuU").find(c) != std::string_view::npos; }
bool IsPushBack(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }

// The engine's placement of the stress placeholder in a rule's value (its
// sounds in the American symbols, one per code), for a key with its "%"
// and the marks of the key's letters: the index of the value byte it
// follows, or -1; a stressed letter pushed back gets its mark in Pushed.
int StressPoint(std::string_view Key, const std::string &Value, const uint8_t *Marks, uint8_t *Pushed) {
  const size_t push = Value.find(PushBack);
  std::string codes = LetterToSoundCodes(std::string_view(Value).substr(0, push)).value_or(std::string());
  if (push != std::string::npos) codes += Value.substr(push);
  return FindStressInsertionPoint(Key, codes.c_str(), Marks, Pushed);
}

// The number of the vowel at a place of the sounds, or -1.
int VowelNumber(std::string_view Sounds, int Place) {
  if (Place < 0) return -1;
  int number = 0;
  for (int i = 0; i < Place; ++i) number += IsVowelSound(Sounds[static_cast<size_t>(i)]);
  return number;
}

// The number of the vowel "'" stands before, or -1.
int MarkedVowel(std::string_view Stressed) {
  int number = 0;
  for (size_t i = 0; i < Stressed.size(); ++i) {
    if (Stressed[i] == '\'') return number;
    number += IsVowelSound(Stressed[i]);
  }
  return -1;
}

// The place of the sounds' vowel of the given number, or npos.
size_t VowelPlace(std::string_view Sounds, int Number) {
  for (size_t i = 0; i < Sounds.size(); ++i)
    if (IsVowelSound(Sounds[i]) && Number-- == 0) return i;
  return std::string_view::npos;
}

// A stress mark before the sounds' vowel of the given number. The engine's
// walk moves it on before the byte in front of it, so that it still
// stands before this vowel unless that byte is another vowel.
std::string Marked(const std::string &Sounds, int Vowel) {
  std::string marked = Sounds;
  marked.insert(VowelPlace(Sounds, Vowel), 1, StressMark);
  return marked;
}

// The engine's finish of a rule loop's output (sounds, stress marks and
// placeholders "V"): the placeholders become marks when no rule wrote one,
// else blanks; a mark between "E" and "U" goes after the "U"; then each
// mark changes place with the byte in front of it. Answers the number of
// the vowel that follows the first mark, or -1.
int FinishedStress(std::string Raw) {
  const bool marked = Raw.find(StressMark) != std::string::npos;
  for (char &c : Raw)
    if (c == 'V') c = marked ? ' ' : StressMark;
  for (size_t i = 0; i + 2 < Raw.size(); ++i)
    if (Raw[i] == 'E' && Raw[i + 1] == StressMark && Raw[i + 2] == 'U') std::swap(Raw[i + 1], Raw[i + 2]);
  for (size_t i = 0; i + 1 < Raw.size(); ++i)
    if (Raw[i + 1] == StressMark) std::swap(Raw[i], Raw[i + 1]), ++i;
  const size_t mark = Raw.find(StressMark);
  if (mark == std::string::npos) return -1;
  int number = 0;
  for (size_t i = 0; i < Raw.size(); ++i)
    if (IsVowelSound(Raw[i])) {
      if (i > mark) return number;
      ++number;
    }
  return -1;
}

} // namespace

std::optional<aStressedSaying> SayWithStress(const aRuleSet &Rules, const std::string &Letters, int StressedLetter) {
  aStressedSaying said;
  std::vector<uint8_t> marks(Letters.size() + 1, 0);
  if (StressedLetter >= 0 && static_cast<size_t>(StressedLetter) < Letters.size()) marks[static_cast<size_t>(StressedLetter)] = 3;
  uint8_t keyMarks[MaximumKey + 1];
  uint8_t pushed[32];  // as many as a key may push back
  std::string raw;  // as the rule loop writes it
  for (size_t pos = 0; pos < Letters.size();) {
    const aRule *rule = Rules.longest(std::string_view(Letters).substr(pos));
    if (rule == nullptr) return std::nullopt;
    const std::string key = "%" + rule->key, value = RuleValue(*rule);
    keyMarks[0] = 0;
    for (size_t j = 1; j < std::min(key.size(), std::size(keyMarks)); ++j) keyMarks[j] = marks[pos + j - 1];
    const int point = StressPoint(key, value, keyMarks, pushed);
    said.rules.push_back(Rules.index(*rule));
    said.before.push_back(VowelNumber(said.sounds, static_cast<int>(said.sounds.size())));
    said.afterVowel.push_back(!raw.empty() && IsVowelSound(raw.back()));
    for (size_t j = 0; j < value.size() && !IsPushBack(value[j]); ++j) {
      const char c = value[j];
      raw += c;
      if (c != StressMark) said.sounds += c;
      if (static_cast<int>(j) == point) raw += 'V';
    }
    for (size_t k = rule->consumed; k < rule->key.size(); ++k) marks[pos + k] = pushed[k - rule->consumed];
    pos += rule->consumed;
  }
  said.marked = raw.find(StressMark) != std::string::npos ? FinishedStress(raw) : -1;
  said.placeholder = said.marked >= 0 ? -1 : FinishedStress(raw);
  return said;
}

std::string StressedImage(const aStressedSaying &Saying) {
  std::string image;
  int number = 0;
  for (char c : Saying.sounds) {
    if (IsVowelSound(c) && number++ == Saying.stressed()) image += '\'';
    image += c;
  }
  return image;
}

size_t MarkStressCarriers(aRuleSet &Rules, const std::vector<std::string> &Letters, const std::vector<int> &StressedLetters,
                          const std::vector<std::string> &Phonemes, const std::vector<std::string> &Stressed,
                          int MinimumGain, const std::function<bool(const aRuleSet &)> &Fits) {
  // Per word whose phonemes the rules say right: the first step of each
  // rule, where the stress falls now and where it belongs.
  struct aStep {
    size_t rule;
    int before;
    bool afterVowel;
  };
  struct aWordStress {
    std::vector<aStep> steps;
    int now, wanted;
  };
  std::vector<aWordStress> words;
  std::vector<std::vector<uint32_t>> users(Rules.all().size());
  for (size_t w = 0; w < Letters.size(); ++w) {
    const auto said = SayWithStress(Rules, Letters[w], StressedLetters[w]);
    if (!said || said->sounds != Phonemes[w]) continue;
    aWordStress word{{}, said->stressed(), MarkedVowel(Stressed[w])};
    if (word.wanted < 0) continue;
    for (size_t s = 0; s < said->rules.size(); ++s) {
      const size_t rule = said->rules[s];
      if (VowelPlace(Rules.all()[rule].sounds, 0) == std::string_view::npos ||
          std::any_of(word.steps.begin(), word.steps.end(), [&](const aStep &step) { return step.rule == rule; }))
        continue;
      word.steps.push_back({rule, said->before[s], said->afterVowel[s]});
      users[rule].push_back(static_cast<uint32_t>(words.size()));
    }
    words.push_back(std::move(word));
  }
  // The vowel a mark before the rule's vowel of number Vowel stresses.
  const auto markedAt = [&](const aStep &Step, int Vowel) {
    const std::string &sounds = Rules.all()[Step.rule].sounds;
    const size_t place = VowelPlace(sounds, Vowel);
    return Step.before + Vowel - int{place > 0 ? IsVowelSound(sounds[place - 1]) : Step.afterVowel};
  };
  std::vector<int> carried(Rules.all().size(), -1);
  const auto stress = [&](const aWordStress &Word, size_t Rule, int Vowel) {
    for (const aStep &step : Word.steps) {
      if (carried[step.rule] >= 0) return markedAt(step, carried[step.rule]);
      if (step.rule == Rule) return markedAt(step, Vowel);
    }
    return Word.now;
  };
  std::vector<int> nowOf(words.size());
  for (size_t w = 0; w < words.size(); ++w) nowOf[w] = words[w].now;
  std::vector<uint8_t> tried(Rules.all().size(), 0);
  size_t marked = 0;
  for (;;) {
    int bestGain = MinimumGain - 1, bestVowel = -1;
    size_t best = SIZE_MAX;
    for (size_t r = 0; r < users.size(); ++r) {
      if (tried[r] != 0 || users[r].empty()) continue;
      const std::string &sounds = Rules.all()[r].sounds;
      const int vowels = static_cast<int>(std::count_if(sounds.begin(), sounds.end(), IsVowelSound));
      for (int vowel = 0; vowel < vowels; ++vowel) {
        int gain = 0;
        for (uint32_t w : users[r])
          gain += int{stress(words[w], r, vowel) == words[w].wanted} - int{nowOf[w] == words[w].wanted};
        if (gain > bestGain) {
          bestGain = gain;
          best = r;
          bestVowel = vowel;
        }
      }
    }
    if (best == SIZE_MAX) break;
    tried[best] = 1;
    const std::string sounds = Rules.all()[best].sounds;
    Rules.resound(best, Marked(sounds, bestVowel));
    if (!Fits(Rules)) {
      Rules.resound(best, sounds);
      continue;
    }
    carried[best] = bestVowel;
    for (uint32_t w : users[best]) nowOf[w] = stress(words[w], SIZE_MAX, -1);
    ++marked;
  }
  return marked;
}

} // namespace letter_learning
