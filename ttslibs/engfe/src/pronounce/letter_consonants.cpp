// Consonants of new words that the learnt rules say where the lexicon says
// another sound, or leave without the vowel the lexicon gives them.

#include <initializer_list>
#include <string>

#include "engfe/morphology/morph_lists.h"
#include "pronounce/letter_to_sound_word.h"

std::size_t SoundBefore(const std::string& said, std::size_t end) {
  while (end > 0 && IsSoundMark(said[end - 1])) --end;
  return end > 0 ? end - 1 : said.size();
}

bool EndsInSounds(const std::string& said, std::initializer_list<const char*> sets, std::size_t* at) {
  std::size_t k = said.size();
  std::size_t i = sets.size();
  for (auto set = sets.end(); set != sets.begin();) {
    --set;
    k = SoundBefore(said, k);
    if (k >= said.size()) return false;
    const std::string_view allowed = *set;
    if (allowed == "V" ? !IsTalvoVowel(said[k]) : allowed.find(said[k]) == std::string_view::npos) return false;
    at[--i] = k;
  }
  return true;
}

namespace {

// A final "re" after a stop or f, v: the r is a syllable of its own (fibre,
// spectre, cambre), as 56 of the lexicon's 87 such words say it (the rest
// mostly with a vowel after the r, one with a bare r); "-res" so in 13 of
// 21 (despres, munkres).
void SayAFinalReAsASyllable(std::string& said, std::string_view letters) {
  const bool plural = EndsWithLetters(letters, "res");
  const std::size_t n = letters.size() - (plural ? 1 : 0);
  if (n < 4 || !EndsWithLetters(letters.substr(0, n), "re") || !IsOneOf(LowerLetter(letters[n - 3]), "bcdfgkptv")) return;
  std::size_t at[3];
  const bool found = plural ? EndsInSounds(said, {"bdfgkptv", "r", "sz"}, at) : EndsInSounds(said, {"bdfgkptv", "r"}, at);
  if (found) said[at[1]] = 'R';
}

// "-sia" and "-sian" after a vowel but o: "zh" and one schwa where the rules
// say "s iy ah" (asia, amnesia, caucasian): the lexicon 36 times to 16.
void SayAFinalSiaAsZh(std::string& said, std::string_view letters) {
  std::size_t n = letters.size();
  const bool plural = n > 0 && LowerLetter(letters[n - 1]) == 's';
  if (plural) --n;
  const bool an = n > 0 && LowerLetter(letters[n - 1]) == 'n';
  if (an) --n;
  if (n < 4 || !EndsWithLetters(letters.substr(0, n), "sia") || !IsVowelLetter(letters[n - 4]) ||
      LowerLetter(letters[n - 4]) == 'o')
    return;
  std::size_t at[5];
  const bool found = plural && an ? EndsInSounds(said, {"sz", "Ei", "^&", "n", "sz"}, at)
                     : an         ? EndsInSounds(said, {"sz", "Ei", "^&", "n"}, at)
                     : plural     ? EndsInSounds(said, {"sz", "Ei", "^&", "sz"}, at)
                                  : EndsInSounds(said, {"sz", "Ei", "^&"}, at);
  if (!found) return;
  said[at[0]] = 'Z';
  said.erase(at[1], 1);
}

// A final "-cki" after a vowel in a name of six letters or more: "ts k iy"
// (bielecki, bilicki), the lexicon's such names 70 times to 24.
void SayAFinalCkiAsTsk(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  std::size_t at[3];
  if (n < 6 || !EndsWithLetters(letters, "cki") || !IsVowelLetter(letters[n - 4]) || !EndsInSounds(said, {"V", "k", "E"}, at))
    return;
  const std::size_t vowel = at[0];
  said.insert(vowel + 1, "ts");
  // Its a and o as "aa" and "ow" (bernacki, potocki): 14 of 16 and 6 of 7.
  const char letter = LowerLetter(letters[n - 4]);
  if (letter == 'a' && said[vowel] == 'a') said[vowel] = 'o';
  if (letter == 'o' && said[vowel] == 'o') said[vowel] = 'O';
}

// A final "-wicz" after a vowel: "ax v ih ch", stressed on the syllable
// before (markiewicz, urbanowicz): 38 of the lexicon's 47 such names. The
// rules say the w as "w", in a vowel with the one before ("ow", "uw") or
// leave that vowel out.
void SayAFinalWiczAsViCh(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  std::size_t at[4];
  if (n < 6 || !EndsWithLetters(letters, "wicz") || !IsVowelLetter(letters[n - 5])) return;
  std::size_t vowel = 0;
  if (EndsInSounds(said, {"V", "w", "i", "C"}, at)) {
    vowel = at[0];
    said[at[1]] = 'v';
  } else if (EndsInSounds(said, {"w", "i", "C"}, at) && SoundBefore(said, at[0]) < said.size()) {
    // The vowel letter left unsaid (jurewicz).
    said[at[0]] = 'v';
    said.insert(vowel = at[0], 1, '&');
  } else if (EndsInSounds(said, {"OUW", "i", "C"}, at)) {
    vowel = at[0];
    said.insert(vowel + 1, 1, 'v');
  } else {
    return;
  }
  said[vowel] = '&';
  // The primary stress on the vowel before the schwa.
  std::size_t stressed = SoundBefore(said, vowel);
  while (stressed < said.size() && !IsTalvoVowel(said[stressed])) stressed = SoundBefore(said, stressed);
  const std::size_t mark = said.find('"');
  if (stressed >= said.size() || mark == std::string::npos) return;
  said.erase(mark, 1);
  if (mark < stressed) --stressed;
  said.insert(stressed, 1, '"');
}

// A final "-owiak": "aw iy ae k" where the rules say "ow" (janowiak), as
// all 13 of the lexicon's such names.
void SayAFinalOwiakWithAw(std::string& said, std::string_view letters) {
  std::size_t at[4];
  if (letters.size() >= 7 && EndsWithLetters(letters, "owiak") && EndsInSounds(said, {"O", "E", "a", "k"}, at))
    said[at[0]] = 'W';
}

// A final "-ewski": "eh f s k iy" (olszewski, wisniewski), 57 of the
// lexicon's 63, where the rules say "uw s k iy" or "w s k iy".
void SayAFinalEwskiWithEf(std::string& said, std::string_view letters) {
  std::size_t at[4];
  if (letters.size() < 7 || !EndsWithLetters(letters, "ewski") || !EndsInSounds(said, {"Uw", "s", "k", "E"}, at)) return;
  said[at[0]] = 'e';
  said.insert(at[0] + 1, 1, 'f');
}

// A final "gn" after a vowel: the g is silent and "ign" says "ay n"
// (invisalign, reign): all 20 such lexicon words; "ay n" in 12 of the 13
// with a consonant before the i.
void SilenceAFinalGn(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  std::size_t at[2];
  if (n < 4 || !EndsWithLetters(letters, "gn") || !IsVowelLetter(letters[n - 3]) || !EndsInSounds(said, {"g", "n"}, at))
    return;
  said.erase(at[0], 1);
  const std::size_t vowel = SoundBefore(said, at[0]);
  if (vowel < said.size() && said[vowel] == 'i' && LowerLetter(letters[n - 3]) == 'i' && !IsVowelLetter(letters[n - 4]))
    said[vowel] = 'I';
}

// The letters are consonants, then one vowel group, then what is left.
bool IsOneSyllableBefore(std::string_view letters, std::size_t rest) {
  std::size_t i = 0;
  while (i < rest && !IsVowelLetter(letters[i])) ++i;
  if (i == 0 || i == rest) return false;
  while (i < rest && IsVowelLetter(letters[i])) ++i;
  return i == rest;
}

// A word of one syllable closed by "se" after a long vowel spelt a, e, i,
// o, ai, ay, ea, ee, ie, oa or oi: the s is "z" (blase, brose, freese), as
// in 63 of 78 such lexicon words (base, case, geese the others); not ou,
// ei or u, said "s" as often.
void VoiceTheSOfAFinalSe(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  if (n < 4 || !EndsWithLetters(letters, "se") || !IsOneSyllableBefore(letters, n - 2)) return;
  std::size_t i = n - 3;
  while (i > 0 && IsVowelLetter(letters[i - 1])) --i;
  if (n - 2 - i > 2) return;
  const char group[2] = {LowerLetter(letters[i]), n - 2 - i == 2 ? LowerLetter(letters[i + 1]) : '\0'};
  static constexpr std::string_view groups[] = {"a", "e", "i", "o", "ai", "ay", "ea", "ee", "ie", "oa", "oi"};
  bool listed = false;
  for (const std::string_view g : groups) listed = listed || g == std::string_view(group, n - 2 - i);
  std::size_t at[2];
  if (listed && EndsInSounds(said, {"AEIOY", "s"}, at)) said[at[1]] = 'z';
}

// One s between ai, ea or oi and a vowel letter is "z" (weasel, raisor,
// poison): the lexicon 105 times to 53.
void VoiceAnSAfterAVowelPair(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  std::size_t pairs = 0;
  for (std::size_t i = 0; i + 3 < n; ++i) {
    const char a = LowerLetter(letters[i]);
    const char b = LowerLetter(letters[i + 1]);
    const bool pair = (a == 'a' && b == 'i') || (a == 'e' && b == 'a') || (a == 'o' && b == 'i');
    if (pair && LowerLetter(letters[i + 2]) == 's' && IsVowelLetter(letters[i + 3]) &&
        !(i + 4 == n && LowerLetter(letters[i + 3]) == 'e'))
      ++pairs;
  }
  if (pairs != 1) return;
  std::size_t voiced = said.size();
  for (std::size_t i = 0; i < said.size(); ++i) {
    if (said[i] != 's') continue;
    const std::size_t before = SoundBefore(said, i);
    std::size_t after = i + 1;
    while (after < said.size() && IsSoundMark(said[after])) ++after;
    if (before >= said.size() || !IsOneOf(said[before], "AEIY") || after >= said.size() || !IsTalvoVowel(said[after]))
      continue;
    if (voiced < said.size()) return;  // two such
    voiced = i;
  }
  if (voiced < said.size()) said[voiced] = 'z';
}

// Where the word's one "ch" is (not at its end); npos for none or two.
std::size_t OnlyCh(std::string_view letters) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i + 2 < letters.size(); ++i) {
    if (LowerLetter(letters[i]) != 'c' || LowerLetter(letters[i + 1]) != 'h') continue;
    if (found != std::string_view::npos) return std::string_view::npos;
    found = i;
  }
  return found;
}

