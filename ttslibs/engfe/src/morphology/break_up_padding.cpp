// Building from a dictionary line: the letters of the word between the
// dictionary word's stem and the substituted ending (a back-formation or a
// derived form) are pronounced letter by letter.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/rhyming_tables.h"
#include "morphology/break_up_text.h"
#include "morphology/pronouncer_letters.h"

using namespace breakUpText;

namespace {

constexpr std::string_view vowelDigraphs =
    "aa|ae|ai|ao|au|eau|ea|ee|ei|eo|eu|ia|ieu|ie|ii|io|iu|oa|oe|oi|oo|ou|ua|ue|ui|uo|uu|eh|ay|ey|oy|uy";
// The vowel each digraph gives, in the list's order.
constexpr char digraphVowels[] = "AEIO>OEEIOUoUeiOUOOYUUoeEOUAAAYI";
// Digraphs that also write their first vowel at once.
constexpr std::string_view twoVowelDigraphs = "ao|eo|ia|ie|io|iu|ua|ue|ui|uo";
constexpr char twoVowelFirsts[] = "AEEEEEUUUU";
// Clusters that split after their first letter.
constexpr std::string_view splitClusters =
    "brz|chrz|dl|gn|pf|pfl|phth|prch|prz|ps|pt|sb|sj|slrz|smr|strn|strz|sv|szw|tk|ts";

bool IsPadVowel(const char* w, int i) {
  if (w[i] == 'y') return !IsVowelLetter(w[i + 1]);
  return IsVowelLetter(w[i]);
}

bool IsVoicedConsonant(char phoneme) {
  return IsTalvoConsonant(phoneme) && !InSet(talvoClass::voiceless, phoneme);
}

// A vowel letter left at the cut keeps the dictionary word's syllables
// after the stem in the text. Each consonant there that closes a syllable
// (a mark follows it) already speaks a pad letter, so the stem end moves
// right past it. Those syllables start at the text's vowel after as many
// vowel groups as the stem's letters hold.
int ConsonantsClosingCutSyllables(const char* line, int stemLetters, const aPronunciationCandidate& P, int from) {
  int groups = 0;
  for (int i = 0; i < stemLetters; ++i)
    if (IsVowelLetter(line[i]) && (i == 0 || !IsVowelLetter(line[i - 1]))) ++groups;
  int i = from;
  for (int seen = 0; i < P.length; ++i) {
    if (!IsTalvoVowel(P.text[i]) || (i > from && IsTalvoVowel(P.text[i - 1]))) continue;
    if (seen++ == groups) break;
  }
  int moved = 0;
  for (; i + 1 < P.length; ++i)
    if (IsTalvoConsonant(P.text[i]) && IsTalvoBoundary(P.text[i + 1])) ++moved;
  return moved;
}

}  // namespace

bool aMorphologicalPronouncer::breakUpPad(int padCount, int substituteNumber) {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  const char* w = word.letters;
  int from = b.stemEnd;  // the first pad letter, 0-based
  const int to = std::min(from + padCount, word.length);
  const int stemLetters = b.stemEnd - word.partLetterStart + 1;
  // The stem must end inside the dictionary word's own letters.
  int lineLetters = 0;
  while (IsSpellingByte(b.line[lineLetters])) ++lineLetters;
  if (lineLetters > 0 && (stemLetters < 1 || stemLetters > lineLetters)) {
    if (traces(trace)) std::cerr << "[engartic.breakUp]   Don't know how to cut dict wd. letrs" << std::endl;
    return false;
  }
  // A vowel letter of the dictionary word beyond the stem was cut off.
  b.vowelCut = stemLetters >= 0 && stemLetters < b.lineStemLetters && IsVowelLetter(b.line[stemLetters]);
  // The stem's last letter and the pad's first may spell one sound.
  if (from > 0 && from < to) {
    const aListMatch unit = MatchPairBackward("gh/g|ng/N|er/R|ch/C|sh/S|sz/Z|sz/z", w, from, P.text, P.length - 1);
    if (unit.number != 0) {
      if (traces(trace))
        std::cerr << "[engartic.breakWord] Can't split digraph:  \"" << std::string_view(w + from - 1, 2) << "\""
                  << std::endl;
      return false;
    }
  }
  if (b.vowelCut) from = std::min(from + ConsonantsClosingCutSyllables(b.line, stemLetters, P, b.partStart), to);
  b.stemEnd = from;
  if (!scnstit({{1, 0}})) return false;
  scnstit({{'w', from + 1}, {'p', P.length}, {'t', 12}, {'m', 0}, {'c', 'b'}});
  if (!breakUpPadLetters(from, to, substituteNumber)) return false;
  if (b.name) breakUpPadNames(substituteNumber);
  join.stemEndBound = word.currentEndingStart - 1;
  if (!scnstit({{1, 0}})) return false;
  scnstit({{'m', 0}, {'w', word.currentEndingStart}, {'p', P.length}, {'t', 7}, {'c', 'x'}});
  return true;
}

