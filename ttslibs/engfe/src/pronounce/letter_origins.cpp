// Names that look Italian, Spanish, Portuguese or Japanese (a final a, i or
// o after a consonant, and only letters such spellings use): the lexicon
// stresses the syllable before the last (-ica one earlier) and reads their vowels by origin
// (adora "od'>r^", albini "olb'EnE"), where the learnt rules read English.

#include <array>
#include <string>
#include <string_view>

#include "engfe/morphology/morph_lists.h"
#include "pronounce/letter_origins.h"
#include "pronounce/letter_to_sound_word.h"

namespace {

// Letter sequences such spellings do not have (English, Slavic, Dutch...).
constexpr std::string_view unromanceSequences[] = {"th", "ph", "ck", "sz", "cz", "kh", "dh", "bh", "wh", "rh",
                                                   "tch", "ght", "ee", "oo", "ea", "ou", "ay", "ey", "oy", "ie",
                                                   "ui", "ua", "ue", "uo"};

// A vowel pair said as one sound.
constexpr std::string_view originDiphthongs[] = {"ai", "au", "ei", "oi", "eu", "ae"};

bool IsOriginVowel(char c) { return IsOneOf(c, "aeiou"); }

}  // namespace

std::string_view OriginLetters(std::string_view spelling, anOriginWordRoom& room) {
  spelling = WithoutNameMark(spelling);
  if (spelling.size() > room.size()) return {};
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    room[i] = LowerLetter(spelling[i]);
    if (room[i] < 'a' || room[i] > 'z') return {};
  }
  return {room.data(), spelling.size()};
}

namespace {

bool LooksRomance(std::string_view w) {
  const std::size_t n = w.size();
  // Spanish names in -ez of three syllables or more are read alike
  // (martinez, antunez).
  const bool ez = n >= 6 && w.ends_with("ez") && !IsOneOf(w[n - 3], "aeiouy");
  if (n < 4 || (!ez && (!IsOneOf(w[n - 1], "aio") || IsOneOf(w[n - 2], "aeiouy")))) return false;
  if (w.find('x') != std::string_view::npos) return false;
  for (const std::string_view sequence : unromanceSequences)
    if (w.find(sequence) != std::string_view::npos) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (w[i] == 'q' && (i + 1 == n || w[i + 1] != 'u')) return false;
    // A w only as Japanese has it, before an a and after a vowel
    // (kawamoto, yoshikawa).
    if (w[i] == 'w' && (i == 0 || !IsOriginVowel(w[i - 1]) || i + 1 == n || w[i + 1] != 'a')) return false;
  }
  // Polish names, and -io, -ia, which the lexicon reads as English.
  const std::string_view end = w.substr(n - 3);
  if (end == "ski" || end.substr(1) == "io" || end.substr(1) == "ia") return false;
  int groups = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (IsOneOf(w[i], "aeiouy") && (i == 0 || !IsOneOf(w[i - 1], "aeiouy"))) ++groups;
  return groups >= (ez ? 3 : 2);
}

// Names ending -ante, or -one after an i or two consonants (martone,
// marrone, mangione, escalante): the lexicon says their final e ("OnE").
// Not -stone, -llone, -hone, which it reads as English.
bool LooksRomanceWithFinalE(std::string_view w) {
  const std::size_t n = w.size();
  if (n < 6 || w.find_first_of("wxk") != std::string_view::npos) return false;
  for (const std::string_view sequence : unromanceSequences)
    if (w.find(sequence) != std::string_view::npos) return false;
  if (w.ends_with("ante")) return true;
  if (!w.ends_with("one")) return false;
  const char last = w[n - 4];
  const char before = w[n - 5];
  if (last == 'i') return !IsOneOf(before, "aeiou");
  if (IsOneOf(last, "aeiouyhl") || IsOneOf(before, "aeiouy")) return false;
  return last == before || IsOneOf(before, "rln");
}

// Whether the i at i (ciano, giusti) only softens the c or g before it.
bool SoftensOnly(std::string_view w, std::size_t i) {
  return i > 0 && i + 1 < w.size() && w[i] == 'i' && IsOneOf(w[i - 1], "cg") && IsOneOf(w[i + 1], "aou");
}

