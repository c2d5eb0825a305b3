// Building the current part of a candidate from one dictionary line whose
// word shares an ending, a root or a rhyme with the word: the order of the
// steps, the part it opens and the closing of the part.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/break_up_text.h"
#include "morphology/pronouncer_letters.h"

using namespace breakUpText;

namespace {

// The low three bits of the ending's flags, so 0 to 7.
int EndingStressCode(uint16_t number) { return static_cast<int>(EndingsTable::Entry(number).flags & 0x7); }

void ShowEnding(std::ostream& out, uint16_t number) {
  out << number << ": " << EndingsTable::Entry(number).spelling;
}

}  // namespace

// Replaces the empty span at the position, so nothing is overwritten; false comes straight from
// reviseSpan.
bool aMorphologicalPronouncer::breakUpInsert(int at, const char* text) {
  return reviseSpan(at, at, text, static_cast<int>(std::strlen(text)), breakUpLength());
}

// A span reaching outside the text is ignored, so callers need not check it first.
void aMorphologicalPronouncer::breakUpErase(int at, int count) {
  if (at >= 0 && at + count <= breakUpLength()) reviseSpan(at, at + count, "", 0, breakUpLength());
}

// Slots number the found lines first and the cross matches after them; a slot that fits neither,
// or an empty one, falls back to word.stemLength. The result counts letters of the whole word from
// 1: a part starting at letter 4 with 3 stem letters ends at 6.
int aMorphologicalPronouncer::breakUpStemEnd(int slot) const {
  if (slot >= 0 && slot < pronouncer::foundLineCount && found[static_cast<size_t>(slot)].length > 0)
    return word.partLetterStart + found[static_cast<size_t>(slot)].length - 1;
  const int cross = slot - pronouncer::foundLineCount;
  if (cross >= 0 && cross < pronouncer::crossMatchCount && crossMatches[static_cast<size_t>(cross)].line != nullptr)
    return word.partLetterStart - 1 + crossMatches[static_cast<size_t>(cross)].wordStemEnd;
  return word.stemLength;
}

// Sets up the part that the later steps write to. It may also switch b.rhyming off, so breakUp
// must call it before testing that flag for the onset and the rhyme vowels.
bool aMorphologicalPronouncer::breakUpOpenPart(int slot, int padCount) {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  const int32_t place = slot >= 0 && slot < pronouncer::foundLineCount ? found[static_cast<size_t>(slot)].place : 0;
  const bool opened = P.parts > 0;
  scnstit({{'n', std::max(P.parts, 1)}});
  aCandidatePart* part = &P.part[static_cast<size_t>(P.parts)];
  if (!opened) part->w = word.partLetterStart, part->p = b.partStart;
  if (b.rhyming) {
    const char* w = word.letters + word.partLetterStart - 1;
    int i = 0;
    while (IsConsonantLetter(w[i]) && w[i] == b.line[i]) ++i;
    // In a later part, word and line may share their whole onset, as "band" and "bend" do: i is 1,
    // "a" is a vowel and "e" no consonant. Then there is no onset to exchange and the line is used
    // as it stands.
    if (word.partLetterStart > 1 && i > 0 && IsVowelLetter(w[i]) && !IsConsonantLetter(b.line[i])) {
      b.rhyming = false;
    } else {
      const int t = word.partLetterStart == 1 && b.wanted[0] != '+' ? 15 : 7;
      // The onset's part and the rhyme's: a candidate with no room left is refused.
      if (!scnstit({{'c', 'r'}, {'t', t}, {'T', 0}, {'W', 1}, {1, 0}})) return false;
      ++attempt.rhymingParts;
      // P.parts is read again after the call above, since the fields set below belong to the
      // rhyme's part and not to the onset's.
      part = &P.part[static_cast<size_t>(P.parts)];
      part->w = word.partLetterStart;
      part->p = b.partStart;
    }
  }
  // A wanted "+" outranks padding. This is a first choice, which breakUpReadTags may replace once
  // the line's tags are known.
  part->c = b.wanted[0] == '+' ? 'p' : padCount >= 0 ? 'E' : 'W';
  part->t = 10;
  part->T = 0;
  part->m = ' ';
  part->W = place;
  // breakUpReadTags adds to these fields, so what an earlier line left must be cleared first. The
  // hint is -1 for none because 0 is a valid hint.
  attempt.lineFlags = 0;
  attempt.tagCounts.fill(0);
  attempt.doubleHashCount = 0;
  attempt.rootTags[0] = '\0';
  attempt.syllableHint = -1;
  if (P.parts <= 8 && slot >= 0 && slot < 4) attempt.lineFlags |= 0x4000;
  return true;
}

