// Taking the stress off one syllable of the candidate pronunciation: the
// syllable before may get its stress and full vowel back first (mode 1),
// the vowel is reduced to "&" or "i" unless a protection rule keeps it
// (modes 1 and 2; mode 0 reduces), and the syllable's mark goes.
#include <cstring>
#include <iostream>

#include "endings/stress_shift_helpers.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"

using stressShift::Begins;
using stressShift::IsStressMark;

namespace {

constexpr uint32_t pronouncerTrace = 0x40000;
constexpr int kept = 0;
constexpr int reduced = 1;
// Passes the choice from reductionVerdict on to protectionVerdict.
constexpr int undecided = -1;

int Verdict(bool reduce) { return reduce ? reduced : kept; }

// A syllable's first vowel phoneme V at v, the two characters after it, and
// where its vowel group (lv) and its letters (sl) begin in the word.
struct aVowelContext {
  int v;
  char V, N1, N2;
  int lv, sl;
};

aVowelContext VowelContext(const char* t, const aSyllableEntry& s) {
  // The second lookahead is read only if the first is not the terminator, so a vowel at the end of
  // the text never leads past it.
  const char N1 = t[s.vowel] != '\0' ? t[s.vowel + 1] : '\0';
  return {s.vowel, t[s.vowel], N1, N1 != '\0' ? t[s.vowel + 2] : '\0', s.letterVowel, s.letter};
}

}  // namespace

// Takes the stress off syllable k; a k outside the table does nothing. The vowel and the mark are
// separate matters: a protected vowel keeps its quality, yet its syllable still loses the stress.
void aMorphologicalPronouncer::reduce(int k, int mode) {
  if (k < 1 || k > syllables.count) return;
  const bool trace = traces(pronouncerTrace);
  if (trace) std::cerr << "[engartic.reduce] REDUCE " << k << " " << mode << std::endl;
  // A false result ends the whole reduction, and syllable k keeps its mark. The positions below
  // are read after this call because it may insert a mark ahead of k.
  if (mode == 1 && !restoreSyllableBefore(k)) return;

  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  const int v = s.vowel;
  const int lv = s.letterVowel;
  const int sl = s.letter;
  const bool oneLetter = s.letterVowelEnd - lv == 1;
  if (trace) std::cerr << "[engartic.reduce] a" << std::endl;
  // The verdict rules are written for vowels spelt with one letter; the longer spellings admitted
  // here are treated like them.
  const bool tested = oneLetter || Begins("dae", L, sl) || Begins("eu|ou", L, lv) ||
                      (Begins("er|ir|ur", L, lv) && t[v] == 'R') ||
                      (Begins("aer|er", L, sl) && t[v] == 'e' && t[v + 1] == 'R');
  if (!tested) {
    // Two vowel letters read as one vowel: only "ae" and "au" change it.
    if (Begins("ae", L, lv) && word.partLetterStart < lv + 1) t[v] = 'i';
    else if (Begins("au", L, lv) && k != partFirstSyllable()) t[v] = '&';
    if (trace) std::cerr << "[engartic.reduce] After Aeau: " << t << std::endl;
  } else {
    int verdict = reductionVerdict(k, mode);
    if (verdict == undecided) verdict = protectionVerdict(k);
    if (trace) std::cerr << "[engartic.reduce] " << (verdict == reduced ? 'm' : 'n') << std::endl;
    if (verdict == reduced) reduceVowel(k);
  }
  unstressSyllable(k);
  if (trace) std::cerr << "[engartic.reduce] ->  " << t << std::endl;
}

