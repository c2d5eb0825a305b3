// The letter-rule learner's alignment of a word's marked letters with its
// phonemes, each letter taking none, one or two.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engdata/letter_rules.h"

namespace letter_learning {

// A letter's aligned phonemes: none, one or two symbols.
using anEmission = std::string;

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
std::vector<anEmission> Align(const aLetterSoundWord &Word, const anEmissionModel &Model);

} // namespace letter_learning