// A syllable's vowel letters: from first to last, the letter when it is
// one (a pair or a y leaves it 0).
struct anOriginNucleus {
  std::size_t first;
  std::size_t last;
  char letter;
};

// The vowel nuclei as such a spelling has them: an i that only softens is
// none, a u after q or before g's e or i is not said apart, a y before a
// vowel is a consonant. Answers how many, or 0 when there are more than the array holds.
std::size_t OriginNuclei(std::string_view w, std::array<anOriginNucleus, longestOriginWord>& nuclei) {
  const std::size_t n = w.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = w[i];
    const char before = i > 0 ? w[i - 1] : '\0';
    const char after = i + 1 < n ? w[i + 1] : '\0';
    if (c == 'y') {
      if (IsOriginVowel(after)) continue;
    } else if (!IsOriginVowel(c)) {
      continue;
    } else if (SoftensOnly(w, i)) {
      continue;
    } else if (c == 'u' && (before == 'q' || (before == 'g' && IsOneOf(after, "ei")))) {
      continue;
    }
    if (count == nuclei.size()) return 0;
    anOriginNucleus& nucleus = nuclei[count++];
    nucleus = {i, i, c == 'y' ? '\0' : c};
    if (c == 'y' || i + 1 == n) continue;
    for (const std::string_view pair : originDiphthongs)
      if (w.compare(i, 2, pair) == 0) {
        nucleus.last = ++i;
        nucleus.letter = '\0';
        break;
      }
  }
  return count;
}

// A nucleus's place: open, the first, how many nuclei before the stress
// (0 stressed, negative after it), the letters before and after it.
struct anOriginPlace {
  bool open;
  bool first;
  std::ptrdiff_t beforeStress;
  std::string_view before;
  std::string_view after;
};

// The vowel the lexicon says for a nucleus's letter in its place, given
// the rules' own; 0 where the rules' vowel stays. Chosen by counting such
// names' readings.
char OriginVowel(char letter, const anOriginPlace& place, char ruled) {
  const bool stressed = place.beforeStress == 0;
  const bool open = place.open;
  switch (letter) {
    case 'a':
      // A first open a two syllables or more before the stress is full
      // (caterino, bacigalupo); right before it and before one consonant,
      // reduced (canasta, not madruga), not as in "cat"; either way read
      // when the rules said "o" (alanna, casola).
      if (place.first && open && place.beforeStress >= 2) return 'o';
      if (place.first && open && place.beforeStress == 1)
        return ruled == 'a' && place.after.size() > 1 && IsOriginVowel(place.after[1]) ? '&' : '\0';
      // A final -iana as in "Diana" (andriana, viana).
      if (stressed && place.after == "na" && place.before.ends_with('i')) return 'a';
      // Stressed before nt, ll or st and a vowel, as in "cat" more often
      // than not (ferranti, cavalli, canasta), and in -andez (hernandez);
      // not -ante (escalante).
      if (stressed && place.after.size() >= 3 && IsOriginVowel(place.after[2]) && place.after != "nte" &&
          (place.after.starts_with("nt") || place.after.starts_with("ll") || place.after.starts_with("st") ||
           place.after == "ndez"))
        return '\0';
      // A first a stressed before two consonants is said either way (banta).
      return place.first && open != stressed ? '\0' : 'o';
    case 'i':
      // Stressed before tt, zz, cc inside the word (petitto, polizzi).
      if (stressed && !place.first && place.after.size() >= 2 && place.after[0] == place.after[1] &&
          IsOneOf(place.after[0], "tzc"))
        return 'E';
      // A first one before the stress after a consonant, closed (piccoli,
      // sindoni; not before s, mistretta) or two syllables or more before
      // it (militello); not di-, which is "dih" (dibello, dilorenzo), nor
      // chi-, whose loanwords keep the English short i (chinchilla,
      // chimichanga).
      if (place.first && !stressed && !place.before.empty() && place.before != "d" && place.before != "ch" &&
          ((!open && !place.after.starts_with('s')) || place.beforeStress >= 2))
        return 'E';
      return open && (stressed || !place.first) ? 'E' : '\0';
    case 'e':
      // Stressed in -edo as in "day" (acevedo, alfredo), as all 22 of the
      // lexicon's such names say it.
      if (stressed && place.after == "do") return 'A';
      // An unstressed de- as "dih", the name's particle said as in English
      // (desanti, degirolamo), but not del- (delgrosso, delucchi).
      return place.first && !stressed && place.before == "d" && !place.after.starts_with('l') ? 'i' : '\0';
    case 'o':
      // A first o stressed before a doubled consonant as in "cot" (motto,
      // gotta), but not before ss nor after a first c (rosso, cotto), as
      // the lexicon's two-syllable names say it.
      if (stressed && place.first && place.after.size() >= 2 && place.after[0] == place.after[1] &&
          place.after[0] != 's' && place.before != "c")
        return 'o';
      return 'O';
    case 'u':
      // Not a first u stressed before two consonants (lumbo, as in "up"),
      // unless they are one doubled (nuzzo, zummo).
      if (stressed && place.first && place.after.size() >= 2 && place.after[0] == place.after[1]) return 'U';
      return !open && !(stressed && place.first) ? 'U' : '\0';
    default:
      return '\0';
  }
}