// Runs the steps in a fixed order: open the part, choose and copy a pronunciation, adapt its
// onset, read its tags, join the ending, then close. False may come after the candidate's text has
// already grown, so a caller cannot take the text as unchanged.
bool aMorphologicalPronouncer::breakUp(const char* wantedTags, const char* line, int slot, int endingNumber,
                                       int substituteNumber, int padCount) {
  aBreakUpCall& b = breakUpCall;
  b = aBreakUpCall();
  aPronunciationCandidate& P = *pronunciationPointer;
  const bool tracing = traces(trace);
  // Nothing past the candidate's own record is touched.
  P.length = std::clamp(P.length, 0, pronouncer::candidateTextSize - 1);
  // The zeros end the text and let later steps look one or two symbols past its last one.
  std::fill(P.text + P.length, P.text + pronouncer::candidateTextSize, '\0');
  b.partStart = P.length;
  b.name = word.capitalised;
  b.rhyming = word.rhymeMode;
  b.wanted = wantedTags != nullptr ? wantedTags : "";
  if (b.name && (std::strncmp(b.wanted, "vC", 2) == 0 || std::strncmp(b.wanted, "nC", 2) == 0)) {
    std::strncpy(b.nameWanted, b.wanted, 9);
    // The blank hides the "v" or "n" from the count in breakUpScore, which stops at a blank, while
    // the "C" behind it is still found there and earns its point.
    b.nameWanted[0] = ' ';
    b.wanted = b.nameWanted;
  }
  if (line == nullptr) return false;
  b.line = line;
  const char* p = line;
  while (IsSpellingByte(*p)) ++p;
  b.lineEnding = IsEndingCodeStart(*p) && !IsLineEnd(p[1]) ? EndingCodeValue(p) : 0;
  // Without an ending code the line spells its ending out.
  const int spelled = static_cast<int>(EndingsTable::Entry(static_cast<uint32_t>(endingNumber)).spelling.size());
  // A line "walking" without a code, for an ending spelled "ing", has 7 - 3 = 4 stem letters. With
  // a code the spelling holds the stem alone, so nothing is taken off.
  b.lineStemLetters = static_cast<int>(p - line) - (b.lineEnding == 0 ? spelled : 0);
  join.lastAppliedEnding = b.lineEnding;
  b.stemEnd = std::clamp(breakUpStemEnd(slot), 0, word.length);
  attempt.entryCount = 0;
  if (!breakUpOpenPart(slot, padCount)) return false;
  // Letters count from 1: a stem end of 4 and one padded letter put the ending at letter 6. A
  // negative pad count means no padding and adds nothing.
  if (substituteNumber != 0) word.currentEndingStart = b.stemEnd + 1 + std::max(padCount, 0);
  if (tracing) {
    std::cerr << "[engartic.breakUp] " << std::string_view(b.wanted, std::strcspn(b.wanted, " ")) << ' ';
    showLine(line);
    if (substituteNumber != 0) {
      if (endingNumber != substituteNumber) {
        std::cerr << "[engartic.breakUp] For ending ";
        ShowEnding(std::cerr, static_cast<uint16_t>(endingNumber));
        std::cerr << "  substitute ";
        ShowEnding(std::cerr, static_cast<uint16_t>(substituteNumber));
        std::cerr << "     pad_ " << padCount << "   cut " << b.stemEnd;
      } else if (b.name) {
        std::cerr << "[engartic.breakUp]  Build from ending: "
                  << std::string_view(word.letters + b.stemEnd,
                                      static_cast<size_t>(std::clamp(padCount, 0, word.length - b.stemEnd)))
                  << " + "
                  << substituteNumber << "  " << EndingsTable::Entry(static_cast<uint32_t>(substituteNumber)).spelling;
      } else {
        std::cerr << "[engartic.breakUp]  Variation to left of ending " << substituteNumber << "  "
                  << EndingsTable::Entry(static_cast<uint32_t>(substituteNumber)).spelling;
      }
      std::cerr << std::endl;
    }
  }

  // The line's pronunciations follow its word, its ending code and a blank.
  while (!EndsEntry(*p)) ++p;
  while (*p == ' ') ++p;
  if (static_cast<unsigned char>(*p) <= ' ' || EndsLine(*p)) {
    if (tracing) std::cerr << "[engartic.breakUp] BREAK: NO PRONUNCIATION !!" << std::endl;
    return false;
  }
  // Any one of the three numbers makes breakUpScore refuse pronunciations tagged "#".
  const bool hasEnding = endingNumber != 0 || substituteNumber != 0 || b.lineEnding != 0;
  b.chosen = breakUpChoose(p, hasEnding);
  // A variant with nothing to copy gives way to the one after it.
  while (b.chosen != nullptr && EndsGroup(*b.chosen) && NextEntry(b.chosen) != nullptr) b.chosen = NextEntry(b.chosen);
  if (b.chosen == nullptr || EndsGroup(*b.chosen)) {
    if (tracing) std::cerr << "[engartic.breakUp] BREAK: NO PRONUNCIATION !!" << std::endl;
    return false;
  }
  b.group = GroupOf(b.chosen);

  if (!breakUpCopy(b.chosen)) return false;
  if (b.rhyming && !breakUpRhymingOnset()) return false;
  if (b.name && word.partLetterStart >= 2) breakUpNameOnsets();
  breakUpReadTags(padCount);
  const bool substituted = substituteNumber != 0;
  if (substituted && !breakUpSubstitute(endingNumber, substituteNumber)) return false;
  if (padCount >= 0 && !breakUpPad(padCount, substituteNumber)) return false;
  // A vowel cut and a vowel written by the pad balance each other. Otherwise revise makes
  // breakUpClose parse the part again.
  if (b.vowelCut != b.padWroteVowel) {
    if (P.parts > 1) P.part[static_cast<size_t>(P.parts) - 1].t += 10;
    b.revise = true;
  }
  if (b.name && (substituted || padCount >= 0)) breakUpJoinClusters();
  if (b.runEnding) {
    char* t = P.text;
    const uint32_t flags = EndingsTable::Entry(static_cast<uint32_t>(substituteNumber)).flags;
    if (t[b.partStart] == '-' && std::strchr(t + b.partStart, '"') == nullptr && (flags & 0x8) == 0)
      t[b.partStart] = '"';
    // A stress mark behind the last vowel marks nothing.
    int last = P.length - 1;
    while (last >= b.partStart && !IsTalvoVowel(t[last]) && t[last] != 'R') --last;
    // Going backwards, an erased mark shifts only symbols already visited. The part's opening mark
    // is left in place.
    for (int i = P.length - 1; i > last && i > b.partStart; --i)
      if (IsTalvoSyllableMark(t[i])) breakUpErase(i, 1);
    if (padCount >= 0 && parseWord(0, word.currentEndingStart - 1, b.partStart, P.length, 0, 200) == 0)
      scanSyllablesFrom(b.partStart, P.length);
    // Both the bound and the fresh syllables must be there before ending() runs.
    join.stemEndBound = word.currentEndingStart - 1;
    if (!ending()) return false;
  } else if (!breakUpAppendOwnEnding(substituted, padCount)) {
    return false;
  }
  // Closing comes after the ending is joined, because it looks at the whole part for stress and
  // vowels.
  breakUpClose();
  if (b.rhyming) breakUpRhymeVowels();
  if (b.displaced >= 0 && word.rootTags[0] == '-') breakUpGreekOnset();
  return true;
}

