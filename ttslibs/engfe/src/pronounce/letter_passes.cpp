// The letter passes of the letter-to-sound rules: plural s, "-ion" and
// "-ic" endings, suffix boundaries and final e, internal e and voiced s.

#include <array>
#include <span>
#include <string_view>

#include "pronounce/letter_to_sound_word.h"

namespace {

// For each first letter, the second letters with which it splits.
struct aSplitPairRow {
  char first;
  // Letters not listed here stay together with the first: "bl" and "br" are missing from the b
  // row, so neither splits.
  const char* seconds;
};

constexpr aSplitPairRow splitPairRows[] = {
    {'a', ""},
    {'b', "bcdfgjkmnpqstvwxz"},
    {'c', "bcdfgjkmnpqstvwx"},
    {'d', "bcdfgjklmnpqstvwxz"},
    {'e', ""},
    {'f', "bcdfghjkmnpqstvwxz"},
    {'g', "bcdfgjkmpqstvwxz"},
    {'h', "bcdfghjklmnpqrstvwxz"},
    {'i', "ehijkqrstuwxyz"},
    {'j', "bcdfghjklmnpqrstvwxz"},
    {'k', "bcdfgjkmpqstvwxz"},
    {'l', "bcdfgjklmnpqrstvwxz"},
    {'m', "bcdfghjklmpqrstvwxz"},
    {'n', "bcdfghjklmnpqrstvwxz"},
    {'o', "jq"},
    {'p', "bcdgjkmpqvwxz"},
    {'q', "bcdfghijklmnpqrstvwxyz"},
    {'r', "bcdfgjklmnpqrstvwxz"},
    {'s', "bcdgjrsvxz"},
    {'t', "bcdfgjklmnpqtvx"},
    {'u', "cefhijoquwyz"},
    {'v', "bcdfghjklmnpqrstvwxz"},
    {'w', "bcdfgjklmnpqstvwxz"},
    {'x', "bcdfghjklmnpqrstuvwxz"},
    {'y', "bdfghjklmnpqrvwxyz"},
    {'z', "bcdfghjklmnpqrstvxz"},
};

// theSplitPairTable: bit (second - 'a') of row (first - 'a').
constexpr std::array<uint32_t, 26> BuildSplitPairTable() {
  std::array<uint32_t, 26> table{};
  for (const aSplitPairRow& row : splitPairRows)
    for (const char* second = row.seconds; *second != '\0'; ++second)
      table[static_cast<std::size_t>(row.first - 'a')] |= 1u << (*second - 'a');
  return table;
}

// Built at compile time, so IsSplitPair costs one lookup and a shift.
constexpr std::array<uint32_t, 26> theSplitPairTable = BuildSplitPairTable();

using aSuffixList = std::span<const std::string_view>;

constexpr std::string_view openSyllableSuffixes[] = {"al", "le", "o", "re", "us", "y"};
// Order matters, since MatchReversedSuffix takes the first match and not the longest: "gen" must
// precede "en", and "ably" must precede "ly".
constexpr std::string_view boundarySuffixes[] = {"able", "ed",  "er", "ing",  "est",  "gen", "en",   "ably", "ly",
                                                 "or",   "ery", "ey", "less", "ness", "ful", "ment", "'ll"};
constexpr std::string_view learnedSuffixes[] = {"ic", "ical", "ory"};
constexpr std::string_view finalE[] = {"e"};

// Both ends count; an empty range (to below from) gives false, which callers use when the vowel is
// the first letter.
bool HasVowelLetterIn(const aLetterToSoundWord& w, int from, int to) {
  for (int k = from; k <= to; ++k)
    if (IsVowelLetter(w.at(k))) return true;
  return false;
}

// The position in front of the first suffix of the list that ends the word
// at e with a vowel letter somewhere before it; e when none does.
int MatchReversedSuffix(const aLetterToSoundWord& w, aSuffixList suffixes, int e) {
  for (std::string_view suffix : suffixes) {
    const int p = e - static_cast<int>(suffix.size());
    // A suffix needs at least one letter in front of it.
    if (p < 0) continue;
    bool matches = true;
    for (std::size_t i = 0; i < suffix.size() && matches; ++i) matches = w.at(p + 1 + static_cast<int>(i)) == suffix[i];
    if (matches && HasVowelLetterIn(w, 0, p)) return p;
  }
  // No suffix is empty, so a match is always below e and e can safely stand for "none".
  return e;
}

// The vowel in front of the consonant (or "th") ending at p; -1 for none.
int VowelBeforeConsonant(const aLetterToSoundWord& w, int p) {
  const int c = w.at(p - 1) == 't' && w.at(p) == 'h' ? p - 1 : p;
  // Only the consonant is lowered: a vowel already in capitals was made long earlier and gives -1.
  if (IsOneOf(LowerLetter(w.at(c)), "aeiouwxy") || !IsOneOf(w.at(c - 1), "aeiouy")) return -1;
  return c - 1;
}

// Whether a vowel letter follows p before a boundary or the last letter.
bool HasVowelBeforeBoundary(const aLetterToSoundWord& w, int p, const char* set, int last) {
  if (IsOneOf(LowerLetter(w.at(p)), set)) return false;
  for (int k = p + 1; k < last; ++k) {
    // An e right before a boundary is a silent one set off by the suffix pass, so it does not
    // count as a vowel here.
    if (w.at(k) == '|' || (w.at(k) == 'e' && w.at(k + 1) == '|')) return false;
    if (IsVowelLetter(w.at(k))) return true;
  }
  return false;
}

// A boundary after a suffix's leading "a" or "e", or at p.
void InsertBoundary(aLetterToSoundWord& w, int p) {
  if (w.at(p) == 'a' || w.at(p) == 'e') ++p;
  // A suffix may already have put a boundary here: in "home|less" the final-e step finds it and
  // adds no second one.
  if (w.at(p) != '|') w.insert(p, '|');
}

void MarkStressedVowel(aLetterToSoundWord& w, int q) {
  if (!(w.at(2) == 'e' && w.at(3) == 'a')) w.setMark(q, 3);
}

// Marks the vowel long, unless a vowel letter before it or an "l" after an
// "e" makes it part of something else.
void MakeLong(aLetterToSoundWord& w, int v) {
  if (v != 0 && IsOneOf(w.at(v - 1), "aeo")) return;
  if (w.at(v) == 'e' && w.at(v + 1) == 'l') return;
  w.set(v, Latin1UpperCase(w.at(v)));
}

}  // namespace