// Whether the consonants before nucleus end in a c softened by an e or i
// (not sc): the lexicon says such a c inside a name as in "cello"
// (bonacci, barcelo, annunciata).
bool HasSoftC(std::string_view w, const anOriginNucleus& nucleus) {
  std::size_t c = nucleus.first;
  if (!IsOneOf(w[c], "ei")) {
    if (c < 2 || w[c - 1] != 'i') return false;
    --c;
  }
  return c >= 2 && w[c - 1] == 'c' && w[c - 2] != 's';
}

// Where the rules said a vowel for an i that only softens the c or g
// before it (giordano "g'I>rdonO", cacciola): the vowel goes and the
// consonant is said soft (J, C, or S after s). Only where the rules' vowels
// are the nuclei and those i's, one for one.
void DropSofteningIs(std::string& said, std::string_view w,
                     const std::array<anOriginNucleus, longestOriginWord>& nuclei, std::size_t count) {
  std::size_t softening = 0;
  for (std::size_t i = 0; i < w.size(); ++i) softening += SoftensOnly(w, i);
  std::size_t saidVowels = 0;
  for (const char c : said) saidVowels += IsTalvoVowel(c);
  if (softening == 0 || saidVowels != count + softening) return;
  // Said vowels and letters in step: each i that softens, each nucleus.
  std::size_t v = said.size();
  std::size_t nucleus = count;
  for (std::size_t i = w.size(); i-- > 0;) {
    const bool softens = SoftensOnly(w, i);
    if (!softens && (nucleus == 0 || nuclei[nucleus - 1].first != i)) continue;
    do --v;
    while (!IsTalvoVowel(said[v]));
    if (!softens) {
      --nucleus;
      continue;
    }
    std::size_t before = v;
    while (before > 0 && IsOneOf(said[before - 1], "\" ")) --before;
    if (before > 0 && IsTalvoConsonant(said[before - 1]))
      said[before - 1] = w[i - 1] == 'g' ? 'J' : i >= 2 && w[i - 2] == 's' ? 'S' : 'C';
    said.erase(v, 1);
  }
}

// Two-syllable names in a, one consonant, -one (pavone, masone, damone):
// the lexicon says "&C'On" where the rules stress the a as in "cat".
void ReadAOneName(std::string& said, std::string_view w) {
  const std::size_t n = w.size();
  if (n < 5 || !w.ends_with("one") || w[n - 5] != 'a' || !IsOneOf(w[n - 4], "bcdfgjklmnpqstvz")) return;
  for (std::size_t i = 0; i + 5 < n; ++i)
    if (!IsOneOf(w[i], "bcdfgjklmnpqrstvz")) return;
  std::size_t vowels[2] = {};
  std::size_t count = 0;
  for (std::size_t i = 0; i < said.size(); ++i)
    if (IsTalvoVowel(said[i]) && count++ < 2) vowels[count - 1] = i;
  if (count != 2 || said[vowels[0]] != 'a' || said[vowels[1]] != 'O') return;
  const std::size_t mark = said.find('"');
  if (mark == std::string::npos || mark > vowels[0]) return;
  said[vowels[0]] = '&';
  said.erase(mark, 1);
  said.insert(vowels[1] - 1, 1, '"');
}