bool aMorphologicalPronouncer::breakUpPadLetters(int from, int to, int substituteNumber) {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  const char* w = word.letters;
  const int code = static_cast<int>(EndingsTable::Entry(static_cast<uint32_t>(substituteNumber)).flags & 0x7);
  char sound[pronouncer::wordSize + 2] = {};
  const auto write = [&](const char* s) { return breakUpInsert(P.length, s); };
  // An unstressed "s" between a vowel and a voiced consonant is written "sz".
  const auto writeOnset = [&](const char* s, char nextPhoneme) {
    const bool voicedS = s[0] == 's' && IsVoicedConsonant(nextPhoneme) && P.length > 0 &&
                         IsTalvoVowel(P.text[P.length - 1]) && !join.stressedEnding;
    if (voicedS && !write("sz")) return false;
    return write(voicedS ? s + 1 : s);
  };
  bool onsetWritten = false;
  for (int i = from; i < to;) {
    if (onsetWritten && IsPadVowel(w, i)) return breakUpPadExtended(i, to);
    if (IsPadVowel(w, i)) {
      if (i == from) P.part[static_cast<size_t>(P.parts)].t = 17;
      b.padWroteVowel = true;
      const aListMatch digraph = MatchForward(vowelDigraphs, w, i);
      if (digraph.number != 0 && digraph.end <= to && (IsConsonantLetter(w[digraph.end]) || join.endingClass == 2)) {
        b.padVowel = digraphVowels[digraph.number - 1];
        const int two = MatchForward(twoVowelDigraphs, w, i).number;
        if (two != 0) {
          const char first[2] = {twoVowelFirsts[two - 1], '\0'};
          if (!write(first)) return false;
        }
        i = digraph.end;
        continue;
      }
      const char c = w[i], next = w[i + 1];
      const int k = static_cast<int>(std::string_view("aeiouy").find(c));
      char v = "AEiOUi"[k];
      if (next == 'r') v = "aei>ui"[k];
      else if (next == 'l' || (IsConsonantLetter(next) && next == w[i + 2])) v = "aeioui"[k];
      int used = 1;
      const char* vowel = nullptr;
      if (P.length <= 1 && c == 'o') v = 'O';
      if (P.length <= 1 && c == 'u') vowel = StartsWithAny("ur", w, i) ? "R" : "yU";
      if (vowel == nullptr && !(code == 1 || code == 3)) {
        if (b.rhyming) {
          v = c == 'y' ? 'I' : c;
          if (next == 'r' && (c == 'a' || c == 'o')) v = c == 'a' ? '@' : '>', used = 2;
        } else {
          v = c == 'i' ? 'i' : '&';
        }
      }
      if (vowel == nullptr && code >= 1 && code <= 3 && next == 'r' && InSet("aeo", c)) {
        v = c == 'a' ? '@' : c == 'o' ? '>' : 'R';
        used = 2;
      }
      const char single[2] = {v, '\0'};
      if (!write(vowel != nullptr ? vowel : single)) return false;
      i += used;
      continue;
    }
    // A consonant cluster: an onset of the table, else one letter at a time.
    int j = i;
    while (j < to && !IsPadVowel(w, j)) ++j;
    while (i < j) {
      char cluster[pronouncer::wordSize + 2] = {};
      std::memcpy(cluster, w + i, static_cast<size_t>(j - i));
      const bool split = MatchForward(splitClusters, cluster, 0).number != 0 ||
                         (j - i >= 3 && InSet("hj", cluster[1]) && InSet("hjz", cluster[2]));
      const int number = OnsetIndex(cluster);
      if (split || number == 0 || Onsets::Unusual(number)) {
        if (!split && std::strchr("bdfklmnprstvy", cluster[0]) == nullptr) {
          if (traces(trace)) std::cerr << "[engartic.breakUp] BREAK: Can't B end on these consonants" << std::endl;
          return false;
        }
        const bool skip = cluster[0] == cluster[1] ||
                          (P.length > 0 && P.text[P.length - 1] == 'R' && StartsWithAny("1ur", w, i + 1));
        ClusterPhonemes(cluster, 1, sound);
        char next[pronouncer::wordSize + 2] = {};
        if (cluster[1] != '\0') ClusterPhonemes(cluster + 1, 1, next);
        if (!skip && !(P.length > 0 && P.text[P.length - 1] == sound[0]) && !writeOnset(sound, next[0])) return false;
        ++i;
        continue;
      }
      int n = ClusterPhonemes(cluster, j - i, sound);
      const char* s = sound;
      if (n > 0 && P.length > 0 && P.text[P.length - 1] == sound[0]) ++s, --n;
      if (!writeOnset(s, n > 0 ? s[1] : '\0')) return false;
      break;
    }
    // Letters that change the cluster's last sound.
    if (j > 0 && w[j - 1] == 'c' && InSet("ie", w[j]) && P.text[P.length - 1] == 'k') P.text[P.length - 1] = 's';
    if (j > 0 && w[j - 1] == 'g' && StartsWithAny("geb|gel|gene|genn|geno|ger", w, j - 1)) P.text[P.length - 1] = 'J';
    if (j == to && j >= 2 && w[j - 2] == 's' && w[j - 1] == 'c' && P.text[P.length - 1] == 'k') breakUpErase(P.length - 1, 1);
    i = j;
    onsetWritten = true;
  }
  return true;
}

