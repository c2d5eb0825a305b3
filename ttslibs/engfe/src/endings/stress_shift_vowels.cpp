// The vowel that takes the stress at a join gets its long or short form
// from its vowel letter, and the consonants at the join change before
// endings such as "-ion", "-ial" and "-ity".
#include <algorithm>
#include <cstring>

#include "endings/stress_shift_helpers.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"

using namespace stressShift;

namespace {

// The vowels by number, 1-based: long forms 1 to 6, short forms 7 to 12.
constexpr std::string_view vowelByNumber = "AEiOUIaeio^iu>@R&";

// Where a syllable's vowel phoneme stands: after a "y" glide the syllable's
// peak begins with ("cube" "kyUb"), else at the peak.
int PeakVowel(const char* t, int vowel) {
  return t[vowel] == 'y' && IsTalvoVowel(t[vowel + 1]) ? vowel + 1 : vowel;
}

// Consonant letters that follow letters[from] before the next vowel letter.
int ConsonantRun(const char* letters, int from) {
  int n = 0;
  while (IsConsonantLetter(letters[from + n])) ++n;
  return n;
}

}  // namespace

void aMorphologicalPronouncer::reviseStressedVowel(bool retracted, bool classFour) {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  const int n = syllables.count;
  if (n == 0) return;
  const uint32_t endingFlags = EndingsTable::Entry(word.currentEnding).flags;
  if ((endingFlags & 0x20000) != 0 && n == 1 && syllables.syllable[1].stress == 4) return;
  if (classFour && !endingBeginsWith("er|or|is|iz")) return;

  if (retracted && join.stressableSyllables >= 2) {
    const int last = LastPhoneme(t);
    const char endingFirst = endingBuffer.text[endingBuffer.phoneme];
    const int alternative = MatchForward("En|on|E|i|&r", t, syllables.lastTextVowel).number;
    const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(n)];
    if ((last >= 0 && IsTalvoVowel(t[last]) && IsTalvoVowel(endingFirst)) || (alternative >= 3 && alternative <= 5)) {
      if (IsTalvoSyllableMark(t[s.onset]) && editStressText(s.onset, s.onset + 1, "")) rescanStressText();
    } else {
      join.retractionTarget = n;
    }
  }

  int k = join.stressTarget;
  if (k < 1 || k > syllables.count) k = std::max(1, retracted ? n - 1 : n);
  const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  const char V = t[PeakVowel(t, s.vowel)];
  const int gs = s.letterVowel;
  const bool oneLetter = s.letterVowelEnd - gs == 1;
  // A stem's last "r" syllable that takes the stress before "-ia", "-ian",
  // "-ial" has the vowel the lexicon gives it there: "-eria" "ir" (29 : 13),
  // "-arian" "er" (43 : 11), "-oria" ">r", "-uria" "ur".
  const int E0 = word.currentEndingStart;
  if (k == n && E0 >= 3 && L[E0 - 2] == 'r' && endingBeginsWith("ia")) {
    const char letter = L[E0 - 3];
    const char* full = letter == 'e' ? "ir" : letter == 'a' ? "er" : letter == 'o' ? ">r" : letter == 'u' ? "ur" : nullptr;
    const int v = PeakVowel(t, s.vowel);
    const bool syllabic = V == 'R';
    if (full != nullptr && (syllabic || (IsTalvoVowel(V) && t[v + 1] == 'r'))) {
      if (editStressText(v, v + (syllabic ? 1 : 2), full)) rescanStressText();
      return;
    }
  }
  if (!InSet(talvoClass::reducible, V) && !oneLetter) return;
  const int E = word.currentEndingStart;
  if ((E - 1) - s.letterVowelEnd > 2 && (word.candidateFlags & 0x10) == 0) {
    const int cluster = E >= 2 ? MatchBackward("ll|st|ct|nt|sh|nd", L, E - 2) : 0;
    const bool go = cluster != 0 ? !(cluster == 1 && (word.candidateFlags & 0x8) != 0)
                                 : (retracted && Begins("atur|ocative|onative", L, gs)) || greekRootField;
    if (!go) return;
  }
  const int run = ConsonantRun(L, s.letterVowelEnd);
  const bool closed = run >= 2 && !(run == 2 && Begins("ch", L, s.letterVowelEnd));
  const int value = revisedVowel(k, retracted, closed);
  if (value < 1) return;
  if ((join.endingClass == 3 || join.endingClass == 4) && lettersBeforeEndingEndIn("mova|prova|pell")) return;
  if (join.keptStress != 0 && value <= 6) return;

  // The vowel goes over the target vowel; an "R" after it stays.
  const int v = PeakVowel(t, s.vowel);
  char vowel[3] = {vowelByNumber[static_cast<size_t>(value - 1)], '\0', '\0'};
  if (value == 5 && gs >= 1 && InSet("bdgptkmn", L[gs - 1]) && !(v >= 1 && t[v - 1] == 'y') && V != 'U' &&
      !lettersBeforeEndingEndIn("ull|ul|bun")) {
    vowel[0] = 'y';
    vowel[1] = 'U';
  }
  // A syllabic "R" becomes a full vowel and "r" only before the ending's
  // vowel ("barbaric"; "persian", "affirmative" keep it).
  if (V == 'R' && vowel[0] != 'R' && vowel[1] == '\0') {
    int next = v + 1;
    while (IsTalvoBoundary(t[next])) ++next;
    if (t[next] != '\0') return;
    vowel[1] = 'r';
  }
  if (editStressText(v, v + 1, vowel)) rescanStressText();
}

