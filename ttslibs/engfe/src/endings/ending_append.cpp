// Appending an ending's pronunciation to the candidate text: the merge of
// a repeated consonant, the stress the ending moves, its leading mark, the
// voicing of a plural "s" and the letters its class digits stand for.
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/syllable_table.h"
#include "engfe/pronounce/talvobet.h"
#include "morphology/pronouncer_letters.h"

namespace {

constexpr uint32_t pronouncerTrace = 0x40000;
// One place of the candidate's array is kept for the terminating zero, so text may grow to
// textLimit characters and no further.
constexpr int textLimit = pronouncer::candidateTextSize - 1;  // characters a candidate holds

bool IsClassCharacter(char c) { return c == '*' || c == ':' || c == '?' || c == '_'; }
bool IsPhoneme(char c) { return c != '\0' && TalvobetSymbol(c) != nullptr && !IsTalvoBoundary(c); }
bool IsClassDigit(char c) { return c >= '0' && c <= '9'; }

// The last vowel of text[from, end), -1 when none.
int LastVowel(const char* text, int from, int end) {
  // Searching from the right gives the vowel nearest the end. 'R' counts as a vowel here besides
  // those IsTalvoVowel names.
  for (int i = end - 1; i >= from && i >= 0; --i)
    if (IsTalvoVowel(text[i]) || text[i] == 'R') return i;
  return -1;
}

// Builds the appended text in a bounded buffer; a write past the
// candidate's room marks the attempt as failed instead.
struct aBoundedText {
  char* text;
  // A reference to the caller's length, so each put moves the caller's textEnd too, and characters
  // put before an overflow stay in the text.
  int& end;
  bool overflow = false;
  void put(char c) {
    if (end >= textLimit) {
      overflow = true;
      return;
    }
    text[end++] = c;
    text[end] = '\0';
  }
  char last() const { return end > 0 ? text[end - 1] : '\0'; }
};

}  // namespace

int aMorphologicalPronouncer::findSyllableStart(int vowel) const {
  return SyllableStart(pronunciationPointer->text, vowel);
}

// Puts mark on the syllable holding the vowel at position, or takes its mark away when mark is 0.
// Both textEnd and every index at or after the mark can shift by one, so callers must look
// positions up again afterwards. False means a bad position or no room.
bool aMorphologicalPronouncer::insertStressMark(int position, int& textEnd, char mark) {
  char* t = pronunciationPointer->text;
  // A syllable table older than the text may name a vowel it no longer has.
  if (position < 0 || position >= textEnd) return false;
  int start = findSyllableStart(position);
  // A boundary may stand further left, before consonants that SyllableStart left out. It is
  // reused, so that the syllable does not get a second one.
  for (int i = start - 1; i >= 0 && !IsTalvoVowel(t[i]); --i)
    if (IsTalvoBoundary(t[i])) {
      start = i;
      break;
    }
  if (IsTalvoBoundary(t[start])) {
    if (mark != 0) {
      t[start] = mark;
    } else {
      // The count takes in the terminating zero, as does the larger one in the insertion below.
      std::memmove(t + start, t + start + 1, static_cast<size_t>(textEnd - start));
      --textEnd;
    }
    return true;
  }
  if (mark == 0) return true;
  if (textEnd >= textLimit) return false;
  std::memmove(t + start + 1, t + start, static_cast<size_t>(textEnd - start + 1));
  t[start] = mark;
  ++textEnd;
  ++insertedMarks;
  return true;
}

// Finds which letters of the word the class digits in the ending's spelling stand for, comparing
// both from the right. Spelling "1t2" on "cute" records e for '2', passes t, records u for '1',
// and after the reversal holds u, e. A space or a mismatch ends the walk.
void aMorphologicalPronouncer::markRhymeLetters(const anEnding& ending) {
  rhymeLetterCount = 0;
  const std::string_view spelling = ending.spelling;
  int w = word.length - 1;
  // The word may carry an "s" that the ending's spelling lacks; it is stepped over so that the two
  // line up. A double "s" is left alone.
  if (w > 0 && word.letters[w] == 's' && word.letters[w - 1] != 's' && !spelling.empty() && spelling.back() != 's')
    --w;
  for (int k = static_cast<int>(spelling.size()) - 1; k >= 0 && w >= 0; --k, --w) {
    const char c = spelling[static_cast<size_t>(k)];
    if (c == ' ') break;
    if (c == word.letters[w]) continue;
    if (!IsClassDigit(c)) break;
    if (rhymeLetterCount < static_cast<int>(rhymeLetters.size())) rhymeLetters[static_cast<size_t>(rhymeLetterCount++)] = {w, c};
  }
  // Recorded right to left; the pronunciation reads them left to right.
  for (int i = 0, j = rhymeLetterCount - 1; i < j; ++i, --j) std::swap(rhymeLetters[static_cast<size_t>(i)], rhymeLetters[static_cast<size_t>(j)]);
}