// Where the consonants said before the said vowel v start (after vowel
// v - 1, or the word's start).
std::size_t ConsonantsBefore(const std::string& said, std::size_t v) {
  std::size_t seen = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < said.size(); ++i)
    if (IsTalvoVowel(said[i])) {
      if (seen++ == v) return start;
      start = i + 1;
    }
  return said.size();
}

// The said vowel v's position, or said.size().
std::size_t SaidVowelAt(const std::string& said, std::size_t v) {
  const std::size_t start = ConsonantsBefore(said, v);
  std::size_t i = start;
  while (i < said.size() && !IsTalvoVowel(said[i])) ++i;
  return i;
}

// Consonants as the spelling says them where the rules read English, only
// where the said vowels are the nuclei: a zz before a syllable that is not
// the last is "ts" (pizzolato, mazzoni, azzarello: 56 of the lexicon's 68;
// a final -zzo, -zzi goes either way); a ch before e or i after c or r is
// "k" (marchetti, zucchini: 41 of 42). After n it splits (bianchi), and
// after s the names say "sk" but words in use "sh" (bruschetta).
void SayOriginConsonants(std::string& said, std::string_view w,
                         const std::array<anOriginNucleus, longestOriginWord>& nuclei, std::size_t count) {
  for (std::size_t v = count; v-- > 0;) {
    const std::size_t from = v > 0 ? nuclei[v - 1].last + 1 : 0;
    const std::string_view letters = w.substr(from, nuclei[v].first - from);
    const std::size_t begin = ConsonantsBefore(said, v);
    const std::size_t end = SaidVowelAt(said, v);
    if (v > 0 && v + 1 < count && letters == "zz") {
      const std::size_t z = said.find_first_of("zs", begin);
      if (z < end && said[z - 1] != 't') said.replace(z, 1, "ts");
    }
    const std::size_t ch = letters.rfind("ch");
    if (ch == std::string_view::npos || ch == 0 || !IsOneOf(letters[ch - 1], "cr") ||
        !IsOneOf(w[nuclei[v].first], "ei"))
      continue;
    const std::size_t saidCh = said.find_last_of('C', end);
    if (saidCh != std::string::npos && saidCh >= begin) said[saidCh] = 'k';
  }
}

// German names in -eke, -ecke, -eker (henneke, goedecke, redeker): the e
// before the k is "ih", as 42 of the lexicon's 49 such names say it; the
// rules read it long or as in "bed". Not -ecker (honecker), which splits.
void ReadGermanEke(std::string& said, std::string_view w) {
  const std::size_t n = w.size();
  std::size_t e = 0;
  if (w.ends_with("eke") || w.ends_with("eker"))
    e = n - (w.back() == 'r' ? 4 : 3);
  else if (w.ends_with("ecke"))
    e = n - 4;
  else
    return;
  if (e < 2 || IsOneOf(w[e - 1], "aeiouy") || w.substr(0, e - 1).find_first_of("aeiouy") == std::string_view::npos)
    return;
  std::size_t vowel = said.find_last_of('k');
  while (vowel != std::string::npos && vowel > 0 && said[vowel - 1] == ' ') --vowel;
  if (vowel == std::string::npos || vowel-- == 0 || !IsOneOf(said[vowel], "Ee")) return;
  said[vowel] = 'i';
  // Stressed where the rules stressed that e, a syllable earlier.
  const std::size_t mark = said.find('"');
  if (mark == std::string::npos || mark > vowel) return;
  for (std::size_t i = mark; i < vowel; ++i)
    if (IsTalvoVowel(said[i])) return;
  std::size_t before = mark;
  while (before > 0 && !IsTalvoVowel(said[before - 1])) --before;
  if (before == 0) return;
  said.erase(mark, 1);
  said.insert(before - 1, 1, '"');
}

}  // namespace

bool LooksOfRomanceOrigin(std::string_view spelling) {
  anOriginWordRoom room{};
  const std::string_view w = OriginLetters(spelling, room);
  return LooksRomanceWithFinalE(w) || LooksRomance(w);
}

