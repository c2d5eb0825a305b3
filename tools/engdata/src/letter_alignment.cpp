/*
 * Shares a word's phonemes out among its letters for the highest total model score, by filling a
 * table of best prefixes and walking back through it.
 */
#include "letter_alignment.h"

#include <cstdint>

namespace letter_learning {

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
        // On equal scores the earlier find stays, which is the one giving this letter more
        // phonemes, as j rises.
        if (s > best[at(i + 1, j + e)]) {
          best[at(i + 1, j + e)] = s;
          step[at(i + 1, j + e)] = static_cast<uint8_t>(e);
        }
      }
    }
  // Happens when the phonemes outnumber the room: "#cat#" can hold at most six.
  if (best[at(n, m)] == none) return {};
  std::vector<anEmission> emissions(n);
  for (size_t i = n, j = m; i > 0; --i) {
    const size_t e = step[at(i, j)];
    emissions[i - 1] = Word.phonemes.substr(j - e, e);
    j -= e;
  }
  return emissions;
}

} // namespace letter_learning
