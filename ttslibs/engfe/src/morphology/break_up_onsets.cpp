// Building from a dictionary line: the onsets. A rhyme takes the word's
// own initial consonants in place of the line's; a name part that begins
// inside a consonant cluster takes the cluster whole.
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

// Two letters spelling one sound at the start of a cluster.
struct aDigraph {
  const char* letters;
  const char* sound;
};
// "qu" is the one pair here that gives two phonemes; the others give one.
constexpr aDigraph digraphs[] = {
    {"ch", "C"}, {"sh", "S"}, {"th", "T"}, {"ph", "f"}, {"gh", "g"}, {"wh", "w"}, {"rh", "r"},
    {"kh", "k"},  {"zh", "Z"}, {"dh", "d"}, {"bh", "b"}, {"lh", "l"}, {"cz", "C"}, {"sz", "S"}, {"ps", "s"},
    {"pt", "t"},  {"gn", "n"}, {"kn", "n"}, {"wr", "r"}, {"qu", "kw"}, {"cs", "C"},
};

// The first consonant phoneme at or after `from`, skipping marks; -1.
int FirstPhoneme(const char* t, int from, int end) {
  while (from < end && IsTalvoBoundary(t[from])) ++from;
  // Anything but a boundary mark is accepted, a vowel too, so the caller tests what it found.
  return from < end ? from : -1;
}

}  // namespace

// Writes at most one phoneme per letter, so out needs count + 1 bytes with the closing zero.
// "schr" gives "Sr", while "sch" alone gives "sk".
int breakUpText::ClusterPhonemes(const char* letters, int count, char* out) {
  int n = 0;
  for (int i = 0; i < count;) {
    const std::string_view rest(letters + i, static_cast<size_t>(count - i));
    // "sch" before a consonant is "S", else "sk".
    if (rest.starts_with("sch")) {
      // Handled before the pairs, since "s" and then "ch" would give "sC".
      if (i + 3 < count && IsConsonantLetter(letters[i + 3])) out[n++] = 'S';
      else out[n++] = 's', out[n++] = 'k';
      i += 3;
      continue;
    }
    const aDigraph* digraph = nullptr;
    for (const aDigraph& d : digraphs)
      if (rest.starts_with(d.letters)) {
        digraph = &d;
        break;
      }
    if (digraph != nullptr) {
      for (const char* s = digraph->sound; *s != '\0'; ++s) out[n++] = *s;
      i += static_cast<int>(std::strlen(digraph->letters));
      continue;
    }
    char c = letters[i];
    // Skips the first of two equal letters; the second is stepped over at the end of the loop.
    if (i + 1 < count && letters[i + 1] == c) ++i;  // a doubled letter sounds once
    switch (c) {
      case 'c': case 'q': c = 'k'; break;
      case 'x': c = 'z'; break;
      case 'j': c = 'J'; break;
      default: break;
    }
    // Different letters can share a sound: "ck" becomes "k" twice, and only one is written.
    if (n == 0 || out[n - 1] != c) out[n++] = c;
    ++i;
  }
  out[n] = '\0';
  return n;
}

