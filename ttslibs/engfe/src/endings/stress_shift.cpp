// The stress step of joining an ending: class-4 endings first settle their
// class, then the weight of the syllable before the ending decides whether
// the stress moves back one syllable, a two-letter vowel read as one is
// split, the primary stress is placed, and the stressed vowel and the
// consonants at the join are revised (stress_shift_vowels.cpp).
#include <algorithm>
#include <cstring>
#include <iostream>

#include "endings/stress_shift_helpers.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"

using namespace stressShift;

namespace {

constexpr uint32_t pronouncerTrace = 0x40000;
constexpr int noRetraction = 0;
constexpr int retraction = 1;
// Unlike noRetraction, this verdict makes ending2 return true at once, so neither the hiatus split
// nor the stress placement runs.
constexpr int cancelled = -1;

}  // namespace

// Returns false when the join must be refused and true otherwise, which includes the early exits
// that skip stress placement. The steps hand their results on through shared state: the class in
// join.endingClass, the retraction in bit 0x100000 of word.candidateFlags, and positions in the
// syllables table, which must match the text after an edit.
bool aMorphologicalPronouncer::ending2() {
  const bool trace = traces(pronouncerTrace);
  const auto leave = [&](bool result) {
    if (trace) std::cerr << "[engartic.ending2] EXITING endi2" << std::endl;
    return result;
  };
  if (trace) std::cerr << "[engartic.ending2] 32" << std::endl;
  greekRootField = word.rootTags[0] == '-';
  const bool classFour = join.endingClass == 4;
  if (classFour) {
    bool done = false;
    // The class comes back as 0 or 3. With 0, done is set and the stress steps are skipped; with
    // 3, the weighing below decides, as for an ending that came in as class 3.
    if (!shiftClassFour(done)) return leave(false);
    if (done) return leave(true);
  }
  if (join.endingClass == 3 || join.endingClass == 4) {
    if (trace) std::cerr << "[engartic.ending2] 40" << std::endl;
    const int n = syllables.count;
    word.candidateFlags |= 0x100;
    const aPronunciationCandidate& P = *pronunciationPointer;
    const bool afterPrefix = P.parts >= 2 && (P.part[static_cast<size_t>(P.parts - 1)].c == 'p' ||
                                              P.part[static_cast<size_t>(P.parts - 1)].m == '+');
    // For a Greek root behind a prefix part the full syllable count becomes stressable, so a short
    // root is not stopped by the test for a single syllable below.
    if (word.partLetterStart != 1 && word.rootTags[0] == '-' && afterPrefix) join.stressableSyllables = n;
    // With one stressable syllable the stress has nowhere to move, so the weighing is skipped and
    // the ending goes on as class 1.
    if (join.stressableSyllables <= 1) {
      join.stressTarget = n;
      join.endingClass = 1;
    } else {
      // A stem with one syllable after its prefix holds its stress unweighed: n = 3 with two
      // prefix syllables leaves 1.
      const int weight = n - join.prefixSyllables == 1 ? noRetraction : weighStress();
      if (weight == cancelled) return leave(true);
      if (weight == retraction) word.candidateFlags |= 0x100000;
      if (attempt.changeCounter != 0 && markKindOf(weight == retraction ? n - 1 : n) == 1) ++join.keptStress;
      if (weight != retraction) join.endingClass = 1;
    }
  }
  // The flag is read rather than the weight, because endings of other classes arrive here without
  // having been weighed.
  const bool retracted = (word.candidateFlags & 0x100000) != 0;
  // Without retraction the stress lands on the last syllable, so a hidden vowel pair must become
  // two syllables before placeStress takes its target from the count.
  if (!retracted) {
    if (trace) std::cerr << "[engartic.ending2] 42" << std::endl;
    if (!splitHiatus()) return leave(false);
  }
  if (trace) std::cerr << "[engartic.ending2] 44" << std::endl;
  placeStress(retracted);
  if (trace) std::cerr << "[engartic.ending2] 47" << std::endl;
  reviseStressedVowel(retracted, classFour);
  if (trace) std::cerr << "[engartic.ending2] 49" << std::endl;
  changeJoinConsonants(retracted);
  return leave(true);
}

