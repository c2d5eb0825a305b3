// CMU phones as American phoneme symbols, and a lexicon entry's syllables
// as a marked pronunciation string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engdata/cmu_lexicon.h"

// The symbol of one phone ("aa" is "o"; its "@" before r is the caller's);
// NUL for a phone the alphabet lacks.
char AmericanSymbolOfCmuPhone(std::string_view Phone);

// The marked pronunciation: the first stressed syllable carries the primary
// stress '"', later stressed ones the secondary '.'; an unstressed syllable
// with a full vowel starts with ',', other syllables after the first with
// '-'. None when a phone has no symbol.
std::optional<std::string> AmericanPronunciation(const aCmuEntry &Entry);
