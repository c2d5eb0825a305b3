// The supplemental system dictionary text made from lexicon entries.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engdata/cmu_lexicon.h"

// True for words the dictionary takes: a lower-case letter, then letters,
// apostrophes and hyphens.
bool IsDictionaryWord(std::string_view Word);

// True for the words whose pronunciation the homograph rules choose from
// context in any position; the dictionary leaves them out.
bool IsContextHomograph(std::string_view Word);

// How often a word was seen with a tag letter ('n', 'v', 'j', 'A').
using aReadingFrequency = std::function<double(const std::string &Word, char Tag)>;

// The dictionary lines, comments first ("// " and each line of Notice, its
// control characters as "?"), then one line per word and tag in the
// engine's order. A word whose readings all sound alike gets one untagged
// line; otherwise every reading of a known part of speech gets a tagged
// line and the most frequent reading (the first listed among equals) also
// an untagged line, the fallback for other tags.
std::string SupplementalDictionaryText(const std::vector<aCmuEntry> &Entries, std::string_view Notice,
                                       const aReadingFrequency &Frequency = {});
