// Building from a dictionary line: putting the word's ending in place of
// the dictionary word's, the stress that moves with it, the joins at the
// cut, and appending the line's own ending.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/break_up_text.h"
#include "morphology/pronouncer_letters.h"

using namespace breakUpText;

namespace {

// The ending's pronunciation without its class character, up to a blank.
std::string_view EndingPhonemes(const anEnding& ending) {
  std::string_view e = ending.pronunciation;
  if (EndingClassOf(e) != 0) e.remove_prefix(1);
  return e.substr(0, e.find(' '));
}

}  // namespace

// Finds where the dictionary word's ending starts by walking back over its phonemes, cuts the text
// there, and makes substituteNumber the current ending with its stress settings.
// breakUpAppendOwnEnding later adds the ending recorded here in join.lastAppliedEnding. A false
// return may leave the text already changed.
bool aMorphologicalPronouncer::breakUpSubstitute(int endingNumber, int substituteNumber) {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  char* t = P.text;
  int& end = P.length;
  const bool tracing = traces(trace);
  const anEnding& before = EndingsTable::Entry(static_cast<uint32_t>(endingNumber));
  const anEnding& after = EndingsTable::Entry(static_cast<uint32_t>(substituteNumber));
  const char* w = word.letters;
  const int stem = b.stemEnd;  // 0-based index of the letter after the stem

  if (end > b.partStart && t[end - 1] == 'N' && stem > 0 && w[stem - 1] == 'n' && !InSet("gk", w[stem])) t[end - 1] = 'n';
  // The backward walk needs an ending at the end of the text, so a line whose own ending is a
  // different table entry has it added first.
  if (b.lineEnding != 0 && b.lineEnding != endingNumber && !addEnding(b.partStart, end, b.lineEnding)) {
    if (tracing) std::cerr << "[engartic.breakUp] BREAK: Addend failure" << std::endl;
    return false;
  }
  const bool bothKeep = (before.flags & 0x8) != 0 && (after.flags & 0x8) != 0;
  const bool stressCodes = (before.flags & 0x7) != 0 && (after.flags & 0x7) != 0;
  // When both endings carry a stress code and do not both have flag 0x8, an entry that opens with
  // a hyphen and has no primary stress gets the primary mark on its first syllable before anything
  // is cut.
  if (stressCodes && !bothKeep && t[b.partStart] == '-' && std::strchr(t + b.partStart, '"') == nullptr)
    t[b.partStart] = '"';

  // Take the dictionary word's ending off the end of the text.
  const std::string_view old = EndingPhonemes(before);
  // i walks the ending's phonemes and j the text, both from the right. With text tOkiN and ending
  // iN, N and i pair off, j stops at index 2, and the cut falls at 3, leaving tOk.
  int i = static_cast<int>(old.size()) - 1, j = end - 1;
  while (i >= 0) {
    const char e = old[static_cast<size_t>(i)];
    if (IsTalvoBoundary(e)) {
      if (j >= b.partStart && IsTalvoBoundary(t[j])) --j;
      --i;
      continue;
    }
    // A mark in the text that the ending does not have is stepped over, so differences in syllable
    // division do not stop the match.
    if (j >= b.partStart && IsTalvoBoundary(t[j])) {
      --j;
      continue;
    }
    if (j < b.partStart) break;
    const char c = t[j];
    // R in one spelling equals the pair & and r in the other, so one side moves by one and the
    // other by two; the next test handles the opposite case.
    if (e == 'R' && c == 'r' && j > b.partStart && t[j - 1] == '&') {
      --i, j -= 2;
      continue;
    }
    if (e == 'r' && i > 0 && old[static_cast<size_t>(i) - 1] == '&' && c == 'R') {
      i -= 2, --j;
      continue;
    }
    const bool digit = e >= '0' && e <= '9';
    // Phonemes need not be equal, only both vowels (R included) or both consonants, because the
    // vowel may be reduced differently in the line. A digit in the ending matches any phoneme.
    if (!digit && e != c && (IsTalvoVowel(e) || e == 'R') != (IsTalvoVowel(c) || c == 'R')) {
      if (tracing) std::cerr << "[engartic.breakUp] REMEND: QUIT -- failed to match phonemes" << std::endl;
      return false;
    }
    --i, --j;
  }
  // If the text ran out before the ending did, j lies below partStart; the clamp keeps earlier
  // parts of the candidate intact.
  int cut = std::max(j + 1, b.partStart);
  // A mark left at the cut stays only when it agrees with the ending's.
  if (cut > b.partStart && IsTalvoBoundary(t[cut - 1])) {
    const char mark = t[cut - 1], own = !old.empty() && IsTalvoBoundary(old[0]) ? old[0] : '\0';
    if (!(mark == own || (mark == ',' && own == '.') || (mark == '.' && own == ','))) --cut;
  }
  if (cut > b.partStart && t[cut - 1] == 'h') --cut;
  end = cut;
  // Clearing the tail matters because the search for a primary mark further down reads up to the
  // terminating zero and would otherwise find one in the removed ending.
  std::fill(t + end, t + pronouncer::candidateTextSize, '\0');
  const std::string_view own = EndingsTable::Entry(b.lineEnding).spelling;
  // A line ending one letter longer than the replaced one and starting with a doubled letter took
  // a stem consonant away with it. For example, an own spelling of tting against a four-letter
  // ending puts t back.
  if (b.lineEnding != 0 && own.size() == before.spelling.size() + 1 && own.size() >= 2 && own[0] == own[1] &&
      InSet("bdflmnprstz", own[0])) {
    const char doubled[2] = {own[0], '\0'};
    if (!breakUpInsert(end, doubled)) return false;
  }

  // The word's ending takes the dictionary word's place.
  join.lastAppliedEnding = static_cast<uint16_t>(substituteNumber);
  word.currentEnding = static_cast<uint16_t>(substituteNumber);
  loadEnding(after.pronunciation.data(), true);
  join.endingClass = EndingClassOf(after.pronunciation);
  if (b.name && (after.flags & endingFlag::nameClassThree) != 0 && join.endingClass == 0) join.endingClass = 3;
  // breakUpPadLetters reads these two join fields: a stressed ending stops it from voicing an s,
  // and class 2 lets a vowel digraph stand without a consonant after it.
  join.stressedEnding = join.endingClass != 0 || (!after.pronunciation.empty() && after.pronunciation[0] == '"');
  if ((after.flags & 0x7) != 0 && !bothKeep && std::strchr(t + b.partStart, '"') == nullptr && !breakUpPromote())
    return false;
  // Stress targets worked out for the old ending hold only while the low four flag bits agree. If
  // they differ, or the new ending has one of the two special flags, the targets are reset and
  // runEnding is set.
  if ((before.flags & 0xF) != (after.flags & 0xF) || (after.flags & (endingFlag::nameClassThree | 0x800)) != 0) {
    join.stressTarget = 0;
    join.primaryStressSyllable = 0;
    join.retractionTarget = join.stressMarkTarget = join.pendingStressTarget = pronouncer::noTarget;
    b.runEnding = true;
  }
  return true;
}

