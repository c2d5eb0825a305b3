// Judging the morphological pronouncer's candidates: the score of a
// finished candidate and its place among the four best, the comparison of
// two pronunciations, and the penalties that keep name stems and name
// endings apart.

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/talvobet.h"

namespace {

constexpr uint32_t pronouncerTrace = 0x40000;

// The alphabet's vowels, which count the silence "*" among them (the
// pronouncer's own vowel class does not).
bool IsVowelPhoneme(char c) {
  const aTalvobetSymbol* symbol = TalvobetSymbol(c);
  return symbol != nullptr && symbol->syllableClass == talvobetVowel;
}
// The marks a syllable's vowel may carry (hyphens are skipped).
bool IsStressMark(char c) { return std::strchr("\"`.,_", c) != nullptr && c != '\0'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
// Name parts and whole words, or no class at all.
bool IsPlainClass(char c) { return c == 'C' || c == 'E' || c == 'W' || c == 0; }
bool IsWholeWord(char c) { return c == 'W' || c == 'C'; }

// Takes plain prefixes compared byte by byte, unlike the bar-separated pattern strings used by the
// other morphology code.
bool StartsWithAny(const char* text, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes)
    if (std::strncmp(text, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}

// Tag characters up to the first blank.
std::string_view TagGroup(std::string_view tags) { return tags.substr(0, std::min(tags.find(' '), tags.size())); }

}  // namespace

void aPronunciationCandidate::clear() { *this = aPronunciationCandidate(); }

// Charges collect in word.penaltyTotal rather than in a candidate, and rate adds the sum to the
// score; a higher score is a worse candidate.
void aMorphologicalPronouncer::penalize(const char* unit, int32_t amount, const char* text) {
  word.penaltyTotal += amount;
  if (traces(pronouncerTrace)) std::cerr << "[engartic." << unit << "] Penalty " << amount << text << std::endl;
}

void aMorphologicalPronouncer::rate() {
  const bool trace = traces(pronouncerTrace);
  aPronunciationCandidate& P = *pronunciationPointer;
  const int L = word.length;
  const int n = P.parts;
  const auto penalty = [&](int32_t amount, const char* text) {
    word.penaltyTotal += amount;
    if (trace) std::cerr << "[engartic.rate] Penalty " << amount << ":  " << text << std::endl;
  };

  // 1, 2: a direct hit, and syllables without a vowel or with a stressed schwa.
  if (n < 2) penalty(-5, " Direct Hit");
  // The stems "a" and "the" may carry a mark on their schwa without a charge.
  const bool schwaStem =
      (word.stemLength == 1 && word.letters[0] == 'a') || (word.stemLength == 3 && std::strncmp(word.letters, "the", 3) == 0);
  // Starting with no mark and vowelSinceMark true keeps phonemes before the first mark from being
  // charged. A syllable is checked for a vowel when the next mark arrives, and only its first
  // vowel is tested for a stressed schwa.
  char mark = 0;
  bool vowelSinceMark = true;
  for (const char* c = P.text; *c != '\0'; ++c) {
    if (IsTalvoBoundary(*c)) {
      if (mark != 0 && !vowelSinceMark) penalty(50, "Syl without vowel");
      mark = *c;
      vowelSinceMark = false;
    } else if (IsVowelPhoneme(*c)) {
      if ((*c == '&' || *c == '~') && mark != 0 && mark != '-' && !vowelSinceMark && !schwaStem)
        penalty(50, "Stressed SCHWA");
      vowelSinceMark = true;
    }
  }

  // 3: the parser's check.
  P.scor = 0;
  if ((word.candidateFlags & 0x8000) != 0 && parseWord(1, word.length, 0, static_cast<int>(std::strlen(P.text)), 0, 0) == 0)
    penalty(15, " Parswd failure");

  // 4: the parts.
  int r = 0, m = 0, roots = 0, k = 0;
  bool compound = false;
  for (int i = 1; i <= n; ++i) {
    const aCandidatePart& q = P.part[i];
    // Part positions are 1-based letters; parts that begin beyond the stem do not count towards
    // the score.
    if (q.w > word.stemLength) break;
    k = i - 1;
    P.scor += q.t;
    const aCandidatePart* previous = i > 1 ? &P.part[i - 1] : nullptr;
    if (previous == nullptr) {
      if (IsPlainClass(q.c)) r = std::max(r, q.w);
    } else if (IsPlainClass(q.c) && IsPlainClass(previous->c)) {
      // Two plain parts in a row cost 6 unless a tag bit on either side allows the join, which
      // instead credits r with at least 6. With flag 0x100 set, an unlinked fourth part costs 6 +
      // 6 + 16 = 28.
      if ((previous->T & 0x140) != 0 || (q.T & 0xa0) != 0)
        r = std::max(r, 6);
      else
        P.scor += 6;
      if ((word.candidateFlags & 0x100) != 0) P.scor += 6;
      if (i >= 4) P.scor += (word.candidateFlags & 0x100) != 0 ? 16 : 6;
    }
    // A part reaches to the start of the next, and the last one to the end of the word: starts 1
    // and 5 in an eight-letter word give lengths 4 and 4.
    const int next = i < n ? P.part[i + 1].w : L + 1;
    const int length = next - q.w;
    m = std::max(m, length);
    if (IsUpper(q.c)) {
      ++roots;
      r = std::max(r, length - 2);
      // A whole word explains all its letters. Any other root is credited with two fewer, and
      // costs 12 more unless it follows a part of class p.
      if (IsWholeWord(q.c))
        r = std::max(r, length);
      else if (previous != nullptr && previous->c == 'p')
        r += 3;
      else
        P.scor += 12;
    } else if (roots == 0) {
      // Short parts ahead of the first root add up: three letters cost 1, one or two letters cost
      // 3.
      if (length < 4) P.scor += 1;
      if (length < 3) P.scor += 2;
    }
    if (((q.T & 0xa0) != 0 && previous != nullptr && IsWholeWord(previous->c)) ||
        ((q.T & 0x140) != 0 && i < n && P.part[i + 1].c == 'W'))
      compound = true;
  }
  if (trace) std::cerr << "[engartic.rate] (1) pronunciationPointer -> scor is " << P.scor << std::endl;

  // 5 to 7: roots, unexplained letters, short roots.
  if (roots == 0) P.scor += 30;
  if (roots > 1) P.scor += 18;
  // Even without a root, the longest part counts as explaining all but two of its letters.
  r = std::max(r, m - 2);
  if (r < L - 3 && !compound && L > 0) {
    int covered = L;
    // A last part of one of these classes is left out of the letters that need explaining.
    if (n >= 1 && (P.part[n].c == 0 || std::strchr("\"inwy", P.part[n].c) != nullptr)) covered = P.part[n].w - 1;
    // Example: L = 10, parts at 1, 5 and 9, the last left out, r = 3. Then covered is 8, d = 6 - 3
    // = 3 and 3 * 25 / 10 gives 7; m = 4 and k = 2 give a spread of 6, so 13 is added. The test
    // for L > 0 above guards the division.
    const int d = std::max(std::min(covered - 2, 7) - r, 0);
    const int spread = (5 - m) * k * 5 - 4;
    const int sum = d * 25 / L + (spread > 0 ? spread : 0);
    if (sum > 0) P.scor += sum;
    if (trace) std::cerr << "[engartic.rate] (2) pronunciationPointer -> scor is " << P.scor << std::endl;
  }
  // Applies only while r is below 3: r = 1 in a six-letter word adds 10.
  if (2 * r < L && 3 - r > 0) P.scor += 5 * (3 - r);

  // 8: many parts with an ending.
  if (n >= 3 && word.currentEnding != 0) {
    int at = P.part[n].w - (P.part[n].m == 'e' ? 1 : 0);
    // The clamp keeps the pointer inside the word even when the last part starts outside it.
    at = std::clamp(at, 1, std::max(L, 1));
    const char* letters = word.letters + at - 1;
    // With exactly three parts, a last part beginning with one of these spellings is exempt; with
    // four or more none is.
    if (!(n < 4 && StartsWithAny(letters, {"s", "es", "ed", "er", "ing"}))) {
      int wholeWords = 0;
      for (int i = 1; i <= n; ++i) wholeWords += IsWholeWord(P.part[i].c) ? 1 : 0;
      if (wholeWords >= 2) {
        P.scor += 18;
        if (trace) std::cerr << "[engartic.rate] COMPD + END: " << word.letters << std::endl;
      } else if (word.capitalised && P.part[1].c == 'p') {
        P.scor += 18;
        if (trace) std::cerr << "[engartic.rate] TOO MANY PARTS: " << word.letters << std::endl;
      }
    }
    if (trace) std::cerr << "[engartic.rate] (3) pronunciationPointer -> scor is " << P.scor << std::endl;
  }

  // 9: an "er" ending two letters before the stem end.
  if ((word.candidateFlags & 0x100) != 0 && word.currentEnding != 0 &&
      word.currentEndingStart == word.stemLength - 1) {
    const int at = word.partLetterStart + word.currentEndingStart - 1;
    if (at >= 1 && at <= L && std::strncmp(word.letters + at - 1, "er", 2) == 0) P.scor -= 11;
    if (trace) std::cerr << "[engartic.rate] (4) pronunciationPointer -> scor is " << P.scor << std::endl;
  }

  // 10 to 12: penalties, primary stress, word length.
  P.scor += word.penaltyTotal;
  // A candidate of several parts needs one primary mark, or none if it has a backquote mark.
  // Single-part candidates are not checked.
  if (n > 1) {
    const auto primaries = std::count(P.text, P.text + std::strlen(P.text), '"');
    if (primaries == 0 && std::strchr(P.text, '`') == nullptr) {
      P.scor += 150;
      if (trace) std::cerr << "[engartic.rate] NO PRI STRESS:  " << word.letters << "  " << P.text << std::endl;
    } else if (primaries > 1) {
      P.scor += 150;
      if (trace)
        std::cerr << "[engartic.rate] TOO MANY PRI STRESS MARKS:  " << word.letters << "  " << P.text << std::endl;
    }
  }
  // Integer division makes this a small bonus for length: 5 letters add 2, 12 add 0 and 18
  // subtract 1.
  P.scor += 2 - L / 6;

  // Filing may lower P.scor by merging it with an equal pronunciation, so the trace after it shows
  // the final value.
  fileCandidate(P);
  if (trace) std::cerr << "[engartic.rate] At exit, pronunciationPointer -> scor is " << P.scor << std::endl;
}

// Walks the list, which is kept in rising score order with empty entries at the end. Meeting an
// entry with the same pronunciation settles the matter there, by keeping the better rating or by
// merging the two scores; reaching an empty entry first means the pronunciation is new and is
// inserted in order.
void aMorphologicalPronouncer::fileCandidate(aPronunciationCandidate& P) {
  const bool trace = traces(pronouncerTrace);
  for (int b = 0; b < pronouncer::bestCount; ++b) {
    aPronunciationCandidate& entry = best[b];
    if (entry.isEmpty()) {
      // Entries with an equal score stay ahead of the newcomer, so the earlier find wins a tie.
      int at = 0;
      while (at < b && best[at].scor <= P.scor) ++at;
      for (int i = b; i > at; --i) best[i] = best[i - 1];
      best[at] = P;
      return;
    }
    if (!samePronunciation(P.text, entry.text)) continue;
    // The same pronunciation: two derivations of it make it likelier, one
    // derivation seen twice does not.
    int i = P.parts, j = entry.parts;
    // Derivations are compared from the last part backwards by position and W. They are the same
    // if both run out together, or if one has a single extra first part whose successor, of class
    // r, also starts at letter 1.
    while (i >= 1 && j >= 1 && P.part[i].w == entry.part[j].w && P.part[i].W == entry.part[j].W) {
      --i;
      --j;
    }
    const aPronunciationCandidate* leftOver = i == 1 && j == 0 ? &P : i == 0 && j == 1 ? &entry : nullptr;
    if ((i == 0 && j == 0) || (leftOver != nullptr && leftOver->part[2].w == 1 && leftOver->part[2].c == 'r')) {
      // A later pass (a name tried as an ordinary word) may rate the same
      // derivation better: it keeps the better rating.
      if (P.scor < entry.scor) {
        entry.scor = P.scor;
        for (int at = b; at > 0 && best[at].scor < best[at - 1].scor; --at) std::swap(best[at], best[at - 1]);
      }
      return;
    }
    const int32_t s1 = P.scor, s2 = entry.scor;
    // The merging formula divides by score + 5, so scores that would make this zero or negative
    // are left as they are, as is a score of exactly 0.
    if (s1 == 0 || s2 == 0 || s1 + 5 <= 0 || s2 + 5 <= 0) {
      if (trace) std::cerr << "[engartic.rate] ADJSCOR:  got Zero arg.  s1 = " << s1 << ", S2 = " << s2 << std::endl;
      return;
    }
    // Adds the two like parallel resistances, with an offset: 15 and 15 give 1 / (1/20 + 1/20) +
    // 2.5 = 12.5, cut to 12. Low scores gain nothing: 5 and 5 give 7, which the next test rejects.
    const auto merged = static_cast<int32_t>(1.0 / (1.0 / (s1 + 5.0) + 1.0 / (s2 + 5.0)) + 2.5);
    if (s1 < s2 ? merged > s1 : merged >= s2) return;
    if (trace)
      std::cerr << "[engartic.rate] PRON = PREVIOUS; " << std::min(s1, s2) << " => " << merged << std::endl;
    P.scor = merged;
    entry.scor = merged;
    // The lowered score may now beat its neighbours, so the entry moves up to restore the order.
    for (int at = b; at > 0 && best[at].scor < best[at - 1].scor; --at) std::swap(best[at], best[at - 1]);
    return;
  }
}

// Compares the name tag C in the first tag group of the root and of the ending, and adds at most
// one charge to word.penaltyTotal. It has to run before rate for the charge to count. Missing root
// tags are treated as an empty group, that is, as a root without C.
void aMorphologicalPronouncer::assessPenalty() {
  const std::string_view S = TagGroup(word.rootTags != nullptr ? word.rootTags : "");
  const std::string_view E = TagGroup(EndingsTable::Entry(word.currentEnding).tags);
  const bool N = word.capitalised;
  const bool s0 = S.starts_with('C'), e0 = E.starts_with('C');
  const std::size_t firstC = E.find('C');
  const bool sC = S.find('C') != std::string_view::npos, eC = firstC != std::string_view::npos;
  const std::string_view fromC = eC ? E.substr(firstC) : std::string_view();
  // A doubled C marks an ending that costs a name root in a lower-case word only 15 instead of 40.
  const bool eCC = fromC.size() >= 2 && fromC[1] == 'C';
  int32_t amount = 0;
  const char* text = nullptr;
  if (!N) {
    if (!s0 && e0) {
      amount = sC ? 45 : 60;
      text = sC ? "Penalty 45:   Building non-cap from name parts" : "Penalty 60:  Ending for names only";
    } else if (s0 && !e0) {
      amount = !eC ? 60 : eCC ? 15 : 40;
      text = !eC  ? "Penalty 60:   Name root + non-name endg"
             : eCC ? "Penalty 15:   Name root + /CC endg"
                   : "Penalty 40:   Name root + ?-name endg";
    } else if (s0 && e0) {
      amount = eCC ? 15 : 40;
      text = eCC ? "Penalty 15:   Name root + /CC endg" : "Penalty 40:   Root & ending look like name";
    }
  } else if (!(s0 && e0)) {
    if (sC && !eC) {
      amount = 30;
      text = "Penalty 30:   Non-name ending for name";
    } else if (!sC && !eC) {
      amount = 30;
      text = "Penalty 30:   Common deriv for name";
    } else if (!sC && !fromC.starts_with("C{{")) {
      // For a capitalised word with an untagged root, braces after the ending's C lower the
      // charge: none costs 15, one costs 10, and two cost nothing.
      amount = fromC.starts_with("C{") ? 10 : 15;
      text = fromC.starts_with("C{") ? "Penalty 10:   Common root in name" : "Penalty 15:   Common root in name";
    }
  }
  if (text == nullptr) return;
  word.penaltyTotal += amount;
  if (traces(pronouncerTrace)) std::cerr << "[engartic.assessPenalty] " << text << std::endl;
}

// Walks both texts together, ignoring hyphens and accepting small differences of notation, and
// returns true only if both end at the same time. fileCandidate uses it to recognise a
// pronunciation it already holds.
bool samePronunciation(const char* a, const char* b) {
  // The last mark met on each side since its last vowel.
  char markA = 0, markB = 0;
  const auto note = [](char c, char& mark) {
    if (IsStressMark(c))
      mark = c;
    else if (IsVowelPhoneme(c))
      mark = 0;
  };
  // A mark before a consonant run on one side, after it on the other.
  const auto movedMark = [](const char* x, const char* y) {
    // Returns the length of the consonant run the mark was moved across, or 0 for no match. For
    // "ka against k"a the run is 1, and the caller then moves both sides by 2, past the run and
    // the mark.
    if (!IsStressMark(*x) || !IsTalvoConsonant(*y)) return 0;
    std::size_t run = 0;
    while (IsTalvoConsonant(y[run])) ++run;
    return std::strncmp(x + 1, y, run) == 0 && y[run] == *x ? static_cast<int>(run) : 0;
  };
  const auto either = [](char x, char y, char p, char q) { return (x == p && y == q) || (x == q && y == p); };
  for (;;) {
    while (*a == '-') ++a;
    while (*b == '-') ++b;
    const char x = *a, y = *b;
    if (x == '\0' && y == '\0') return true;
    if (x == y) {
      note(x, markA);
      note(y, markB);
      ++a;
      ++b;
    } else if (x == '&' && a[1] == 'r' && y == 'R') {
      a += 2;
      ++b;
      markA = markB = 0;
    } else if (y == '&' && b[1] == 'r' && x == 'R') {
      ++a;
      b += 2;
      markA = markB = 0;
    } else if (const int run = movedMark(a, b); run > 0) {
      // The mark now applies to the vowel that follows on both sides, so both remember it.
      markA = markB = x;
      a += 1 + run;
      b += run + 1;
    } else if (const int back = movedMark(b, a); back > 0) {
      markA = markB = y;
      a += back + 1;
      // The interchangeable vowels: O and > before r, & and ~, o and @, and i against either schwa
      // provided no stress mark has come since the last vowel on the side with the i.
      b += 1 + back;
    } else if ((either(x, y, 'O', '>') && a[1] == 'r' && b[1] == 'r') || either(x, y, '&', '~') ||
               either(x, y, 'o', '@') || (x == 'i' && (y == '&' || y == '~') && markA == 0) ||
               (y == 'i' && (x == '&' || x == '~') && markB == 0)) {
      markA = markB = 0;
      ++a;
      ++b;
    } else {
      return false;
    }
  }
}
