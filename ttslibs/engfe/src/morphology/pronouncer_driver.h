#pragma once
// What the driver's files of the morphological pronouncer share: their
// trace bits and the list of final contractions, possessives and plurals.
#include <cstdint>
#include <string_view>

#include "engfe/pronounce/american_dictionaries.h"

namespace driverTrace {
constexpr uint32_t pronouncer = 0x40000;  // entries, attempts, penalties
constexpr uint32_t labels = 0x10000;      // the label lines of nounce
}  // namespace driverTrace

namespace driverLists {
// Longest of each family first: a forward match at a position finds the
// longest, and a backward match at the word end does too.
constexpr std::string_view finalEndings = "es've|es'd|es'll|es're|es'|es|'s|s've|s'd|s'll|s're|s'|s|'ve|'d|'ll|'re|'";
constexpr int lastEsForm = 6;     // alternatives 1 to 6 begin with "es"
constexpr int possessive = 7;     // "'s"
constexpr int lastSForm = 13;     // 8 to 13 begin with "s"
// The length of alternative `number` (1-based) of finalEndings.
constexpr std::size_t FinalEndingLength(int number) {
  std::size_t from = 0;
  for (int i = 1; i < number; ++i) from = finalEndings.find('|', from) + 1;
  const std::size_t bar = finalEndings.find('|', from);
  return (bar == std::string_view::npos ? finalEndings.size() : bar) - from;
}
}  // namespace driverLists

struct aPronunciationCandidate;

// A name whose first vowel letters are "ei" (not "eigh"), built as a
// compound or with a German name's ending of compound_limits.tsv, says
// them "I" where its stem says "E" or "A" ("wein" + "stein").
void SayNameEiAsI(const char* key, char* text, int length, const aPronunciationCandidate& built, bool compound);

// Where a walk of the main dictionary for the first three letters of s
// begins: at or before the first line with those letters.
const char* MainWalkStart(const anAmericanDictionaries& d, const char* s);
