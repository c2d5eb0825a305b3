// The endings table: the spellings in table order, the rows whose other
// columns are known, and the search columns that the build derives from the
// spellings (gen/endings_columns.cpp).

#include "engfe/endings/endings_table.h"

#include <array>
#include <cstring>

namespace {

// Counted from 0 here but from 1 in the table: ending e has spellings[e - 1].
constexpr std::string_view spellings[EndingsTable::count] = {
#include "endings/endings_table_spellings.inc"
};

struct aKnownRow {
  uint16_t number;
  std::string_view tags, pronunciation, derivedTags;
  uint32_t flags;
};

// Build applies the rows in this order, so if two rows share a number, the later one wins.
constexpr aKnownRow knownRows[] = {
#include "endings/endings_table_rows.inc"
// The rows the build derived from the lexicon's word pairs.
#ifdef TTS_DERIVED_ENDINGS
#include "endings_table_derived_rows.inc"
#endif
};

constexpr bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsVowelDigit(char c) { return c >= '0' && c <= '4'; }
constexpr bool IsPlainVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
constexpr bool IsClassFiveLetter(char c) {
  return std::string_view("bdfhklmptvwz").find(c) != std::string_view::npos;
}
constexpr bool IsVowelLetter(char c) { return IsPlainVowel(c) || c == 'y'; }
constexpr bool IsConsonantLetter(char c) { return IsLetter(c) && !IsVowelLetter(c); }

// The search columns, derived from the spellings by the build.
#include "endings_table_columns.inc"

// Entry 0 gets no spelling and serves as the blank ending. The table is a compile-time constant,
// so a row number above count stops the build instead of writing outside the array.
constexpr std::array<anEnding, EndingsTable::count + 1> Build() {
  std::array<anEnding, EndingsTable::count + 1> table{};
  for (uint16_t e = 1; e <= EndingsTable::count; ++e) {
    table[e].spelling = spellings[e - 1];
    table[e].nextEnding = derivedNextEnding[e];
  }
  for (const aKnownRow& row : knownRows) {
    anEnding& entry = table[row.number];
    entry.tags = row.tags;
    entry.pronunciation = row.pronunciation;
    entry.derivedTags = row.derivedTags;
    entry.flags = row.flags;
  }
  return table;
}

constexpr std::array<anEnding, EndingsTable::count + 1> theTable = Build();

}  // namespace

const anEnding& EndingsTable::Entry(uint32_t number) {
  return theTable[number <= count ? number : 0];
}

// The digits 0 to 4 all accept the same letters here; a "y" counts as a vowel only before a
// consonant, which is why the next letter is read.
bool EndingLetterFits(char spelling, const char* word, int at) {
  const char letter = word[at];
  if (IsVowelDigit(spelling))
    return IsPlainVowel(letter) || (letter == 'y' && IsConsonantLetter(word[at + 1]));
  if (spelling == '5') return IsClassFiveLetter(letter);
  return IsLetter(spelling) && spelling == letter;
}

// Returns the first ending in its list that fits, so the order of the list decides between rivals;
// 0 means none. Here end is the number of letters looked at, not an index.
uint16_t FindWordEnding(const char* word, int end, uint32_t pluralBit) {
  if (end <= 0 || !IsLetter(word[end - 1])) return 0;
  // The list of the word's last two letters (26: none before the last).
  const int second = end >= 2 && IsLetter(word[end - 2]) ? word[end - 2] - 'a' : 26;
  // For "walked" the last letter "d" is 3 and the "e" before it 4, so the list is 3 * 27 + 4 = 85.
  const int bucket = (word[end - 1] - 'a') * 27 + second;
  for (int at = derivedBucketStart[bucket]; at < derivedBucketStart[bucket + 1]; ++at) {
    const uint16_t e = derivedBucketEntries[at];
    const anEnding& entry = theTable[e];
    const std::string_view spelling = ComparedSpelling(entry);
    const int length = static_cast<int>(spelling.size());
    // With a pluralBit of 0, endings flagged plural are passed over.
    if (length > end || (entry.flags & endingFlag::plural) > pluralBit) continue;
    int i = 1;
    while (i <= length && EndingLetterFits(spelling[length - i], word, end - i)) ++i;
    if (i <= length) continue;
    const int start = end - length;
    // An ending may not start inside a doubled letter unless that letter is one of those listed:
    // in "agreed", "ed" would split "ee" and is passed over, while "tt" may be split.
    if (start > 0 && word[start - 1] == word[start] && std::strchr("bdfglmnprstz", word[start - 1]) == nullptr)
      continue;
    return e;
  }
  return 0;
}
