// The line stacks of the morphological pronouncer: a found-line slot saved
// with the search state it was found in, so that a later alternative can be
// tried from exactly that state.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/morphology/morphological_pronouncer.h"

namespace {

// Saves a found line together with the search state around it and puts both back later. pushLine
// writes a record on one of two stacks of fixed size, 0 for prefixes and 1 for compounds; popLine
// takes the latest record off and restores the slot, the word, attempt and path state and the
// candidate text from it. The two mirror each other, so state added to one has to be handled in
// the other.
constexpr uint32_t pronouncerTrace = 0x40000;
constexpr uint32_t alternativeMark = 0x4000;

// The one-byte fields keep their values modulo 256.
uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

// A dictionary line as traces show it: up to its line end.
std::string_view Shown(const char* line) {
  if (line == nullptr) return "(none)";
  return std::string_view(line, std::strcspn(line, "\r\n"));
}

// Copies a zero-terminated text into a fixed field, cut to fit.
template <size_t N>
void CopyText(char (&to)[N], const char* from) {
  const size_t length = from != nullptr ? strnlen(from, N - 1) : 0;
  if (length > 0) std::memcpy(to, from, length);
  std::memset(to + length, 0, N - length);
}

}  // namespace

void aMorphologicalPronouncer::pushLine(int slot, int stack, bool alternative) {
  if (slot < 0 || slot >= pronouncer::foundLineCount || stack < 0 || stack > 1) return;
  const aFoundLine& line = found[static_cast<size_t>(slot)];
  if (line.line == nullptr) return;
  const bool trace = traces(pronouncerTrace);
  // With partLetterStart 1 and stemLength 9, a line of 7 letters is saved, since 1 + 7 is below 9,
  // but one of 8 is not.
  if (word.partLetterStart + line.length >= word.stemLength) {
    if (trace) std::cerr << "[engartic.pushLine] Too long:  " << Shown(line.line) << std::endl;
    return;
  }
  if (trace) std::cerr << "[engartic.pushLine] PUSHING:  " << Shown(line.line) << std::endl;
  const int capacity = stack == 0 ? pronouncer::prefixStackSize : pronouncer::compoundStackSize;
  // On a full stack the call returns before any count changes, so stackTop and stackUse stay in
  // step.
  if (stackTop[stack] >= capacity) return;
  aSavedLine& record = stack == 0 ? prefixStack[static_cast<size_t>(stackTop[stack])]
                                  : compoundStack[static_cast<size_t>(stackTop[stack])];
  ++stackTop[stack];
  ++path.stackUse;

  const aPronunciationCandidate& P = *pronunciationPointer;
  record.line = line.line;
  record.slot = slot;
  CopyText(record.tagFilter, attempt.tagFilter);
  record.position = Byte(attempt.position);
  record.textLength = Byte(P.length);
  record.pending[0] = Byte(path.pendingPrefixes);
  record.pending[1] = Byte(path.pendingSuffixes);
  record.pending[2] = Byte(path.pendingCompounds);
  record.pathCounter = Byte(path.counter);
  record.partLetterStart = Byte(word.partLetterStart);
  record.partTextStart = Byte(attempt.partTextStart);
  record.parts = Byte(P.parts);
  record.prefixCount = Byte(path.prefixCount);
  record.penaltyTotal = word.penaltyTotal;
  record.matchLength = Byte(line.length);
  record.attribute = line.attribute;
  // The mark travels in the record, so it reaches word.candidateFlags only when popLine restores
  // the line; the flags of the running search are not touched here.
  record.candidateFlags = word.candidateFlags | (alternative ? alternativeMark : 0);
  record.lineFlags = attempt.lineFlags;
  std::memcpy(record.text, P.text, sizeof record.text);
  record.text[sizeof record.text - 1] = '\0';
  CopyText(record.rootTags, word.rootTags);
  // The text is copied as well as the pointer, because a later search can refill the slot's
  // buffer; popLine restores the line from this copy.
  CopyText(record.lineText, line.line);
  record.lineEnding = line.ending;
}

void aMorphologicalPronouncer::popLine(int slot, int stack) {
  if (slot < 0 || slot >= pronouncer::foundLineCount || stack < 0 || stack > 1 || stackTop[stack] <= 0) return;
  // Lowering the top leaves the record's contents in place, so they can be read below until the
  // next push.
  const aSavedLine& record =
      stack == 0 ? prefixStack[static_cast<size_t>(--stackTop[stack])] : compoundStack[static_cast<size_t>(--stackTop[stack])];
  if (traces(pronouncerTrace)) std::cerr << "[engartic.popLine] POPPING  " << Shown(record.lineText) << std::endl;

  // The slot gets a buffer of its own again; without one it stays empty.
  aFoundLine& line = found[static_cast<size_t>(slot)];
  returnBuffer(line.buffer);
  // Resetting the slot also clears place, which is not part of a record.
  line = aFoundLine();
  if (const uint8_t buffer = takeBuffer(); buffer != 0) {
    std::memcpy(buffers[buffer], record.lineText, sizeof record.lineText);
    line.line = buffers[buffer];
    line.buffer = buffer;
  }
  line.length = record.matchLength;
  line.attribute = record.attribute;
  line.ending = record.lineEnding;

  std::memcpy(attempt.tagFilter, record.tagFilter, sizeof attempt.tagFilter);
  attempt.position = record.position;
  path.pendingPrefixes = record.pending[0];
  path.pendingSuffixes = record.pending[1];
  path.pendingCompounds = record.pending[2];
  path.counter = record.pathCounter;
  word.partLetterStart = record.partLetterStart;
  attempt.partTextStart = record.partTextStart;
  path.prefixCount = record.prefixCount;
  word.penaltyTotal = record.penaltyTotal;
  word.candidateFlags = record.candidateFlags;
  attempt.lineFlags = record.lineFlags;

  aPronunciationCandidate& P = *pronunciationPointer;
  // A saved byte can hold up to 255, so parts and, below, length are cut to what the candidate can
  // take.
  P.parts = std::min<int>(record.parts, pronouncer::partLimit);
  std::memcpy(P.text, record.text, sizeof P.text);
  P.length = std::min<int>(record.textLength, pronouncer::candidateTextSize - 1);
  std::memcpy(attempt.rootTags, record.rootTags, sizeof attempt.rootTags);
  // word.rootTags points at the copy in attempt rather than into the record, which the next push
  // may overwrite.
  word.rootTags = attempt.rootTags;
  path.stackUse = std::max(0, path.stackUse - 1);
}
