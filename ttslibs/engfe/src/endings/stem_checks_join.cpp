// Whether the stem's spelling and pronunciation fit the join with its
// ending: compounds after a "]" word, a mute "e" kept or dropped, a final
// "y" deleted, and the doubling of a final consonant.
#include "endings/stem_checks.h"

#include <cstring>

#include "engfe/morphology/syllable_table.h"
#include "morphology/pronouncer_letters.h"

using namespace stemChecks;

namespace {

enum class aDoubling { expected, notExpected, noTest };

bool TextEndsWith(const char* text, int length, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  return length >= n && std::strncmp(text + length - n, tail, static_cast<size_t>(n)) == 0;
}

// Whether the stem's final consonant should be doubled before the ending.
aDoubling DoublingOf(const aMorphologicalPronouncer& p) {
  const aPronouncerWord& w = p.word;
  const aMorphologicalPronouncer::aStemCheck& c = p.stemCheck;
  const char* t = p.pronunciationPointer->text;
  const int length = p.pronunciationPointer->length;
  const int E = c.start;
  if (Letter(w, E) == 'l' && Letter(w, E + 1) == 'e' && (E + 2 > w.stemLength || Letter(w, E + 2) == 'r'))
    return aDoubling::noTest;
  if (IsConsonantLetter(Letter(w, E))) return aDoubling::notExpected;

  // The stem's final consonant run and the vowel group before it; a
  // doubled letter belongs to the ending's side.
  const int stemEnd = E - 1 - ((w.candidateFlags & doubledConsonant) != 0 ? 1 : 0);
  int runStart = stemEnd;
  while (runStart >= w.partLetterStart && IsConsonantLetter(Letter(w, runStart))) --runStart;
  ++runStart;
  const char final = Letter(w, stemEnd);
  // Only new words double an "x" ("vaxxed"); either spelling stands.
  if (final == 'x' && stemEnd == runStart) return aDoubling::noTest;
  if (stemEnd != runStart || !InSet("bdfglmnprstz", final)) return aDoubling::notExpected;
  int groupStart = runStart - 1;
  while (groupStart >= w.partLetterStart && IsVowelLetter(Letter(w, groupStart))) --groupStart;
  ++groupStart;
  if (groupStart < runStart && Letter(w, groupStart) == 'y') ++groupStart;
  const int group = runStart - groupStart;
  if (group == 2)
    return StartsWithAny("ai|eau|ia|ool|ua|ui", w.letters, groupStart - 1) ? aDoubling::noTest
                                                                             : aDoubling::notExpected;
  if (group != 1) return aDoubling::notExpected;

  const char last = t[length - 1];
  int k = length - 2;
  while (k >= 0 && IsTalvoBoundary(t[k])) --k;
  const char before = k >= 0 ? t[k] : '\0';
  if (InSet(talvoClass::longVowels, before) && !(before == 'O' && last == 'l')) return aDoubling::notExpected;
  if (final == 'l' || final == 'r') return aDoubling::noTest;
  if (c.stressMoving && !EndingBegins(c, "e")) return aDoubling::noTest;

  const int stress = p.syllables.count > 0 ? p.syllables.syllable[static_cast<size_t>(p.syllables.count)].stress : 0;
  if (stress <= 1) return TextEndsWith(t, length, "it") ? aDoubling::noTest : aDoubling::notExpected;
  if (stress <= 3) return aDoubling::noTest;
  return EndingBegins(c, "olog") || TextEndsWith(t, length, "at") ? aDoubling::noTest : aDoubling::expected;
}

// A stem of one short vowel letter and one consonant before a vowel ending,
// the consonant not doubled ("tak" + "en", "sat" + "ed", "pat" + "y"): the
// spelling says the vowel is long, as in the stem with a mute "e".
bool UndoubledShortStem(const aMorphologicalPronouncer& p) {
  const aPronouncerWord& w = p.word;
  const int E = p.stemCheck.start;
  if ((w.candidateFlags & doubledConsonant) != 0 || !IsVowelLetter(Letter(w, E))) return false;
  const int last = E - 1;
  const char final = Letter(w, last);
  if (!IsConsonantLetter(final) || InSet("hwxy", final)) return false;
  if (last - 1 < w.partLetterStart || !IsVowelLetter(Letter(w, last - 1)) || Letter(w, last - 1) == 'y') return false;
  for (int i = w.partLetterStart; i < last - 1; ++i)
    if (IsVowelLetter(Letter(w, i)) && !(i == w.partLetterStart && Letter(w, i) == 'y')) return false;
  if (p.syllables.count != 1) return false;
  const aSyllableEntry& s = p.syllables.syllable[1];
  return !InSet(talvoClass::longVowels, p.pronunciationPointer->text[s.vowel]);
}

bool DoublingFits(const aMorphologicalPronouncer& p) {
  const aDoubling doubling = DoublingOf(p);
  const bool doubled = (p.word.candidateFlags & doubledConsonant) != 0;
  if (doubling == aDoubling::noTest || (doubling == aDoubling::expected) == doubled) {
    // Endings that shorten the vowel before them ("sonic", "sedative",
    // "sanity", "titian") and "able", which takes either, keep a short stem.
    if (UndoubledShortStem(p) && !EndingBegins(p.stemCheck, "ic|ativ|ity|ia|io|iu|able|abil|ible|ibil"))
      return Refuse(p, "qend", "QEND: SHORT VOWEL BEFORE AN UNDOUBLED CONSONANT");
    return true;
  }
  if (doubling == aDoubling::expected && EndingBegins(p.stemCheck, "able|abil|ible|ibil|ologic|ist|ism")) return true;
  return Refuse(p, "qend", "QEND: FAILED DOUBLED CONSONANT TEST");
}

}  // namespace

