// The dictionary search of the morphological pronouncer: walks over the main
// dictionary and the rhyming lists that file usable lines into the found-line
// slots, the cross matches of names, and the ending list.

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"

namespace {

// Supplies the steps that findWord and crossMatch lean on during a dictionary walk. findWord
// leaves the current line in lineArea and the line fields, and insertLine or foundCrossMatch
// copies that state into a slot. A filled slot owns one buffer from a free list, so its line stays
// readable after lineArea is overwritten, and the buffer has to go back when the slot is emptied.
// Apart from this, fends2 turns the word's chain of endings into an ordered list.
constexpr uint32_t searchTrace = 0x40000;
constexpr uint32_t crossMatchTrace = 0x4000;

// Cross-match slot by the class bits of the word's ending (row) and the
// line's ending (column).
constexpr uint8_t crossMatchClass[7][7] = {
    {0, 3, 3, 3, 3, 3, 0}, {1, 0, 3, 3, 3, 3, 1}, {1, 2, 0, 3, 3, 2, 1}, {1, 3, 3, 0, 3, 3, 1},
    {0, 3, 3, 2, 0, 1, 0}, {0, 3, 3, 3, 1, 0, 0}, {0, 3, 3, 2, 3, 3, 0},
};

// Order in which the ending list takes the classes, by class bits.
constexpr int classPriority[8] = {0, 5, 6, 2, 3, 4, 1, 0};

// Pairs whose first entry goes before its second when they meet.
constexpr uint16_t swappedPairs[][2] = {{819, 827}, {2063, 2067}, {2523, 2524}, {2332, 2524}};

// Family bits of the endings that have any, three words each.
struct aFeatureRow {
  uint16_t ending;
  uint32_t words[3];
};
constexpr aFeatureRow featureRows[] = {
    {1, {0, 0x00400000, 0}},     {5, {0x00000400, 0, 0}}, {827, {0, 0, 0x00000020}},
    {2063, {0, 0x00000400, 0}},  {2332, {0, 0, 0x00010000}}, {2600, {0, 0x30000000, 0}},
};
constexpr uint32_t fixedMasks[3] = {0x00000004, 0x1dbddff0, 0x80bbfeda};

const uint32_t* Features(uint16_t ending) {
  static constexpr uint32_t none[3] = {0, 0, 0};
  for (const aFeatureRow& row : featureRows)
    if (row.ending == ending) return row.words;
  return none;
}

}  // namespace

// True when both endings share a family bit that fixedMasks lets through. Ending 2063 passes
// against itself, because 0x00000400 in its second word is also set in 0x1dbddff0; an ending
// without a row has only zero words and so fits nothing, not even itself.
bool EndingsCompatible(uint16_t first, uint16_t second) {
  const uint32_t* a = Features(first);
  const uint32_t* b = Features(second);
  for (int w = 0; w < 3; ++w)
    if ((a[w] & fixedMasks[w] & b[w]) != 0) return true;
  return false;
}

const char* FoundLineSlotName(int slot) {
  static const char* const names[pronouncer::foundLineCount] = {"ii", "d", "d2", "s", "s2", "s3", "p", "p2",
                                                                "p3", "e", "e2", "r", "t", "y", "o", "o2"};
  return slot >= 0 && slot < pronouncer::foundLineCount ? names[slot] : "??";
}

// Puts the buffers from 1 up on the free list without looking at the slots, so clearSlots has to
// run first; otherwise a slot could share its buffer with a later line. Number 0 is left out
// because takeBuffer returns it to say that none is free.
void aMorphologicalPronouncer::resetLineBuffers() {
  freeCount = 0;
  for (int b = pronouncer::lineBufferCount - 1; b >= 1; --b) freeBuffers[freeCount++] = static_cast<uint8_t>(b);
}

uint8_t aMorphologicalPronouncer::takeBuffer() { return freeCount > 0 ? freeBuffers[--freeCount] : 0; }

void aMorphologicalPronouncer::returnBuffer(uint8_t buffer) {
  if (buffer != 0 && freeCount < pronouncer::lineBufferCount) freeBuffers[freeCount++] = buffer;
}

const char* aMorphologicalPronouncer::copyLine(uint8_t buffer) {
  std::memcpy(buffers[buffer], lineArea, static_cast<std::size_t>(lineLengthField) + 1);
  return buffers[buffer];
}

void aMorphologicalPronouncer::clearSlots() {
  for (aFoundLine& slot : found) {
    returnBuffer(slot.buffer);
    slot = aFoundLine();
  }
  for (aCrossMatch& slot : crossMatches) {
    returnBuffer(slot.buffer);
    slot = aCrossMatch();
  }
}

