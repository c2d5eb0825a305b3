// findWord: one search of the main dictionary or of the rhyming lists for
// the lines that can serve as the next part of a word.

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/dictionary_line.h"
#include "morphology/pronouncer_driver.h"
#include "morphology/pronouncer_letters.h"

namespace {

// Searches for lines whose spelling fits the letters at iwd and sorts them into slots by how they
// fit: the whole span, a shorter stem, or a stem whose last letters change before an ending. A
// plain search starts where MainWalkStart points and reads on line by line; a rhyming search goes
// through up to three offset lists, from the full rhyme down to the vowel alone. ParseLine writes
// a line's ending code out as letters, so both kinds compare letter by letter. insertLine and, for
// capitalised words, crossMatch keep the useful lines until the next search clears them.
constexpr uint32_t searchTrace = 0x40000;

// Letters after an "i" that show a "y" changed to "i" before an ending.
bool FollowsChangedY(char c) { return c != '\0' && std::strchr("abceflmnosuz", c) != nullptr; }

// A dictionary line split for the comparison.
struct aLineView {
  char letters[pronouncer::lineBufferSize + 16] = {};  // spelling, then the ending's letters
  int count = 0;
  int ownLetters = 0;       // letters before the ending code
  uint16_t ending = 0;
  const char* entries = nullptr;  // first pronunciation entry, null when there is none
  char nonAscii = 0;
};

// Appends the letters of the ending to the spelling, without its backslashes, while ownLetters
// remembers where the line's own letters stop; crossMatch takes that as the end of the line's
// stem. entries stays null when nothing but blanks follows, and findWord files no such line.
void ParseLine(const char* line, aLineView& view) {
  const char* p = line;
  while (IsSpellingByte(*p)) {
    if (static_cast<unsigned char>(*p) > 127 && view.nonAscii == 0) view.nonAscii = *p;
    view.letters[view.count++] = *p++;
  }
  view.ownLetters = view.count;
  if (IsEndingCodeStart(*p) && p[1] != '\0') {
    view.ending = EndingCodeValue(p);
    for (const char c : EndingsTable::Entry(view.ending).spelling)
      if (c != '\\') view.letters[view.count++] = c;
  }
  view.letters[view.count] = '\0';
  const char* blank = std::strchr(p, ' ');
  if (blank == nullptr) return;
  while (*blank == ' ') ++blank;
  if (*blank != '\0') view.entries = blank;
}

// The line's first entry carries "/##" and more entries follow it.
bool DoubleHashBeforeMore(const char* entries) {
  const char* end = std::strchr(entries, ' ');
  const std::string_view first(entries, end != nullptr ? static_cast<std::size_t>(end - entries) : std::strlen(entries));
  return first.find("/##") != std::string_view::npos && end != nullptr && end[1] != '\0';
}

// Where one walk reads its lines: on along the main dictionary, or through
// a rhyming list of line offsets.
struct aLineSource {
  const char* next = nullptr;       // main dictionary
  const uint32_t* element = nullptr;  // rhyming list

  bool take(const anAmericanDictionaries& d, const char*& start) {
    if (element == nullptr) {
      if (next == nullptr || next >= d.dictEnd) return false;
      start = next;
      return true;
    }
    // A list ends at two zero offsets in a row. A single zero is a real element, the line at the
    // very start of the dictionary.
    if (element[0] == 0 && element[1] == 0) return false;
    start = d.dict + std::min<uint32_t>(element[0], static_cast<uint32_t>(d.dictSize));
    ++element;
    return true;
  }
};

}  // namespace

