// The path pronouncer's "P": joins the current part to the parts before it,
// repairing the sounds across the join and scoring the compound.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <utility>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/syllable_table.h"
#include "morphology/path_pronouncer.h"
#include "morphology/pronouncer_letters.h"

using namespace pathPronouncer;

namespace {

void Trace(bool on, const char* text) {
  if (on) std::cerr << "[engartic.nounce2] " << text << std::endl;
}

}  // namespace

char aMorphologicalPronouncer::joinPart() {
  const bool trace = traces(pathPronouncer::trace);
  aPronunciationCandidate& P = *pronunciationPointer;
  const char* L = word.letters;
  const int start = word.partLetterStart;
  const int n = PartCount(P);
  const int letterEnd = std::clamp(attempt.position - 1, 1, std::max(1, word.length));
  const int oldTextStart = attempt.partTextStart;
  parseWord(1, letterEnd, 0, P.length, 0, 0);
  char parsed[pronouncer::candidateTextSize];
  std::memcpy(parsed, P.text, sizeof parsed);
  const int parsedLength = P.length;

  // 1. A name repeats a phoneme across the join: one copy goes.
  if (word.capitalised) {
    const int first = FirstPhoneme(P, attempt.partTextStart);
    const int last = LastPhoneme(P, attempt.partTextStart);
    if (first >= 0 && last >= 0 && P.text[first] == P.text[last]) {
      penalize("nounce2", 20, ":  Duplicate phoneme across compd boundary");
      const int before = LastPhoneme(P, last);
      if (!IsTalvoConsonant(P.text[last]) || (before >= 0 && InSet(talvoClass::checkedVowels, P.text[before]))) {
        EraseAt(P, first);
      } else if (EraseAt(P, last)) {
        --attempt.partTextStart;
      }
    }
  }

  // 2, 3. Consonants across the join; then the parse and the syllables again.
  joinConsonants();
  // The parse is the same as long as the text is.
  if (P.length != parsedLength || std::memcmp(parsed, P.text, sizeof parsed) != 0)
    parseWord(1, letterEnd, 0, P.length, 0, 0);
  scanSyllablesFrom(attempt.partTextStart, P.length);

  // 4. A nasal doubled by the join after "k&", "k~" or "ko" is said once.
  int at = attempt.partTextStart;
  const anEnding& ending = EndingsTable::Entry(join.lastAppliedEnding);
  if ((ending.flags & 0x8) != 0 && (ending.flags & 0x800000) == 0 && at > 3 && at <= P.length) {
    const char nasal = P.text[at - 1];
    const int next = FirstPhoneme(P, at);
    if ((nasal == 'm' || nasal == 'n') && next >= 0 && P.text[next] == nasal && P.text[at - 3] == 'k' &&
        InSet("&~o", P.text[at - 2])) {
      if (P.text[at - 2] == 'o' && EraseAt(P, at - 1)) {
        --attempt.partTextStart;
      } else if (P.text[at - 2] != 'o') {
        EraseAt(P, next);
      }
    }
  }

  // 5. Short words.
  const uint32_t firstFlags = n >= 2 ? partLineFlags[static_cast<size_t>(n - 1)] : 0;
  const uint32_t secondFlags = attempt.lineFlags;
  if (path.pendingPrefixEnd == 0 && ((secondFlags & (tagMorph | changedGroup)) == 0 || word.capitalised)) {
    if ((firstFlags & shortSlot) != 0 && (firstFlags & tagRight) == 0 && (secondFlags & tagOpenBrace) == 0) {
      if (start < 4) {
        Trace(trace, "NOU2 - Reject - first wd too short");
        return '\\';
      }
      penalize("nounce2", 20, ":  first word short");
    }
    if ((secondFlags & shortSlot) != 0 && (secondFlags & tagLeft) == 0 && (firstFlags & tagCloseBrace) == 0 &&
        word.length - start + 1 < 3 && !(word.capitalised && word.length < 9)) {
      Trace(trace, "NOU2 - Reject - second wd too short");
      return '\\';
    }
  }

  // 6. The spelling of names across the join.
  joinNameSpelling();

  // 7. Roots after "a" and "be"; two vowel letters after a name's prefix.
  at = attempt.partTextStart;
  const bool aRoot = (at == 2 && P.text[1] == '&') || (at == 3 && P.text[1] == 'b' && P.text[2] == 'i');
  if (aRoot && (secondFlags & tagLeft) == 0 && attempt.tagCount('<') == 0 &&
      !StartsWithAny("acc|acq|add|adj|aff|agg|all|app|ass|att", L, 0) && !StartsWithAny("abey|alumi|aquar|astigm", L, 0)) {
    const int stressable = CountStressable(P.text, at, P.length);
    if (stressable > 2) penalize("nounce2", 20 * (stressable - 2), ":  Long Root for a+ or be +");
  }
  if (word.capitalised && at == 2 && word.length >= 3 && IsVowelLetter(L[1]) && IsVowelLetter(L[2]))
    penalize("nounce2", 50, ":  V + V in prefix+ name");

  // 8, 9. Compound stress.
  joinStress();

  // 10. Names and common words from each other's parts; a preferred prefix.
  const bool firstName = (firstFlags & tagName) != 0;
  const bool secondName = (secondFlags & tagName) != 0;
  if (word.capitalised) {
    if (!(firstName && secondName)) penalize("nounce2", 15, ":  Name from compound with common");
  } else if (firstName ||
             (secondName && (start < 2 || MatchBackward("o'|mc|un|pro|anti|pre|post|sub|trans|intra|inter", L,
                                                          start - 2) == 0))) {
    penalize("nounce2", 60, ":  Common from compound with name");
  }
  if (HasTag(word.rootTags, '$')) penalize("nounce2", -15, ":  Preferred prefix");
  if (n >= 1) {
    partLineFlags[static_cast<size_t>(n)] = secondFlags;
    // Characters put in or taken out before the part moved its start.
    if (P.part[static_cast<size_t>(n)].p == oldTextStart) P.part[static_cast<size_t>(n)].p = attempt.partTextStart;
  }
  return 'V';
}