void aMorphologicalPronouncer::warnLongLine(int32_t place) {
  if (longLineReportedField || messagesField == nullptr) return;
  longLineReportedField = true;
  messagesField->addMessage(aMessage(37157, warningSeverity,
                                     "[engartic.findWord] The line at byte offset %(2) of the dictionary \"%(1)\" "
                                     "is longer than a line buffer holds; such lines are skipped.",
                                     TTS_HERE, dictionariesField.dictName, SignedImage(place)));
}

void aMorphologicalPronouncer::warnNonAscii(char c) {
  if (messagesField == nullptr) return;
  messagesField->addMessage(aMessage(37127, warningSeverity,
                                     "[engartic.findWord] Found non-ASCII character %(1) in word \"%(2)\".", TTS_HERE,
                                     CharacterImage(c), word.letters));
}

// Moves the slots from first to last down by one and puts the current line in front:
// insertLine(slotD, slotD2) turns the old slotD line into slotD2 and drops the old slotD2 line.
// With first equal to last it just replaces. The new buffer is taken before anything is released,
// so with none free the slots stay as they were.
void aMorphologicalPronouncer::insertLine(int first, int last) {
  const uint8_t buffer = takeBuffer();
  if (buffer == 0) return;
  returnBuffer(found[last].buffer);
  for (int slot = last; slot > first; --slot) found[slot] = found[slot - 1];
  fillSlot(found[first], buffer, lineMatchField);
}

void aMorphologicalPronouncer::fillSlot(aFoundLine& slot, uint8_t buffer, int length) {
  slot.line = copyLine(buffer);
  slot.buffer = buffer;
  slot.place = linePlaceField;
  slot.length = length;
  slot.ending = lineEndingField;
  slot.attribute = lineAttributeField;
}

bool aMorphologicalPronouncer::foundCrossMatch(int length, uint16_t wordEnding, uint16_t lineEnding) {
  const uint32_t wordClass = EndingsTable::Entry(wordEnding).flags & endingFlag::classBits;
  const uint32_t lineClass = EndingsTable::Entry(lineEnding).flags & endingFlag::classBits;
  // Class values above 6 have no row or column in crossMatchClass. Word class 1 with line class 0
  // picks slot 1, the reverse picks slot 3.
  if (wordClass > 6 || lineClass > 6) return false;
  const int k = crossMatchClass[wordClass][lineClass];
  aCrossMatch& slot = crossMatches[k];
  if (!EndingsCompatible(lineEnding, wordEnding) && slot.line != nullptr) return false;
  // An occupied slot gives way only to a smaller pad, so on a tie the earlier line stays. Nothing
  // crossMatch offers can displace a pad of -1.
  if (slot.line != nullptr && slot.length > 0 && slot.pad <= pendingMatchField.pad) return false;
  if (traces(crossMatchTrace))
    std::cerr << "[engartic.foundCrossMatch] found(linqx_[" << k << "])   eqx " << wordEnding << "  linqx_ "
              << lineEnding << "  pad " << pendingMatchField.pad << "  bgn " << pendingMatchField.wordStemEnd
              << "  rym " << pendingMatchField.lineStemEnd << "  cut " << pendingMatchField.lineLetters
              << "  Sedg_ " << pendingMatchField.pluralBit << std::endl;
  // A replaced match hands its buffer on. The number has to be read before the assignment below
  // overwrites the slot, or the buffer would be lost to the free list.
  const uint8_t buffer = slot.buffer != 0 ? slot.buffer : takeBuffer();
  if (buffer == 0) return false;
  slot = pendingMatchField;
  fillSlot(slot, buffer, length);
  slot.lineEnding = lineEnding;
  slot.wordEnding = wordEnding;
  return true;
}

