// Joining endings to arbitrary stems: the first bytes choose the ending
// number (two bytes), the candidate flags (four bytes) and whether the word
// is a name; then a word and a stem pronunciation separated by a zero byte.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cppbase/message_list.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/american_dictionaries.h"

// Builds one pronouncer state from the input, runs ending() on it and traps if the candidate's
// length or terminator is wrong afterwards. Inputs that are too short, or whose word or stem would
// not fit its buffer, are dropped before the state is touched.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static uint32_t debugFlags = 0;
  static aMessageList messages(true);
  static aMessageList* messageList = &messages;
  static const anAmericanDictionaries dictionaries;
  // Kept from one input to the next, so the word, attempt, join, syllables and candidate are all
  // reset below before ending() runs.
  static aMorphologicalPronouncer pronouncer(debugFlags, messageList, dictionaries);

  // Low byte first; the modulo yields 0 to count, both included.
  const uint16_t ending = static_cast<uint16_t>((data[0] | data[1] << 8) % (EndingsTable::count + 1));
  uint32_t flags = 0;
  std::memcpy(&flags, data + 2, 4);
  const bool name = (data[6] & 1) != 0;
  const int endingStartBias = data[7] % 8;
  const char* rest = reinterpret_cast<const char*>(data + 8);
  const size_t restSize = size - 8;
  const void* zero = std::memchr(rest, 0, restSize);
  // Without a zero byte the whole rest is the word and the stem is empty.
  const size_t wordSize = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - rest) : restSize;
  if (wordSize == 0 || wordSize >= pronouncer::wordSize) return 0;
  const char* stem = zero != nullptr ? rest + wordSize + 1 : "";
  const size_t stemSize = zero != nullptr ? restSize - wordSize - 1 : 0;
  if (stemSize >= pronouncer::candidateTextSize) return 0;

  pronouncer.word = aPronouncerWord();
  std::memcpy(pronouncer.word.letters, rest, wordSize);
  pronouncer.word.length = static_cast<int>(wordSize);
  pronouncer.word.stemLength = pronouncer.word.length;
  pronouncer.word.capitalised = name;
  pronouncer.word.candidateFlags = flags;
  pronouncer.word.currentEnding = ending;
  // Positions count from 1: a seven-letter word with a three-letter ending gives 1 + 7 - 3 = 5,
  // and the bias moves that on by 0, 1 or 2 letters.
  pronouncer.word.currentEndingStart =
      1 + static_cast<int>(wordSize) - static_cast<int>(EndingsTable::Entry(ending).spelling.size()) + endingStartBias % 3;
  if (pronouncer.word.currentEndingStart < 2) pronouncer.word.currentEndingStart = 2;
  // Must follow the lower bound: for a one-letter word the start is raised to 2 and then brought
  // back to 1.
  if (pronouncer.word.currentEndingStart > pronouncer.word.length) pronouncer.word.currentEndingStart = pronouncer.word.length;
  pronouncer.word.partLetterStart = 1;
  pronouncer.attempt = anAttemptState();
  pronouncer.attempt.partTextStart = 0;
  pronouncer.join = aJoinState();
  pronouncer.join.alternativeEnding = static_cast<uint16_t>(endingStartBias * 331 % (EndingsTable::count + 1));
  pronouncer.syllables = aSyllableTable();
  aPronunciationCandidate& c = *pronouncer.pronunciationPointer;
  c.clear();
  std::memcpy(c.text, stem, stemSize);
  c.length = static_cast<int>(stemSize);
  c.parts = 1;
  pronouncer.ending();
  if (c.length < 0 || c.length >= pronouncer::candidateTextSize || c.text[c.length] != '\0') __builtin_trap();
  return 0;
}