// Returns whether syllable k may still be reduced. On the way it may give the syllable before k
// its mark and full vowel back, so that two weak syllables do not stand side by side at the start
// of a part.
bool aMorphologicalPronouncer::restoreSyllableBefore(int k) {
  char* t = pronunciationPointer->text;
  const int first = partFirstSyllable();
  if (word.partLetterStart == 1 && k == 1 && std::strncmp(t, ".^n\"", 4) == 0) return false;
  // Syllable k lies in a prefix ahead of the current part, which is left alone except for an "O"
  // in the second syllable between a stressed first one and a primary mark.
  if (word.partLetterStart >= 4 && k < first) {
    const aSyllableEntry& one = syllables.syllable[1];
    const aSyllableEntry& two = syllables.syllable[2];
    if (k == 2 && one.mark >= 0 && IsStressMark(t[one.mark]) && (two.mark < 0 || !IsStressMark(t[two.mark])) &&
        two.vowelEnd - two.vowel == 1 && t[two.vowel] == 'O' && t[two.vowel + 1] == '"')
      t[two.vowel] = '&';
    return false;
  }
  // Counted from 1 within the part: k = 3 with the part's first syllable at 2 gives 2. For a first
  // syllable nothing is restored.
  const int inPart = k - first + 1;
  const int pts = attempt.partTextStart;
  bool restore = false;
  if (inPart == 2)
    restore = t[pts] == '-' || (word.partLetterStart == 3 && t[0] == '"');
  else if (inPart == 3)
    restore = syllables.syllable[static_cast<size_t>(k - 2)].stress == 0 &&
              syllables.syllable[static_cast<size_t>(k - 1)].letter <=
                  syllables.syllable[static_cast<size_t>(first)].letterVowelEnd + 1;
  if (restore) restoreSyllable(k - 1);
  return true;
}

void aMorphologicalPronouncer::restoreSyllable(int j) {
  char* t = pronunciationPointer->text;
  aSyllableEntry& p = syllables.syllable[static_cast<size_t>(j)];
  const int onset = p.onset;
  // An existing boundary is overwritten in place; otherwise "." is inserted, and p.onset is set
  // back to the mark's own position.
  if (IsTalvoBoundary(t[onset])) {
    t[onset] = '.';
  } else {
    if (!editStressText(onset, onset, ".")) return;
    p.onset = onset;
  }
  p.mark = onset;
  setSyllableStress(j, 2);
  const int v = p.vowel;
  // A vowel is given back only where a single weak one stands with something between it and the
  // mark; one directly after the mark stays weak.
  if (p.vowelEnd - v != 1 || (t[v] != '&' && t[v] != 'i') || v == onset + 1) return;
  const char* L = word.letters;
  const int lv = p.letterVowel;
  // The second list overrides the first: "prefer" matches "f" and gets 'e', but "prefix" also
  // matches "fix" and gets 'E'.
  if (Begins("pre", L, p.letter)) {
    const int after = p.letter + 3;
    t[v] = Begins("ced|ci|dato|dic|di|f|g|jud|l|p|sb|se|sid|ter|v", L, after) &&
                   !Begins("date|dict|fig|fix|form|lex|posit|poss|term", L, after)
               ? 'e'
               : 'E';
  } else if (Begins("au", L, lv)) {
    t[v] = '>';
  } else if (Begins("oe", L, lv)) {
    t[v] = 'O';
  } else if (IsVowelLetter(L[lv])) {
    // The spelling itself supplies the full vowel, so a spelt "a" becomes 'a'; "y" is written 'i'.
    t[v] = L[lv] == 'y' ? 'i' : L[lv];
  }
}

// The first stage of the decision, based on the sounds around the vowel. Modes 0 and 2 can finish
// here early; what remains undecided in modes 1 and 2 goes to protectionVerdict. It may also move
// an "r" across the syllable mark, so it is not a pure test.
int aMorphologicalPronouncer::reductionVerdict(int k, int mode) {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  // These characters are copies, so N1 and N2 still hold the old text after the swap below.
  const auto [v, V, N1, N2, lv, sl] = VowelContext(t, s);
  const int span = s.vowelEnd - v;
  if (!InSet(">@AEIORU^aeiou", V)) return kept;
  // A spelt "y" keeps its sound unless the two letters before it complete a listed group, as in
  // "thy" or "oxy".
  if (L[lv] == 'y' && !Begins("th|ctyp|ox|chy", L, lv - 2)) return kept;
  if (V == '>' && N1 == 'N') return kept;
  if (!(span == 1 || (span == 2 && N1 == 'R'))) return kept;
  // Outside mode 1 a single vowel with no vowel right after it is reduced without a look at the
  // protection lists.
  if (mode != 1 && span == 1 && !IsTalvoVowel(N1)) return reduced;
  if (N1 == 'r' || N1 == 'R') {
    if (IsTalvoSyllableMark(N2) && IsTalvoVowel(t[v + 3])) {
      // The "r" opens the next syllable.
      t[v + 1] = N2;
      t[v + 2] = 'r';
      s.vowelEnd = v + 1;
      if (k < syllables.count) {
        aSyllableEntry& next = syllables.syllable[static_cast<size_t>(k + 1)];
        next.mark = next.onset = v + 1;
      }
      return Verdict(!Begins("aer|aur", L, lv));
    }
    if (V == 'e' || V == '>') return kept;
  }
  // A vowel after the glide "y" is kept near the start of the text and after "f", "h" or "m".
  if (v > 0 && t[v - 1] == 'y' && (v < 3 || MatchBackward("fyU|hyU|myU", t, v) != 0)) return kept;
  if (mode == 0) return reduced;
  return undecided;
}

