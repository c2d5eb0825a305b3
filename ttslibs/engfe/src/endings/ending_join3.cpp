// The join of an ending to its stem: after the rule's adjustment, the
// common steps fit the phonemes on both sides, place the ending's mark,
// open its part, append its pronunciation and settle the stress targets and
// penalties.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "endings/ending_join_text.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"

using joins::aLetterView;
using anOutcome = aMorphologicalPronouncer::aJoinOutcome;

namespace {

// The join mark of the ending's part, from the stem's spelling change.
char JoinMark(uint32_t flags) {
  if ((flags & 0x400000) != 0) return 'Y';
  if ((flags & 0x200000) != 0) return 'y';
  if ((flags & 0x400) != 0) return 'e';
  if ((flags & 0x8) != 0) return 'd';
  return ' ';
}

bool IsUpperClass(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

bool aMorphologicalPronouncer::finishEnding3(bool result) {
  if (traces(joins::pronouncerTrace)) std::cerr << "[engartic.ending3] EXIT ENDING" << std::endl;
  if (join.restoredE) std::memcpy(word.letters, join.letters, sizeof word.letters);
  attempt.changeCounter = 0;
  if (result) join.lastAppliedEnding = word.currentEnding;
  return join.lastAppliedEnding != 0;
}

bool aMorphologicalPronouncer::ending3() {
  join.lastAppliedEnding = 0;
  if (joinRow == nullptr) joinRow = &EndingsTable::Entry(word.currentEnding);
  // A refused join opens no part.
  const int parts = pronunciationPointer->parts;
  const bool joined = ending3Steps();
  if (!joined) pronunciationPointer->parts = parts;
  return finishEnding3(joined);
}

bool aMorphologicalPronouncer::ending3Steps() {
  const anEnding& row = *joinRow;
  const bool name = word.capitalised;
  aPronunciationCandidate& P = *pronunciationPointer;
  auto [text, body, letters, E] = joins::ViewOf(*this);

  switch (adjustForRule(join.joinRule)) {
    case anOutcome::refused: return false;
    case anOutcome::joined: return true;
    case anOutcome::goOn: break;
  }
  const uint32_t rowFlags = joinRow->flags;

  // The "At"/"it" exchange.
  if ((rowFlags & 0x2000) != 0) {
    const std::string_view e = body.view();
    const char tag = attempt.tagCharacter;
    if (tag == 'j' || tag == 'n') {
      const size_t at = e.find("At");
      if (at != std::string_view::npos) {
        int i = static_cast<int>(at);
        if (i > 0 && IsTalvoSyllableMark(body.at(i - 1))) body.remove(--i);
        body.replace(i, 2, "i");
      }
    } else if (tag == 'v') {
      const size_t at = e.find("it");
      if (at != std::string_view::npos && !body.replace(static_cast<int>(at), 2, ".At")) return false;
    }
  }

  // The class character goes; "y&" palatalises the stem's last consonant.
  if (endingBuffer.body > 0) {
    endingBuffer.body = 0;
    body.remove(0);
  }
  if (body.startsWith("y&") && InSet("dstz", text.last())) {
    const char last = text.last();
    text.setLast(last == 'd' ? 'J' : last == 's' ? 'S' : last == 't' ? 'C' : 'Z');
    body.remove(0);
  }

  // A stem's "c" said "k" is "s" before an ending's "e", "i" or "y"
  // ("criticism", "publicity").
  if (text.last() == 'k' && letters.at(E - 1) == 'c' && InSet("eiy", letters.at(E))) text.setLast('s');
  // And its "c" said "s" is "k", its "g" said "J" is "g", before an "a",
  // "o" or "u" ("edifice", "edification"; "practice", "practical"; "lege",
  // "legal").
  if (letters.at(E - 1) == 'c' && text.last() == 's' && InSet("aou", letters.at(E))) text.setLast('k');
  if (letters.at(E - 1) == 'g' && text.last() == 'J' && InSet("aou", letters.at(E))) text.setLast('g');
  // "tz" before "-er" is "tz" ("spitzer", "seltzer": the lexicon 52 : 19).
  if (letters.at(E - 2) == 't' && letters.at(E - 1) == 'z' && letters.at(E) == 'e' && letters.at(E + 1) == 'r' &&
      text.endsWith("ts"))
    text.setLast('z');

  // "-singer" is "sinJR" ("kissinger", "hessinger": the lexicon 29 : 14,
  // where "singer" alone is "siNR").
  if (letters.at(E - 1) == 's' && row.spelling == "inger") {
    const size_t at = body.view().find('N');
    if (at != std::string_view::npos && !body.replace(static_cast<int>(at), 1, "nJ")) return false;
  } else if (row.spelling == "er" && E > 5 && letters.endsBefore(E, "sing") && text.last() == 'N') {
    text.setLast('n');
    if (!text.append("J")) return false;
  }

  // A name's "-eson" after a consonant says its "e" ("matteson",
  // "eagleson": the lexicon 27 : 2), a syllabic "l" before it as "l".
  if (row.spelling == "son" && letters.at(E - 1) == 'e' && IsConsonantLetter(letters.at(E - 2)) &&
      IsTalvoConsonant(text.last())) {
    if (!(text.endsWith("&l") ? text.replaceTail(2, "li") : text.append("i"))) return false;
  }

  // A consonant on both sides is said once.
  {
    const int first = body.firstPhonemeIndex();
    const char c = body.at(first);
    if (c != '\0' && c == text.last() && IsTalvoConsonant(c) &&
        !(c == 'l' && body.view().substr(static_cast<size_t>(first) + 1).starts_with("is"))) {
      body.remove(first);
      if (name && (text.endsWith("@rt") || text.endsWith("@rd")) && IsTalvoConsonant(body.at(first)))
        body.setAt(first, '&');
    }
  }

  // Names.
  const bool vowelEnding = IsTalvoVowel(body.firstPhoneme());
  if (name) {
    if ((text.endsWith("&l") || text.endsWith("~l")) && letters.at(E - 1) == 'l' &&
        !InSet("aeiouyhl", letters.at(E - 2)) && vowelEnding)
      text.replaceTail(2, "l");
    if (text.last() == 'z' && letters.at(E - 1) == 's') {
      const bool voiceless = InSet(talvoClass::voiceless, body.firstPhoneme()) ||
                             InSet(talvoClass::voiceless, text.last(2)) || body.at(0) == '"' ||
                             (IsVowelLetter(letters.at(E - 2)) && IsVowelLetter(letters.at(E - 3))) ||
                             StartsWithAny("en|et|ey|ie|in|ius|lin|mer|ner|nes|on|son|sen|um|wick|y", join.letters, E - 1);
      const bool kept = StartsWithAny("an|ber|bur|brook|el|er|lan|le|low|man|men|mond|vil|wel|worth|2osey|3aus|"
                                      "3alse|3olse|3ulse|3rnse|3inse|3ewse|2esw|2nsw",
                                      join.letters, E - 1);
      if (voiceless && !kept) {
        text.setLast('s');
        // "-ed" was joined to the voiced "z".
        if (join.joinRule == 4 && body.view() == "d" && !body.set("t")) return false;
      }
    }
    if (text.last() == 'N' && letters.endsBefore(E, "ng") && vowelEnding &&
        !StartsWithAny("er|en|ham|3inget", join.letters, E - 1) && !text.append("g"))
      return false;
    if (text.last() == 'U' && vowelEnding && letters.has(E - 2, "gu")) {
      text.replaceTail(text.last(2) == 'y' ? 2 : 1, "w");
      ++attempt.changeCounter;
    }
  }

  // The join parses.
  attempt.changeCounter = 1;
  parseWord(0, join.stemEndBound, attempt.partTextStart, text.n, 0, 80);

  // The ending's leading mark.
  char mark = '\0';
  if (InSet(",.\"", body.at(0))) {
    mark = body.at(0);
    body.remove(0);
    if (word.currentEnding == 0 && !body.set("SEr")) return false;
    const int count = syllables.count;
    const aSyllableEntry* lastSyllable =
        count > 0 && count <= aSyllableTable::limit ? &syllables.syllable[static_cast<size_t>(count)] : nullptr;
    if (mark == ',' && lastSyllable != nullptr && lastSyllable->stress == 2 &&
        MatchBackward("atise|atize|orise|orize", join.letters, word.length - 1) != 0) {
      reduce(count, 0);
      if (text.last() != '&' && !text.append("&")) return false;
      parseWord(0, join.stemEndBound, attempt.partTextStart, text.n, 0, 80);
    } else if (mark == '"') {
      DemoteStressMarks(text.t + attempt.partTextStart, text.n - attempt.partTextStart);
      word.candidateFlags |= 0x20100;
      // The syllable before a stressed ending is weak ("regulation").
      if (count >= 2) {
        reducePretonic(count);
        // Two syllables ahead of the stress a weak first syllable is full
        // again ("declaration", "confrontation").
        if (count == 2) restoreFirstVowel();
        parseWord(0, join.stemEndBound, attempt.partTextStart, text.n, 0, 80);
      }
    } else if (mark == '.' && count > 1 && lastSyllable != nullptr && lastSyllable->stress == 0 &&
               lastSyllable->vowel < text.n && InSet(talvoClass::longVowels, text.t[lastSyllable->vowel]) && !text.endsWith(">N") &&
               !text.endsWith(">r")) {
      join.retractionTarget = count;
    }
    // Before the ending's first syllable: ahead of the stem's last consonant
    // when the ending begins with a vowel.
    const int at = IsTalvoVowel(body.firstPhoneme()) && IsTalvoConsonant(text.last()) ? text.n - 1 : text.n;
    if (at > 0 && IsTalvoBoundary(text.t[at - 1])) text.t[at - 1] = mark;
    else if (!text.insertAt(at, mark)) return false;
  }

  // Letters that the ending's first sound takes over.
  const char first = body.firstPhoneme();
  if ((first == 'y' && InSet("CJsSZ", text.last())) || (name && first == 'h' && text.last() == 's')) {
    body.remove(body.firstPhonemeIndex());
    if (text.last() == 's') text.setLast('S');
  }
  if (IsTalvoVowel(body.firstPhoneme())) {
    const char last = text.last();
    if (InSet("aeou", last)) text.setLast(static_cast<char>(last - 'a' + 'A'));
    if (name && text.endsWith("&r")) text.replaceTail(2, "r");
  }

  // A phoneme said twice; "RR" is two syllables ("treasurer").
  if (body.firstPhoneme() != '\0' && body.firstPhoneme() != 'R' && body.firstPhoneme() == text.last() &&
      body.firstPhonemeIndex() == 0) {
    penalize("ending3", name ? 22 : 30, ":  Phon duplicated in root & ending");
    body.remove(0);
  }

  // The ending's part.
  int w = E + ((rowFlags & 0x40000) != 0 ? 1 : (rowFlags & 0x80000) != 0 ? 2 : 0);
  char partClass = join.partClass;
  if ((rowFlags & 0x20) != 0 && row.spelling != "cation") {
    bool earlier = false;
    for (int i = 1; i < P.parts && i <= pronouncer::partLimit; ++i)
      earlier = earlier || IsUpperClass(P.part[static_cast<size_t>(i)].c);
    if (!earlier && partClass >= 'a' && partClass <= 'z') partClass = static_cast<char>(partClass - 'a' + 'A');
    // Beside a whole-word root the weak ending's "W" would read as a second
    // whole word: the two classes trade places.
    if (std::strchr(word.rootTags, 'W') != nullptr && (partClass == 'W' || partClass == 'M'))
      partClass = partClass == 'W' ? 'M' : 'W';
  }
  if ((word.candidateFlags & 0x20000) != 0) partClass = '"';
  const int partStart = text.n;
  if (!scnstit({{1, 0},
                {'w', w},
                {'p', partStart},
                {'t', 5},
                {'c', partClass},
                {'e', word.currentEnding},
                {'m', JoinMark(word.candidateFlags)},
                {'W', 0}}))
    return false;

  // Names: an "h" or a vowel at the join.
  if (name && !joinNameVowel()) return false;

  // The ending's pronunciation.
  if (endingBuffer.keepClass) markRhymeLetters(row);
  else rhymeLetterCount = 0;
  if (!appendEndingPhonemes(body.view(), 0, text.n, false)) return false;

  // The whole word parses.
  int spelled = E - 1 + static_cast<int>(ComparedSpelling(row).size());
  if (spelled > word.length) spelled = word.length;
  spelled -= (rowFlags & 0x40000) != 0 ? 1 : (rowFlags & 0x80000) != 0 ? 2 : 0;
  if (parseWord(0, spelled, attempt.partTextStart, text.n, 0, 83) == 0) ++attempt.changeCounter;

  // Stress targets.
  const int length = text.n;
  placeJoinStressTargets();
  P.part[static_cast<size_t>(P.parts)].p += text.n - length;

  // Penalties of the ending.
  aCandidatePart& part = P.part[static_cast<size_t>(P.parts)];
  if ((rowFlags & 0x1000) != 0) {
    penalize("ending3", -4, ":  preferred ending ($ + )");
    part.T |= 0x40;
  }
  if (name && !row.tags.empty() && row.tags.find('C') != std::string_view::npos) part.T |= 0x80;
  if ((rowFlags & 0x100) != 0) penalize("ending3", 8, ":  other endings preferred ($O)");
  return true;
}

bool aMorphologicalPronouncer::joinNameVowel() {
  auto [text, body, letters, E] = joins::ViewOf(*this);
  if (!IsTalvoVowel(body.firstPhoneme())) return true;
  const int hEnding = MatchForward("han|ham|hal", join.letters, E - 1).number;
  if (letters.at(E - 1) == 'h' && hEnding != 0) {
    const int first = body.firstPhonemeIndex();
    body.setAt(first, hEnding == 3 ? 'o' : 'a');
    return body.replace(first, 0, ".h");
  }
  if (text.last() != '&') return true;
  const int v = text.lastVowel() - 1;
  const bool marked = v >= 0 && IsTalvoSyllableMark(text.t[v]);
  if (letters.endsBefore(E, "ay")) {
    text.setLast('A');
  } else if (letters.endsBefore(E, "aar")) {
    text.setLast('@');
    if (marked) penalize("ending3", 20, ":  'aar' not prec. by unstressed");
  } else if (const int pair = MatchBackward("aa|ae|ee|ea|au|ua", join.letters, E - 2); pair != 0) {
    text.setLast((marked ? "aaEE>o" : "aaee>o")[pair - 1]);
  } else if (hEnding != 0) {
    return body.replace(0, 0, ".h");
  } else {
    if (traces(joins::pronouncerTrace))
      std::cerr << "[engartic.ending3] ENDI3 - Reject: wd end & + end bgn vowel" << std::endl;
    return false;
  }
  return true;
}

void aMorphologicalPronouncer::placeJoinStressTargets() {
  const aLetterView letters{join.letters, word.length};
  const char* t = pronunciationPointer->text;
  const int count = std::min(syllables.count, aSyllableTable::limit);
  auto stressOf = [&](int s) { return syllables.syllable[static_cast<size_t>(s)].stress; };
  const int start = word.partLetterStart;
  // An ending that carries the primary stress keeps it.
  const bool endingStressed = (word.candidateFlags & 0x20000) != 0;
  // Only an ending with a stress class moves the stress off the stem: with
  // "-ing" or "-ed" the weak first syllable got a full vowel back
  // ("defeating" as "de" "fE" "tiN"); without it 76 more held-out words
  // of tenth 8 are right.
  if (join.retractionTarget == pronouncer::noTarget && count > 1 && !endingStressed && join.endingClass != 0) {
    const bool weakStart = t[0] == '-' || stressOf(1) == 0;
    const bool prefix = (MatchForward("com|con|for|her|mal|mis|per|pro", join.letters, 0).number != 0 &&
                         (start == 1 || start == 4)) ||
                        ((letters.at(1) == 'a' || letters.at(1) == 'i') && InSet("bcdfglpst", letters.at(2)) &&
                         letters.at(2) == letters.at(3) && (start == 1 || start == 3));
    if (weakStart && !prefix)
      for (int s = 1; s < count; ++s)
        if (stressOf(s) == 4) {
          reduce(s, 1);
          break;
        }
  }
  if (join.retractionTarget >= 1) reduce(join.retractionTarget, 2);
  if (join.stressMarkTarget >= 1 && join.stressMarkTarget != join.retractionTarget)
    reduce(join.stressMarkTarget, join.stressMarkTarget < join.stressTarget ? 1 : 2);
  const int pending = join.pendingStressTarget;
  if (pending >= 1 &&
      (pending > join.prefixSyllables ||
       (start == 3 && pending == join.prefixSyllables + 1 &&
        MatchForward("abb|acc|acq|add|adj|aff|agg|all|app|ass|att", join.letters, 0).number != 0)))
    reduce(pending, pending > join.stressTarget && join.stressTarget >= 1 ? 0 : 1);
}