// Checks whether the letters between from and at can be split off at that place; returns their
// count, or a negative number when they can't. Before a consonant at most one vowel and one
// consonant are stepped over: in "hatbox" with at 3 only the "t" is, so from 2 gives 1 and from 1
// gives -1. An at equal to from is a perfect join and gives 0. onset stays 0 in both these cases.
int checkSyllableJoin(const char* letters, int from, int at, int* onset) {
  if (onset != nullptr) *onset = 0;
  if (at <= from) return at - from;
  int position = at;
  if (IsConsonantLetter(letters[at])) {
    if (IsVowelLetter(letters[position - 1])) --position;
    if (position > 0 && IsConsonantLetter(letters[position - 1])) --position;
    return position > from ? -1 : at - from;
  }
  while (position > from && IsConsonantLetter(letters[position - 1])) --position;
  int number = OnsetIndex(letters + position);
  if (number == 0 || Onsets::Unusual(number)) {
    // Consonants that form no usual onset get a second chance: the first may close the syllable
    // before if it is in this list and the rest make a usual onset. The terminator is tested
    // separately because strchr also finds the zero byte that ends the list.
    if (std::strchr("bdfklmnprstvy", letters[position]) == nullptr || letters[position] == '\0') return -1;
    number = OnsetIndex(letters + position + 1);
    if (number == 0 || Onsets::Unusual(number)) return -1;
  }
  if (onset != nullptr) *onset = number;
  if (position > 0 && IsVowelLetter(letters[position - 1])) --position;
  if (position > from) return -1;
  if (position > 0 && IsVowelLetter(letters[position]) && IsVowelLetter(letters[position - 1])) return -1;
  return at - from;
}

void aMorphologicalPronouncer::fends2() {
  endingCount = 0;
  lastPairSwapEntry = -1;
  bool pairSwapMet = false;
  const auto add = [&](uint16_t ending, uint32_t pluralBit) {
    if (endingCount == pronouncer::endingListSize) return;
    if ((EndingsTable::Entry(ending).flags & endingFlag::pairSwap) != 0) {
      lastPairSwapEntry = endingCount;
      pairSwapMet = true;
    }
    endingList[endingCount++] = {ending, pluralBit};
    if (traces(searchTrace)) std::cerr << "[engartic.fends2] " << EndingsTable::Entry(ending).spelling << std::endl;
  };
  // A "y" after "a", "o" or "u" belongs to the vowel ("molloy", "gilday"):
  // as an ending it was wrong more often than the letter rules.
  const std::string_view letters(word.letters, static_cast<size_t>(std::max(word.length, 0)));
  const bool vowelY = letters.size() >= 3 && (letters.ends_with('y') || (word.pluralBit != 0 && letters.ends_with("ys")));
  const char beforeY = vowelY ? letters[letters.size() - (letters.back() == 's' ? 3 : 2)] : '\0';
  const bool yAfterVowel = beforeY == 'a' || beforeY == 'o' || beforeY == 'u';
  const auto fits = [&](const anEnding& e) {
    if (yAfterVowel && e.spelling == "y") return false;
    return (e.flags & endingFlag::listed) != 0 && (e.flags & endingFlag::plural) <= word.pluralBit;
  };
  const auto chain = [&](auto&& take) {
    for (uint16_t e = word.ownEnding; e != 0; e = EndingsTable::Entry(e).nextEnding)
      if (fits(EndingsTable::Entry(e))) take(e, EndingsTable::Entry(e).flags);
  };
  chain([&](uint16_t e, uint32_t flags) {
    if ((flags & endingFlag::listedFirst) != 0) add(e, flags & endingFlag::plural);
  });
  // Runs the whole chain once for each priority, which keeps chain order among equals. By
  // classPriority the classes come out as 2, 1, 5, 4, 3, 6 and then 0 together with 7.
  for (int priority = 6; priority >= 0; --priority)
    chain([&](uint16_t e, uint32_t flags) {
      if ((flags & (endingFlag::listedFirst | endingFlag::listedLast)) != 0 ||
          classPriority[flags & endingFlag::classBits] != priority)
        return;
      add(e, flags & endingFlag::plural);
      if (!pairSwapMet || endingCount < 2) return;
      // A pair is put in order only when its entries land side by side: if 827 was just listed and
      // 819 follows, they trade places.
      aListedEnding& before = endingList[endingCount - 2];
      for (const auto& pair : swappedPairs)
        if (e == pair[0] && before.ending == pair[1]) {
          std::swap(before, endingList[endingCount - 1]);
          break;
        }
    });
  chain([&](uint16_t e, uint32_t flags) {
    if ((flags & endingFlag::listedLast) != 0) add(e, flags & endingFlag::plural);
  });
  if (word.pluralBit != 0 && word.length >= 1) {
    const std::string_view before(word.letters, static_cast<std::size_t>(word.length - 1));
    // For "boxes" the stem "box" ends in "x", so 559 goes in ahead of 1; "cakes" gets only 1 here,
    // as "cak" has none of these tails.
    if (before.size() >= 2 && before.back() == 'e') {
      const std::string_view stem = before.substr(0, before.size() - 1);
      for (const char* tail : {"ss", "ch", "sh", "i", "o", "u", "x", "z"})
        if (stem.ends_with(tail)) {
          add(559, endingFlag::plural);
          break;
        }
    }
    add(1, endingFlag::plural);
  }
}
