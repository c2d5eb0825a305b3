// Endings whose i or u before a vowel the lexicon says as a glide that
// joins the consonant before it, where the rules give it a vowel of its own.

#include <cstddef>
#include <string>

#include "engfe/morphology/morph_lists.h"
#include "pronounce/letter_to_sound_word.h"

namespace {

// The positions in said of its last n sounds, stress marks and placeholders
// skipped, the last one first; false when said has fewer.
bool FindLastSounds(const std::string& said, std::size_t n, std::size_t* at) {
  std::size_t i = said.size();
  for (std::size_t k = 0; k < n; ++k) {
    while (i > 0 && IsSoundMark(said[i - 1])) --i;
    if (i == 0) return false;
    at[k] = --i;
  }
  return true;
}

// Whether the sound at i carries a stress mark right before it.
bool StressedAt(const std::string& said, std::size_t i) {
  while (i > 0 && said[i - 1] == ' ') --i;
  return i > 0 && IsOneOf(said[i - 1], "\"'");
}

}  // namespace

void SayGlideEndings(std::string& said, std::string_view letters) {
  std::size_t at[5];
  if (EndsWithLetters(letters, "xious")) {
    // "k sh ax s" (anxious, noxious): the rules say "k s iy ax s".
    if (!FindLastSounds(said, 4, at) || said[at[3]] != 's' || said[at[2]] != 'E' || !IsOneOf(said[at[1]], "&^") ||
        said[at[0]] != 's' || StressedAt(said, at[2]))
      return;
    said[at[3]] = 'S';
    said.erase(at[2], 1);
    return;
  }
  if (EndsWithLetters(letters, "tuous")) {
    // "ch w ax s" (impetuous, sumptuous): the rules say "t y uw ax s".
    if (!FindLastSounds(said, 5, at) || said[at[4]] != 't' || said[at[3]] != 'y' || said[at[2]] != 'U' ||
        !IsOneOf(said[at[1]], "&^") || said[at[0]] != 's' || StressedAt(said, at[2]))
      return;
    said[at[4]] = 'C';
    said[at[2]] = 'w';
    said.erase(at[3], 1);
    return;
  }
  // "-nior", "-vior", "-liar": "y er" (junior, behavior, familiar), not
  // "iy er"; "-rior" (superior) and "-ier" names (cormier) keep it.
  const std::string_view stem = EndsWithLetters(letters, "s") ? letters.substr(0, letters.size() - 1) : letters;
  if (!EndsWithLetters(stem, "nior") && !EndsWithLetters(stem, "vior") && !EndsWithLetters(stem, "liar")) return;
  const std::size_t plural = stem.size() < letters.size() ? 1 : 0;
  if (!FindLastSounds(said, 2 + plural, at) || (plural != 0 && said[at[0]] != 'z') || said[at[plural]] != 'R' ||
      said[at[plural + 1]] != 'E' || StressedAt(said, at[plural + 1]))
    return;
  said[at[plural + 1]] = 'y';
}