// The main-dictionary walk for the first three letters of s.
const char* MainWalkStart(const anAmericanDictionaries& d, const char* s) {
  const auto letter = [](char c) { return static_cast<unsigned char>(c); };
  const int c1 = std::min(letter(s[0]) > 'a' ? letter(s[0]) - 'a' : 0, 25);
  int c2 = 0, c3 = 0;
  if (s[0] != '\0' && letter(s[1]) > 96) {
    c2 = std::min(letter(s[1]) - 'a' + 1, 26);
    if (letter(s[2]) > 96) c3 = std::min(letter(s[2]) - 'a' + 1, 26);
  }
  // For "cat" the three numbers are 2, 1 and 20, giving index 729 * 2 + 27 * 1 + 20 = 1505. A
  // missing second or third letter counts as 0.
  const int v = d.tindex[729 * c1 + 27 * c2 + c3];
  const int64_t offset = 64 * static_cast<int64_t>(v - 2);
  if (offset <= 0) return d.dict;
  if (offset >= d.dictSize) return d.dictEnd;
  // Offsets go in steps of 64 bytes, so an index value of 5 means byte 192, which may fall inside
  // a line. Skipping past the next line end makes the walk start on a whole line.
  const char* p = d.dict + offset;
  while (p < d.dictEnd && !IsLineEnd(*p)) ++p;
  return p < d.dictEnd ? p + 1 : d.dictEnd;
}

aMorphologicalPronouncer::aMorphologicalPronouncer(const uint32_t& debugFlags, aMessageList* const& messages,
                                                   const anAmericanDictionaries& dictionaries)
    : debugFlagsField(debugFlags),
      messagesField(messages),
      dictionariesField(dictionaries),
      startsField(&BuiltInRhymeStarts()) {
  resetLineBuffers();
}