// Settles a class-4 ending as class 0 (done, the stress steps are skipped) or class 3 (to be
// weighed), and revises the stem's last consonant on the way. It returns false only for the
// one-syllable refusal near its end.
bool aMorphologicalPronouncer::shiftClassFour(bool& done) {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  // L[E - 1] is therefore the ending's first letter and L[E - 2] the stem's last: "critic" + "ise"
  // gives E = 7.
  const int E = word.currentEndingStart;  // 1-based
  const int pts = attempt.partTextStart;
  if (std::strchr(word.rootTags, 'g') != nullptr) {
    join.endingClass = 0;
    done = true;
    return true;
  }
  // The "g" of "log" and "phag" softens before "i", "e" or "y". It must be the very last character
  // of the text, so a trailing boundary blocks the change.
  const int last = LastPhoneme(t);
  if (last >= 1 && MatchBackward("og|>g|Ag|ag", t, last) != 0 && last == static_cast<int>(std::strlen(t)) - 1 &&
      lettersBeforeEndingEndIn("log|phag") && endingBeginsWith("i|e|y"))
    t[last] = 'J';
  int groupStart = 0, groupEnd = 0;
  const bool hasGroup = LastVowelGroup(L, E - 1, groupStart, groupEnd);
  // The match runs across the join: in "criticise" the stem's last vowel group is its second "i",
  // the letters from there read "icis", and the final "k" becomes "s".
  if (last >= 0 && t[last] == 'k' && hasGroup && Begins("icis|iciz", L, groupStart)) t[last] = 's';

  const int n = syllables.count;
  const int stressable = join.stressableSyllables;
  constexpr std::string_view greekStems =
      "manc|pod|phag|log|graph|rraph|taph|soph|cryph|glyph|phil|cul|phyl|gam|drom|som|stom|phan|gen|sthen|chron|"
      "phon|gyn|ocop|trop|vor|saur|crat|mat|stat";
  // The position of a match here picks the sound the text must end in from the parallel list
  // below, so both lists must keep the same order: "pin" is number 5 and needs "pIn".
  constexpr std::string_view icStems = "ic|thet|atin|phin|pin|vin";
  const int icStem = E >= 2 ? MatchBackward(icStems, L, E - 2) : 0;
  if ((word.rootTags[0] == '-' && word.rootTags[1] == '*') ||
      (lettersBeforeEndingEndIn(greekStems) && endingBeginsWith("a|i|o"))) {
    // A Greek morph: the stress goes to its last syllable, opened by "&".
    greekRootField = true;
    if (n >= 1) {
      int c = syllables.syllable[static_cast<size_t>(n)].onset;
      if (IsTalvoBoundary(t[c])) ++c;
      if (IsTalvoConsonant(t[c])) {
        if (c > 0 && IsTalvoSyllableMark(t[c - 1])) {
          // A mark at the start of the text or part is overwritten in place; elsewhere it is
          // deleted, and c moves down with the consonant it points at.
          if (c - 1 == 0 || c - 1 == pts) t[c - 1] = '-';
          else if (editStressText(c - 1, c, "")) --c;
        }
        if (editStressText(c, c, "&")) rescanStressText();
      }
    }
    // Read after the edit, so that the target uses the count left by rescanStressText.
    join.stressTarget = syllables.count;
    setRootWeight('L');
    join.endingClass = 3;
    join.singlePart = true;
  } else if (icStem != 0 && TextEndsWith(t, Alternative("ik|TEt|&tin|fEn|pIn|vIn", icStem)) && stressable > 1 &&
             !lettersBeforeEndingEndIn("fric|ndic|plic|ratin")) {
    join.endingClass = 3;
    setRootWeight('L');
  } else if (stressable >= 2 && lettersBeforeEndingEndIn("vocativ|vocator|indicativ|indicator")) {
    join.endingClass = 3;
    // weighStress turns 'L' into retraction and 'H' into none, so "vocator" moves its stress back
    // and "vocativ" holds it.
    setRootWeight(lettersBeforeEndingEndIn("ator") ? 'L' : 'H');
  } else if (stressable == 1 && word.partLetterStart == 4 && Begins("con|dis|pro", L, 0) &&
             !Begins("dole|tinge|verge|pens|pers|pose|posa", L, 3)) {
    // The root alone cannot carry the shift: the prefix lends a syllable
    // and gives up its stress.
    ++join.stressableSyllables;
    setRootWeight('L');
    // The text "kon" with a primary mark becomes "-k~n", while "dis" keeps its vowel and loses
    // just the mark.
    if (std::strncmp(t, "\"kon", 4) == 0) {
      t[0] = '-';
      t[2] = '~';
    } else if (std::strncmp(t, "\"dis", 4) == 0) {
      t[0] = '-';
    }
    rescanStressText();
  }
  // A class still at 4 means that no rule above claimed the stem. The "-ise" and "-ism" test below
  // can still raise it to 3.
  if (join.endingClass == 4) join.endingClass = 0;

  // The count is taken again because the edits above may have added a syllable.
  const int nn = syllables.count;
  if (endingBeginsWith("is|iz") && (IsVowelLetter(L[E + 1]) || endingBeginsWith("ism")) &&
      lettersBeforeEndingEndIn("ic|xid|nym|rgan|latin|otin|omer")) {
    join.endingClass = 3;
    // The stem's "at" must be unstressed for the weight to fall.
    const bool unstressedAt = nn >= 1 && t[syllables.syllable[static_cast<size_t>(nn)].onset] != '"';
    if ((hasGroup && groupStart >= 1 && L[groupStart - 1] == 'o') ||
        (lettersBeforeEndingEndIn("at") && (TextEndsWith(t, "At") || TextEndsWith(t, "it")) && unstressedAt))
      setRootWeight('L');
  } else if (markKindOf(nn) == 3 && IsTalvoSyllableMark(endingBuffer.text[endingBuffer.body])) {
    join.retractionTarget = nn;
  }

  if (nn < 4 || endingBeginsWith("er|or|in|is|iz|y")) {
    if ((word.candidateFlags & 0x40000) != 0) {
      if (syllables.markPattern == 49) {
        if (traces(pronouncerTrace))
          std::cerr << "[engartic.ending2] T => C not allowed on 1 - syllable word" << std::endl;
        return false;
      }
      const int p = LastPhoneme(t);
      // Letter E - 2 is the stem's last, so this is a stem in "c" before "y" or "ie", whose final
      // sound is written "s".
      if (p >= 0 && Begins("cy|cie", L, E - 2)) t[p] = 's';
    }
  } else {
    // Looks for a kind-2 syllable among the last three with nothing but kind 3 after it: kinds 2,
    // 3, 3 at the end of five syllables give to = 3.
    int to = 0;
    if (markKindOf(nn) == 2) to = nn;
    else if (markKindOf(nn - 1) == 2 && markKindOf(nn) == 3) to = nn - 1;
    else if (markKindOf(nn - 2) == 2 && markKindOf(nn - 1) == 3 && markKindOf(nn) == 3) to = nn - 2;
    if (to != 0) {
      // The part's old primary marks are lowered first, so that the one inserted next stands
      // alone.
      for (char* c = t + pts; *c != '\0'; ++c)
        if (*c == '"') *c = '.';
      int end = static_cast<int>(std::strlen(t));
      insertStressMark(syllables.syllable[static_cast<size_t>(to)].vowel, end, '"');
      rescanStressText();
    }
  }
  done = join.endingClass == 0;
  return true;
}

