// Spellings of new words (names, brands, loanwords) that the learnt rules
// misread although the lexicon reads them one way, and sound sequences the
// rules make that no lexicon word has.

#include <cstring>
#include <string>

#include "engfe/morphology/morph_lists.h"
#include "pronounce/letter_to_sound_word.h"

namespace {

bool IsConsonantLetter(char c) { return c >= 'a' && c <= 'z' && !IsVowelLetter(c); }

// Whether the y at k, the word's first vowel letter, closes its syllable:
// a consonant before it and a final consonant or two consonants after it,
// not a consonant with l, r or h before a vowel (cycle, hydra, python).
bool IsClosedFirstY(const aLetterToSoundWord& w, int k) {
  if (w.at(k) != 'y' || k == 0 || !IsConsonantLetter(w.at(k - 1)) || !IsConsonantLetter(w.at(k + 1))) return false;
  for (int j = 0; j < k; ++j)
    if (IsVowelLetter(w.at(j))) return false;
  const char next = w.at(k + 2);
  return next == '\0' || (IsConsonantLetter(next) && !(IsOneOf(next, "lrh") && w.at(k + 3) != '\0'));
}


// The vowel the first stress mark stresses; said.size() or more for none.
std::size_t FirstStressedVowel(const std::string& said) {
  std::size_t at = said.find('"');
  while (at < said.size() && !IsTalvoVowel(said[at])) ++at;
  return at;
}

// Two full "ae"/"eh" syllables in a row, the first stressed: the lexicon
// says the second as a schwa or "ih" (catapult, appetizer, celebrate),
// 9,362 times to 115. Not where that syllable is the last but one of a word
// ending in a vowel, which the lexicon stresses (ferrero, elektra).
void ReduceAfterStress(std::string& said) {
  const std::size_t stressed = FirstStressedVowel(said);
  if (stressed >= said.size() || !IsOneOf(said[stressed], "ae")) return;
  std::size_t next = stressed + 1;
  int consonants = 0;
  for (; next < said.size() && !IsTalvoVowel(said[next]); ++next)
    if (!IsSoundMark(said[next])) ++consonants;
  if (consonants != 1 || next >= said.size() || !IsOneOf(said[next], "ae")) return;
  std::size_t after = next + 1;
  while (after < said.size() && !IsTalvoVowel(said[after])) ++after;
  if (after < said.size()) {
    std::size_t rest = after + 1;
    while (rest < said.size() && IsSoundMark(said[rest])) ++rest;
    if (rest == said.size()) return;
  }
  said[next] = '&';
}

// An "ae" one consonant before the stressed vowel: the lexicon says it as a
// schwa (agenda, magenta) 9,441 times to 74.
void ReduceBeforeStress(std::string& said) {
  const std::size_t stressed = FirstStressedVowel(said);
  if (stressed >= said.size()) return;
  std::size_t before = stressed;
  int consonants = 0;
  for (; before > 0 && !IsTalvoVowel(said[before - 1]); --before)
    if (!IsSoundMark(said[before - 1])) ++consonants;
  if (consonants == 1 && before > 0 && said[before - 1] == 'a') said[before - 1] = '&';
}

// A word ending in i, one consonant and o says the i as in "casino": the
// lexicon 420 times to 14 (nino, rico, tito; not after a vowel: leino).
void SayIBeforeAFinalO(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  if (n < 3 || LowerLetter(letters[n - 1]) != 'o' || !IsOneOf(LowerLetter(letters[n - 2]), "bcdfgklmnprstvz") ||
      LowerLetter(letters[n - 3]) != 'i' || (n > 3 && IsVowelLetter(letters[n - 4])))
    return;
  std::size_t k = said.size();
  const auto back = [&] {
    while (k > 0 && IsSoundMark(said[k - 1])) --k;
    return k > 0 ? said[--k] : '\0';
  };
  if (!IsOneOf(back(), "O&ao") || IsTalvoVowel(back()) || back() != 'I') return;
  said[k] = 'E';
}

// A final "-ette" is stressed, the vowel before it reduced (gazette,
// godette): the lexicon says "eh1 t" in 218 of its 246 such words.
void StressAFinalEtte(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  if (n < 5 || said.size() < 2 || said.back() != 't' || !EndsWithLetters(letters, "ette")) return;
  std::size_t e = said.size() - 1;
  while (e > 0 && IsSoundMark(said[e - 1])) --e;
  if (e == 0 || !IsOneOf(said[--e], "&^e")) return;
  if (said[e] == 'e' && e > 0 && said[e - 1] == '"') return;
  said[e] = 'e';
  std::size_t before = e;
  while (before > 0 && !IsTalvoVowel(said[before - 1])) --before;
  if (before > 0 && IsOneOf(said[before - 1], "aoOe")) said[before - 1] = said[before - 1] == 'e' ? 'i' : '&';
  said.insert(e, 1, '"');
  const std::size_t mark = said.find('"');
  if (mark != e) said.erase(mark, 1);
}

// A final "-ee" after b, f, g, l, p or t takes no stress where the lexicon
// marks one (buzbee, griffee, portee): 98 of its 106 two-syllable such words
// stress the first. Not after "mc", a syllable of its own (mcfee).
void StressBeforeAFinalEe(std::string& said, std::string_view letters) {
  const std::size_t n = letters.size();
  if (n < 4 || !EndsWithLetters(letters, "ee") || !IsOneOf(LowerLetter(letters[n - 3]), "bfglpt") ||
      (LowerLetter(letters[0]) == 'm' && LowerLetter(letters[1]) == 'c'))
    return;
  // Only where the first mark stresses the final "iy" and a vowel is before it.
  const std::size_t mark = said.find('"');
  if (said.empty() || said.back() != 'E' || mark == std::string::npos) return;
  bool vowelBefore = false;
  for (std::size_t i = 0; i + 1 < said.size(); ++i) {
    if (!IsTalvoVowel(said[i])) continue;
    if (i > mark) return;
    vowelBefore = true;
  }
  if (!vowelBefore) return;
  said.erase(mark, 1);
  said.insert(0, 1, '"');
}

// The first vowel in an open syllable, opening the word or after a k
// sound: the lexicon says "y uw" 194 times to 48 (unite, kubica, cuny).
bool SaysYBeforeU(const aLetterToSoundWord& w, int k) {
  // One syllable closed by a silent e after b, f, g, h or m: 18 of 19
  // lexicon words say "y uw" (huge, fume, hupe).
  if (k == 1 && IsOneOf(LowerLetter(w.at(0)), "bfghm") && IsConsonantLetter(LowerLetter(w.at(2))) &&
      !IsOneOf(LowerLetter(w.at(2)), "rswxy") && LowerLetter(w.at(3)) == 'e' &&
      w.at(4) == '|' && (w.length == 5 || (w.length == 6 && IsOneOf(LowerLetter(w.at(5)), "ds"))))
    return true;
  if (k > 0 && !IsOneOf(LowerLetter(w.at(k - 1)), "ck")) return false;
  for (int j = 0; j < k; ++j)
    if (IsVowelLetter(w.at(j))) return false;
  return IsConsonantLetter(LowerLetter(w.at(k + 1))) && IsOneOf(LowerLetter(w.at(k + 2)), "aeiouy");
}

}  // namespace