int aMorphologicalPronouncer::revisedVowel(int k, bool retracted, bool closed) {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(k)];
  const int v = PeakVowel(t, s.vowel);
  const char V = t[v];
  const int gs = s.letterVowel;
  const bool oneLetter = s.letterVowelEnd - gs == 1;
  const char letter = L[gs];
  const size_t place = std::string_view("aeiouy").find(letter);
  if (place == std::string_view::npos) return 0;
  const uint16_t ending = word.currentEnding;
  const int cls = join.endingClass;
  bool shortForm = cls != 2 || retracted || join.replacements != 0 || closed || L[gs + 1] == 'r' || L[gs + 1] == 'f' ||
                   ((ending == 819 || ending == 2523) && lettersBeforeEndingEndIn("at")) || ending == 827 || ending == 2524;
  if (IsTalvoVowel(t[s.vowelEnd])) shortForm = false;
  int value = static_cast<int>(place) + 1 + (shortForm ? 6 : 0);

  const bool beforeR = (s.vowelEnd - v == 2 && t[v + 1] == 'R') || t[s.vowelEnd] == 'r' || t[s.vowelEnd] == 'R';
  if (beforeR) {
    const int eaGroup = MatchForward("ea|are|ere|ire|ure", L, gs).number;
    if (V == '@') {
      value = 15;
    } else if (V == 'I' && letter == 'y') {
      if (Begins("lyri", L, gs - 1)) value = 12;
      else if (cls == 3) value = 6;
    } else if (V == 'i' && t[v + 1] == 'R' && letter == 'e') {
      if (Begins("eric|erit", L, gs)) {
        value = 8;
        t[v + 1] = 'r';
      } else {
        value = 3;
      }
    } else if (letter == 'u' && (IsVowelLetter(L[gs + 1]) || t[v + 1] == 'R') && !(gs >= 1 && L[gs - 1] == 'a')) {
      value = gs >= 1 && MatchBackward("ian", L, gs - 1) != 0 ? 17 : 13;
    } else if ((value == 5 && Begins("uR", t, v)) || value == 11) {
      value = 13;
    } else if ((cls == 3 || cls == 4) && eaGroup != 0) {
      constexpr int byGroup[] = {3, 7, 3, 6, 13};
      value = byGroup[eaGroup - 1];
      if (eaGroup == 1 && gs >= 1 && (L[gs - 1] == 'b' || L[gs - 1] == 'w')) value = 8;
    } else if (letter == 'e') {
      value = IsVowelLetter(L[gs + 1]) ? 8 : 17;
    }
    if (V == 'E' && k == join.stressTarget) value = 8;
    if (value == 8 && Begins("er", L, gs) &&
        ((!Begins("eric|erity", L, gs) && syllables.count > 4) || Begins("eria|ereal|erean", L, gs))) {
      value = 2;
      if (t[v + 1] == 'R') t[v + 1] = 'r';
    }
    if (value == 7) value = 8;
    if (oneLetter && Begins("or", L, gs)) value = 14;
    if (Begins("aR", t, v)) value = 8;
  }
  if (oneLetter && t[v + 1] == 'R') value = 16;

  const bool onlyExceptions = cls == 3 && join.stressTarget == join.primaryStressSyllable && (!retracted || join.keptStress != 0);
  if (onlyExceptions) {
    const bool listed = V == '&' || V == '~' || (V == 'A' && Begins("amatory|anous|anativ", L, gs)) ||
                        (V == 'I' && Begins("igativ|ivativ", L, gs)) || (V == 'O' && Begins("olatory|ocativ", L, gs));
    if (!listed) return 0;
  }
  const char before = v >= 1 ? t[v - 1] : '\0';
  if (onlyExceptions || retracted) {
    switch (value) {
      case 6: if (Begins("1lib|1mis|1tri", L, gs)) value = 3; break;
      case 8: if (Begins("1media", L, gs)) value = 2; break;
      case 9:
        if (Begins("1diet|1lib|1mis|1rio|1tri|1viper|2climate", L, gs) || (V == 'I' && Begins("1dict", L, gs))) value = 6;
        break;
      case 10: if (Begins("1loqui|1loni|1todi|1mome|1nodi|3chroma|2probat", L, gs)) value = 4; break;
      case 11: if (Begins("1lum|1mut|1rup", L, gs) || InSet("CJSy", before)) value = 5; break;
      default: break;
    }
  } else {
    switch (value) {
      case 1: case 7:
        if (Begins("ll|ph|sh|ss", L, gs + 1) || Begins("anion", L, gs)) value = 7;
        else if (V == 'o') value = 10;
        else if (V == '@') value = 15;
        else if (V == '>') value = 14;
        break;
      case 3: if (cls == 3 && Begins("ibe|ide|ine|ise|ite|ive", L, gs)) value = 6; break;
      case 4: if (V == 'U') value = 5; else if (V == '^') value = 11; break;
      case 5: if (V == '^' && !Begins("ct|ll|nc|nd|pt|rg|ss", L, gs + 1)) value = 11; break;
      case 8:
        if (!word.capitalised && Begins("eme|ene", L, gs) && !endingBeginsWith("ic|iti|ity")) value = 2;
        break;
      case 9:
        // Before "-ity" the "i" stays short ("activity", "divinity").
        if ((Begins("It", t, v) || Begins("ive|ine|ide|ise|ite", L, gs)) &&
            !EndingsTable::Entry(ending).spelling.starts_with("it"))
          value = 6;
        if (Begins("1linea|1rivati|1liv|1riv", L, gs)) value = 9;
        break;
      case 10:
        if ((Begins("obe", L, gs) || (Begins("ome", L, gs) && !endingBeginsWith("ic") &&
                                      (EndingsTable::Entry(word.currentEnding).flags & 0x20) == 0)) ||
            (retracted && Begins("1dote|1sote", L, gs)))
          value = 4;
        else if (V == '^') value = 11;
        break;
      case 11:
        if (Begins("1tude|1lum", L, gs) || (InSet("CJSy", before) && !Begins("unct|ust", L, gs)) ||
            ((word.candidateFlags & 0x400) != 0 && Begins("ov|ud|ul|ut", L, gs)))
          value = 5;
        break;
      case 12: if (Begins("ycle", L, gs)) value = 3; break;
      default: break;
    }
  }
  if (join.joinRule == 10 && value <= 6 && lettersBeforeEndingEndIn("ash|al|all|ull|bun")) value += 6;
  return value;
}