bool aMorphologicalPronouncer::addEnding(int partTextStart, int& textEnd, int number) {
  return addEnding(partTextStart, textEnd, number, EndingsTable::Entry(static_cast<uint32_t>(number)));
}

// Works in a fixed order: merge a repeated consonant, record the rhyme letters, move the stem's
// stress, place the leading mark, then append the phonemes. Each step reads the text the one
// before it left. A false return does not undo changes already made to the text or textEnd.
bool aMorphologicalPronouncer::addEnding(int partTextStart, int& textEnd, int number, const anEnding& ending) {
  char* t = pronunciationPointer->text;
  const uint32_t flags = ending.flags;
  std::string_view e = ending.pronunciation;
  if (number == 0 && textEnd > 0 && (t[textEnd - 1] == 'e' || t[textEnd - 1] == 'i')) e = "R ";
  if (!e.empty() && IsClassCharacter(e[0])) e.remove_prefix(1);
  // Past the end this yields zero, so looking ahead needs no length test. It captures e by
  // reference and so also sees the replacement made further down for ending 0.
  auto at = [&](size_t i) { return i < e.size() ? e[i] : '\0'; };

  size_t first = 0;
  while (IsTalvoBoundary(at(first))) ++first;
  if (textEnd > 0 && at(first) != '\0' && at(first) == t[textEnd - 1]) {
    const std::string_view rest = e.substr(first);
    if (rest.starts_with("nis") || rest.starts_with("lis")) {
    } else if (InSet("bdlmnst", at(first))) {
      t[--textEnd] = '\0';
    } else {
      if (traces(pronouncerTrace))
        std::cerr << "[engartic.addEnding] No ends beginning same phon as last of root" << std::endl;
      return false;
    }
  }
  markRhymeLetters(ending);

  // Stress the ending moves onto or off the stem.
  const uint32_t g = flags & endingFlag::classBits;
  const bool keepStem = (flags & 0x8) != 0;
  if (g != 0 && (g != 6 || keepStem)) word.candidateFlags |= 0x100;
  if (g == 1 || g == 2 || g == 4 || g == 5 || g == 7 || ((g == 3 || g == 6) && keepStem)) {
    // Only the current part loses its main stress; the marks of earlier parts stay.
    for (int i = partTextStart; i < textEnd; ++i)
      if (t[i] == '"') t[i] = '.';
    const int vowel = LastVowel(t, partTextStart, textEnd);
    // An ending that starts with a syllable mark of its own gives the stem no new stress.
    if ((g == 1 || g == 2) && !IsTalvoSyllableMark(at(0)) && !keepStem && vowel >= 0) {
      const int start = findSyllableStart(vowel);
      const bool hyphenated = (t[start] == '-' || (start > 0 && t[start - 1] == '-')) && word.capitalised &&
                              word.partLetterStart != 1;
      if (start >= partTextStart && !hyphenated && !insertStressMark(vowel, textEnd, '"')) return false;
    }
  }

  // The ending's leading mark.
  size_t from = 0;
  if (IsTalvoBoundary(at(0))) {
    char mark = at(0);
    from = 1;
    bool place = true;
    // A comma is placed as '.', and is dropped when the last vowel's syllable already has a mark,
    // unless keepStem is set or a '"' stands within the last 40 characters.
    if (mark == ',') {
      mark = '.';
      const int vowel = LastVowel(t, 0, textEnd);
      const int start = vowel >= 0 ? findSyllableStart(vowel) : 0;
      const char before = IsTalvoBoundary(t[start]) ? t[start] : '\0';
      bool stressNear = false;
      for (int i = textEnd - 1; i >= 0 && i >= textEnd - 40; --i) stressNear = stressNear || t[i] == '"';
      place = !IsTalvoSyllableMark(before) || keepStem || stressNear;
      if (number == 0) e = "SEr ", from = 0;
    }
    if (place) {
      const char next = at(from);
      const bool toVowel = IsTalvoVowel(next) || (next >= '0' && next <= '4');
      const int vowel = LastVowel(t, 0, textEnd);
      // Before a vowel or a digit 0 to 4, a final consonant of the text makes the mark go to the
      // syllable of the last vowel, which may lie in an earlier part. Otherwise the mark goes at
      // the end, replacing a boundary already there.
      if (toVowel && textEnd > 0 && !IsTalvoVowel(t[textEnd - 1]) && vowel >= 0) {
        if (!insertStressMark(vowel, textEnd, mark)) return false;
      } else if (textEnd > 0 && IsTalvoBoundary(t[textEnd - 1])) {
        t[textEnd - 1] = mark;
      } else {
        if (textEnd >= textLimit) return false;
        t[textEnd++] = mark;
        t[textEnd] = '\0';
      }
    }
  }

  // A plural "s" is voiced after a voiced consonant.
  const char lastPhoneme = textEnd > 0 ? t[textEnd - 1] : '\0';
  // With the flag set, "s" becomes 'z' after 'g' but stays after 'k'. An 'S' among the root's tags
  // prevents the change.
  const bool voiced = (flags & 0x100000) != 0 && at(from) == 's' && !InSet(talvoClass::voiceless, at(from + 1)) &&
                      IsTalvoConsonant(lastPhoneme) && !InSet("sfptkCST", lastPhoneme) &&
                      std::strchr(word.rootTags, 'S') == nullptr;
  return appendEndingPhonemes(e, from, textEnd, voiced);
}