// The second stage, based mostly on spelling. The order of tests matters: learned roots, then
// hiatus, then a part's first syllable, then syllables that are not directly before a primary
// mark, and last those that are.
int aMorphologicalPronouncer::protectionVerdict(int k) {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  const auto [v, V, N1, N2, lv, sl] = VowelContext(t, s);
  const uint32_t endingFlags = EndingsTable::Entry(word.currentEnding).flags;
  if (InSet("-\"+", word.rootTags[0]) && (endingFlags & 0x20) != 0 && IsTalvoSyllableMark(N1) && !IsTalvoVowel(N2)) {
    // In this branch the lists name spellings that keep their vowel: an 'O' spelt "nos" stays,
    // another 'O' is reduced.
    switch (V) {
      case '>': return Verdict(!Begins("or", L, lv));
      case 'I': return Verdict(!Begins("chir|cyt|fibr|hy|micro|myc|phy|psy|pyro|rhi|rhy|typ|zy|xy", L, sl));
      case 'O': return Verdict(!Begins("nos", L, sl));
      case 'a': return Verdict(!Begins("gas|ham|hap|tach", L, sl));
      case 'e': return Verdict(!Begins("tetr|ero", L, sl));
      default: return reduced;
    }
  }
  if (V == 'e' && v == 1 && (N1 == 'm' || N1 == 'n')) return kept;
  // Two vowels with just a mark between them would lose their contrast if the first were weakened.
  if (IsTalvoSyllableMark(N1) && IsTalvoVowel(N2) && V != 'R') return kept;
  if (k == partFirstSyllable()) return firstSyllableVerdict(k);
  // Away from a primary mark the default turns round: the vowel is kept unless its spelling is
  // listed.
  if (N1 != '"') return Verdict(Begins("llat|llant|lexi|vulgat|antoidi|sessor", L, sl));
  // The second condition asks whether the next syllable's letters begin right after this vowel's,
  // meaning that no consonant letter closes this syllable.
  if (InSet("aeiou", V))
    return Verdict(Begins("can|gram|mat|mmat|met|pell|posi|stet", L, sl) ||
                   (k < syllables.count && syllables.syllable[static_cast<size_t>(k + 1)].letter == s.letterVowelEnd));
  if (Begins("O\"mat", t, v)) return kept;
  // Steps over the mark so that the lists can be compared with the first sound.
  const int onset = IsTalvoBoundary(t[s.onset]) ? s.onset + 1 : s.onset;
  if (Begins("l>\"r|st>\"r|slA\"t|fE\"k|sE\"t|pO\"nen|JE\"nU|lA\"t|rA\"t", t, onset) || Begins("niac", L, s.letterVowelEnd))
    return reduced;
  if (v > 0 && Begins("RO|rO|r@", t, v - 1)) {
    // An "RO" is rewritten as "rO" first, so the "r" remains a consonant when the vowel after it
    // is weakened.
    t[v - 1] = 'r';
    return reduced;
  }
  if (V == 'E') return reduced;
  if (V == 'I' && L[lv] != 'y' && !Begins("niso|cit|sit|clim", L, sl)) return reduced;
  if (V == 'U' && v > 2 && MatchBackward("fyU|hyU|myU", t, v) == 0) return reduced;
  if (V == 'R' && IsTalvoVowel(N2)) return reduced;
  return kept;
}

