// Endings whose i or u before a vowel the lexicon says as a glide that
// joins the consonant before it, where the rules give it a vowel of its own.

#include <cstddef>
#include <string>

#include "engfe/morphology/morph_lists.h"
#include "pronounce/letter_to_sound_word.h"

namespace {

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
    if (!EndsInSounds(said, {"s", "E", "&^", "s"}, at) || StressedAt(said, at[1])) return;
    said[at[0]] = 'S';
    said.erase(at[1], 1);
    return;
  }
  if (EndsWithLetters(letters, "tuous")) {
    // "ch w ax s" (impetuous, sumptuous): the rules say "t y uw ax s".
    if (!EndsInSounds(said, {"t", "y", "U", "&^", "s"}, at) || StressedAt(said, at[2])) return;
    said[at[0]] = 'C';
    said[at[2]] = 'w';
    said.erase(at[1], 1);
    return;
  }
  // "-nior", "-vior", "-liar": "y er" (junior, behavior, familiar), not
  // "iy er"; "-rior" (superior) and "-ier" names (cormier) keep it.
  const std::string_view stem = EndsWithLetters(letters, "s") ? letters.substr(0, letters.size() - 1) : letters;
  if (!EndsWithLetters(stem, "nior") && !EndsWithLetters(stem, "vior") && !EndsWithLetters(stem, "liar")) return;
  const bool plural = stem.size() < letters.size();
  if (!(plural ? EndsInSounds(said, {"E", "R", "z"}, at) : EndsInSounds(said, {"E", "R"}, at)) || StressedAt(said, at[0]))
    return;
  said[at[0]] = 'y';
}