// Makes the last corrections to the joined part, settles its stress and stores its flags.
void aMorphologicalPronouncer::breakUpClose() {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  char* t = P.text;
  const int from = b.partStart;
  // Steps after the join: the pad's vowel, a stressed ending, a revision.
  if (b.padVowel != 0 && b.cut >= 0) {
    for (int i = b.cut; i < P.length; ++i) {
      if (!IsTalvoVowel(t[i])) continue;
      char v = static_cast<char>(b.padVowel);
      // "U" and "O" are not written before "R": a pad vowel "O" gives ">r" and "U" gives "ur".
      if (t[i + 1] == 'R' && (v == 'U' || v == 'O')) v = v == 'U' ? 'u' : '>', t[i + 1] = 'r';
      t[i] = v;
      break;
    }
  }
  const int code = EndingStressCode(join.lastAppliedEnding);
  // Codes 0, 3 and 6 leave stressedEnding as it was; the other five set it.
  if (code != 0 && code != 3 && code != 6) join.stressedEnding = true;
  // The length test keeps the comparison inside this part, so an "it" that reaches back into the
  // one before is not touched.
  if (std::strchr(b.wanted, 'J') != nullptr && P.length - from >= 2 && std::strcmp(t + P.length - 2, "it") == 0) {
    t[P.length - 2] = 'A';
    insertStressMark(P.length - 2, P.length, '.');
  }
  if (b.revise) {
    if (parseWord(0, word.length, from, P.length, 0, 201) == 0) ScanSyllables(t, from, P.length, syllables);
    // Syllables count from 1, and only the first with stress 4 is reduced.
    for (int k = 1; k <= syllables.count; ++k)
      if (syllables.syllable[static_cast<size_t>(k)].stress == 4) {
        reduce(k, 1);
        break;
      }
  }
  // A name's stem "k" before a front vowel of its ending is spelled "ci"/"ce".
  const int e = word.currentEndingStart - 1;
  if (b.name && b.cut > from && join.lastAppliedEnding != 0 && e > 0 && word.letters[e - 1] == 'c' &&
      InSet("ie", word.letters[e]) && t[b.cut - 1] == 'k' && InSet("EeIi", t[b.cut]))
    t[b.cut - 1] = 's';

  // Closing: a part without any stress takes the primary stress.
  const bool primary = std::strchr(t + from, '"') != nullptr;
  // A part whose line began with "-" itself has morphMark set and keeps that mark.
  if (!primary && !b.morphMark && t[from] == '-') t[from] = '"';
  if (b.name) {
    int vowels = 0, schwa = -1;
    for (int i = from; i < P.length; ++i) {
      if (!IsTalvoVowel(t[i])) continue;
      ++vowels;
      // A full vowel resets the position, so schwa ends at the start of the weak vowels that close
      // the part: in "&", "A", "&", "~" it is the third. It stays negative if the last vowel is a
      // full one.
      if (schwa < 0 && InSet("&~", t[i])) schwa = i;
      else if (!InSet("&~", t[i])) schwa = -2;
    }
    if (vowels > 0 && schwa >= 0) {
      if (word.length > 0 && word.letters[word.length - 1] == 'y' && vowels > 1 && InSet("&~", t[P.length - 1])) t[P.length - 1] = 'I';
      t[schwa] = '^';
      penalize("breakUp", 20, ":   Promoting schwa-ending");
    }
  }
  if (P.length > from && IsTalvoVowel(t[P.length - 1])) attempt.lineFlags |= 0x20000;
  // Stored last, so that the bit for a final vowel is included; until here the part held 0.
  P.part[static_cast<size_t>(P.parts)].T = attempt.lineFlags;
}