void RewritePlainSpellings(aLetterToSoundWord& w) {
  // bh, dh, kh opening a word: the h is silent (khaki, bhutto, dhaka; every
  // lexicon word so spelt).
  if (w.length > 2 && IsOneOf(w.at(0), "bdk") && w.at(1) == 'h' && IsVowelLetter(w.at(2))) w.erase(1);
  // ps, pn, pt opening a word: the p is silent (psych, pneumonia, ptolemy).
  if (w.length > 2 && w.at(0) == 'p' && IsOneOf(w.at(1), "snt") && IsVowelLetter(w.at(2))) w.erase(0);
  // The lexicon reads such a y as in "gym" or "cycle", never as in "key".
  for (int k = 1; k + 1 < w.length; ++k)
    if (IsClosedFirstY(w, k)) w.set(k, 'i');
}

void RepairRuleSounds(std::string& said, std::string_view spelling) {
  // The plural and past endings after the sounds that take them as a
  // syllable or voiceless (benches, bashed): "ch z" and "sh d" end no
  // lexicon word.
  const std::string_view letters = WithoutNameMark(spelling);
  // An ending after a stem of two letters at least.
  const auto endsWith = [&](std::string_view ending) {
    return letters.size() >= ending.size() + 2 && EndsWithLetters(letters, ending);
  };
  const std::size_t size = said.size();
  if (size >= 2 && said[size - 1] == 'z' && IsOneOf(said[size - 2], "CJSZsz") && endsWith("es"))
    said.insert(size - 1, 1, 'i');
  else if (size >= 2 && said[size - 1] == 'd' && IsOneOf(said[size - 2], "CSTfkps") && endsWith("ed"))
    said[size - 1] = 't';
  // A final "rr" is one r, after an "er" too (fiverr, kerr).
  else if (size >= 2 && said[size - 1] == 'r' && said[size - 2] == 'R' && endsWith("rr"))
    said.resize(size - 1);
  std::size_t n = 0;
  for (std::size_t i = 0; i < said.size(); ++i) {
    const char c = said[i];
    // The sound before, over stress marks and placeholders.
    std::size_t p = n;
    while (p > 0 && IsSoundMark(said[p - 1])) --p;
    const char before = p > 0 ? said[p - 1] : '\0';
    // One consonant said twice in a row (savvy, raqqa).
    if (before == c && IsTalvoConsonant(c)) continue;
    // "ih" before "iy" is one "iy" (wii, miyako): the "ih" goes, the marks stay.
    if (before == 'i' && c == 'E') {
      for (std::size_t k = p - 1; k + 1 < n; ++k) said[k] = said[k + 1];
      --n;
    }
    said[n++] = c;
  }
  said.resize(n);
  ReduceAfterStress(said);
  ReduceBeforeStress(said);
  SayIBeforeAFinalO(said, letters);
  StressAFinalEtte(said, letters);
  StressBeforeAFinalEe(said, letters);
  // Before the stress repairs, so that the vowels they count match the letters.
  SayGlideEndings(said, letters);
  RepairStressedVowels(said, letters);
}

