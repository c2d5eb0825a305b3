// The speak.m table's data from the lexicon: how each letter and digit is
// named when a word is spelled, and one rule per letter and mark so that
// the letter-to-sound rules always go on.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engdata/cmu_lexicon.h"

// An American pronunciation in the table's one-byte codes: stress marks
// other than the primary become syllable ends, "&" the code of "^" and "@"
// that of "o" (the codes have neither); none for a symbol without a code.
std::optional<std::string> LetterToSoundCodes(std::string_view AmericanPronunciation);

// "*a" to "*z" from the lexicon's letter words, "*0" to "*9" from "zero" to
// "nine" (each word's first stressed reading), then the one-letter rules and
// a rule for a doubled x; in key order, as the table's encoder takes them.
std::vector<std::pair<std::string, std::string>> SpellingTableEntries(const std::vector<aCmuEntry> &Entries);