void aMorphologicalPronouncer::findWord(const char* iwd, int length) {
  const bool trace = traces(searchTrace);
  if (trace) std::cerr << "[engartic.findWord] entered with iwd = \"" << iwd << "\"." << std::endl;
  walkEnded = false;
  linesRead = 0;
  // A final single "s" is left to the plural in ending tests.
  int endLength = length;
  if (length >= 1 && iwd[length - 1] == 's' && (length < 2 || iwd[length - 2] != 's')) endLength = length - 1;
  // Emptied before the early returns, so a search that can't start leaves no lines of an earlier
  // one behind.
  clearSlots();
  const anAmericanDictionaries& d = dictionariesField;
  if (d.dict == nullptr || length <= 0) return;

  const bool rhyme = word.rhymeMode && word.partLetterStart == 1;
  int wordOffset = 0;
  if (rhyme) {
    rhymeIndex = RhymeIndex(iwd, &rhymePosition);
    if (rhymeIndex == 0) {
      if (trace) std::cerr << "[engartic.findWord] returned due to not wrym_." << std::endl;
      return;
    }
    wordOffset = rhymePosition.firstRhymeLetter;
  }

  // The shortest stem worth walking on for, and the places where lines
  // that sort after the word may still serve.
  int minimumStem = length;
  int placeA = -1, placeI = -1, placeC = -1;
  for (int i = 3; i < length; ++i) {
    const char c = iwd[i], next = iwd[i + 1];
    if ((c == 'a' || c == 'i' || c == 'u') || ((c == 'r' || c == 'c') && IsVowelLetter(next)))
      minimumStem = std::min(minimumStem, i + 1);
    if (c == 'a' && placeA < 0) placeA = i;
    if (c == 'i' && placeI < 0 && FollowsChangedY(next)) placeI = i;
    if (c == 'c' && placeC < 0 && IsVowelLetter(next)) placeC = i;
  }
  // Only the first ending in the chain that is allowed and shorter than the word counts. It can
  // lower minimumStem to the number of letters in front of it: with endLength 8 and an ending of 3
  // letters, to 5.
  for (uint16_t e = word.ownEnding; e != 0; e = EndingsTable::Entry(e).nextEnding) {
    const anEnding& ending = EndingsTable::Entry(e);
    const int size = static_cast<int>(ComparedSpelling(ending).size());
    if ((ending.flags & endingFlag::plural) > word.pluralBit || size >= endLength) continue;
    minimumStem = std::min(minimumStem, endLength - size);
    break;
  }
  minimumStem = std::max(minimumStem, rhyme ? wordOffset + 3 : 3);

  resetLineBuffers();
  // A rhyming search runs tries 3, 2 and 1, which fill the same slots; a plain search runs try 0
  // alone. linesRead carries on across the tries, so lineLimit bounds the search as a whole.
  for (tryNumber = rhyme ? 3 : 0; tryNumber >= (rhyme ? 1 : 0); --tryNumber) {
    aLineSource source;
    if (tryNumber == 0) {
      if (d.tindex == nullptr) break;
      source.next = MainWalkStart(d, iwd);
    } else if (d.dictRym == nullptr) {
      break;
    } else if (tryNumber == 3) {
      const uint16_t start = startsField->rhymeStart[rhymeIndex];
      if (start == 0 || start >= AmericanDictionaryFiles::rhymingFirst) continue;
      source.element = d.dictRym + start;
    } else if (tryNumber == 2) {
      const int vowel = VowelClass(iwd[wordOffset]);
      const char second = iwd[wordOffset + 1];
      if (vowel == 0 || !IsLowerLetter(second)) continue;
      const uint16_t start = startsField->pairStart[vowel - 1][second - 'a'];
      if (start == 0 || start >= AmericanDictionaryFiles::rhymingSecond) continue;
      source.element = d.dictRym2 + start;
    } else {
      const int vowel = VowelClass(iwd[wordOffset]);
      if (vowel == 0) {
        if (trace) std::cerr << "[engartic.findWord] returned because iprym is not positive." << std::endl;
        return;
      }
      const uint16_t start = startsField->vowelStart[vowel - 1];
      if (start == 0 || start >= AmericanDictionaryFiles::rhymingThird) {
        if (trace) std::cerr << "[engartic.findWord] returned because iprym is 0." << std::endl;
        return;
      }
      source.element = d.dictRym1 + start;
    }
    if (tryNumber == 3) word.rhymeSubstitution = true;

    const char* start = nullptr;
    while (source.take(d, start)) {
      if (++linesRead > pronouncer::lineLimit) {
        if (trace) std::cerr << "[engartic.findWord] returned because ntries is " << linesRead - 1 << std::endl;
        return;
      }
      // The line, up to its line end; a carriage return before that is no part of it.
      const char* end = start;
      while (end < d.dictEnd && !IsLineEnd(*end)) ++end;
      // Has to happen before the skip of long lines below: take does not advance next itself, so
      // the same line would be read again until lineLimit is reached.
      if (source.element == nullptr) source.next = end < d.dictEnd ? end + 1 : d.dictEnd;
      int size = static_cast<int>(end - start);
      if (size > 0 && start[size - 1] == '\r') --size;
      linePlaceField = static_cast<int32_t>(start - d.dict);
      // A line of exactly lineBufferSize bytes is refused too, since its terminator needs a place.
      if (size >= pronouncer::lineBufferSize) {
        warnLongLine(linePlaceField);
        continue;
      }
      std::memcpy(lineArea, start, static_cast<std::size_t>(size));
      lineArea[size] = '\0';
      lineLengthField = size;
      if (trace) std::cerr << "[engartic.findWord] Try number " << tryNumber << "  " << lineArea << std::endl;

      aLineView view;
      ParseLine(lineArea, view);
      if (view.nonAscii != 0) warnNonAscii(view.nonAscii);
      int lineOffset = 0;
      if (rhyme) OnsetIndex(view.letters, &lineOffset);
      lineOffset = std::min(lineOffset, view.count);
      lineEndingField = view.ending;
      lineAttributeField = lineOffset;

      // In a rhyming search each side starts at its own rhyme letter, otherwise at 0. matched is
      // an index into the word, so it includes letters before wordOffset that were not compared;
      // crossMatch gets lineOffset - wordOffset to turn such an index into a place in the line.
      int i = lineOffset, j = wordOffset;
      while (i < view.count && iwd[j] != '\0') {
        const char c = view.letters[i];
        const bool same = (c >= '0' && c <= '9') ? EndingLetterFits(c, iwd, j) : c == iwd[j];
        if (!same) break;
        ++i;
        ++j;
      }
      const int matched = j;
      lineMatchField = matched;
      const bool lineDone = i == view.count;
      const int rest = view.count - i;

      if (view.entries != nullptr) {
        if (lineDone && matched >= length) {
          // The line spells every letter of the span.
          const bool goesOn = word.stemLength < word.length - 1 && iwd[matched] != '\0';
          bool skip = matched < found[slotD2].length;
          // With letters left over and slotD2 already taken, a further line gets in only if "es"
          // follows and the tail beyond stemLength is not exactly two letters.
          if (goesOn && found[slotD2].line != nullptr &&
              (word.length - word.stemLength == 2 || std::strncmp(iwd + matched, "es", 2) != 0))
            skip = true;
          if (goesOn && DoubleHashBeforeMore(view.entries)) skip = true;
          if (!skip) {
            if (trace) std::cerr << "[engartic.findWord] found(l_d)" << std::endl;
            insertLine(slotD, slotD2);
            // A line that reaches the end of the word ends the whole search, later tries included;
            // walkEnded tells this apart from a walk that ran out.
            if (iwd[matched] == '\0') {
              if (trace) std::cerr << "[engartic.findWord] returned at label MatchedToEndOfWord." << std::endl;
              walkEnded = true;
              return;
            }
          }
        } else if (lineDone) {
          // A stem the word begins with.
          if (trace) std::cerr << "[engartic.findWord] NoMach\n[engartic.findWord] SSet2" << std::endl;
          // The test against the last slot of a group lets in a line that is longer than the one
          // about to be pushed out. A "+" line that fails it for slotP2 still gets its chance in
          // the slotS group.
          if (std::strchr(view.entries, '+') != nullptr && matched > found[slotP2].length) {
            if (trace) std::cerr << "[engartic.findWord] found(l_p)" << std::endl;
            insertLine(slotP, slotP2);
          } else if (matched > found[slotS3].length) {
            if (trace) std::cerr << "[engartic.findWord] found(l_s)" << std::endl;
            insertLine(slotS, slotS3);
          }
        } else if (rest == 1 && j > 0) {
          const char last = view.letters[i];
          const char before = iwd[j - 1], next = iwd[j];
          // A final "e" lost before an ending: "like" against "likable" stops at matched 3, with
          // "k" before and "a" next. A "u" before it is allowed as well, so "argue" serves
          // "arguable".
          if (last == 'e' && (!IsVowelLetter(before) || before == 'u') &&
              (IsVowelLetter(next) || std::strncmp(iwd + j, "ment", 4) == 0) && matched > found[slotE2].length) {
            if (trace) std::cerr << "[engartic.findWord] found (l_e)" << std::endl;
            insertLine(slotE, slotE2);
          } else if (last == 'o' && IsVowelLetter(next) && matched > found[slotO2].length &&
                     std::strstr(view.entries, "/C") == nullptr) {
            if (trace) std::cerr << "[engartic.findWord] found (l_o)" << std::endl;
            insertLine(slotO, slotO2);
          } else if (last == 'y' && next == 'i' && FollowsChangedY(iwd[j + 1]) && matched > found[slotY].length) {
            if (trace) std::cerr << "[engartic.findWord] found (l_y)" << std::endl;
            insertLine(slotY, slotY);
            // For "happiness" a find of "happy" at matched 4 cuts length to 5, so from here on a
            // line spelling those five letters counts as a match of the whole span.
            if (!word.rhymeMode) length = std::min(length, matched + 1);
          }
        } else if (rest == 2 && j > 0 && (view.letters[i] == 'e' || view.letters[i] == 'o') &&
                   view.letters[i + 1] == 'r' && iwd[j - 1] == 't' && iwd[j] == 'r' && IsVowelLetter(iwd[j + 1]) &&
                   matched > found[slotR].length) {
          // "actor" against "actress" ends up here: after "act" the line has "or" left and the
          // word goes on with "re".
          if (trace) std::cerr << "[engartic.findWord] found(l_r)" << std::endl;
          insertLine(slotR, slotR);
        }
        if (word.capitalised && (EndingsTable::Entry(view.ending).flags & endingFlag::nameEnding) != 0)
          crossMatch(iwd, endLength, matched, view.letters, view.ownLetters, lineOffset - wordOffset);
      }

      // Go on while later lines can still match.
      if (matched <= minimumStem) {
        if (tryNumber == 1 || tryNumber == 2) break;
        if (tryNumber == 0 && !lineDone) {
          const auto lineLetter = static_cast<unsigned char>(view.letters[i]);
          const auto wordLetter = static_cast<unsigned char>(iwd[j]);
          // A line sorted behind the word can still be a changed stem. Against "happiness" the
          // line "happy" stops at index 4 with "y" for "i", and against "likable" the line "like"
          // stops at index 3 with "e" for "a"; both are within these limits, so the walk goes on.
          const bool stillServes = (j == placeA && lineLetter <= 'e') || (j == placeI && lineLetter <= 'y') ||
                                   (j == placeC && lineLetter <= 't');
          if (lineLetter > wordLetter && !stillServes) break;
        }
      }
      if (trace) std::cerr << "[engartic.findWord] More" << std::endl;
    }
    if (!rhyme) break;
  }
  if (trace) std::cerr << "[engartic.findWord] returned at label Done." << std::endl;
}