// Exchanges the line's initial consonants for the word's and moves the start of the rhyme's part
// behind them. False, for an onset OnsetIndex does not know or a text that cannot be revised, ends
// breakUp as well.
bool aMorphologicalPronouncer::breakUpRhymingOnset() {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  const char* w = word.letters + word.partLetterStart - 1;
  int onsetEnd = 0;
  const int number = OnsetIndex(w, &onsetEnd);
  if (number == 0) {
    if (traces(trace)) {
      int n = 0;
      while (IsConsonantLetter(w[n])) ++n;
      std::cerr << "[engartic.breakUp] RHYMING: Can't handle consonants: " << std::string_view(w, static_cast<size_t>(n))
                << std::endl;
    }
    return false;
  }
  char sound[pronouncer::wordSize + 2] = {};
  // A word part starting with a vowel has an empty sound, so the exchange just removes the line's
  // onset.
  const int soundLength = number == Onsets::vowelStart ? 0 : ClusterPhonemes(w, onsetEnd, sound);
  // The line's own onset: as many consonant phonemes as it has letter codes.
  int lineCodes = 0;
  while (Onsets::LetterCode(b.line[lineCodes]) != 0) ++lineCodes;
  char* t = P.text;
  int at = b.partStart;
  while (at < P.length && IsTalvoBoundary(t[at])) ++at;
  int skip = at;
  while (skip < P.length && skip - at < lineCodes && IsTalvoConsonant(t[skip])) ++skip;
  if (!reviseSpan(at, skip, sound, soundLength, P.length)) return false;
  const int after = at + soundLength;
  // breakUpOpenPart opened two parts: the one before the current takes the onset's number, the
  // current one the rhyme. With the part at letter 1 and a two-letter onset, the rhyme starts at
  // letter 3.
  P.part[static_cast<size_t>(P.parts) - 1].r = number;
  P.part[static_cast<size_t>(P.parts)].w = word.partLetterStart + onsetEnd;
  P.part[static_cast<size_t>(P.parts)].p = after;

  // A "U" after the new onset is "yU" unless the spelling says otherwise.
  if (soundLength > 0 && t[after] == 'U' && IsTalvoConsonant(t[after - 1])) {
    const char* rest = word.letters;
    const int r = word.partLetterStart - 1 + onsetEnd;
    const bool common = StartsWithAny("ou|oo|ucc|uch|um|oe|ou|2bh", rest, r);
    // The spellings in common keep a plain "U", and some onsets change that list. With "f", "ume"
    // keeps it through "um", while "use" matches nothing and "fU" becomes "fyU".
    bool keep = common;
    switch (w[onsetEnd - 1]) {
      case 'b': keep = (StartsWithAny("ub|uc", rest, r) || common) && !StartsWithAny("ucchan|ue|uk", rest, r); break;
      case 'f': keep = StartsWithAny("uj|uk|ul", rest, r) || (common && !StartsWithAny("un", rest, r)); break;
      case 'm':
        keep = StartsWithAny("o|ou", rest, r) || (common && !StartsWithAny("eu|ue|uh|ui|usi|uz", rest, r));
        break;
      default: break;
    }
    if (!keep && !breakUpInsert(after, "y")) return false;
  }
  if (StartsWithAny("scia|sciu", w, 0) && soundLength >= 2) {
    // For "scia" and "sciu" the last two phonemes of the onset, "sk", become a single "S". A plain
    // "sc" before a front vowel just loses its "k" below.
    if (!reviseSpan(after - 2, after, "S", 1, P.length)) return false;
  } else if (StartsWithAny("sc", w, 0) && soundLength >= 1 && t[after - 1] == 'k' && InSet("IEie", t[after])) {
    breakUpErase(after - 1, 1);
  }
  return true;
}

// Repairs a cluster split between the text before the part and the part itself. It must run before
// the tags and the ending are handled, while the part holds just the copied pronunciation.
void aMorphologicalPronouncer::breakUpNameOnsets() {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  char* t = P.text;
  const int s = word.partLetterStart - 1;  // the part's first letter, 0-based
  // The match starts at the letter before the part, so the part must not begin the word; breakUp
  // checks that. The number is the place in the list from 1: "ch" is 1, "pr" 4 and "ng" 8.
  const int kind = MatchForward("ch|sh|th|pr|tr|dr|st|ng|nk", word.letters, s - 1).number;
  if (kind == 0 || b.partStart == 0) return;
  // The consonant that ends the text before the part, and the part's first phoneme.
  int before = b.partStart - 1;
  while (before >= 0 && IsTalvoBoundary(t[before])) --before;
  const int first = FirstPhoneme(t, b.partStart, P.length);
  if (before < 0 || first < 0) return;
  const char last = t[before];
  switch (kind) {
    case 1: case 2: case 3:
      if (t[first] == 'h' && InSet("kst", last)) {
        // Written before the erase, which moves this symbol down by one.
        t[first] = last == 'k' ? 'C' : last == 's' ? 'S' : 'T';
        breakUpErase(before, 1);
      }
      break;
    case 4: case 5: case 6: case 7:
      // "t-r" becomes "-tr": the boundary moves before the pair.
      if (IsTalvoConsonant(last) && IsTalvoConsonant(t[first]) && first > before + 1) {
        // The marks between move down one place and the consonant goes behind them: "t-r" with
        // positions 0 to 2 becomes "-tr", and displaced is 1. The text keeps its length.
        std::memmove(t + before, t + before + 1, static_cast<size_t>(first - before - 1));
        t[first - 1] = last;
        b.displaced = first - 1;
      }
      break;
    default:
      // "n" and "g" merge into "N" alone, while "n" and "k" become "Nk".
      if (last == 'n' && (t[first] == 'g' || t[first] == 'k')) {
        t[before] = 'N';
        if (t[first] == 'g') breakUpErase(first, 1);
      }
      break;
  }
}