bool IsSplitPair(char first, char second) {
  const char a = LowerLetter(first);
  const char b = LowerLetter(second);
  // Boundaries, apostrophes and the end of the word split from nothing; this also keeps the index
  // and the shift within the table.
  if (a < 'a' || a > 'z' || b < 'a' || b > 'z') return false;
  return (theSplitPairTable[static_cast<std::size_t>(a - 'a')] >> (b - 'a') & 1u) != 0;
}

// Takes off a plural or possessive s and returns 0 for none, 2 after c, f, k, p or t ("cats"),
// else 1 ("dogs"). Words in "us" and "ss" keep theirs. MarkLetters puts the s back when given a
// result other than 0.
int StripPluralSuffix(aLetterToSoundWord& w) {
  int g = 0;
  const int last = w.last();
  if (w.at(last) == 's' && w.at(last - 1) != 'u' && w.at(last - 1) != 's') {
    w.truncate(last);
    if (w.at(w.last()) == '\'') w.truncate(w.last());
    g = IsOneOf(w.at(w.last()), "cfkpt") ? 2 : 1;
  }
  // This turns "ponies", by now "ponie", into "pony", but also applies where no s was taken:
  // "movie" becomes "movy".
  if (w.length >= 2 && w.at(w.last() - 1) == 'i' && w.at(w.last()) == 'e') {
    w.truncate(w.last());
    w.set(w.last(), 'y');
  }
  return g;
}