// Copies the ending from index from on, turning each class digit into a phoneme by way of the next
// letter markRhymeLetters recorded, so that must have run for the same ending. Fails when digits
// outnumber the recorded letters, at an eighth digit, or when room runs out.
bool aMorphologicalPronouncer::appendEndingPhonemes(std::string_view e, size_t from, int& textEnd, bool voiceFirst) {
  auto at = [&](size_t i) { return i < e.size() ? e[i] : '\0'; };
  aBoundedText out{pronunciationPointer->text, textEnd};
  int used = 0;
  char syllableMark = '\0';
  for (size_t i = from; i < e.size(); ++i) {
    char c = e[i];
    if (i == from && voiceFirst) c = 'z';
    if (IsTalvoBoundary(c)) syllableMark = c;
    if (IsClassDigit(c)) {
      if (used >= rhymeLetterCount || used >= 7) return false;
      const int w = rhymeLetters[static_cast<size_t>(used++)].at;
      const char* letters = word.letters + w;
      char letter = letters[0] == 'y' ? 'i' : letters[0];
      // A letter equal to its neighbour on either side is used up but not written, so a doubled
      // consonant sounds once.
      if (letter == at(i + 1) || letter == out.last()) continue;
      if (letter == 'h' && InSet("cst", out.last())) {
        // The "h" merges into the character before it, which may belong to the stem: 's' becomes
        // 'S'.
        out.text[out.end - 1] = out.last() == 'c' ? 'C' : out.last() == 's' ? 'S' : 'T';
        continue;
      }
      const bool stressed = syllableMark == '"' || syllableMark == '.';
      if (stressed && c == '1' && letter == 'u') {
        letter = 'U';
        if (letters[1] == 'l' || letters[1] == 'd') letter = '^';
        if (letters[1] == 'r') {
          letter = 'R';
          // 'R' already covers the "r", so one following in the ending is passed over.
          if (at(i + 1) == 'r') ++i;
        }
      } else if (c == '3') {
        // '3' reduces the vowel: "o" gives '&', "e" gives 'i'.
        letter = InSet("aou", letter) ? '&' : 'i';
      } else if (std::strncmp(letters, "ar", 2) == 0) {
        letter = '@';
      } else if (std::strncmp(letters, "or", 2) == 0) {
        letter = '>';
      } else if (std::strncmp(letters, "ng", 2) == 0 || std::strncmp(letters, "nk", 2) == 0) {
        letter = 'N';
      }
      // After a vowel "h" and "w" are not written but may change it: in "dawn", the "w" stands
      // before a consonant, so a preceding 'a' becomes 'o'.
      if (letter == 'h' || letter == 'w') {
        const char after = at(i + 1);
        if (IsConsonantLetter(letters[1]) || (after >= '5' && after <= '9')) {
          if (out.last() == 'a') out.text[out.end - 1] = 'o';
          else if (out.last() == 'o') out.text[out.end - 1] = 'O';
        }
        if (IsTalvoVowel(out.last())) continue;
      }
      out.put(letter);
    } else if (IsPhoneme(c) || IsTalvoBoundary(c)) {
      out.put(c);
    } else {
      // The first character that is no digit, phoneme or boundary ends the pronunciation; this is
      // not a failure.
      break;
    }
    if (out.overflow) return false;
  }
  return !out.overflow;
}
