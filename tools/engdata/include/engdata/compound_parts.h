// The words that the lexicon shows as parts of compounds: a word that
// begins (or ends) several lexicon words whose other part is a word too,
// whose reading is the two readings one after the other and stressed in
// both ("keyboard" is "key" + "board", "seeing" no compound). The kit tags
// their dictionary readings ">" as first parts and "<" as second parts,
// which lets the compound step take them as short parts.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engdata/cmu_lexicon.h"

struct aCompoundParts {
  std::set<std::string> first, second;
  // A first part's reading in the lexicon's compounds where it is not the
  // part's own ("tele": "te-l&"); the kit adds it to the part's line.
  std::map<std::string, std::string> firstReadings;
  // A second part's reading in them where they read it with other vowels
  // and no primary stress ("fell": "f&l" in "grenfell").
  std::map<std::string, std::string> secondReadings;
};

// The spellings that join at least Partners different words so.
aCompoundParts CompoundParts(const std::vector<aCmuEntry> &Entries, size_t Partners);

// The fewest partners of a compound part, as measured on the lexicon's
// held-out tenth 8 (tools/engdata/data/compound_limits.tsv has the figures).
constexpr size_t compoundPartPartners = 4;