void aMorphologicalPronouncer::joinConsonants() {
  aPronunciationCandidate& P = *pronunciationPointer;
  const char* L = word.letters;
  const int start = word.partLetterStart;
  const int at = attempt.partTextStart;
  if (start < 2 || start > word.length) return;
  const int first = FirstPhoneme(P, at);
  if (IsConsonantLetter(L[start - 2]) && IsConsonantLetter(L[start - 1]) && first >= 0 && first + 1 < P.length &&
      IsTalvoVowel(P.text[first + 1])) {
    const aListMatch match = MatchForward("dm|ds|dv|gd|gf|km|sg|sm|st|shl|tv|wn|zb|zd|zm|1l", L, start - 2);
    if (match.number != 0) {
      // Both sets are as long as the list, so the alternative's number indexes them.
      static constexpr char begins[] = "_dddggksssstwzzz";
      static constexpr char beginsS[] = "_dddggksssStwzzz";
      static constexpr char follows[] = "_msvdfkgmtlvnbdml";
      const int k = match.number;
      if (first + 2 < P.length && (P.text[first] == begins[k] || P.text[first] == beginsS[k]) &&
          (P.text[first + 2] == follows[k] || P.text[first + 2] == 'l')) {
        EraseAt(P, first + 1);
        std::swap(P.text[first], P.text[first + 1]);
        penalize("nounce2", 20, ":  Deleting schwa in second wd");
      }
    } else if (const aListMatch pair = MatchPairForward("dz/z|ksh/S|tk/k|ks/s|tb/b|bh/h", L, start - 2, P.text, first);
               pair.number != 0) {
      if (InsertAt(P, first, "dktkth"[pair.number - 1])) penalize("nounce2", 20, ":  Inserting cons in second wd");
    } else if (MatchPairForward("hl/l|hr/r|hs/S|hs/s|hy/h|mh/m|ng/n|xh/k|xh/z", L, start - 2, P.text, first).number !=
               0) {
      penalize("nounce2", 40, ":  Problematic cons begin 2nd word");
    }
  }
  // A first word ending in a consonant and a syllabic "l".
  if (start >= 3 && L[start - 2] == 'l' && IsConsonantLetter(L[start - 3]) && L[start - 3] != 'r' && at >= 3 &&
      at <= P.length && IsTalvoConsonant(P.text[at - 3]) && P.text[at - 2] == 'l' && IsTalvoBoundary(P.text[at - 1])) {
    std::swap(P.text[at - 2], P.text[at - 1]);
    penalize("nounce2", 20, ":  Deleting schwa in first wd");
  }
}