void MarkIonEndings(aLetterToSoundWord& w) {
  const int last = w.last();
  for (int q = 0; q < last - 2;) {
    if (!IsOneOf(w.at(q), "aeiou") || IsOneOf(w.at(q + 1), "aehiouwxy|")) {
      ++q;
      continue;
    }
    // r moves past the first letter of "th", or of a consonant with "ri", so that r + 2 is where
    // the ending's vowel should stand. In "nation" q and r are 1, "io" follows the t, and the a
    // becomes a marked A.
    int r = q;
    if (w.at(q + 1) == 't' && w.at(q + 2) == 'h') ++r;
    if (w.at(r + 2) == 'r' && w.at(r + 3) == 'i' && IsOneOf(w.at(r + 1), "bcdfgkpt")) ++r;
    if ((IsOneOf(w.at(r + 2), "ie") && IsOneOf(LowerLetter(w.at(r + 3)), "aou")) ||
        (w.at(r + 2) == 'i' && w.at(r + 3) == 'e' && w.at(r + 4) == 'n')) {
      if (IsOneOf(w.at(q), "aeou")) w.set(q, Latin1UpperCase(w.at(q)));
      MarkStressedVowel(w, q);
    }
    q = r + 1;
  }
  // A u before one consonant, or a stop or f with r, and then a vowel is long: "music" gives
  // "mUsic", "putrid" gives "pUtrid".
  for (int q = 0; q < last - 1;) {
    if (w.at(q) != 'u' || IsOneOf(w.at(q - 1), "aeiou") || IsOneOf(w.at(q + 1), "aeiouwxy")) {
      ++q;
      continue;
    }
    const int r = w.at(q + 2) == 'r' && IsOneOf(w.at(q + 1), "bcdfgkpt") ? q + 1 : q;
    if (IsOneOf(LowerLetter(w.at(r + 2)), "aeiouy")) w.set(q, 'U');
    q = r + 1;
  }
  // An opening y is a consonant and is stepped over. The first vowel, if i or y before a, o or u,
  // is long: "dial" gives "dIal".
  int s = w.at(0) == 'y' ? 1 : 0;
  while (s < last && !IsVowelLetter(w.at(s))) ++s;
  if (IsOneOf(w.at(s), "iy") && IsOneOf(w.at(s + 1), "aou")) w.set(s, Latin1UpperCase(w.at(s)));
}

// The first fitting ending from the left wins. A vowel before a closed "ct" is marked itself
// ("predict"); an "ic" marks a vowel further left.
void MarkIcStress(aLetterToSoundWord& w) {
  const int last = w.last();
  for (int q = 0; q < last; ++q) {
    if (w.at(q + 1) != 'c') continue;
    if (IsOneOf(w.at(q), "aeiou") && w.at(q + 2) == 't' && (q >= last - 2 || !IsOneOf(w.at(q + 3), "aeiouy"))) {
      w.setMark(q, 3);
      return;
    }
    if (w.at(q) == 'i' && (q >= last - 1 || !IsOneOf(LowerLetter(w.at(q + 2)), "eiuh"))) {
      // The search starts two letters back, past the consonant: in "magic" q is 3 and the a at 1
      // is marked. With no vowel there, the scan goes on.
      for (int k = q - 2; k >= 0; --k)
        if (IsVowelLetter(w.at(k))) {
          w.setMark(k, 3);
          return;
        }
    }
  }
}