// Puts primary stress on the last vowel of the current part and charges for it by how unlikely
// that syllable was to bear it: 50 for & or ~, 15 when a hyphen occurs from the syllable's start
// onward, otherwise 5. The charge reaches the score through word.penaltyTotal.
bool aMorphologicalPronouncer::breakUpPromote() {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  const char* t = P.text;
  int vowel = P.length - 1;
  while (vowel >= b.partStart && !IsTalvoVowel(t[vowel])) --vowel;
  if (vowel < b.partStart) return true;  // nothing to stress (a name needs a vowel)
  int start = findSyllableStart(vowel);
  // The syllable's own mark may sit just before its first phoneme; stepping back onto it lets the
  // cost test see it.
  if (start > 0 && !IsTalvoBoundary(t[start]) && IsTalvoBoundary(t[start - 1])) --start;
  int amount = 5;
  if (InSet("&~", t[vowel])) {
    amount = 50;
  } else if (t[start] != '.') {
    for (int i = start; i < P.length; ++i)
      if (t[i] == '-') amount = 15;
  }
  if (!insertStressMark(vowel, P.length, '"')) return false;
  penalize("breakUp", amount, ":  Promoting syl to primary stress");
  return true;
}

// Repairs the stem's last sound once the letter after it is known, since c and n depend on what
// follows. The patterns are matched from the stem's last letter, so sce means a stem in s before
// an ending in ce.
void aMorphologicalPronouncer::breakUpJoinClusters() {
  aPronunciationCandidate& P = *pronunciationPointer;
  char* t = P.text;
  int& end = P.length;
  const char* w = word.letters;
  const int e = word.currentEndingStart - 1;  // the ending's first letter, 0-based
  if (e < 1 || end < 1) return;
  const int s = e - 1;                        // the stem's last letter
  if (StartsWithAny("sce|sci", w, s) && end >= 2 && t[end - 2] == 's' && t[end - 1] == 'k') {
    breakUpErase(end - 1, 1);
  } else if (StartsWithAny("sca|sco|scu", w, s) && t[end - 1] == 's') {
    breakUpInsert(end, "k");
  } else if (StartsWithAny("ca|co|cu", w, s)) {
    // Before a, o or u the stem's c is k: a double k loses one, and another final consonant, such
    // as s, is replaced.
    if (end >= 2 && t[end - 1] == 'k' && t[end - 2] == 'k') breakUpErase(end - 1, 1);
    else if (IsTalvoConsonant(t[end - 1])) t[end - 1] = 'k';
  } else if (StartsWithAny("ng|nk", w, s) && t[end - 1] == 'n' &&
             (!StartsWithAny("nke", w, s) || (s > 0 && IsVowelLetter(w[s - 1])))) {
    t[end - 1] = 'N';
  } else if (t[end - 1] == 'N' && !StartsWithAny("ng|nk", w, s)) {
    t[end - 1] = 'n';
  }
  // A w glide after a vowel is dropped before a consonant letter. end refers to P.length, so after
  // the erase t[end - 1] is the vowel itself.
  if (end >= 2 && t[end - 1] == 'w' && IsTalvoVowel(t[end - 2]) && IsConsonantLetter(w[e])) {
    breakUpErase(end - 1, 1);
    if (t[end - 1] == 'O' && StartsWithAny("ski|sky", w, e)) t[end - 1] = 'W';
  }
}