void aMorphologicalPronouncer::joinNameSpelling() {
  aPronunciationCandidate& P = *pronunciationPointer;
  const char* L = word.letters;
  const int start = word.partLetterStart;
  if (!word.capitalised || start < 2 || start > word.length) return;
  int first = FirstPhoneme(P, attempt.partTextStart);
  int last = LastPhoneme(P, attempt.partTextStart);
  if (first < 0 || last < 0) return;
  if (IsVowelLetter(L[start - 2]) && IsVowelLetter(L[start - 1]) && IsTalvoVowel(P.text[last]) &&
      IsTalvoVowel(P.text[first]))
    penalize("nounce2", 30, ":   Unlikely double vowel");

  // A final "e" of the first word is said before a consonant.
  if (L[start - 2] == 'e' && !HasTag(attempt.rootTags, 'e')) {
    const bool syllabicLe =
        start >= 3 && L[start - 3] == 'l' && P.text[last] == 'l' && last >= 1 && InSet("&~", P.text[last - 1]);
    // After a short vowel and one consonant, or after a long "A", "E" or
    // "O" and consonants with no syllable mark between.
    int vowel = last;
    while (vowel > 0 && IsTalvoConsonant(P.text[vowel - 1])) --vowel;
    const bool said = last >= 1 && (InSet("aeiou&", P.text[last - 1]) || (vowel > 0 && InSet("AEO", P.text[vowel - 1])));
    if (!syllabicLe && !IsVowelLetter(L[start - 1]) && IsTalvoConsonant(P.text[last]) && said) {
      if (P.text[last] == 'J' && P.text[last - 1] != 'n') P.text[last] = 'g';
      if (InsertAt(P, last + 1, '&')) ++attempt.partTextStart;
    }
  }

  // A letter doubled across the join.
  if (L[start - 2] != L[start - 1]) return;
  first = FirstPhoneme(P, attempt.partTextStart);
  last = LastPhoneme(P, attempt.partTextStart);
  if (first < 0 || last < 0) return;
  if (IsTalvoConsonant(P.text[last]) &&
      (P.text[first] == P.text[last] || (P.text[last] == 'z' && P.text[first] == 's'))) {
    EraseAt(P, first);
  } else if (P.text[last] == 'R' && P.text[first] == 'r') {
    const bool vowelBefore = last >= 1 && IsTalvoVowel(P.text[last - 1]);
    if (vowelBefore && std::strchr(P.text + first + 1, 'R') == nullptr) {
      EraseAt(P, first);
    } else {
      penalize("nounce2", 60, ":  False double r");
    }
  }
}

