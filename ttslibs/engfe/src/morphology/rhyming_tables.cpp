// The onset table and its flags, the vowel classes, the rhyming-list start
// tables and the onset and rhyme index computations.

#include "engfe/morphology/rhyming_tables.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engfe/endings/endings_table.h"
#include "engfe/pronounce/american_dictionaries.h"
#include "engfe/pronounce/dictionary_line.h"

namespace {

// A name's number is its place here counted from 1, so inserting or removing one renumbers those
// after it. The order is by code: shorter names first, then by letter. "hj" fills numbers 54 and
// 55, and a search for it finds 54.
constexpr std::string_view onsetNames[Onsets::count - 1] = {
"b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "n", "p", "q", "r", "s", "t", "v", "w", "x", "z",
"bb", "bh", "bj", "bl", "br", "cc", "ch", "cl", "cr", "cs", "cw", "cz", "dd", "dh", "dl", "dr",
"dv", "dw", "dz", "ff", "fj", "fl", "fr", "gd", "gf", "gg", "gh", "gj", "gl", "gn", "gr", "gs",
"gw", "hj", "hj", "hl", "hn", "hr", "hs", "hw", "kh", "kj", "kl", "km", "kn", "kr", "kv", "kw",
"lh", "lj", "ll", "mm", "mr", "ng", "nn", "pf", "ph", "pl", "pp", "pr", "ps", "pt", "rh", "rr",
"rz", "sb", "sc", "sd", "sf", "sg", "sh", "sj", "sk", "sl", "sm", "sn", "sp", "sq", "sr", "ss",
"st", "sv", "sw", "sz", "th", "tj", "tk", "tl", "tr", "ts", "tt", "tv", "tw", "tz", "vl", "vr",
"vv", "wh", "wl", "wn", "wr", "zb", "zd", "zh", "zl", "zm", "zn", "zv", "zw", "zz", "brz", "chl",
"chm", "chr", "chw", "czl", "drz", "dzw", "ghr", "grz", "krz", "pfl", "pfr", "phl", "prz", "sch",
"scl", "scr", "scz", "sgr", "shl", "shr", "skl", "skr", "skw", "smr", "sph", "spl", "spr", "str",
"szt", "szw", "thr", "thw", "trb", "trz", "vrb", "wrz", "chrz", "phth", "prch", "schk", "schl",
"schm", "schn", "schr", "schw", "skrz", "strn", "strz", "szcz", "trzc", "tsch",
};

// Matched by spelling, so the order is free here, and a name that is not in onsetNames has no
// effect.
constexpr std::string_view unusualNames[] = {
"bh", "bj", "cs", "dh", "dl", "dv", "fj", "gd", "gf", "gh", "gj", "gn", "gs", "hj", "kj", "km",
"kn", "kv", "mr", "ng", "pf", "rh", "rz", "sb", "sc", "sd", "sg", "sj", "tj", "tk", "tl", "tv",
"tz", "vl", "vr", "wl", "wn", "zb", "zd", "zh", "zl", "zm", "zn", "zv", "zw", "brz", "chl", "chm",
"chr", "chw", "drz", "dzw", "ghr", "grz", "krz", "pfl", "pfr", "prz", "sch", "scz", "sgr", "shl",
"shr", "smr", "szt", "trb", "trz", "vrb", "wrz", "chrz", "prch", "skrz", "strn", "strz", "szcz",
"trzc",
};

// Gives 1 to 20 for the consonants and 0 for anything else, "y", the vowels and the terminator
// included. That 0 is what ends the consonant run in FindOnset.
constexpr uint8_t CodeOf(char letter) {
  constexpr std::string_view coded = "bcdfghjklmnpqrstvwxz";
  const std::size_t at = coded.find(letter);
  return at == std::string_view::npos ? 0 : static_cast<uint8_t>(at + 1);
}

// Packs five bits per letter, first letter highest: "ch" is 2 * 32 + 6 = 70. Since no letter of a
// name codes to 0, a longer name always has a larger code than a shorter one.
constexpr std::array<uint32_t, Onsets::count> MakeCodes() {
  std::array<uint32_t, Onsets::count> codes{};
  for (std::size_t n = 1; n < Onsets::count; ++n)
    for (const char c : onsetNames[n - 1]) codes[n] = codes[n] << 5 | CodeOf(c);
  return codes;
}
constexpr std::array<uint32_t, Onsets::count> onsetCodes = MakeCodes();

// Equal neighbours pass, which the doubled "hj" needs. A table with too few names fails, because
// an empty last entry has code 0.
constexpr bool Ascending() {
  for (std::size_t n = 1; n < Onsets::count; ++n)
    if (onsetCodes[n] < onsetCodes[n - 1]) return false;
  return true;
}
static_assert(Ascending(), "the onset table must ascend for its binary search");

// The element at index count stays false, so Unusual can be asked about that number, for which
// Code returns 0.
constexpr std::array<bool, Onsets::count + 1> MakeUnusual() {
  std::array<bool, Onsets::count + 1> unusual{};
  for (std::size_t n = 1; n < Onsets::count; ++n)
    for (const std::string_view name : unusualNames)
      if (name == onsetNames[n - 1]) unusual[n] = true;
  return unusual;
}
constexpr std::array<bool, Onsets::count + 1> onsetUnusual = MakeUnusual();

// Every rhyme has a list of the same room in the first part: the part's
// elements shared out evenly (element 0 is never a start).
constexpr int rhymeListRoom = (AmericanDictionaryFiles::rhymingFirst - 1) / (aRhymeStartTables::rhymeCount - 1);
constexpr std::array<uint16_t, aRhymeStartTables::rhymeCount> MakeRhymeStarts() {
  std::array<uint16_t, aRhymeStartTables::rhymeCount> starts{};
  // Rhyme 0 keeps start 0, which is no list; rhyme 1 starts at element 1 and each later one
  // rhymeListRoom further on.
  for (int r = 1; r < aRhymeStartTables::rhymeCount; ++r) starts[static_cast<std::size_t>(r)] = static_cast<uint16_t>(1 + (r - 1) * rhymeListRoom);
  return starts;
}
constexpr std::array<uint16_t, aRhymeStartTables::rhymeCount> rhymeStarts = MakeRhymeStarts();
static_assert(rhymeStarts.back() + rhymeListRoom <= AmericanDictionaryFiles::rhymingFirst,
              "the last rhyming list must fit the first part");

// The rows follow VowelClass less one and the columns are the second letter, so "ab" starts at 4
// and "ud" at 564. Empty braces fill a row with zeros.
constexpr uint16_t pairStarts[5][26] = {
    // a: a b c d e f g h i j k l m n o p q r s t u v w x y z
    {1, 4, 17, 22, 34, 35, 37, 43, 49, 53, 0, 0, 107, 110, 0, 0, 0, 129, 153, 0, 183, 0, 196, 198, 208, 0},
    {},
    {},
    {},
    // u: d 564, k 572, l 574, m 584
    {0, 0, 0, 564, 0, 0, 0, 0, 0, 0, 572, 574, 584, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr uint16_t vowelStarts[5] = {0, 0, 0, 0, 0};

// Holds pointers into the tables above, which therefore need static storage; the reference from
// BuiltInRhymeStarts stays valid for the whole run.
constexpr aRhymeStartTables builtIn{rhymeStarts.data(), pairStarts, vowelStarts};

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

const aRhymeStartTables& BuiltInRhymeStarts() { return builtIn; }

uint8_t Onsets::LetterCode(char letter) { return CodeOf(letter); }
uint32_t Onsets::Code(int number) { return number >= 0 && number < count ? onsetCodes[number] : 0; }
bool Onsets::Unusual(int number) { return number >= 0 && number <= count && onsetUnusual[number]; }

// "y" is no vowel here, unlike in IsVowelLetter. RhymeIndex multiplies the class into its result,
// so renumbering the classes would move the rhymes to other lists.
uint8_t VowelClass(char letter) {
  switch (letter) {
    case 'a': return 1;
    case 'e': return 2;
    case 'i': return 3;
    case 'o': return 4;
    case 'u': return 5;
    default: return 0;
  }
}

namespace {

struct anOnset {
  int number = 0;
  int end = 0;           // position after the onset
  bool rhymes = true;    // false after "qu" without a vowel letter
};

// Takes the whole run of consonants up to a vowel, "y" or other character and looks it up as one
// onset; an unknown run gives number 0, not the number of a shorter onset within it. A leading "y"
// is stepped over, also with number 0.
anOnset FindOnset(const char* letters) {
  anOnset onset;
  if (letters[0] == 'y') {
    onset.end = 1;
    return onset;
  }
  int run = 0;
  uint32_t code = 0;
  // Six letters fill 30 of the 32 bits, so later ones are counted but not packed. A longer run
  // still sets the right end, and the length test below keeps its cut code from being looked up.
  for (; CodeOf(letters[run]) != 0; ++run)
    if (run < 6) code = code << 5 | CodeOf(letters[run]);
  onset.end = run;
  // The "u" after "q" goes with the onset: "quick" has number 13 for "q", end 2 and the rhyme
  // letters "ick".
  if (run > 0 && letters[run - 1] == 'q' && letters[run] == 'u') {
    onset.end = run + 1;
    onset.rhymes = VowelClass(letters[run + 1]) != 0 || letters[run + 1] == 'y';
  }
  if (run == 0) {
    onset.number = VowelClass(letters[0]) != 0 ? Onsets::vowelStart : 0;
  } else if (run <= 6) {
    // The search skips element 0, whose code 0 belongs to no onset.
    const auto* first = std::lower_bound(onsetCodes.begin() + 1, onsetCodes.end(), code);
    if (first != onsetCodes.end() && *first == code) onset.number = static_cast<int>(first - onsetCodes.begin());
  }
  return onset;
}

}  // namespace

int OnsetIndex(const char* letters, int* onsetEnd) {
  const anOnset onset = FindOnset(letters);
  if (onsetEnd != nullptr) *onsetEnd = onset.end;
  return onset.number;
}

// Joins the vowel and up to two letters after it into one index: "string" leaves "ing", so 2 * 676
// + 13 * 26 + 6 = 1696. A result of 0 means no rhyme.
int RhymeIndex(const char* letters, aRhymePosition* position) {
  const anOnset onset = FindOnset(letters);
  aRhymePosition where;
  where.onset = onset.number;
  where.firstRhymeLetter = onset.end;
  char rhyme[3] = {0, 0, 0};
  int n = 0;
  for (const char* p = letters + onset.end; n < 3;) {
    if (IsLetter(*p)) {
      // Plain letters and ending codes may mix, and reading stops at the third letter, even in the
      // middle of an ending's spelling. A code needs its second byte, hence the test of p[1]
      // before p moves by two.
      rhyme[n++] = *p++;
    } else if (IsEndingCodeStart(*p) && p[1] != '\0') {
      // An ending code stands for its ending's letters.
      where.lastEnding = EndingCodeValue(p);
      for (const char c : EndingsTable::Entry(where.lastEnding).spelling)
        if (IsLetter(c) && n < 3) rhyme[n++] = c;
      p += 2;
    } else {
      break;
    }
  }
  // Filled in before the tests below, so a caller learns the onset and its end even when the
  // result is 0.
  if (position != nullptr) *position = where;
  if (onset.number == 0 || !onset.rhymes || n < 2 || VowelClass(rhyme[0]) == 0) return 0;
  // A missing third letter counts as "a", so "cat" gives 19 * 26 = 494, the same as "cata". The
  // letters "aa" would give 0, which already means no rhyme.
  const int index = (VowelClass(rhyme[0]) - 1) * 676 + (rhyme[1] - 'a') * 26 + (n == 3 ? rhyme[2] - 'a' : 0);
  return index >= 1 && index < aRhymeStartTables::rhymeCount ? index : 0;
}