// Appends the ending left in join.lastAppliedEnding; with none there is nothing to do and the
// build succeeds. For names that were cut or padded, the s or z before the ending is settled
// first, as it depends on the ending's spelling and phonemes.
bool aMorphologicalPronouncer::breakUpAppendOwnEnding(bool substituted, int padCount) {
  aBreakUpCall& b = breakUpCall;
  aPronunciationCandidate& P = *pronunciationPointer;
  char* t = P.text;
  int& end = P.length;
  const uint16_t number = join.lastAppliedEnding;
  if (number == 0) return true;
  const anEnding& ending = EndingsTable::Entry(number);
  const char* w = word.letters;
  const int e = word.currentEndingStart - 1;
  if (b.name && (substituted || padCount >= 0) && e >= 1 && end >= 2) {
    const std::string_view phonemes = EndingPhonemes(ending);
    if (t[end - 1] == 'z' && w[e - 1] == 's' &&
        !StartsWithAny("an|el|er|ber|bur|brook|lan|le|low|man|men|mond|vil|wel|worth|2ss|1ssKessell", w, e)) {
      t[end - 1] = 's';
    } else if (t[end - 1] == 's' && (IsTalvoVowel(t[end - 2]) || (IsTalvoConsonant(t[end - 2]) &&
                                                                 !InSet(talvoClass::voiceless, t[end - 2]))) &&
               !InSet("cfhkpstlrw", w[e - 1]) && !StartsWithAny("2ss|1ss|1c", w, e) &&
               !(!phonemes.empty() && IsTalvoSyllableMark(phonemes[0])) &&
               MatchForward("iN|E&s|ak|Eak|&k|ik|m&n|if|ig|&l|~l", phonemes.data(), 0).number == 0) {
      t[end - 1] = 'z';
    }
  }
  // Recorded before addEnding runs, while the end of the text is still the end of the stem.
  b.cut = end;
  if (!addEnding(b.partStart, end, number, ending)) {
    if (traces(trace)) std::cerr << "[engartic.breakUp] BREAK: Addend Failed" << std::endl;
    return false;
  }
  return true;
}