void aMorphologicalPronouncer::joinStress() {
  aPronunciationCandidate& P = *pronunciationPointer;
  const int at = attempt.partTextStart;
  const int n = PartCount(P);
  const char* L = word.letters;
  if (path.pendingPrefixEnd > 1 && path.pendingPrefixEnd != at) {
    // The prefix waited for this word: the stress is the word's.
    DemoteStressMarks(P.text, std::min(at, P.length));
    const int end = path.pendingPrefixEnd;
    if (StartsWithAny("dis|non|re|un", L, 0) && end < P.length && IsTalvoSyllableMark(P.text[end])) EraseAt(P, end);
    completePendingPrefix();
  } else {
    if (CountSyllables(P.text, 0, P.length) == 1) {
      word.candidateFlags &= ~0x1u;
    } else if ((HasTag(word.rootTags, 'v') || HasTag(word.rootTags, '"')) &&
               !(word.rootTags[0] != '\0' && word.rootTags[1] == 'V' && HasTag(word.rootTags, 'n'))) {
      word.candidateFlags |= 0x1;
    }
    if (path.prefixCount == 0) {
      const uint32_t firstFlags = n >= 2 ? partLineFlags[static_cast<size_t>(n - 1)] : 0;
      const int syllables = CountSyllables(P.text, at, P.length);
      if (syllables > 2 && (firstFlags & tagRight) == 0 && (attempt.lineFlags & tagLeft) == 0 &&
          attempt.tagCount('<') == 0)
        penalize("nounce2", 20 * (syllables - 2), ":   2nd word long for compound");
    }
    if (path.prefixCount == 3 && StartsWithAny("dis", L, 0)) penalize("nounce2", 10, ":   di+s... ");
    moveRootStress();
    reduceJoinVowel();
  }

  // A prefix before the join: "dis" says its "s" once, "ko" is weak.
  const int start = word.partLetterStart;
  if (n >= 2 && P.part[static_cast<size_t>(n - 1)].c == 'p') {
    markPrefixByRoot();
    if (start == 3 && StartsWithAny("dis", L, 0) && !StartsWithAny("sat|seis|seiz|ser", L, 2)) {
      const int last = LastPhoneme(P, at);
      const int first = FirstPhoneme(P, at);
      if (last >= 0 && first >= 0 && P.text[last] == 's' && P.text[first] == 's' && EraseAt(P, last))
        --attempt.partTextStart;
    }
    const int k = FirstPhoneme(P, P.part[static_cast<size_t>(n - 1)].p);
    if (k >= 0 && k + 1 < attempt.partTextStart && P.text[k] == 'k' && P.text[k + 1] == 'o') P.text[k + 1] = '&';
  }

  // 9. A weak first vowel of the part opens a syllable; one primary stress:
  // a prefix or a stressed first part gives it up.
  Trace(traces(pathPronouncer::trace), "85");
  int vowel = attempt.partTextStart;
  while (vowel < P.length && !IsTalvoVowel(P.text[vowel])) ++vowel;
  if (vowel < P.length && InSet(talvoClass::reducible, P.text[vowel])) {
    const int onset = SyllableStart(P.text, vowel);
    if (!IsTalvoBoundary(P.text[onset]) && !(onset > 0 && IsTalvoBoundary(P.text[onset - 1])) &&
        InsertAt(P, onset, '-') && onset < attempt.partTextStart)
      ++attempt.partTextStart;
  }
  int primaries = 0;
  for (int i = 0; i < P.length; ++i) primaries += P.text[i] == '"';
  if (primaries < 2) return;
  const char firstClass = n >= 2 ? P.part[1].c : 0;
  const bool keepLast = firstClass == 'p' || firstClass == 'S';
  int seen = 0;
  for (int i = 0; i < P.length; ++i) {
    if (P.text[i] != '"') continue;
    ++seen;
    if (keepLast ? seen < primaries : seen > 1) P.text[i] = '.';
  }
}

namespace {

// The root's digit: the first one among its tags, else the one after them;
// -1 for none.
int RootStressDigit(const char* tags, int hint) {
  for (const char* t = tags; t != nullptr && *t != '\0'; ++t)
    if (*t >= '0' && *t <= '9') return *t - '0';
  return hint;
}

// The first syllable whose vowel lies at or after `at`; count + 1 for none.
int FirstSyllableFrom(const aSyllableTable& table, int at) {
  int k = 1;
  while (k <= table.count && table.syllable[static_cast<size_t>(k)].vowel < at) ++k;
  return k;
}

}  // namespace

