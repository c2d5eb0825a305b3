// The columns of endings-table rows besides the spelling, derived from the
// lexicon's pairs of a word and the same word with the ending.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engdata/cmu_lexicon.h"

struct anEndingRow {
  uint16_t number = 0;
  std::string tags;           // the stem's part of speech ("n", "v", "j"; empty for any)
  std::string pronunciation;  // what the ending adds, unstressed
  std::string derivedTags;    // the derived word's part of speech
  uint32_t flags = 0;
};

// Flag word of a derived row: an unstressed ending of class 0 that leaves
// the stem's stress, as the table's own such rows carry it.
constexpr uint32_t derivedEndingFlags = 0x08000010;
// Added for a spelling that ends in "s": the table's search sets a word's
// final "s" apart.
constexpr uint32_t finalSFlag = 0x200;

// Rows for the spellings (entry n at index n - 1) made of letters only and
// not in Skip: the ending's most frequent sound over the lexicon's words
// that are a lexicon stem plus the ending ("darkness" from "dark", "baking"
// from "bake", "happiness" from "happy", "running" from "run"), where the
// stem keeps its sounds and stress; an ending seen fewer than MinimumPairs
// times or whose sound varies too much gets no row, nor one that Chosen
// marks false; one whose sound begins or ends with a vowel (the stem's end
// changes with it) needs Chosen to mark it true. A past tense's "t" and
// "id" count as the "d" the join makes them of.
std::vector<anEndingRow> DeriveEndingRows(const std::vector<aCmuEntry> &Lexicon,
                                          const std::vector<std::string_view> &Spellings,
                                          const std::set<uint16_t> &Skip, const std::map<std::string, bool> &Chosen,
                                          size_t MinimumPairs = 10);

// The choices of a "spelling TAB in|out TAB note" text; "#" lines are
// comments, other lines without a choice are passed over.
std::map<std::string, bool> ParseEndingChoices(std::string_view Text);

// The rows as C++ initialisers, one a line, for the engine's table.
std::string EndingRowsInclude(const std::vector<anEndingRow> &Rows);
