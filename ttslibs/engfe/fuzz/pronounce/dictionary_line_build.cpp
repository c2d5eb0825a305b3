// Fuzz target: any bytes as a dictionary line from which a candidate's
// part is built, for a few words, wanted tags, endings and pad counts.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "cppbase/message_list.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/american_dictionaries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // One byte for the mode and at least one for the line.
  if (Size < 2) return 0;
  const uint8_t mode = Data[0];
  // A line as the search copies it: at most 95 bytes and a terminating zero.
  std::string line(reinterpret_cast<const char*>(Data + 1), std::min<size_t>(Size - 1, 95));
  const uint32_t debugFlags = 0;
  aMessageList messages(true);
  aMessageList* list = &messages;
  const anAmericanDictionaries dictionaries;
  aMorphologicalPronouncer local(debugFlags, list, dictionaries);
  static constexpr const char* words[] = {"katlin", "bischoff", "strongest", "a", "quietly", "zz"};
  static constexpr const char* wanted[] = {"n", "2", "!#", "-", "+", "C", "vC", "!v"};
  static constexpr int endings[][2] = {{0, 0}, {817, 2}, {2523, 2063}, {2332, 2524}, {418, 1315}, {5, 12}};
  // One byte drives all the choices, so they overlap. Mode 0x5A (90) picks "katlin", capitalised,
  // in rhyme mode, with partLetterStart 2 and a found length of 3.
  const char* word = words[mode % 6];
  aPronouncerWord& w = local.word;
  w = aPronouncerWord();
  std::strcpy(w.letters, word);
  w.length = w.stemLength = static_cast<int>(std::strlen(word));
  w.capitalised = (mode & 0x8) != 0;
  w.rhymeMode = (mode & 0x10) != 0;
  w.partLetterStart = 1 + (mode >> 6) % 3;
  // Keeps the start inside the word: "a" always falls back to 1, and "zz" accepts 2 but not 3.
  if (w.partLetterStart > w.length) w.partLetterStart = 1;
  // No search runs here, so the length that slotD would have from one is set by hand, from 1 to 3.
  local.found[slotD].length = 1 + (mode >> 5) % 3;
  for (int round = 0; round < 6; ++round) {
    aPronunciationCandidate& candidate = *local.pronunciationPointer;
    // Each round starts from an empty candidate, so the checks below judge that round alone.
    candidate.clear();
    local.scnstit({{'n', 1}, {'w', w.partLetterStart}, {'p', 0}});
    // Rounds 0 to 2 pass -1; rounds 3, 4 and 5 pass 0, 1 and 2.
    const int pad = round < 3 ? -1 : round - 3;
    // The wanted tag moves on by one each round, so an input tries six of the eight. Even rounds
    // build with slotD, odd ones with -1.
    local.breakUp(wanted[(mode + round) % 8], line.c_str(), round % 2 == 0 ? slotD : -1, endings[round][0],
                  endings[round][1], pad);
    // The length must stay below the buffer size to leave room for the terminating zero.
    if (candidate.length < 0 || candidate.length >= pronouncer::candidateTextSize) __builtin_trap();
    // A zero in the last byte bounds the text even if length disagrees with it.
    if (candidate.text[pronouncer::candidateTextSize - 1] != '\0') __builtin_trap();
  }
  return 0;
}