// The root tag, which setRootWeight may just have supplied, outranks the sound of the stem; the
// vowel rules run when it is none of these three.
int aMorphologicalPronouncer::weighStress() {
  switch (word.rootTags[0]) {
    case 'L': return retraction;
    case 'H': return noRetraction;
    case 'I': return cancelled;
    default: return retractionByVowel();
  }
}

// The usual answer is to retract. It is cancelled when more than two syllables can carry stress
// and the one before the last is unstressed and spelt with a listed vowel sequence. The early
// return for n < 2 also keeps the index n - 1 at 1 or more.
int aMorphologicalPronouncer::generalRetraction() const {
  const int n = syllables.count;
  if (join.stressableSyllables <= 2 || n < 2) return retraction;
  const aSyllableEntry& before = syllables.syllable[static_cast<size_t>(n - 1)];
  if (before.stress != 0) return retraction;
  return Begins("eral|ial|ian|ibal|imal|ital|imate|onal|orite|ual|ular", word.letters, before.letterVowel) ? cancelled
                                                                                                          : retraction;
}

// Weighs the last syllable by its vowel and what follows it: names first, then closed syllables,
// then stressed ones, then unstressed ones by the number of sounds after the vowel. The order
// matters, since later tests rely on the earlier cases having returned.
int aMorphologicalPronouncer::retractionByVowel() {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  const int n = syllables.count;
  const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(n)];
  const int v = s.vowel;
  const char V = t[v];
  const int tl = s.letterVowel;
  const int sl = s.letter;
  const int stressable = join.stressableSyllables;
  const int priorStress = n >= 2 ? syllables.syllable[static_cast<size_t>(n - 1)].stress : 0;
  const bool priorStressed = priorStress == 3 || priorStress == 4;
  const bool marked = IsStressMark(t[s.onset]);
  const uint32_t endingFlags = EndingsTable::Entry(word.currentEnding).flags;
  // Counts the sounds from the vowel to the end of the text, boundaries left out: "st" gives after
  // = 2 and next = 's'.
  int after = 0;
  char next = '\0';
  for (const char* c = t + s.vowelEnd; *c != '\0'; ++c)
    if (!IsTalvoBoundary(*c)) {
      if (after++ == 0) next = *c;
    }

  if (word.capitalised && s.letterVowelEnd - tl == 1) return retraction;
  if ((endingFlags & endingFlag::nameClassThree) != 0)
    return after == 0 || (after <= 1 && IsVowelLetter(L[word.currentEndingStart - 1])) ? retraction : noRetraction;
  // One sound spelt with a double letter also closes the syllable, so a stem in "ll" counts as
  // heavy although after is 1.
  const bool closed = after >= 2 || (after == 1 && Begins("sc|ss|ll|tt|zz", L, s.letterVowelEnd));
  if (closed) {
    if ((word.candidateFlags & 0x400000) != 0) return cancelled;
    switch (V) {
      case '&':
        // "govern" ends in "rn" and "ern", but "vern" lifts the exclusion and it retracts;
        // "modern" has no such exception and holds.
        if (stemEndsIn("ll|emn|umn|rn|rd|chant") && !(stemEndsIn("eal|ern|cill") && !stemEndsIn("end|vern")))
          return retraction;
        // The offset 4 skips "ment": "augmentative" has "ative" there and holds its stress, while
        // "elementary" may retract.
        if (Begins("mentar|mentat", L, sl) && stressable > 1 && priorStressed && !Begins("ative|atori|atory", L, sl + 4))
          return generalRetraction();
        return noRetraction;
      case 'e':
        return Begins("mentar", L, sl) && stressable > 1 && priorStressed ? generalRetraction() : noRetraction;
      case 'i':
        return !marked && !stemEndsIn("cil") ? generalRetraction() : noRetraction;
      case '~':
        return generalRetraction();
      default:
        return noRetraction;
    }
  }
  if (t[s.onset] == '"') {
    if (V == 'R' || t[v + 1] == 'R' || t[v + 1] == 'r') return noRetraction;
    // In a stressed light syllable the lower-case vowels give up the stress freely, while the
    // other listed ones do so just for certain spellings, such as 'U' in "repute".
    switch (V) {
      case '>': return Begins("oran", L, tl) ? retraction : noRetraction;
      case 'E': return Begins("ete", L, tl) && !Begins("cete", L, tl - 1) ? retraction : noRetraction;
      case 'I': return stemEndsIn("ide|mire|spire") ? retraction : noRetraction;
      case 'O': return stemEndsIn("note") ? retraction : noRetraction;
      case 'U': return stemEndsIn("repute") ? retraction : noRetraction;
      case 'a': case 'e': case 'i': case 'o': case 'u': return retraction;
      default: return noRetraction;
    }
  }
  if (after == 1 && next == 'n') return Begins("ern", L, tl) ? noRetraction : generalRetraction();
  if (after == 1) {
    switch (V) {
      case '>': return Begins("phore|vore|tor|gor", L, sl) ? retraction : noRetraction;
      case 'A': return Begins("ate", L, tl) && t[s.onset] == '.' ? retraction : noRetraction;
      case 'I':
        return (endingBeginsWith("an|en") && stemEndsIn("incide|cognise|cognize")) || stemEndsIn("xide") ? retraction
                                                                                                           : noRetraction;
      case 'O': return stemEndsIn("bole|cole|dole|sole") ? retraction : noRetraction;
      case 'U': return stemEndsIn("ibute|xecute") || next == 'l' || next == 'J' ? retraction : noRetraction;
      case 'a':
        // The one case here that edits the text: the vowel before the mark is about to be
        // stressed, so "E.ak" becomes "I.ak".
        if (stemEndsIn("iac") && v >= 2 && t[v - 2] == 'E') {
          t[v - 2] = 'I';
          return retraction;
        }
        return noRetraction;
      case 'e': return Begins(".ped", t, s.onset) ? retraction : noRetraction;
      case 'o': return Begins(".pod", t, s.onset) ? retraction : noRetraction;
      case 'i':
        if (!marked && stressable > 1 && priorStressed) return generalRetraction();
        if (!(sl >= 0 && MatchBackward("dival", L, sl) != 0) && !Begins("icia|ival", L, tl) && stressable > 2 &&
            priorStress == 0)
          return generalRetraction();
        return Begins("nym", L, sl) || Begins("amid", L, sl - 1) ? retraction : noRetraction;
      case '~': return generalRetraction();
      default: return noRetraction;
    }
  }
  if (after == 0 && t[s.vowelEnd - 1] == 'R') return generalRetraction();
  if (after == 0) {
    // With no sound after the vowel, a vowel outside these three cancels the step instead of
    // holding the stress.
    switch (V) {
      case 'E': return stemEndsIn("ee") ? cancelled : retraction;
      case 'I': return (word.candidateFlags & 0x200000) != 0 || stemEndsIn("y") ? cancelled : retraction;
      case 'U': return marked && !stemEndsIn("idue|inue") ? noRetraction : retraction;
      default: return cancelled;
    }
  }
  return noRetraction;
}

