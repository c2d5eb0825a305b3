// Vowel sounds of the rules' answer read against the word's vowel letters,
// for repairs that need to know which letters a stressed or reduced vowel
// spells.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engfe/morphology/morph_lists.h"
#include "pronounce/letter_to_sound_word.h"

namespace {

#include "stress_endings.inc"

constexpr bool StressEndingsSorted() {
  for (std::size_t i = 1; i < std::size(stressEndings); ++i) {
    const aStressEnding& a = stressEndings[i - 1];
    const aStressEnding& b = stressEndings[i];
    if (!(a.letters < b.letters || (a.letters == b.letters && a.vowels < b.vowels))) return false;
  }
  return true;
}
static_assert(StressEndingsSorted(), "stress_endings.tsv must be sorted by ending, then vowels");

// The vowel letter groups of a word, one per vowel sound the lexicon would
// give it: a y opening a group before a vowel is a consonant (kenya), a
// final e and the e of a final "-es"/"-ed" are silent.
struct aVowelGroups {
  static constexpr int most = 48;
  std::array<uint16_t, most> start{};
  std::array<uint8_t, most> length{};
  int count = 0;
};

bool FindVowelGroups(std::string_view letters, aVowelGroups& g) {
  const std::size_t n = letters.size();
  for (std::size_t i = 0; i < n;) {
    if (!IsVowelLetter(letters[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < n && IsVowelLetter(letters[end])) ++end;
    std::size_t from = i;
    if (LowerLetter(letters[i]) == 'y' && end - i > 1) ++from;
    if (g.count == aVowelGroups::most || end - from > 255) return false;
    g.start[g.count] = static_cast<uint16_t>(from);
    g.length[g.count] = static_cast<uint8_t>(end - from);
    ++g.count;
    i = end;
  }
  if (g.count > 1) {
    const std::size_t s = g.start[g.count - 1];
    const bool lone = g.length[g.count - 1] == 1 && LowerLetter(letters[s]) == 'e';
    const bool finalE = s + 1 == n;
    const bool esEd = s + 2 == n && IsOneOf(LowerLetter(letters[n - 1]), "sd");
    if (lone && (finalE || esEd)) --g.count;
  }
  return true;
}

// The vowel the first primary mark stresses, counted among the vowel
// sounds; -1 for none.
int StressedVowelIndex(const std::string& said, std::size_t& at) {
  const std::size_t mark = said.find('"');
  if (mark == std::string::npos) return -1;
  int index = 0;
  for (std::size_t i = 0; i < said.size(); ++i) {
    if (!IsTalvoVowel(said[i])) continue;
    if (i > mark) {
      at = i;
      return index;
    }
    ++index;
  }
  return -1;
}

int CountVowelSounds(const std::string& said) {
  int count = 0;
  for (char c : said) count += IsTalvoVowel(c);
  return count;
}

// The rules give an unstressed reading to a letter the stress then falls
// on (band, tent, conch, expert): a stressed schwa spelt a, e or o, or a
// stressed "ih" spelt e, is the letter's short vowel, as the lexicon says
// it. Not an o before v or th or in a final "-ome" (love, other, come: the
// lexicon's 14 stressed "-ome" with that vowel have none with "aa"), nor a
// schwa spelt e after the first vowel (musselman), nor an "ih" spelt e
// before r (sphere) or in "ex" before h or a vowel (exhaust, exact).
void SayStressedReducedVowelFull(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  const int k = StressedVowelIndex(said, at);
  if (k < 0 || g.length[k] != 1) return;
  const std::size_t s = g.start[k];
  const char letter = LowerLetter(letters[s]);
  const auto next = [&](std::size_t d) { return s + d < letters.size() ? LowerLetter(letters[s + d]) : '\0'; };
  if (said[at] == 'i') {
    const bool exBeforeVowel = next(1) == 'x' && (next(2) == 'h' || IsVowelLetter(next(2)));
    if (letter == 'e' && next(1) != 'r' && !exBeforeVowel) said[at] = 'e';
    return;
  }
  if (!IsOneOf(said[at], "&^") || (letter == 'e' && k != 0)) return;
  const bool finalOme = next(1) == 'm' && next(2) == 'e' && (next(3) == '\0' || (next(3) == 's' && next(4) == '\0'));
  if (letter == 'o' && (next(1) == 'v' || (next(1) == 't' && next(2) == 'h') || finalOme)) return;
  if (letter == 'a' || letter == 'e') said[at] = letter;
  if (letter == 'o') said[at] = 'o';
}

// Moves the first primary mark to the vowel at to (an index into said), the
// mark going right before it, or before the word for the first vowel.
void MoveStress(std::string& said, std::size_t to, bool first) {
  const std::size_t mark = said.find('"');
  if (mark == std::string::npos) return;
  said.erase(mark, 1);
  if (to > mark) --to;
  said.insert(first ? 0 : to, 1, '"');
}

// The position in said of vowel k; said.size() for none.
std::size_t VowelAt(const std::string& said, int k) {
  for (std::size_t i = 0; i < said.size(); ++i)
    if (IsTalvoVowel(said[i]) && k-- == 0) return i;
  return said.size();
}

// Vowel k said with its letter's full sound where the rules reduced it.
void SayFull(std::string& said, std::string_view letters, const aVowelGroups& g, int k) {
  const std::size_t to = VowelAt(said, k);
  if (to >= said.size()) return;
  const char letter = LowerLetter(letters[g.start[k]]);
  if (g.length[k] == 1 && IsOneOf(said[to], "&^") && IsOneOf(letter, "aeoiy")) said[to] = letter == 'y' ? 'i' : letter;
  if (g.length[k] == 1 && said[to] == 'i' && letter == 'e') said[to] = 'e';
}

// Gives the first primary stress to vowel k, said with its letter's full
// sound where the rules reduced a lone vowel letter; with reduceOld, a lone
// a, o or e that loses the stress is said as a schwa.
void Restress(std::string& said, std::string_view letters, const aVowelGroups& g, int k, bool reduceOld) {
  std::size_t from = 0;
  const int old = StressedVowelIndex(said, from);
  const std::size_t to = VowelAt(said, k);
  if (old < 0 || old == k || to >= said.size()) return;
  SayFull(said, letters, g, k);
  const char was = LowerLetter(letters[g.start[old]]);
  if (reduceOld && g.length[old] == 1 && IsOneOf(was, "aoe") && said[from] == (was == 'e' ? 'e' : was)) said[from] = '&';
  MoveStress(said, to, k == 0);
}

// A word of three vowels the rules stress on its last, ending in a
// consonant and a mute e (germinate, magnitude, marmalade) or in a
// consonant after an open syllable (extirpate, latourette): the lexicon
// stresses the first vowel (on two held-out tenths 37 such words moved
// right, 1 wrong). The first vowel gets the letter's full sound where the
// rules reduced it.
void StressTheFirstOfThree(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  if (g.count != 3 || StressedVowelIndex(said, at) != 2) return;
  const std::size_t n = letters.size();
  const std::size_t penult = g.start[1] + g.length[1];
  const std::size_t between = g.start[2] - penult;
  const bool open = g.length[1] == 1 && (between == 1 || (between == 2 && IsOneOf(LowerLetter(letters[penult + 1]), "lrh")));
  const std::size_t tail = n - (g.start[2] + g.length[2]);
  const bool mute = tail >= 2 && LowerLetter(letters[n - 1]) == 'e';
  if (!mute && !(open && tail >= 1)) return;
  Restress(said, letters, g, 0, false);
}

// Three vowels ending in "-tion", "-sion", "-cion" or "-xion" the rules
// stress on the first (constriction, procession): the lexicon stresses the
// one before the ending and says an o before it as a schwa.
void StressBeforeIon(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  std::string_view stem = letters;
  if (!stem.empty() && LowerLetter(stem.back()) == 's') stem.remove_suffix(1);
  if (g.count != 3 || stem.size() < 5 || !IsOneOf(LowerLetter(stem[stem.size() - 4]), "tscx") ||
      LowerLetter(stem[stem.size() - 3]) != 'i' || LowerLetter(stem[stem.size() - 2]) != 'o' ||
      LowerLetter(stem.back()) != 'n' || StressedVowelIndex(said, at) != 0)
    return;
  std::size_t second = at + 1;
  while (second < said.size() && !IsTalvoVowel(said[second])) ++second;
  if (second >= said.size()) return;
  if (g.length[0] == 1 && LowerLetter(letters[g.start[0]]) == 'o' && said[at] == 'o') said[at] = '&';
  MoveStress(said, second, false);
}

// A final "-il" or "-yl" after one consonant, or a doubled one, unstressed:
// the lexicon says a schwa (civil, fossil, sibyl; 57 : 22 over such words
// of two vowels, whose "ih" ones mostly have two consonants before it).
void ReduceAFinalIl(std::string& said, std::string_view letters, const aVowelGroups& g) {
  const std::size_t n = letters.size();
  if (g.count < 2 || n < 4 || LowerLetter(letters[n - 1]) != 'l' || static_cast<std::size_t>(g.start[g.count - 1]) + 2 != n ||
      g.length[g.count - 1] != 1 || !IsOneOf(LowerLetter(letters[n - 2]), "iy"))
    return;
  const std::size_t before = g.start[g.count - 2] + g.length[g.count - 2];
  const std::size_t between = n - 2 - before;
  if (between != 1 && !(between == 2 && LowerLetter(letters[before]) == LowerLetter(letters[before + 1]))) return;
  std::size_t at = 0;
  if (StressedVowelIndex(said, at) == g.count - 1) return;
  std::size_t last = said.size();
  while (last > 0 && !IsTalvoVowel(said[last - 1])) --last;
  if (last > 0 && said[last - 1] == 'i') said[last - 1] = '&';
}

// Endings of names whose stress the lexicon all but always puts on one
// vowel (the first the lexicon marks): "-ski", "-cki", "-sky", "-cky" of
// three vowels on the second (613 of 637 such lexicon words: kopczynski),
// "-son" and "-sen" of three on the first (493 of 506: richelson; 77 of 92:
// kristensen), "-ay" of two on the first (195 of 244: salay), "-ay" and
// "-eau" of three stressed on the last on the first (108 of 118 such
// lexicon words: faraday, galarneau).
void StressByNameEnding(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  const int stressed = StressedVowelIndex(said, at);
  const auto ends = [&](std::string_view e) {
    if (letters.size() < e.size()) return false;
    for (std::size_t i = 0; i < e.size(); ++i)
      if (LowerLetter(letters[letters.size() - e.size() + i]) != e[i]) return false;
    return true;
  };
  if (g.count == 3 && stressed == 0 && (ends("ski") || ends("cki") || ends("sky") || ends("cky")))
    Restress(said, letters, g, 1, true);
  else if (g.count == 3 && stressed == 1 && (ends("son") || ends("sen")))
    Restress(said, letters, g, 0, true);
  else if (g.count == 2 && stressed == 1 && ends("ay"))
    Restress(said, letters, g, 0, true);
  else if (g.count == 3 && stressed == 2 && (ends("ay") || ends("eau")))
    Restress(said, letters, g, 0, true);
}

// The lexicon's stress for the word's longest listed ending, among words of
// as many vowels (germination, kowalczyk): the rules' stress moved there,
// the vowel said full where the rules reduced a lone letter. An ending
// listed with 0 splits in the lexicon and keeps the rules' stress.
void StressByEnding(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  const int stressed = StressedVowelIndex(said, at);
  if (stressed < 0) return;
  for (std::size_t size = 5; size >= 2; --size) {
    if (letters.size() < size) continue;
    char ending[5];
    for (std::size_t i = 0; i < size; ++i) ending[i] = LowerLetter(letters[letters.size() - size + i]);
    const aStressEnding key{std::string_view(ending, size), g.count, 0};
    const aStressEnding* found = std::lower_bound(
        std::begin(stressEndings), std::end(stressEndings), key, [](const aStressEnding& a, const aStressEnding& b) {
          return a.letters < b.letters || (a.letters == b.letters && a.vowels < b.vowels);
        });
    if (found == std::end(stressEndings) || found->letters != key.letters || found->vowels != key.vowels) continue;
    const int k = g.count + found->stressed;
    if (found->stressed != 0 && k >= 0 && k != stressed) Restress(said, letters, g, k, false);
    return;
  }
}

// A stressed first o the rules say long before two consonant letters
// (dokken, gosnell, pozner): the lexicon mostly says it short. Not before
// l, w or h (cold, bowl, bohle), a consonant and l or r (sjogren), "st"
// (postal) or a consonant and a final "-le" (koble).
void ShortenACheckedFirstO(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  if (g.count < 2 || g.length[0] != 1 || StressedVowelIndex(said, at) != 0 || said[at] != 'O') return;
  const std::size_t s = g.start[0];
  const std::size_t n = letters.size();
  if (LowerLetter(letters[s]) != 'o' || s + 3 > n) return;
  const char c1 = LowerLetter(letters[s + 1]);
  const char c2 = LowerLetter(letters[s + 2]);
  // A consonant and l or r open the syllable (sjogren).
  if (IsVowelLetter(c1) || IsVowelLetter(c2) || IsOneOf(c1, "lwhr") || IsOneOf(c2, "lr") || (c1 == 's' && c2 == 't')) return;
  if (s + 5 == n && LowerLetter(letters[n - 2]) == 'l' && LowerLetter(letters[n - 1]) == 'e') return;
  said[at] = 'o';
}

// A final "-le" after a vowel letter (coile, misrule, schiele): the rules
// add a syllable, a schwa after the vowel before the l, the lexicon none.
void DropASchwaAfterAVowelBeforeLe(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  if (n < 4 || LowerLetter(letters[n - 1]) != 'e' || LowerLetter(letters[n - 2]) != 'l' || !IsVowelLetter(letters[n - 3]))
    return;
  // Placeholders (spaces) may sit between the sounds.
  std::size_t at[3];
  std::size_t i = said.size();
  for (std::size_t& a : at) {
    while (i > 0 && said[i - 1] == ' ') --i;
    if (i == 0) return;
    a = --i;
  }
  if (said[at[0]] != 'l' || !IsOneOf(said[at[1]], "&^") || !IsTalvoVowel(said[at[2]])) return;
  said.erase(at[1], 1);
}

// "-tion", "-sion", "-ity", "-ic", "-ary" or "-ous", or "-ions", "-ics".
bool LearnedEnding(std::string_view letters) {
  if (EndsWithLetters(letters, "ions") || EndsWithLetters(letters, "ics")) letters.remove_suffix(1);
  for (std::string_view e : {"tion", "sion", "ity", "ic", "ary", "ous"})
    if (EndsWithLetters(letters, e)) return true;
  return false;
}

// A first "de", "e" or "re" before one consonant letter and a vowel letter
// (deliberation, elimination).
bool UnstressedPrefix(std::string_view letters) {
  std::size_t i = 0;
  if (letters.size() > 2 && IsOneOf(LowerLetter(letters[0]), "dr") && LowerLetter(letters[1]) == 'e') i = 1;
  if (letters.size() < i + 3 || LowerLetter(letters[i]) != 'e') return false;
  return !IsVowelLetter(letters[i + 1]) && IsVowelLetter(letters[i + 2]);
}

// A long word the rules stress late before a learned ending (calibration,
// convocation, systematic): the lexicon's first stress falls two vowels
// earlier, said full, with the vowel between reduced; not a stressed "R"
// (exhilaration). Before "-ary" and "-ous" that is the main stress
// (hereditary); before "-tion", "-sion", "-ity" and "-ic" it is a secondary
// one, so the main stress stays late and only the vowels change. One of five vowels or more stressed on a first "de",
// "e" or "re" before one consonant: the second vowel is stressed, the
// first said "ih" (elimination).
void StressTwoBeforeALearnedEnding(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  const int k = StressedVowelIndex(said, at);
  if (k < 0) return;
  if (k == 0 && g.count >= 5 && LearnedEnding(letters) && UnstressedPrefix(letters)) {
    Restress(said, letters, g, 1, false);
    const std::size_t first = VowelAt(said, 0);
    if (g.length[0] == 1 && first < said.size() && said[first] == 'e') said[first] = 'i';
    return;
  }
  if (k < 2 || said[at] == 'R' || !LearnedEnding(letters)) return;
  // "-ification" stresses the vowel before "-ifi-" (notification).
  const bool plural = EndsWithLetters(letters, "ions");
  if (EndsWithLetters(plural ? letters.substr(0, letters.size() - 1) : letters, "ification")) {
    if (k >= 3) SayFull(said, letters, g, k - 3);
    return;
  }
  const std::size_t between = VowelAt(said, k - 1);
  const char letter = LowerLetter(letters[g.start[k - 1]]);
  if (g.length[k - 1] == 1 && IsOneOf(letter, "aeiou") && !IsOneOf(said[between], "^&R") &&
      !(letter == 'i' && said[between] == 'i'))
    said[between] = '&';
  if (EndsWithLetters(letters, "ary") || EndsWithLetters(letters, "ous"))
    Restress(said, letters, g, k - 2, false);
  else
    SayFull(said, letters, g, k - 2);
}


// A word of three vowels ending in a consonant, the rules stressing a short
// a, e or o in a light middle syllable (one vowel letter, one consonant
// letter after it): the lexicon mostly stresses the first (abacus,
// methadone, polhemus), the middle reduced, an e to "ih"; before "-er" a
// long middle too, kept long (hanover, takover). Not before "-ic",
// "-ik" or "-ous", which keep the stress before them (obnoxious,
// impetuous).
void StressTheFirstBeforeALightMiddle(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  if (g.count != 3 || g.length[1] != 1 || g.start[2] - g.start[1] != 2 || StressedVowelIndex(said, at) != 1) return;
  const bool er = EndsWithLetters(letters, "er") || EndsWithLetters(letters, "ers");
  if (!IsOneOf(said[at], "aeo") && !(er && IsOneOf(said[at], "AEIOU"))) return;
  if (static_cast<std::size_t>(g.start[2] + g.length[2]) == letters.size() || EndsWithLetters(letters, "ic") ||
      EndsWithLetters(letters, "ics") || EndsWithLetters(letters, "ik") || EndsWithLetters(letters, "ous"))
    return;
  Restress(said, letters, g, 0, true);
  const std::size_t middle = VowelAt(said, 1);
  if (middle < said.size() && said[middle] == '&' && LowerLetter(letters[g.start[1]]) == 'e') said[middle] = 'i';
}

// A word of two vowels ending in a lone a, e or o and "t" or "ll" that the
// rules stress short on the last (barnet, harlot, kabat, tunstall): the
// lexicon stresses the first and reduces the last, an e to "ih". Not
// after three consonant letters or more, which mostly join two words
// (muskrat, longshot, guildhall), nor "-bot" (robot, spambot).
void StressTheFirstBeforeAFinalTOrLl(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  if (g.count != 2 || g.length[1] != 1 || StressedVowelIndex(said, at) != 1 || !IsOneOf(said[at], "aeo>")) return;
  const std::size_t s = g.start[1];
  const char vowel = LowerLetter(letters[s]);
  const std::string_view tail = letters.substr(s + 1);
  const bool t = tail.size() == 1 && LowerLetter(tail[0]) == 't';
  const bool ll = tail.size() == 2 && LowerLetter(tail[0]) == 'l' && LowerLetter(tail[1]) == 'l';
  if (!IsOneOf(vowel, "aeo") || !(t || ll) || s - (g.start[0] + g.length[0]) > 2 || EndsWithLetters(letters, "bot"))
    return;
  Restress(said, letters, g, 0, false);
  const std::size_t last = VowelAt(said, 1);
  if (last < said.size()) said[last] = vowel == 'e' ? 'i' : '&';
}


// Whether letters (two at most) may open a syllable after a first a: one
// consonant letter, a doubled one but "cc" (said "k s"), a stop and l or r,
// or ch, sh, th, ph.
bool OpensASyllable(std::string_view onset) {
  if (onset.size() == 1) return !IsVowelLetter(onset[0]);
  if (onset.size() != 2) return false;
  const char a = LowerLetter(onset[0]);
  const char b = LowerLetter(onset[1]);
  if (a == b) return a != 'c' && !IsVowelLetter(a);
  return (IsOneOf(a, "bcdfgpt") && IsOneOf(b, "lr")) || (b == 'h' && IsOneOf(a, "cstp"));
}

// A word of two vowels that opens with an a and a syllable's first
// consonants and ends in a consonant, the rules stressing a short first a
// (ashore, afield, adrift, attack): the lexicon mostly stresses the second,
// the a a schwa. Not before "-ing" or "-ic", nor before x or z (axid).
void StressTheSecondAfterAFirstA(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  if (g.count != 2 || g.start[0] != 0 || g.length[0] != 1 || LowerLetter(letters[0]) != 'a' ||
      StressedVowelIndex(said, at) != 0 || said[at] != 'a')
    return;
  const std::string_view onset = letters.substr(1, g.start[1] - 1);
  if (static_cast<std::size_t>(g.start[1] + g.length[1]) == letters.size() || EndsWithLetters(letters, "ing") ||
      EndsWithLetters(letters, "ic") || !OpensASyllable(onset) || IsOneOf(LowerLetter(onset[0]), "xz"))
    return;
  Restress(said, letters, g, 1, false);
  const std::size_t first = VowelAt(said, 0);
  if (first < said.size()) said[first] = '&';
}

// A name opening with "mac" and a consonant that begins the name after it
// (macbeth, maclennan, macphail), the rules stressing the a: the lexicon
// says "m ax k" and stresses the vowel after it (59 of 62 such words), the
// k left out before g (macgregor). Not before c, h, k, r, s, w and the
// rest, which the lexicon splits or stresses first (mackintosh, macro), nor
// before an "oo", an English word's spelling and no such name's (macbook).
void StressAfterMac(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  if (g.count < 2 || letters.size() < 5 || !EndsWithLetters(letters.substr(0, 3), "mac") ||
      !IsOneOf(LowerLetter(letters[3]), "bdfglmnpqtv") || StressedVowelIndex(said, at) != 0 || said[at] != 'a')
    return;
  const std::size_t s = g.start[1];
  if (g.length[1] == 2 && LowerLetter(letters[s]) == 'o' && LowerLetter(letters[s + 1]) == 'o') return;
  Restress(said, letters, g, 1, false);
  const std::size_t first = VowelAt(said, 0);
  if (first >= said.size()) return;
  said[first] = '&';
  std::size_t k = first + 1;
  while (k < said.size() && IsSoundMark(said[k])) ++k;
  std::size_t next = k + 1;
  while (next < said.size() && IsSoundMark(said[next])) ++next;
  if (next < said.size() && said[k] == 'k' && said[next] == 'g') said.erase(k, 1);
}

// A word of two vowels ending in "-oon" that the rules stress on the first
// (baboon, monsoon, pontoon): the lexicon stresses the "-oon" (48 of 48 such
// words mark it), the first vowel a schwa before one consonant or a doubled
// one (buffoon, mattoon).
void StressAFinalOon(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  const std::string_view stem = EndsWithLetters(letters, "s") ? letters.substr(0, letters.size() - 1) : letters;
  if (g.count != 2 || !EndsWithLetters(stem, "oon") || StressedVowelIndex(said, at) != 0) return;
  const std::size_t end = g.start[0] + g.length[0];
  const std::string_view between = letters.substr(end, g.start[1] - end);
  const bool light =
      between.size() == 1 || (between.size() == 2 && LowerLetter(between[0]) == LowerLetter(between[1]));
  Restress(said, letters, g, 1, light);
}

// A word of two or three vowels opening with "un" or "dis" and a consonant
// that the rules stress on the prefix, a full vowel after it but "ih" or a
// final "iy" (unlock, unholy, dismay, distort): the lexicon stresses that
// vowel (253 of 307 such words in "un", 251 of 330 in "dis") and says "ax
// n" for un. Not "under", nor before a reduced vowel (unland, diskin,
// disney).
void StressAfterUnOrDis(std::string& said, std::string_view letters, const aVowelGroups& g) {
  std::size_t at = 0;
  const bool un = EndsWithLetters(letters.substr(0, 2), "un") && !EndsWithLetters(letters.substr(0, 5), "under");
  const bool dis = EndsWithLetters(letters.substr(0, 3), "dis");
  const std::size_t size = un ? 2 : 3;
  if ((g.count != 2 && g.count != 3) || (!un && !dis) || g.start[0] != size - 2 || g.length[0] != 1 ||
      letters.size() < size + 2 || IsVowelLetter(letters[size]) || StressedVowelIndex(said, at) != 0 ||
      !IsOneOf(said[at], un ? "^&" : "i"))
    return;
  const std::size_t second = VowelAt(said, 1);
  if (second >= said.size() || IsOneOf(said[second], "^&i")) return;
  if (g.count == 2 && said[second] == 'E' && IsVowelLetter(letters.back())) return;
  MoveStress(said, second, false);
  const std::size_t first = VowelAt(said, 0);
  if (un && first < said.size()) said[first] = '&';
}

}  // namespace

void RepairStressedVowels(std::string& said, std::string_view letters) {
  DropASchwaAfterAVowelBeforeLe(said, letters);
  aVowelGroups g;
  if (!FindVowelGroups(letters, g) || g.count == 0 || g.count != CountVowelSounds(said)) return;
  std::size_t at = 0;
  const int rulesStress = StressedVowelIndex(said, at);
  SayStressedReducedVowelFull(said, letters, g);
  ShortenACheckedFirstO(said, letters, g);
  StressTheFirstOfThree(said, letters, g);
  StressBeforeIon(said, letters, g);
  ReduceAFinalIl(said, letters, g);
  StressByNameEnding(said, letters, g);
  // The endings' table where no repair above has moved the stress.
  if (StressedVowelIndex(said, at) == rulesStress) StressByEnding(said, letters, g);
  StressTwoBeforeALearnedEnding(said, letters, g);
  StressTheFirstBeforeALightMiddle(said, letters, g);
  StressTheFirstBeforeAFinalTOrLl(said, letters, g);
  StressTheSecondAfterAFirstA(said, letters, g);
  StressAfterMac(said, letters, g);
  StressAFinalOon(said, letters, g);
  StressAfterUnOrDis(said, letters, g);
}