// Works from the end inwards, with s as the last letter of what remains. Insertions fall after s,
// so s stays valid: "carelessness" becomes "careless|ness", then "care|less|ness".
void MarkSuffixesAndFinalE(aLetterToSoundWord& w) {
  int s = w.last();
  // An open syllable before one of the open-syllable endings is long.
  int p = MatchReversedSuffix(w, openSyllableSuffixes, w.last());
  if (p != w.last()) {
    const int v = VowelBeforeConsonant(w, p);
    // Only the word's first vowel qualifies: "total" gives "tOtal". A doubled consonant, as in
    // "apple", yields no vowel and falls through to the suffixes.
    if (v >= 0 && !HasVowelLetterIn(w, 0, v - 1)) {
      MakeLong(w, v);
      return;
    }
  }
  for (p = MatchReversedSuffix(w, boundarySuffixes, s); p != s; p = MatchReversedSuffix(w, boundarySuffixes, s)) {
    InsertBoundary(w, p + 1);
    s = p;
  }
  p = MatchReversedSuffix(w, learnedSuffixes, s);
  if (p != s) {
    InsertBoundary(w, p + 1);
    return;
  }
  p = MatchReversedSuffix(w, finalE, s);
  if (p != s) {
    // The e belongs to an "ee" cut by the suffix: "agreed" is "agree|d" with s on the first e.
    if (w.at(p + 2) == 'e') return;
    InsertBoundary(w, p + 1);
    s = p;
  }
  // A stem whose only vowel is its last letter has it long: "be|ing" gives "bE|ing".
  if (IsOneOf(w.at(s), "eiuy") && !HasVowelLetterIn(w, 0, s - 1)) {
    w.set(s, Latin1UpperCase(w.at(s)));
    return;
  }
  const char after = w.at(s + 1) == '|' ? w.at(s + 2) : w.at(s + 1);
  if (!IsOneOf(after, "aeio")) return;
  const int v = VowelBeforeConsonant(w, s);
  if (v < 0) return;
  const int c = v + 1;
  // "image" keeps its a as it is, while "page", with no earlier vowel, gives "pAge|".
  if (IsOneOf(w.at(c), "cg") && HasVowelLetterIn(w, 0, v - 1)) return;
  // Likewise the i of "active" stays, but that of "drive" becomes long.
  if (w.at(c) == 'v' && w.at(v) == 'i' && IsOneOf(w.at(v - 1), "cst") && HasVowelLetterIn(w, 0, v - 1)) return;
  // Done before MakeLong, which may decline: "breathe" gives "breaTHe|" with its vowels unchanged.
  if (w.at(c) == 't' && w.at(c + 1) == 'h') {
    w.set(c, 'T');
    w.set(c + 1, 'H');
  }
  MakeLong(w, v);
}

// Finds a silent e inside a compound: "homework" gives "hOme|work". It needs the boundaries of
// MarkSuffixesAndFinalE, which stop the search for a following vowel.
void MarkInternalE(aLetterToSoundWord& w) {
  const int last = w.last();
  for (int q = 3; q < last - 2; ++q) {
    if (w.at(q) != 'e' || IsSplitPair(w.at(q + 1), w.at(q + 2))) continue;
    // A consonant with "le", as in "kettledrum", which gives "kettle|drum"; no vowel is
    // lengthened.
    if (q > 4 && HasVowelBeforeBoundary(w, q + 1, "aeiouy|", last) && w.at(q - 1) == 'l' &&
        IsOneOf(w.at(q - 2), "bdfgkpt") && IsOneOf(w.at(q - 3), "bcdfgmnprst")) {
      InsertBoundary(w, q + 1);
    } else if (HasVowelBeforeBoundary(w, q + 1, "aeinoruy|", last) && !IsOneOf(w.at(q - 1), "aehiouwxy") &&
               IsOneOf(w.at(q - 2), "aiouyU") && !IsOneOf(w.at(q - 3), "aeiu")) {
      // After an o the vowel is part of a pair and stays, but the boundary still goes in:
      // "house|work".
      if (w.at(q - 3) != 'o') w.set(q - 2, Latin1UpperCase(w.at(q - 2)));
      InsertBoundary(w, q + 1);
    } else {
      // The first e that fits neither case ends the whole pass, not just this step.
      return;
    }
  }
}

// The letter before is lowered because earlier passes may have capitalised it: "mUsic" gives
// "mUSic". An m may follow too, as in "prism".
void MarkVoicedS(aLetterToSoundWord& w) {
  const int last = w.last();
  for (int p = 1; p < last; ++p)
    if (w.at(p) == 's' && IsOneOf(LowerLetter(w.at(p - 1)), "aeiou") && IsOneOf(w.at(p + 1), "aeimouUy"))
      w.set(p, 'S');
}

// The order counts: later passes read the capitals and boundaries left by earlier ones.
void MarkLetters(aLetterToSoundWord& w, int pluralSuffix) {
  MarkIonEndings(w);
  MarkIcStress(w);
  MarkSuffixesAndFinalE(w);
  MarkInternalE(w);
  MarkVoicedS(w);
  // Added only now, so that the passes above match endings on the singular.
  if (pluralSuffix != 0) w.append('s');
  AssignLetterStress(w);
}