// Splits a two-letter vowel group that is read as one weak vowel, then parses the stem again
// whether or not anything was split. For "ia" read as "&", one character becomes "E.a" and the
// syllable count must be rebuilt.
bool aMorphologicalPronouncer::splitHiatus() {
  char* t = pronunciationPointer->text;
  const char* L = word.letters;
  const int n = syllables.count;
  int groupStart = 0, groupEnd = 0;
  if (n >= 1 && LastVowelGroup(L, join.stemEndBound, groupStart, groupEnd) && groupEnd - groupStart == 2) {
    const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(n)];
    const int v = s.vowel;
    if (s.vowelEnd - v == 1 && InSet("&~i", t[v])) {
      // "ui" and "uo" stay as they are read.
      std::string_view split;
      switch (MatchForward("eo|io|ia|eal|ean|ear|ui|ua|uo", L, groupStart).number) {
        case 1: case 2: split = v >= 1 && Begins("y&r", t, v - 1) ? "E.>" : "E.o"; break;
        case 3: split = "E.a"; break;
        case 4: case 5: split = "E\"a"; break;
        case 6: t[v] = 'i'; break;
        case 8: split = "U.a"; break;
        default: break;
      }
      if (!split.empty() && editStressText(v, v + 1, split)) rescanStressText();
    }
  }
  const int end = static_cast<int>(std::strlen(t));
  // A failed parse refuses the join only while changeCounter is 0.
  if (parseWord(0, join.stemEndBound, attempt.partTextStart, end, 0, 41) == 0 && attempt.changeCounter == 0) {
    if (traces(pronouncerTrace)) std::cerr << "engartic.ending2  QUITTING; PARSWD FAILED -  call " << 41 << std::endl;
    return false;
  }
  return true;
}