bool aMorphologicalPronouncer::checkStemJoin() {
  const aStemCheck& c = stemCheck;
  const aPronunciationCandidate& P = *pronunciationPointer;
  const uint32_t flags = word.candidateFlags;

  const aCandidatePart* previous = PreviousPart(*this);
  if ((flags & compoundPart) != 0 && previous != nullptr && (previous->T & closingTag) != 0 &&
      attempt.tagCount('{') == 0)
    return Refuse(*this, "qend", "QEND: 1s2 wd tagged ] - this not tagged {");
  if (P.length <= c.startLength) return Refuse(*this, "qend", "QEND: EMPTY PRONUNCIATION!");
  if ((flags & (muteA | muteO)) != 0) return true;

  const int from = attempt.partTextStart < 0 ? 0 : attempt.partTextStart < P.length ? attempt.partTextStart : P.length;
  ScanSyllables(P.text, from, P.length, syllables);
  const char last = P.text[P.length - 1];
  const int E = c.start;
  const char atE = Letter(word, E);
  // An abbreviation read out in full ("nov" as "november", "ave") is no
  // stem: "novy" is not "novembery".
  int vowels = 0;
  for (int i = word.partLetterStart; i < E; ++i) vowels += IsVowelLetter(Letter(word, i));
  if (syllables.count >= vowels + 2) return Refuse(*this, "qend", "QEND: ABBREVIATION READ OUT FOR A STEM");

  if ((flags & muteE) == 0) {
    if (Letter(word, E - 1) == 'e') {
      if (IsTalvoConsonant(last) && last != 'J' && last != 'D' && IsVowelLetter(atE) && atE != 'y' &&
          !EndingBegins(c, "abil|abl|age|ant"))
        return Refuse(*this, "qend", "QEND: SHOULD BE MUTE E");
      // No vowel of its own: the "e" before it is heard ("legend", "contend").
      if (EndingBegins(c, "th ")) return Refuse(*this, "qend", "QEND: NO ENDING TH ON WORD ENDING E");
      if (EndingBegins(c, "nd ")) return Refuse(*this, "qend", "QEND: NO ENDING ND ON WORD ENDING E");
      if (IsTalvoConsonant(last) && IsConsonantLetter(atE) && !IsConsonantLetter(Letter(word, E - 2)) &&
          !(E >= 4 && MatchBackward("gue|que", word.letters, E - 2) != 0))
        penalize("qend", 30, ":  MUTE E not deleted -- suspect");
      return DoublingFits(*this);
    }
    if ((flags & finalYDeleted) != 0)
      return last == 'E' || last == 'I' || Refuse(*this, "qend", "QEND: WORD DOESN'T END E or I");
    return DoublingFits(*this);
  }

  // A dropped mute "e": the stem must sound as if it had one.
  bool fits = IsTalvoConsonant(last) || InSet("UIR", last);
  if (!fits && last == 'E') {
    fits = (flags & sharedE) == 0 && Letter(word, E - 1) != 'e';
  } else if (!fits) {
    const char before = Letter(word, E - ((flags & sharedE) != 0 ? 2 : 1));
    fits = IsVowelLetter(before) || ((last == '>' || last == 'O') && before == 'w');
  }
  if (!fits) return Refuse(*this, "qend", "QEND: FALSE MUTE E");
  if (EndingBegins(c, "y") && (!word.capitalised || Letter(word, E - 1) == 's')) {
    penalize("qend", 10, ":   Mute E  + Y ?");
    return DoublingFits(*this);
  }
  return true;
}