// A stressed or Greek-morph root says by its digit how many syllables from
// the end keep the primary stress ("photo" + "graphy": the third); the
// syllables on both sides of the join then lose theirs.
void aMorphologicalPronouncer::moveRootStress() {
  aPronunciationCandidate& P = *pronunciationPointer;
  const int n = PartCount(P);
  if (n < 2 || !InSet("-\".", word.rootTags[0])) return;
  int keep = RootStressDigit(word.rootTags + 1, attempt.syllableHint);
  if (keep <= 0) return;
  if (StartsWithAny("ist|ude|ure", word.letters, attempt.position - 1)) keep = 1;
  const int letterEnd = std::clamp(attempt.position - 1, 1, std::max(1, word.length));
  if (parseWord(1, letterEnd, 0, P.length, 0, 0) == 0 || keep > syllables.count) return;
  const int target = syllables.count - keep + 1;
  const int first = FirstSyllableFrom(syllables, attempt.partTextStart);
  if (target < first && word.rootTags[0] == '-' && !HasTag(word.rootTags, 'C'))
    penalize("nounce2", 15, ":   Greek retractor ending on regular wd");

  // The primary stress goes to the target alone.
  const int oldLength = P.length;
  const int vowel = syllables.syllable[static_cast<size_t>(target)].vowel;
  DemoteStressMarks(P.text, P.length);
  if (!insertStressMark(vowel, P.length, '"')) return;
  if (P.length != oldLength && vowel < attempt.partTextStart) ++attempt.partTextStart;
  if (parseWord(1, letterEnd, 0, P.length, 0, 0) == 0) return;

  // The later syllable first: a mark it loses does not move the part start.
  for (const int k : {first, first - 1}) {
    if (k < 1 || k > syllables.count || k == target) continue;
    const int before = P.length;
    const bool ahead = syllables.syllable[static_cast<size_t>(k)].onset < attempt.partTextStart;
    reduce(k, 2);
    if (ahead) attempt.partTextStart -= before - P.length;
  }
}

// The prefix before the join is weak before a stressed root and keeps a
// light stress before a weak one.
void aMorphologicalPronouncer::markPrefixByRoot() {
  aPronunciationCandidate& P = *pronunciationPointer;
  const int n = PartCount(P);
  const int at = attempt.partTextStart;
  int mark = std::clamp(P.part[static_cast<size_t>(n - 1)].p, 0, std::max(0, at - 1));
  while (mark < at && !IsTalvoBoundary(P.text[mark])) ++mark;
  int rootMark = at;
  while (rootMark < P.length && !IsTalvoBoundary(P.text[rootMark])) ++rootMark;
  if (mark >= at || rootMark >= P.length) return;
  const char r = P.text[rootMark];
  if (r == '"') P.text[mark] = '-';
  else if (r == ',' || r == '.') P.text[mark] = '.';
}

// A stressed or Greek-morph root weakens the vowel that ends the word before
// it ("photo" + "graph"), unless the root begins with a vowel letter or
// "psy" and its digit does not ask for it (9).
void aMorphologicalPronouncer::reduceJoinVowel() {
  aPronunciationCandidate& P = *pronunciationPointer;
  const int n = PartCount(P);
  const int start = word.partLetterStart;
  if (n < 2 || P.part[static_cast<size_t>(n - 1)].c == 'p' || !InSet("-\".", word.rootTags[0])) return;
  if (attempt.syllableHint != 9 && StartsWithAny("a|e|i|o|u|psy", word.letters, start - 1)) return;
  const int vowel = LastPhoneme(P, attempt.partTextStart);
  if (vowel < 1 || !IsTalvoVowel(P.text[vowel]) || IsTalvoVowel(P.text[vowel - 1])) return;
  // The root's digit may have put the primary stress there.
  int mark = vowel - 1;
  while (mark > 0 && !IsTalvoVowel(P.text[mark]) && !IsTalvoBoundary(P.text[mark])) --mark;
  if (P.text[mark] == '"') return;
  char& v = P.text[vowel];
  if (v == 'E') {
    const int next = findClassCharacter(talvoClass::consonants.data(), P.text, vowel + 1, P.length);
    const bool front = next >= 0 && InSet("tdsyzCJS", P.text[next]) && !StartsWithAny("sO|sk|sp", P.text, next);
    v = front ? 'i' : '&';
  } else if (v == 'R') {
    if (vowel + 2 >= P.length || P.text[vowel + 2] != 'r') return;
    v = '&';
  } else {
    v = '&';
  }
  if (IsTalvoSyllableMark(P.text[vowel - 1]) && EraseAt(P, vowel - 1)) --attempt.partTextStart;
}