// Tries to pair a name with a line that has a compatible ending. Both are cut at the same place,
// group, and the letters from there to each stem end must pass checkSyllableJoin. The candidates
// come from the word's chain of endings, and one that leaves no letters before its cut is passed
// over.
void aMorphologicalPronouncer::crossMatch(const char* iwd, int endLength, int matched, const char* lineLetters,
                                          int lineStemEnd, int lineShift) {
  const uint16_t lineEnding = lineEndingField;
  int offeredLength = -1;
  for (uint16_t e = word.ownEnding; e != 0; e = EndingsTable::Entry(e).nextEnding) {
    const anEnding& ending = EndingsTable::Entry(e);
    if ((ending.flags & endingFlag::nameEnding) == 0 || (ending.flags & endingFlag::plural) > word.pluralBit)
      continue;
    const int size = static_cast<int>(ComparedSpelling(ending).size());
    // After a match only endings of the same length are tried.
    if (offeredLength >= 0 && size != offeredLength) continue;
    if (!EndingsCompatible(lineEnding, e)) continue;
    const int wordStemEnd = endLength - size;
    // Steps back from the shorter of match and stem over its closing consonants, then takes in an
    // "r" that follows "e".
    int group = std::min(wordStemEnd, matched);
    while (group > 0 && IsConsonantLetter(iwd[group - 1])) --group;
    if (group > 0 && iwd[group] == 'r' && iwd[group - 1] == 'e') ++group;
    const int lineFrom = group + lineShift;
    if (group <= 0 || lineFrom < 0 || lineFrom > lineStemEnd) continue;
    const int lineJoin = checkSyllableJoin(lineLetters, lineFrom, lineStemEnd);
    if (lineJoin < 0) continue;
    int onset = 0;
    const int wordJoin = checkSyllableJoin(iwd, group, wordStemEnd, &onset);
    if (wordJoin < 0) continue;
    pendingMatchField = aCrossMatch();
    pendingMatchField.pad = wordJoin;
    pendingMatchField.wordStemEnd = wordStemEnd;
    pendingMatchField.lineStemEnd = lineStemEnd;
    pendingMatchField.lineLetters = lineJoin;
    pendingMatchField.pluralBit = ending.flags & endingFlag::plural;
    pendingMatchField.onset = onset;
    // Two joins of 0 mean that the common letters run right up to both endings. The pad of -1 then
    // beats the measured pads in foundCrossMatch, which are 0 or more.
    if (lineJoin == 0 && wordJoin == 0) {
      pendingMatchField.wordStemEnd = pendingMatchField.lineStemEnd = 0;
      pendingMatchField.pad = -1;
    }
    if (foundCrossMatch(group, e, lineEnding)) offeredLength = size;
  }
}
