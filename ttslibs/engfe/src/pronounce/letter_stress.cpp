// Stress of the letter-to-sound rules: the vowel nuclei of the marked word,
// secondary stress on alternate heavy nuclei, and the one primary stress.

#include "pronounce/letter_to_sound_word.h"

namespace {

// Marks the nuclei; true when a primary stress (3) was already placed,
// every earlier one then becoming a plain nucleus.
bool MarkNuclei(aLetterToSoundWord& w) {
  const int last = w.last();
  int primary = -1;
  for (int pos = 0; pos <= last; ++pos) {
    const char c = w.at(pos);
    if (w.mark(pos) == 3) {
      if (primary >= 0) w.setMark(primary, 1);
      primary = pos;
    } else if (LowerLetter(c) == 'i' && IsOneOf(LowerLetter(w.at(pos + 1)), "ao") &&
               IsOneOf(LowerLetter(w.at(pos - 1)), "sct")) {
      // "-tion", "-cial": the i joins the next vowel.
    } else if (pos < last && IsVowelDigraph(w, pos + 1)) {
      // A digraph is one nucleus, marked on its second letter; stepping past that letter keeps it
      // from pairing with the next vowel.
      w.setMark(pos + 1, 1);
      ++pos;
    } else if (IsVowelLetter(c)) {
      // A lower-case e before "|" gets no mark here unless two equal letters stand before it.
      if (c != 'e' || w.at(pos + 1) != '|' || (pos > 1 && w.at(pos - 1) == w.at(pos - 2))) w.setMark(pos, 1);
    } else if (c == 'q' && w.at(pos + 1) == 'u') {
      ++pos;
    }
  }
  return primary >= 0;
}

// The weight of the consonant at j on the way left to the previous nucleus.
int ConsonantWeight(const aLetterToSoundWord& w, int j) {
  const char c = w.at(j);
  const char next = w.at(j + 1);
  // Only the second letter of "th" or "tr" counts, so the pair weighs 1 like a single consonant,
  // while "nt" weighs 2.
  if (c == '|' || (IsOneOf(c, "cpst") && next == 'h') || (IsOneOf(c, "bcdfgkpt") && next == 'r')) return 0;
  return c == 'x' ? 2 : 1;
}

// The marked position left of k, or 0.
int PreviousNucleus(const aLetterToSoundWord& w, int k) {
  do --k;
  while (k > 0 && w.mark(k) == 0);
  return k < 0 ? 0 : k;
}

void MarkSecondaryStress(aLetterToSoundWord& w) {
  const int last = w.last();
  int k;
  // In "banana", taken as plain letters, the a at 3 gets its 2 here and the scan goes on from 2.
  if (IsOneOf(w.at(last), "aio") && last > 2 && w.mark(last - 1) == 0 && w.mark(last - 2) != 0) {
    w.setMark(last - 2, 2);
    k = last - 3;
  } else {
    k = last;
    for (int i = 0; i < last; ++i)
      if (w.at(i) == '|') {
        k = i;
        break;
      }
    if (w.at(k) == '|') {
      int marked = 0;
      for (int i = 0; i < k; ++i) marked += w.mark(i) != 0;
      if (marked == 2 && w.at(k + 1) == 'i')
        ++k;
      else if (marked > 3)
        k -= 2;
    }
  }
  while (k >= 0) {
    enum { lightNucleus, heavyCheck, mark } step = heavyCheck;
    while (w.mark(k) == 0 && k > 0) --k;
    if (w.mark(k) == 0) step = mark;  // k reached 0 without a nucleus
    if (step == heavyCheck) {
      if (k == 0 || IsHeavyNucleus(w, k)) {
        // The digraph would make a closing "-ous" heavy; it is treated as light instead, and
        // weighing starts left of the o.
        if ((k == last - 1 || w.at(k + 2) == '|') && w.at(k - 1) == 'o' && w.at(k) == 'u' && w.at(k + 1) == 's') {
          --k;
          step = lightNucleus;
        } else {
          step = mark;
        }
      } else {
        step = lightNucleus;
      }
    }
    bool weigh = step == lightNucleus;
    if (weigh) {
      int j = k - 1;
      if (w.mark(j) != 0) {
        k = j;
      } else {
        int weight = 0;
        for (;;) {
          // No nucleus lies further left, so the search below runs right again from the start of
          // the word.
          if (j <= 0) {
            k = j;
            step = mark;
            break;
          }
          weight += ConsonantWeight(w, j);
          if (w.mark(j - 1) != 0) {
            k = j - 1;
            break;
          }
          --j;
        }
        // A weight of 2 marks the nucleus before the consonants: in "november" m and b give 2, so
        // the e at 3 is marked. In "hospital" the t gives only 1 and the i at 4 is light, so the
        // mark moves on to the o at 1.
        if (step != mark && weight > 1) step = mark;
      }
      if (step != mark && !((k > 0 && IsHeavyNucleus(w, k)) || k == 0)) k = PreviousNucleus(w, k);
    }
    // Mark: the first nucleus from k on, up to a boundary or the last letter.
    int q = k;
    while (q < last && w.mark(q) == 0 && w.at(q) != '|') ++q;
    if (w.mark(q) != 0 && !(w.at(k) == '|' && !IsHeavyNucleus(w, q))) w.setMark(q, 2);
    // Within a pass k only moves left, and this step guarantees progress, so the loop ends.
    k = k - 1;
  }
}

void PlacePrimaryStress(aLetterToSoundWord& w) {
  const int last = w.last();
  int k = last;
  for (int i = 1; i < last; ++i)
    if (w.at(i) == '|') {
      k = i;
      break;
    }
  if (w.at(k) == '|' && (w.mark(k - 1) != 0 || w.at(k + 1) == 'i')) {
    int marked = w.at(k + 1) == 'i' ? 1 : 0;
    for (int i = 0; i <= k - 2; ++i) marked += w.mark(i) != 0;
    if (marked > 2) k -= 2;
  }
  int seen = 0;
  int candidate = -1;
  for (int pos = k; pos >= 0; --pos) {
    if (w.mark(pos) == 2) {
      candidate = pos;
      // A secondary stress with no nucleus counted to its right is held only until one further
      // left turns up. In "banana" the a at 5 is already counted, so the a at 3 wins at once.
      if (seen > 0) break;
    }
    if (w.mark(pos) != 0 || (w.at(pos) == 'e' && w.at(pos + 1) == '|')) ++seen;
  }
  if (candidate >= 0) w.setMark(candidate, 3);
}

}  // namespace

