// Names that look Polish (-ski, -cki, -wicz, -czak...): vowels before the
// stress reduced, and some letters said as that spelling says them.

#include <string>
#include <string_view>

#include "engfe/morphology/morph_lists.h"
#include "pronounce/letter_origins.h"
#include "pronounce/letter_to_sound_word.h"

namespace {

// Endings of Polish names (kowalski, bielecki, markiewicz, kaczmarczyk).
constexpr std::string_view slavicEndings[] = {"ski", "cki", "ska", "cka", "wicz", "czyk", "czak"};

// The first vowel after the stress mark at stress (which may stand inside
// the syllable's first consonants, "b\"la"); said.size() for none.
std::size_t StressedVowel(const std::string& said, std::size_t stress) {
  for (std::size_t i = stress; i < said.size(); ++i)
    if (IsTalvoVowel(said[i])) return i;
  return said.size();
}

bool LooksSlavic(std::string_view w) {
  for (const std::string_view ending : slavicEndings)
    if (w.size() > ending.size() + 2 && w.substr(w.size() - ending.size()) == ending) return true;
  return false;
}

}  // namespace

void ReadSlavicVowels(std::string& said, std::string_view spelling) {
  anOriginWordRoom room{};
  const std::string_view w = OriginLetters(spelling, room);
  std::size_t stress = said.find('"');
  if (stress == std::string::npos) return;
  // A stressed a before the "sh" of sz or the "ch" of cz is "aa" (kaczor,
  // staszak), in any name so spelt.
  std::size_t vowel = StressedVowel(said, stress);
  const std::size_t next = said.find_first_not_of("\"' ", vowel + 1);
  if (next < said.size() && said[vowel] == 'a' && IsOneOf(said[next], "SC") &&
      (w.find("asz") != std::string_view::npos || w.find("acz") != std::string_view::npos))
    said[vowel] = 'o';
  if (!LooksSlavic(w)) return;
  // Before the stress the lexicon reduces such names' vowels: an "ow" or
  // "ae" to "ax" (kotarski, potocki, tomaszewski), "ao r" or "aa r" before
  // a consonant to "er" (borkowski, garczynski); not a first vowel
  // (olkowski).
  bool consonant = false;
  for (std::size_t i = 0; i < stress; ++i) {
    consonant = consonant || IsTalvoConsonant(said[i]);
    if (IsOneOf(said[i], "Oa") && consonant) said[i] = '&';
    if (IsOneOf(said[i], ">o") && i + 2 < stress && said[i + 1] == 'r' && IsTalvoConsonant(said[i + 2])) {
      said[i] = 'R';
      said.erase(i + 1, 1);
      --stress;
    }
  }
  // A dz is "jh" (niedzielski, rudzinski); else the j of -ski, -cki is "y"
  // (trojanowski).
  if (w.find("dz") != std::string_view::npos) {
    for (std::size_t i = 0; i + 1 < said.size(); ++i)
      if (said[i] == 'd' && said[i + 1] == 'z') {
        said[i] = 'J';
        said.erase(i + 1, 1);
      }
  } else if (w.substr(w.size() - 3, 2) == "sk" || w.substr(w.size() - 3, 2) == "ck") {
    for (char& c : said)
      if (c == 'J') c = 'y';
  }
  // A ch is "h" (pacholski, zuchowski), when the rules said each ch "ch"
  // and no other letters so.
  if (w.find("cz") == std::string_view::npos && w.find("tch") == std::string_view::npos) {
    std::size_t chs = 0;
    for (std::size_t at = w.find("ch"); at != std::string_view::npos; at = w.find("ch", at + 2)) ++chs;
    std::size_t saidChs = 0;
    for (const char c : said) saidChs += c == 'C';
    if (chs > 0 && saidChs == chs)
      for (char& c : said)
        if (c == 'C') c = 'h';
  }
  // A stressed a before "s k" or "l s k" is "aa" (domzalski, switalski), as
  // 25 of the lexicon's 32 such names say it.
  vowel = StressedVowel(said, said.find('"'));
  if (vowel < said.size() && said[vowel] == 'a') {
    const std::string_view after = std::string_view(said).substr(vowel + 1);
    if (after.substr(0, 2) == "sk" || after.substr(0, 3) == "lsk") said[vowel] = 'o';
  }
  // A final -czak is "ch ae k" (franczak, stanczak), as 24 of the lexicon's
  // 26 such names say it.
  const std::size_t n = said.size();
  if (w.substr(w.size() - 4) == "czak" && n >= 3 && said[n - 1] == 'k' && IsOneOf(said[n - 2], "&^") &&
      said[n - 3] == 'C')
    said[n - 2] = 'a';
  // A first w before a vowel is "v" (wisinski, winnicki).
  const std::size_t first = said.find_first_not_of("\"' ");
  if (w[0] == 'w' && IsOneOf(w[1], "aeiouy") && first < said.size() && said[first] == 'w') said[first] = 'v';
}
