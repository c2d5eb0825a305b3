#pragma once
// The built-in table of English word endings that the morphological
// pronouncer joins to dictionary stems: 2603 entries numbered from 1 (0 is
// no ending), each with its spelling, tags, pronunciation and flag word,
// and the search columns derived from the spellings when the program is
// built.

#include <cstdint>
#include <string_view>

// Bits of an ending's flag word.
namespace endingFlag {
constexpr uint32_t classBits = 0x7;      // cross-match class (0 to 6)
constexpr uint32_t listed = 0x10;        // offered by the ending list
constexpr uint32_t listedLast = 0x40;    // listed in the last pass
constexpr uint32_t listedFirst = 0x80;   // listed in the first pass
constexpr uint32_t plural = 0x200;       // ends in a plural "s"
constexpr uint32_t pairSwap = 0x400;     // marks the last swappable entry of the list
constexpr uint32_t overlapOne = 0x40000;   // shares one letter with the stem
constexpr uint32_t overlapTwo = 0x80000;   // shares two letters with the stem
constexpr uint32_t nameEnding = 0x200000;  // ends names
constexpr uint32_t nameClassThree = 0x10000000;  // stress class 3 on capitalised words
}  // namespace endingFlag

struct anEnding {
  // Letters compared right to left with a word's end; "1" to "4" stand for
  // a vowel letter, "5" for one of "bdfhklmptvwz"; a backslash keeps the
  // entry out of the search (it is used by number only).
  std::string_view spelling;
  std::string_view tags;           // ending tags; a first "C" marks a name ending
  std::string_view pronunciation;  // may begin with its stress-shift class character
  std::string_view derivedTags;
  uint32_t flags = 0;
  // Derived: the next shorter (or equal) entry that every word this one
  // fits also fits; 0 ends the chain.
  uint16_t nextEnding = 0;
};

// The letters the search compares: an ending with the plural bit leaves its
// final "s" to the word's plural, so its other letters end where the word's
// letters before that "s" end.
inline std::string_view ComparedSpelling(const anEnding& ending) {
  return (ending.flags & endingFlag::plural) != 0 && !ending.spelling.empty()
             ? ending.spelling.substr(0, ending.spelling.size() - 1)
             : ending.spelling;
}

// The stress-shift class of a pronunciation's class character: "_" 1,
// ":" 2, "?" 3, "*" 4, anything else 0.
constexpr int EndingClassOf(char c) {
  return c == '_' ? 1 : c == ':' ? 2 : c == '?' ? 3 : c == '*' ? 4 : 0;
}
inline int EndingClassOf(std::string_view pronunciation) {
  return pronunciation.empty() ? 0 : EndingClassOf(pronunciation.front());
}

namespace EndingsTable {
constexpr uint16_t count = 2603;
// Entries 1 to 2603; 0 and numbers above the count give an empty entry.
const anEnding& Entry(uint32_t number);
}  // namespace EndingsTable

// Whether a spelling character of an ending ("1" to "5" classes included)
// fits the letter at word[at] of a zero-terminated text; for a "y" the
// letter after it decides.
bool EndingLetterFits(char spelling, const char* word, int at);

// The number of the longest ending (ties: the higher number) whose compared
// spelling the word's letters before `end` end with. The entry's plural bit
// must not exceed pluralBit, and the letter before the match must differ
// from the match's first letter unless it is one of "bdfglmnprstz". 0 when
// none.
uint16_t FindWordEnding(const char* word, int end, uint32_t pluralBit);