// The rules' one "ch" sound said as c; false when they say none or two.
bool ReplaceOnlyChSound(std::string& said, char c) {
  const std::size_t ch = said.find('C');
  if (ch == std::string::npos || said.find('C', ch + 1) != std::string::npos) return false;
  said[ch] = c;
  return true;
}

// A "ch" between a single vowel letter and a consonant letter but f or k
// is "k" (buchman, drachma, krichbaum), 82 of the lexicon's 101 such words;
// not in "rich" (richmond, richburg) nor before "-ment".
void SayChBeforeAConsonantAsK(std::string& said, std::string_view letters) {
  const std::size_t i = OnlyCh(letters);
  if (i == std::string_view::npos || i == 0) return;
  const char after = LowerLetter(letters[i + 2]);
  if (!IsVowelLetter(letters[i - 1]) || (i >= 2 && IsVowelLetter(letters[i - 2])) || !IsOneOf(after, "bdglmnpqvwz") ||
      (i == 2 && EndsWithLetters(letters.substr(0, 4), "rich")) || letters.substr(i + 2).starts_with("ment"))
    return;
  ReplaceOnlyChSound(said, 'k');
}

// The "ch" of a name with a French ending (chalifoux, michelle, hachette)
// is "sh": 36 of the lexicon's 40 such names; not "cch", "sch" or "tch".
void SayTheChOfAFrenchNameAsSh(std::string& said, std::string_view letters) {
  static constexpr std::string_view endings[] = {"eau", "eaux", "oux", "ette", "iere", "elle", "ault",
                                                 "aux", "ois",  "ais", "aire", "arme", "aine"};
  const std::size_t i = OnlyCh(letters);
  if (i == std::string_view::npos || (i > 0 && IsOneOf(LowerLetter(letters[i - 1]), "cst"))) return;
  for (const std::string_view ending : endings)
    if (letters.size() >= i + 2 + ending.size() && EndsWithLetters(letters, ending)) {
      ReplaceOnlyChSound(said, 'S');
      return;
    }
}