bool IsVowelDigraph(const aLetterToSoundWord& w, int k) {
  const char p = w.at(k - 1);
  const char c = LowerLetter(w.at(k));
  const char pp = k < 2 ? 'x' : w.at(k - 2);
  // The first letter is not case-folded, so a vowel marked long never opens a digraph.
  if (!IsOneOf(p, "aeiou") || !IsOneOf(c, "aeiouy")) return false;
  switch (p) {
    case 'e':
      return c != 'o';
    case 'i':
      if (IsOneOf(c, "ao")) return IsOneOf(pp, "sct");
      if (c == 'e' && w.at(k + 1) == 'n') return false;
      return c != 'u';
    case 'u':
      return !IsOneOf(c, "aou") && pp != 'q';
    default:
      return true;
  }
}

bool IsHeavyNucleus(const aLetterToSoundWord& w, int k) {
  const char c = w.at(k);
  if (IsOneOf(c, "AEIOUY")) return !(c == 'U' && w.at(k + 1) == 'r');
  return w.mark(k - 1) == 0 && IsVowelDigraph(w, k) &&
         !(w.at(k - 1) == 'i' && IsOneOf(LowerLetter(c), "ao") && IsOneOf(w.at(k - 2), "sct"));
}

void AssignLetterStress(aLetterToSoundWord& w) {
  // A primary stress from the earlier passes stands as it is. Otherwise the order matters, because
  // PlacePrimaryStress only promotes a position already marked 2.
  if (MarkNuclei(w)) return;
  MarkSecondaryStress(w);
  PlacePrimaryStress(w);
}