void ReduceBeforeAMovedStress(std::string& said) { ReduceBeforeStress(said); }


void MarkYSounds(const aLetterToSoundWord& w, char* sounds) {
  constexpr char ayCode = 0x0E;
  constexpr char yCode = 0x15;
  std::memset(sounds, 0, aLetterToSoundWord::bufferSize);
  bool vowelBefore = IsVowelLetter(w.at(0));
  for (int k = 1; k + 1 < w.length; ++k) {
    const bool y = LowerLetter(w.at(k)) == 'y';
    if (y && IsConsonantLetter(LowerLetter(w.at(k - 1)))) {
      const char next = LowerLetter(w.at(k + 1));
      // After the first vowel and before a vowel: a consonant (canyon, kenya).
      if (vowelBefore && IsOneOf(next, "aeiou")) sounds[aLetterToSoundWord::wordStart + k] = yCode;
      // The first vowel, its syllable open: as in "cycle" (rybelsus).
      if (!vowelBefore && IsConsonantLetter(next) && IsOneOf(LowerLetter(w.at(k + 2)), "aeiou"))
        sounds[aLetterToSoundWord::wordStart + k] = ayCode;
    }
    vowelBefore = vowelBefore || IsVowelLetter(w.at(k));
  }
  for (int k = 0; k + 2 < w.length; ++k)
    if (LowerLetter(w.at(k)) == 'u' && SaysYBeforeU(w, k)) sounds[aLetterToSoundWord::wordStart + k] = yCode;
}