// An unstressed final "-born" or "-fort" is "bRn", "fRt" (welborn,
// lefort): 22 of the lexicon's 30 "-born" names, all 9 "-fort" words;
// the word "born" after a prefix keeps its vowel (unborn, reborn).
void SayAnUnstressedBornWithR(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  const bool born = EndsWithLetters(letters, "born");
  if (n < 6 || (!born && !EndsWithLetters(letters, "fort"))) return;
  const std::string_view before = letters.substr(0, n - 4);
  if (born && (EndsWithLetters(before, "un") || EndsWithLetters(before, "in") || EndsWithLetters(before, "re")) &&
      before.size() == 2)
    return;
  std::size_t at[4];
  if (!EndsInSounds(said, {born ? "b" : "f", ">", "r", born ? "n" : "t"}, at) || at[1] != at[0] + 1) return;
  said.replace(at[1], 2, "R");
}

// One syllable spelt "ar" that the rules say as "er" (char, lard, yard):
// the lexicon says a stressed "aa r".
void SayALoneArAsAar(std::string& said, std::string_view letters) {
  std::size_t a = 0;
  while (a < letters.size() && !(IsVowelLetter(letters[a]) && (a > 0 || LowerLetter(letters[a]) != 'y'))) ++a;
  if (a == 0 || a + 1 >= letters.size() || LowerLetter(letters[a]) != 'a' || LowerLetter(letters[a + 1]) != 'r' ||
      IsOneOf(LowerLetter(letters[a - 1]), "wu"))
    return;
  for (std::size_t k = a + 2; k < letters.size(); ++k)
    if (IsVowelLetter(letters[k]) && !(k + 1 == letters.size() && LowerLetter(letters[k]) == 'e')) return;
  std::size_t r = std::string::npos;
  for (std::size_t i = 0; i < said.size(); ++i) {
    if (!IsTalvoVowel(said[i])) continue;
    if (r != std::string::npos || said[i] != 'R') return;
    r = i;
  }
  if (r == std::string::npos) return;
  said.replace(r, 1, "or");
  if (said.find('"') == std::string::npos) said.insert(r, 1, '"');
}