void aMorphologicalPronouncer::changeJoinConsonants(bool retracted) {
  char* t = pronunciationPointer->text;
  const char* L = lettersWithEnding();
  const int e = word.currentEndingStart - 1;  // the ending's first letter
  const int last = LastPhoneme(t);
  if (last < 0 || e < 1) return;
  const auto dropEndingPhoneme = [&] { endingBuffer.deleteAtPhoneme(); };
  const auto append = [&](std::string_view what) {
    const int end = static_cast<int>(std::strlen(t));
    if (editStressText(end, end, what)) rescanStressText();
  };
  const char endingFirst = endingBuffer.text[endingBuffer.phoneme];
  if (retracted) {
    if (lettersBeforeEndingEndIn("cent|cenc|cis")) t[last] = 's';
    else if (endingBeginsWith("ica")) t[last] = 'k';
    else if (MatchAcrossJoin("nsia|tual", L, e) != 0) t[last] = 'C';
    else if (lettersBeforeEndingEndIn("fuga")) t[last] = 'g';
    else if (lettersBeforeEndingEndIn("logis|logiz")) t[last] = 'J';
    if (Begins("y&", endingBuffer.text, endingBuffer.phoneme) && InSet("dstz", t[last])) {
      t[last] = t[last] == 'd' ? 'J' : t[last] == 's' ? 'S' : t[last] == 't' ? 'C' : 'Z';
      dropEndingPhoneme();
    }
    return;
  }
  // "sia" is "Z&" but after "s" ("asia", "russia"); "tian" is "S&n".
  const int voicedSia = MatchAcrossJoin("sial|sian|sia|sion|sual|rsion", L, e);
  const int voiced = voicedSia == 3 && e >= 2 && L[e - 2] == 's' ? 0 : voicedSia;
  const int voiceless = MatchAcrossJoin(
      "cial|cian|tial|tian|rtial|cious|cia|rtia|ptia|mptia|rsia|ssia|xual|teou|ssio|ction|nction|rction|rtion|ption|"
      "mption|tion|xion|rcion|rction|lsion|nsual",
      L, e);
  if (MatchAcrossJoin("ntial|stial|ntian|stian", L, e) != 0) {
    // "C", as the lexicon says most (23 : 6).
    t[last] = 'C';
    dropEndingPhoneme();
  } else if (voiced != 0) {
    t[last] = 'Z';
    if (voiced <= 3) dropEndingPhoneme();
  } else if (voiceless != 0) {
    t[last] = 'S';
    if (!endingBeginsWith("ialit|ianit") && voiceless < 11) dropEndingPhoneme();
    else if (voiceless <= 12 && endingFirst != 'E') append("E");
  } else if (MatchBackward("cia", L, word.length - 1) != 0) {
    t[last] = 'S';
  } else if (MatchAcrossJoin("lio|llio|nion", L, e) != 0) {
    append("y");
  } else if (lettersBeforeEndingEndIn("ns|nt|st|ct|pt") && endingBeginsWith("ial|ian|ion|ual")) {
    t[last] = 'C';
    if (!Begins("ntian", L, e - 2)) dropEndingPhoneme();
  } else if (MatchAcrossJoin("tua", L, e) != 0) {
    t[last] = 'C';
  } else if (MatchAcrossJoin("gic|dua", L, e) != 0) {
    t[last] = 'J';
  } else if (endingFirst == 'E' && (t[last] == 'g' || t[last] == 'J') && MatchAcrossJoin("gian|giu|gious|ia", L, e) != 0) {
    t[last] = 'J';
    dropEndingPhoneme();
  } else if (MatchAcrossJoin("cit", L, e) != 0) {
    t[last] = 's';
  } else if (MatchAcrossJoin("cic|cif", L, e) != 0) {
    if (t[last] == 'k') t[last] = 's';
  } else if (MatchAcrossJoin("ica", L, e) != 0) {
    t[last] = 'k';
  } else if (MatchAcrossJoin("dion|rdion|mpion|rion|chia", L, e) != 0) {
    if (endingFirst != 'E') append("E");
  } else if (MatchAcrossJoin("ngo|nko", L, e) != 0) {
    if (t[last] == 'n') t[last] = 'N';
  }
}