// Adjusts the borrowed vowels and a few onsets to the word's own spelling. It relies on the part
// start that breakUpRhymingOnset stored, and does nothing if no vowel follows it.
void aMorphologicalPronouncer::breakUpRhymeVowels() {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  char* t = P.text;
  const char* w = word.letters;
  const int s = word.partLetterStart - 1;
  int onsetEnd = 0;
  OnsetIndex(w + s, &onsetEnd);
  const int r = s + onsetEnd;  // the first rhyme letter
  // The first vowel after the new onset.
  const int part = P.part[static_cast<size_t>(P.parts)].p;
  int v = part;
  while (v < P.length && !IsTalvoVowel(t[v])) ++v;
  if (v >= P.length) return;
  // A stressed vowel spelled before a single "b", "v" or "z" and another vowel takes its capital
  // symbol: with "ove", "o" becomes "O".
  if (v > 0 && t[v - 1] == '"' && InSet("aiou", t[v]) && InSet("bvz", w[r + 1]) && IsVowelLetter(w[r + 2]))
    t[v] = static_cast<char>(t[v] - 'a' + 'A');
  if (StartsWithAny("om|on|ow", w, r)) {
    if (t[v] == '>' && t[v + 1] == 'm') t[v] = 'O';
    else if (t[v] == 'o' && t[v + 1] == 'n') t[v] = 'O';
    else if (t[v] == 'W') t[v] = 'O';
  }
  // Steps over the part's opening mark, if it has one, to the first phoneme.
  const int onset = b.partStart + (IsTalvoBoundary(t[b.partStart]) ? 1 : 0);
  if (w[s] == 'c' && InSet("iey", w[s + 1]) && InSet("EeIiR&", t[v]) && !(t[v] == '&' && t[v + 1] == 'r') &&
      t[onset] == 'k')
    t[onset] = 's';
  // The second list takes back some spellings the first lets in: "gent" gets "J", but "gentz"
  // keeps "g".
  if (w[s] == 'g' && StartsWithAny("gia|geb|gen|gera|gere|germ|gero|gerv", w, s) &&
      !StartsWithAny("gens|geng|genth|gentz", w, s) && t[onset] == 'g') {
    t[onset] = 'J';
    if (StartsWithAny("gia", w, s) && IsTalvoVowel(t[v])) t[v] = 'E';
  }
  if (StartsWithAny("sc", w, s) && t[onset] == 's' && t[onset + 1] == 'k' && InSet("EiR", t[onset + 2])) {
    breakUpErase(onset + 1, 1);
    // The erase moved the symbols behind it, so the syllables are scanned anew if the parse gives
    // 0.
    if (parseWord(0, word.length, b.partStart, P.length, 0, 200) == 0) scanSyllablesFrom(b.partStart, P.length);
  }
  if (std::strstr(w, "ar") != nullptr || std::strstr(w, "all") != nullptr) {
    for (int i = part; i + 1 < P.length; ++i) {
      // Parts spelled "war" skip this and drop the "r" in the next branch, leaving ">"; "mor"
      // keeps ">r".
      if (t[i] == '>' && t[i + 1] == 'r' && !StartsWithAny("war|mor", w, s)) t[i] = '@';
      else if ((t[i] == '>' || t[i] == '@') && t[i + 1] == 'r' && StartsWithAny("war", w, s)) breakUpErase(i + 1, 1), t[i] = '>';
      else if (t[i] == '>' && t[i + 1] == 'l') t[i] = 'a';
    }
  }
}

// Works on the consonant that breakUpNameOnsets moved and the symbol after it. With fewer than two
// symbols from there on, or none of the listed pairs, the text stays as it is.
void aMorphologicalPronouncer::breakUpGreekOnset() {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  char* t = P.text;
  const int at = b.displaced;
  if (at < 0 || at + 1 >= P.length) return;
  const aListMatch pair = MatchForward("gn|ks|k.s|ps|pt", t, at);
  if (pair.number == 0) return;
  // The last symbol of the match, which for "k.s" lies two places on, behind the dot.
  const int second = pair.end - 1;
  std::swap(t[at], t[second]);
  // After the swap "k.s" reads "s.k", and taking out the dot leaves "sk". For the other pairs a
  // boundary mark right behind the pair is removed instead.
  if (pair.number == 3) breakUpErase(at + 1, 1);
  else if (second + 1 < P.length && IsTalvoBoundary(t[second + 1])) breakUpErase(second + 1, 1);
}