// A word of one syllable ending in "ir" or "irr" that the rules say "ih r"
// (sir, dirr): "er", as in stir, fir and bird.
void SayALoneFinalIrAsEr(std::string& said, std::string_view letters) {
  std::size_t n = letters.size();
  if (n >= 2 && LowerLetter(letters[n - 1]) == 'r' && LowerLetter(letters[n - 2]) == 'r') --n;
  if (n < 3 || LowerLetter(letters[n - 1]) != 'r' || LowerLetter(letters[n - 2]) != 'i' ||
      !IsOneSyllableBefore(letters, n - 1))
    return;
  std::size_t at[2];
  if (!EndsInSounds(said, {"i", "r"}, at)) return;
  said[at[0]] = 'R';
  said.erase(at[1], 1);
}

// A final l after a consonant letter but h, j, l, r, w or y is a syllable
// of its own (heinl, wenzl, hackl), in all 40 such lexicon words.
void SayAFinalConsonantLWithASchwa(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  if (n < 3 || LowerLetter(letters[n - 1]) != 'l' || IsVowelLetter(letters[n - 2]) ||
      IsOneOf(LowerLetter(letters[n - 2]), "hjlrw"))
    return;
  const std::size_t l = SoundBefore(said, said.size());
  if (l >= said.size() || said[l] != 'l') return;
  const std::size_t before = SoundBefore(said, l);
  if (before < said.size() && IsTalvoConsonant(said[before]) && said[before] != 'l') said.insert(l, 1, '&');
}