void aMorphologicalPronouncer::placeStress(bool retracted) {
  char* t = pronunciationPointer->text;
  const int n = syllables.count;
  // An ending that opens with its own primary stress needs none on the stem, and join.stressTarget
  // then keeps its earlier value.
  if (endingBuffer.text[endingBuffer.body] == '"' || n == 0) return;
  // Retraction from n = 3 gives 2; the lower bound keeps a one-syllable stem at 1.
  const int target = std::max(1, retracted ? n - 1 : n);
  join.stressTarget = target;
  int primary = 0;
  // The old primary must be noted before the marks are demoted, as the reduction further down
  // compares it with the target.
  for (int i = 1; i <= n && primary == 0; ++i)
    if (syllables.syllable[static_cast<size_t>(i)].stress == 4) primary = i;
  join.primaryStressSyllable = primary;
  const int pts = attempt.partTextStart;
  int end = static_cast<int>(std::strlen(t));
  parseWord(0, join.stemEndBound, pts, end, 0, 42);
  if (primary != target && pts < end) {
    DemoteStressMarks(t + pts, end - pts);
    rescanStressText();
  }
  // The search starts one past the body because its first character was already tested above. If
  // the ending has a primary stress further on, the stem's new mark is "." instead, so the two do
  // not compete.
  const char* ownPrimary = std::strchr(endingBuffer.text + endingBuffer.body + 1, '"');
  const bool laterPrimary = ownPrimary != nullptr && ownPrimary < endingBuffer.text + endingBuffer.end;
  const aSyllableEntry& s = syllables.syllable[static_cast<size_t>(target)];
  const char V = t[s.vowel];
  if (InSet(talvoClass::reducible, V) && V != 'i' && !IsStressMark(t[s.onset]))
    penalize("ending2", word.capitalised ? 20 : 8, ":  promoting schwa to full vowel");
  // A "_" morph boundary ahead of the syllable before the new stress is
  // written as the plain "-".
  if (target >= 2) {
    const int m = syllables.syllable[static_cast<size_t>(target - 1)].mark;
    if (m >= 0 && t[m] == '_') t[m] = '-';
  }
  end = static_cast<int>(std::strlen(t));
  if (insertStressMark(s.vowel, end, laterPrimary ? '.' : '"')) rescanStressText();
  parseWord(0, join.stemEndBound, pts, end, 0, 43);
  const std::string_view endingSpelling = EndingsTable::Entry(word.currentEnding).spelling;
  // The stress has moved one syllable to the right, as from 1 to 2 in "stable", "stability", so
  // the syllable it left may weaken.
  if (primary >= 1 && primary == target - 1 && (endingSpelling.starts_with('i') || endingSpelling.starts_with("sk"))) {
    reduceBeforeShiftedStress(primary);
    parseWord(0, join.stemEndBound, pts, static_cast<int>(std::strlen(t)), 0, 43);
  }
  if (join.pendingStressTarget >= 1) {
    reduce(join.pendingStressTarget, 1);
    parseWord(0, join.stemEndBound, pts, static_cast<int>(std::strlen(t)), 0, 431);
  }
}