// Decides for the first syllable of a part by how it is closed: open before a mark, closed by one
// sound before a stressed vowel, or anything else. In the last case only a few prefixes are
// reduced.
int aMorphologicalPronouncer::firstSyllableVerdict(int k) {
  const char* t = pronunciationPointer->text;
  const char* L = word.letters;
  const auto [v, V, N1, N2, lv, sl] = VowelContext(t, syllables.syllable[static_cast<size_t>(k)]);
  // A part that starts at letter 2 or 3 has just one or two letters ahead of it, and its first
  // vowel is kept.
  if (word.partLetterStart == 2 || word.partLetterStart == 3) return kept;
  if (N1 == '"' || N1 == '.') {
    switch (V) {
      case '>': return Verdict(!Begins("oro", L, sl));
      case 'A': return Verdict(!Begins("agen|apiv", L, sl));
      case 'E': return Verdict(!Begins("ethe|dem|dae|ret|set", L, sl));
      case 'O': return Verdict(!Begins("col|mon|nog", L, sl));
      case 'a': return Verdict(!Begins("anae|analc|analg|anan|anar|aner|apl", L, sl));
      case 'e': return Verdict(!Begins("echo|el|es", L, sl));
      case 'I': return Verdict(N2 == 'n');
      case 'U': return Verdict(!IsTalvoVowel(N2));
      default: return reduced;
    }
  }
  if (InSet("aeo", V) && N1 != '\0' && N2 == '"' && IsTalvoVowel(t[v + 3])) {
    if (V == 'a') return Verdict(!Begins("hap|nan|cath|plast|narr|rasc|grani|grac|psa", L, sl));
    if (V == 'e') return Verdict(!Begins("fes|gest|her|mes|teph|serr|sess|tet|stero|vest", L, sl));
    return Verdict(!Begins("doc|hop|non|conch|foss|hos|post|chro|pros|quad|squa", L, sl) || Begins("posi", L, sl));
  }
  // "con" and "sub" weaken here, but "contact" and "conch" match the exclusion and keep their
  // vowel.
  return Verdict(Begins("com|con|ob|sub", L, sl) && !Begins("contac|conch|obv", L, sl));
}

// Writes the weak vowel for a syllable already judged reducible. Sounds ending in "R" are handled
// apart, because the "r" must survive or move on to the next syllable.
void aMorphologicalPronouncer::reduceVowel(int k) {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  const int v = s.vowel;
  const int after = s.vowelEnd;
  if (t[after - 1] == 'R') {
    const bool two = after - v == 2;
    if (IsTalvoSyllableMark(t[after]) && IsTalvoVowel(t[after + 1])) {
      // The "r" opens the stressed syllable after it.
      if (two) {
        t[after - 1] = '"';
        t[after] = 'r';
        s.vowelEnd = after - 1;
      } else if (editStressText(v, after + 1, "&\"r")) {
        s.vowelEnd = v + 1;
      }
      if (k < syllables.count) {
        aSyllableEntry& next = syllables.syllable[static_cast<size_t>(k + 1)];
        next.mark = next.onset = s.vowelEnd;
        // The mark written above is a primary one, so the table must say stress 4 for the next
        // syllable.
        setSyllableStress(k + 1, 4);
      }
    } else if (two) {
      t[after - 1] = 'r';
      s.vowelEnd = after - 1;
    } else {
      editStressText(v, v + 1, "&r");
    }
    return;
  }
  const char V = t[v];
  const int lv = s.letterVowel;
  char r = '&';
  // Spelling goes before sound: "e", "i" or "y" before a consonant letter gives 'i' whatever vowel
  // was read, while an 'A' spelt "a" falls through to '&'.
  if (InSet("eiy", L[lv]) && IsConsonantLetter(L[lv + 1])) r = 'i';
  else if (V == 'E' || V == 'I') r = 'i';
  else if ((V == 'U' || V == 'u') && v > 0 && InSet("rtyCJSZ", t[v - 1])) r = 'u';
  t[v] = r;
}