// A first "ce" of a name of three syllables or more ending in i or o is
// "ch eh" (cellini, centeno), as in 20 of the lexicon's 24 such names.
void SayAFirstCeOfAnItalianNameAsCh(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  if (n < 5 || LowerLetter(letters[0]) != 'c' || LowerLetter(letters[1]) != 'e' ||
      !IsOneOf(LowerLetter(letters[n - 1]), "io"))
    return;
  int groups = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (IsVowelLetter(letters[i]) && (i == 0 || !IsVowelLetter(letters[i - 1]))) ++groups;
  std::size_t first = 0;
  while (first < said.size() && IsSoundMark(said[first])) ++first;
  if (groups >= 3 && first < said.size() && said[first] == 's') said[first] = 'C';
}

// A "ggi" before a, o, u or at the end is "jh" (pileggi, reggio), as in 17
// of the lexicon's 18 such words; only where it is the word's one g.
void SayGgiAsJh(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  std::size_t gg = std::string_view::npos;
  for (std::size_t i = 0; i < n; ++i) {
    if (LowerLetter(letters[i]) != 'g') continue;
    if (gg != std::string_view::npos || i + 2 >= n || LowerLetter(letters[i + 1]) != 'g') return;
    gg = i++;
  }
  if (gg == std::string_view::npos || LowerLetter(letters[gg + 2]) != 'i' ||
      (gg + 3 < n && !IsOneOf(LowerLetter(letters[gg + 3]), "aou")))
    return;
  const std::size_t g = said.find('g');
  if (g != std::string::npos && said.find('g', g + 1) == std::string::npos) said[g] = 'J';
}

// Replaces the word's last sounds, marks between them aside, when they are
// from ('V' any vowel) by to; false when they are not.
bool ReplaceLastSounds(std::string& said, std::string_view from, std::string_view to) {
  std::size_t at = said.size();
  for (std::size_t i = from.size(); i > 0; --i) {
    at = SoundBefore(said, at);
    if (at >= said.size()) return false;
    const char want = from[i - 1];
    if (want == 'V' ? !IsTalvoVowel(said[at]) : said[at] != want) return false;
  }
  std::string rest;
  for (std::size_t i = at; i < said.size(); ++i)
    if (IsSoundMark(said[i])) rest += said[i];
  said.replace(at, std::string::npos, std::string(to));
  // The marks that stood between the sounds stay in front of them.
  said.insert(at, rest);
  return true;
}

// Final letters the lexicon leaves silent where the rules say them: French
// names' "-ais", "-ois", "-aux", "-eux" (calais 30 of 33, artois 21 of 25,
// boudreaux 43 of 43, lamoureux 11 of 14, arseneault 12 of 13; the others
// plurals or names of four letters and fewer) and the l of "-alk" (chalk,
// salk: 27 of 28).
void SilenceFinalLetters(std::string& said, std::string_view letters) {
  static constexpr struct {
    const char* ending;
    std::size_t shortest;
    const char* said;
    const char* as;
  } rows[] = {
      {"ais", 6, "Az", "A"},   {"ais", 6, "As", "A"},   {"ois", 6, "Yz", "wo"}, {"ois", 6, "Ys", "wo"},
      {"ois", 6, "woz", "wo"}, {"ois", 6, "wos", "wo"}, {"aux", 6, "Vks", "O"}, {"eux", 6, "Vks", "O"},
      {"alk", 4, "Vlk", ">k"}, {"alks", 5, "Vlks", ">ks"}, {"eault", 6, "Olt", "O"},  {"eault", 6, ">lt", "O"},
  };
  for (const auto& row : rows)
    if (letters.size() >= row.shortest && EndsWithLetters(letters, row.ending) && ReplaceLastSounds(said, row.said, row.as))
      return;
}