bool aMorphologicalPronouncer::breakUpPadExtended(int from, int to) {
  aPronunciationCandidate& P = *pronunciationPointer;
  // Vowel letters left between the onset and the stem: each is long.
  P.part[static_cast<size_t>(P.parts)].t = 22;
  for (int i = from; i < to; ++i) {
    const size_t k = std::string_view("aeiou").find(word.letters[i]);
    if (k == std::string_view::npos) {
      if (traces(trace)) std::cerr << "[engartic.breakUp] BBREAK: Extended Backform -- HUH ???" << std::endl;
      return false;
    }
    const char vowel[2] = {"AEEOU"[k], '\0'};
    if (!breakUpInsert(P.length, vowel)) return false;
    breakUpCall.padWroteVowel = true;
  }
  return true;
}

void aMorphologicalPronouncer::breakUpPadNames(int substituteNumber) {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  char* t = P.text;
  const char* w = word.letters;
  const int e = word.currentEndingStart - 1;  // the ending's first letter
  if (e < 1 || P.length < 1) return;
  const char letter = w[e - 1];
  char& last = t[P.length - 1];
  if (last == 'S' && letter == 's') {
    last = 's';
    penalize("breakUp", 20, ":  S => s  ?");
  } else if (last == 'T' && letter == 't') {
    last = 't';
    penalize("breakUp", 20, ":  T => t  ?");
  }
  const std::string_view spelling = EndingsTable::Entry(static_cast<uint32_t>(substituteNumber)).spelling;
  if (e >= 2 && letter == w[e - 2] && InSet("bdfglmnprst", letter) && !spelling.empty() && spelling[0] == letter &&
      last != letter) {
    const char doubled[2] = {letter, '\0'};
    breakUpInsert(P.length, doubled);
  }
  char& end = t[P.length - 1];
  const bool front = InSet("ei", w[e]);
  if (letter == 'c' && InSet("ks", end)) end = front ? 's' : 'k';
  else if (letter == 'g' && InSet("gJ", end)) end = front ? 'J' : 'g';
  else if (end == 'N' && !InSet("gk", w[e])) end = 'n';
  if (P.length >= 2 && letter == 'z' && t[P.length - 2] == 't' && t[P.length - 1] == 's') {
    breakUpErase(P.length - 2, 1);
    t[P.length - 1] = 'z';
  }
  if (!GroupHas(b.group, 'C')) penalize("breakUp", 30, ":   Backform from wd not tagged C");
}