void aMorphologicalPronouncer::unstressSyllable(int k) {
  char* t = pronunciationPointer->text;
  aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  const int o = s.onset;
  if (IsTalvoSyllableMark(t[o])) {
    // At the start of the text or part a boundary character must remain, so the mark becomes "-";
    // elsewhere it is deleted.
    if (o == 0 || o == attempt.partTextStart) {
      t[o] = '-';
    } else if (editStressText(o, o + 1, "")) {
      // After the deletion the syllable has no mark, and its first sound has moved down into the
      // old mark's position.
      s.mark = -1;
      s.onset = o;
    }
  }
  setSyllableStress(k, 0);
  if (t[0] == ' ') t[0] = '-';
}

void aMorphologicalPronouncer::reducePretonic(int k) {
  char* t = pronunciationPointer->text;
  const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  const int v = s.vowel;
  const int after = s.vowelEnd;
  const int span = after - v;
  // An "r" counts with the vowel only when no vowel follows it, since otherwise it opens the next
  // syllable.
  const bool rColoured = t[after - 1] == 'R' || (span == 1 && t[after] == 'r' && !IsTalvoVowel(t[after + 1]));
  // A vowel the ending's vowel follows keeps its quality ("renunciation"),
  // and "ar" its "a" ("embarkation": the lexicon 6 : 5).
  if ((t[after] == '\0' && !rColoured) || (t[v] == '@' && t[after] == 'r')) return;
  if (rColoured) {
    // The vowel and its "r" merge into one "R": both "er" and "eR" shrink to that character. If
    // the edit fails, the stress is left in place too.
    if (!editStressText(v, t[after - 1] == 'R' ? after : after + 1, "R")) return;
  } else if (span == 1 && InSet("AEIOUaeiou>", t[v])) {
    t[v] = '&';
  } else {
    return;
  }
  unstressSyllable(k);
}

// The stem's stressed syllable just before a stress moved by "-ity", "-ic",
// "-ian" ("stability", "fragility", "genetic"): a spelt "a", or a short "e",
// before one consonant sound is weak (the lexicon's pairs 36 : 5); before
// two consonants it keeps its vowel ("activity", "festivity").
void aMorphologicalPronouncer::reduceBeforeShiftedStress(int k) {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  const int v = s.vowel;
  const int lv = s.letterVowel;
  // One sound and one letter are required, so diphthong spellings such as "ai" keep their vowel
  // and their stress.
  if (s.vowelEnd - v != 1 || s.letterVowelEnd - lv != 1) return;
  const char V = t[v];
  // Before "-ski", "-sky" any such vowel is weak, an "e" as "i" ("lubinsky",
  // "levitsky").
  if (EndingsTable::Entry(word.currentEnding).spelling.starts_with("sk")) {
    if (InSet("AEIOUaeio>", V)) t[v] = L[lv] == 'e' ? 'i' : '&';
    unstressSyllable(k);
    return;
  }
  if (!((L[lv] == 'a' && (V == 'A' || V == 'a')) || (L[lv] == 'e' && V == 'e'))) return;
  int after = lv + 1;
  // "x" spells two consonant sounds and therefore protects the vowel before it.
  if (!IsConsonantLetter(L[after]) || L[after] == 'x') return;
  // A doubled letter is one sound and is skipped as one. In "stability" the "b" is followed by
  // "i", so the "a" weakens; in "activity" the "c" is followed by "t", so it stays.
  if (L[after + 1] == L[after]) ++after;
  if (!IsVowelLetter(L[after + 1])) return;
  t[v] = '&';
  unstressSyllable(k);
}

// Gives the word's first syllable its spelt vowel back if a single weak one stands there: "&"
// spelt "o" becomes 'o'. Spellings with "u", "y" or two letters are left as they are.
void aMorphologicalPronouncer::restoreFirstVowel() {
  char* t = pronunciationPointer->text;
  const aSyllableEntry& s = syllables.syllable[1];
  const char letter = word.letters[s.letterVowel];
  if (s.vowelEnd - s.vowel == 1 && InSet("&i", t[s.vowel]) && s.letterVowelEnd - s.letterVowel == 1 &&
      InSet("aeio", letter))
    t[s.vowel] = letter;
}