// "r y uw" is in three of the lexicon's 106,000 words: the y goes (cruse,
// peruse).
void DropAYAfterR(std::string& said) {
  for (std::size_t i = 1; i + 1 < said.size(); ++i) {
    std::size_t next = i + 1;
    while (next < said.size() && IsSoundMark(said[next])) ++next;
    if (said[i] != 'y' || next == said.size() || !IsOneOf(said[next], "Uu")) continue;
    const std::size_t r = SoundBefore(said, i);
    if (r < said.size() && said[r] == 'r') said.erase(i, 1);
  }
}

// Two sounds in a row that no more than two of the lexicon's words have
// (counted over 21,000 of them), said as those words say the letters:
// "dj" a "jh" (djakarta, gordji), "sj" an "sh" (sjogren), "ao er" as
// "ao r" (cor, bors), "aw v" as "uw v" (nouvel, souveroff).
void MendRarePairs(std::string& said) {
  static constexpr struct {
    char first, second;
    const char* as;
  } pairs[] = {{'d', 'J', "J"}, {'s', 'J', "S"}, {'>', 'R', ">r"}, {'W', 'v', "Uv"}};
  for (std::size_t i = 0; i + 1 < said.size(); ++i) {
    std::size_t next = i + 1;
    while (next < said.size() && IsSoundMark(said[next])) ++next;
    if (next == said.size()) break;
    // An h before a consonant but y, w or r: none of them (lehtinen, pohjola).
    if (said[i] == 'h' && IsTalvoConsonant(said[next]) && !IsOneOf(said[next], "ywr")) {
      said.erase(i--, 1);
      continue;
    }
    for (const auto& pair : pairs) {
      if (said[i] != pair.first || said[next] != pair.second) continue;
      const std::string_view as = pair.as;
      // The first sound takes the pair's first, the second its last.
      if (as.size() == 1) {
        said.erase(next, 1);
        said[i] = as[0];
      } else {
        said[i] = as[0];
        said[next] = as[1];
      }
      break;
    }
  }
}

}  // namespace

void RepairRuleConsonants(std::string& said, std::string_view spelling) {
  const std::string_view letters = WithoutNameMark(spelling);
  SayAFinalReAsASyllable(said, letters);
  SayAFinalSiaAsZh(said, letters);
  SayAFinalCkiAsTsk(said, letters);
  SayAFinalWiczAsViCh(said, letters);
  SayAFinalOwiakWithAw(said, letters);
  SayAFinalEwskiWithEf(said, letters);
  SilenceAFinalGn(said, letters);
  SilenceFinalLetters(said, letters);
  VoiceTheSOfAFinalSe(said, letters);
  VoiceAnSAfterAVowelPair(said, letters);
  SayChBeforeAConsonantAsK(said, letters);
  SayTheChOfAFrenchNameAsSh(said, letters);
  SayAnUnstressedBornWithR(said, letters);
  SayALoneArAsAar(said, letters);
  SayALoneFinalIrAsEr(said, letters);
  SayAFinalConsonantLWithASchwa(said, letters);
  SayAFirstCeOfAnItalianNameAsCh(said, letters);
  SayGgiAsJh(said, letters);
  DropAYAfterR(said);
  MendRarePairs(said);
}

// A word the rules leave without a stress, mostly after a first y they
// read as a vowel (yung, yogurt) or a vowel pair (deo, dual): the lexicon
// stresses its first vowel.
void StressAWordLeftUnstressed(std::string& said) {
  if (said.find('"') != std::string::npos) return;
  for (std::size_t i = 0; i < said.size(); ++i)
    if (IsTalvoVowel(said[i])) {
      said.insert(i, 1, '"');
      return;
    }
}