void ReadByOrigin(std::string& said, std::string_view spelling) {
  anOriginWordRoom room{};
  std::string_view w = OriginLetters(spelling, room);
  ReadAOneName(said, w);
  ReadGermanEke(said, w);
  const bool finalE = LooksRomanceWithFinalE(w);
  const bool plural = !finalE && !LooksRomance(w);
  if (plural) {
    // The plural of such a word in -a (empanadas, gorditas): the rules read
    // its stem alone. Names in -os, -is are mostly not plurals (christakos).
    if (w.size() < 7 || !w.ends_with("as") || !LooksRomance(w.substr(0, w.size() - 1))) return;
    w.remove_suffix(1);
  }
  std::array<anOriginNucleus, longestOriginWord> nuclei{};
  const std::size_t count = OriginNuclei(w, nuclei);
  if (count < (finalE || plural ? 3 : 2)) return;
  if (finalE) said.push_back('E');
  DropSofteningIs(said, w, nuclei, count);
  // The rules' vowels, one for each nucleus, or the word is left alone.
  std::array<std::size_t, longestOriginWord> vowels{};
  std::size_t saidVowels = 0;
  for (std::size_t i = 0; i < said.size(); ++i)
    if (IsTalvoVowel(said[i]) && saidVowels++ < count) vowels[saidVowels - 1] = i;
  if (saidVowels != count) {
    if (finalE) said.pop_back();
    return;
  }
  // -ica, -ico are stressed a syllable earlier, their i as in "pick"
  // (attica, bonica, atlantico).
  const std::size_t n = w.size();
  const bool ica = count >= 3 && w.substr(n - 3) == "ica";
  const std::size_t stressed = ica ? count - 3 : count - 2;
  for (std::size_t v = 0; v + 1 < count; ++v) {
    if (ica && v + 2 == count) continue;
    const std::size_t end = nuclei[v].last + 1;
    const std::size_t between = nuclei[v + 1].first - end;
    // Not before r, whose vowels the lexicon says as English (carlo, forni).
    if (w[end] == 'r') continue;
    // A consonant with r or l after it opens the syllable, but not a
    // stressed one (cibro, magro as in "rib", "bag").
    const bool open =
        between <= 1 || (v != stressed && between == 2 && IsOneOf(w[end + 1], "rl") && !IsOneOf(w[end], "rl"));
    // An i before another vowel is "E", not "ay" (biasi, friona).
    const anOriginPlace place{open, v == 0, static_cast<std::ptrdiff_t>(stressed) - static_cast<std::ptrdiff_t>(v),
                              w.substr(0, nuclei[v].first), w.substr(end)};
    const char origin =
        between == 0 && nuclei[v].letter == 'i' ? 'E' : OriginVowel(nuclei[v].letter, place, said[vowels[v]]);
    if (origin != '\0') said[vowels[v]] = origin;
  }
  // A first c so softened too in names in -i (cellini, cerasoli: 30 of the
  // lexicon's 40); -a and -o names are often Spanish (cepeda, cilantro).
  const bool softFirstC = w[0] == 'c' && IsOneOf(w[1], "ei") && w.back() == 'i';
  for (std::size_t v = softFirstC ? 0 : 1; v < count; ++v) {
    if (v > 0 && !HasSoftC(w, nuclei[v])) continue;
    for (std::size_t i = vowels[v]; i > (v > 0 ? vowels[v - 1] : 0); --i)
      if (IsOneOf(said[i - 1], "sS")) {
        said[i - 1] = 'C';
        break;
      }
  }
  // The stress moved: the rules' first mark and every mark before the
  // stressed vowel go, one goes right in front of it.
  const std::size_t vowel = vowels[stressed];
  const std::size_t firstMark = said.find('"');
  std::size_t kept = 0;
  std::size_t at = vowel;
  for (std::size_t i = 0; i < said.size(); ++i) {
    if (said[i] == '"' && (i < vowel || i == firstMark)) {
      at -= i < vowel;
      continue;
    }
    said[kept++] = said[i];
  }
  said.resize(kept);
  said.insert(at, 1, '"');
  // A stressed e before r keeps its own sound (berti, malerba).
  const anOriginNucleus& e = nuclei[stressed];
  if (e.letter == 'e' && w[e.last + 1] == 'r' && said[at + 1] == 'R') {
    said[at + 1] = 'e';
    said.insert(at + 2, 1, 'r');
  }
  SayOriginConsonants(said, w, nuclei, count);
}
