// Phone names and classes, default durations and the rounding of the
// duration model.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cppbase/exception.h"
#include "duration_tables.h"

// DurationPhoneClass scans this in order and takes the first entry that agrees, so the order of
// entries sharing a first character is part of the lookup. Closures carry the class of their
// burst.
const aPhoneClassEntry thePhoneClassTable[aPhoneClassCount] = {
    {"j", 0},    {"J", 0},    {"Jcl", 0},  {"jcl", 0},  {"C", 1},    {"Ccl", 1},  {"S", 2},
    {"T", 2},    {"f", 2},    {"s", 2},    {"h", 3},    {"l", 4},    {"r", 4},    {"w", 4},
    {"y", 4},    {"~r", 4},   {"~l", 4},   {"L", 4},    {"G", 5},    {"M", 5},    {"N", 5},
    {"m", 5},    {"n", 5},    {"~n", 5},   {"b", 6},    {"d", 6},    {"g", 6},    {")d", 6},
    {")t", 6},   {")dcl", 6}, {")tcl", 6}, {"bcl", 6},  {"dcl", 6},  {"gcl", 6},  {"k", 7},
    {"p", 7},    {"t", 7},    {"+", 7},    {"K", 7},    {"P", 7},    {"Kcl", 7},  {"Pcl", 7},
    {"kcl", 7},  {"pcl", 7},  {"tcl", 7},  {"+cl", 7},  {"D", 8},    {"Z", 8},    {"v", 8},
    {"z", 8},    {"&", 9},    {"R", 9},    {">", 9},    {"@", 9},    {"A", 9},    {"E", 9},
    {"I", 9},    {"O", 9},    {"U", 9},    {"W", 9},    {"Y", 9},    {"^", 9},    {"a", 9},
    {"e", 9},    {"i", 9},    {"o", 9},    {"u", 9},    {"*", 10},   {"si", 10},  {"?", 11},
    {"el", 11},  {"en", 11},  {"", 11},
};

// A name's position is its identity elsewhere: it selects the default duration below and the
// 27-level block in ID_CSTS_POS_ivc_f. Reordering needs all of them changed together.
const char* const theConsonantNames[aConsonantCount + 1] = {
    "p", "t", "k", "pcl", "tcl", "kcl", "C", "Ccl", "b", "d", "g", "j", "bcl", "dcl", "gcl", "jcl",
    "l", "w", "y", "r",   "n",   "m",   "G", "s",   "S", "f", "T", "z", "Z",   "v",   "D",   "h",
    ""};

// Parallel to theConsonantNames: "p" has 0.0415 and "h", the last, 0.066625.
const double theDefaultDurations[aConsonantCount] = {
    0.0415,   0.01875,  0.04825,  0.066875, 0.03438,  0.04675,  0.10025,  0.0315,
    0.009375, 0.0105,   0.01625,  0.06275,  0.0655,   0.033125, 0.049375, 0.03576,
    0.058125, 0.053875, 0.0595,   0.074125, 0.059125, 0.064125, 0.0715,   0.110125,
    0.122875, 0.10462,  0.090125, 0.068125, 0.08187,  0.057875, 0.025125, 0.066625};

// The share of the phrase-end value by boundary: 0 keeps only the medial value, 3 only the
// phrase-end one.
const double theBoundaryWeights[5] = {0, 0.7, 0.8, 1.0, 0.6};

// Each base is above 1, so a rate field above 1024 lengthens and one below it shortens.
const double theRateBases[13] = {1.545882, 1.602384, 1.367966, 1.423383, 1.435998,
                                 1.513399, 1.526546, 1.487299, 1.498386, 1.406622,
                                 1.619405, 1.479513, 1.619405};

// Must not return: callers leave variables unassigned or omit a return value on the path that ends
// here. The line is the caller's.
void RaiseDurationFailure(const char* insert1, const char* insert2, uint32_t line) {
  anException(unexpectedResultError,
              aMessage(34001, fatalErrorSeverity, "%(1)\t%(2)", "dur_supp", line, insert1, insert2))
      .raise();
}

// Several symbols may share one name, and unlisted ones pass unchanged. "@" becomes "o", which
// ID_vwl_f can find in its vowel string.
char DurationPhoneName(char symbol, bool clitic) {
  switch (symbol) {
    case '1':
    case 'L':
      return 'l';
    case '2':
    case '9':
      return 'r';
    case '4':
      return 'I';
    case '@':
      return 'o';
    case 'J':
      return 'j';
    case 'N':
      return 'G';
    case '~':
      return '&';
    case '^':
      return clitic ? '&' : '^';
    default:
      return symbol;
  }
}

int32_t DurationPhoneClass(const char* name) {
  // The first character, then the second when either side has only one,
  // else the third; the first entry that agrees wins.
  const bool nameIsLong = name[0] != '\0' && name[1] != '\0';
  for (const aPhoneClassEntry& entry : thePhoneClassTable) {
    if (entry.name[0] != name[0]) continue;
    const bool entryIsLong = entry.name[0] != '\0' && entry.name[1] != '\0';
    // For "tcl" the entry "t" fails, as its second character is the terminator and not "c"; the
    // entry "tcl" then agrees on the third, "l".
    const bool agrees = entryIsLong && nameIsLong ? entry.name[2] == name[2] : entry.name[1] == name[1];
    if (agrees) return entry.phoneClass;
  }
  return unclassifiedClass;
}

// Assigns the duration instead of multiplying, so the caller's 1.0 is replaced.
void get_default_dur(const aDurationContext& context, double* product) {
  for (unsigned i = 0; i < aConsonantCount; ++i) {
    if (std::strcmp(theConsonantNames[i], context.name) == 0) {
      *product = theDefaultDurations[i];
      return;
    }
  }
  RaiseDurationFailure("get_default_dur()", "COULD NOT IDENTIFY PHONE", __LINE__);
}

namespace {

// Whole tens of milliseconds; a model result beyond any real utterance is
// held below the unset-timing mark instead of overflowing.
uint32_t TensOfMilliseconds(double hundredths) {
  // Ten times this is 4,000,000,000, which still fits in 32 unsigned bits.
  const double limit = 400000000.0;
  // The negated comparison also catches NaN, which would pass a plain test for being below zero.
  if (!(hundredths >= 0.0)) return 0;
  const double bounded = std::clamp(std::floor(hundredths), 0.0, limit);
  return 10u * static_cast<uint32_t>(bounded);
}

}  // namespace

// Adds slightly less than half a step, so a value just past the midpoint still goes down:
// 0.0850005 gives 80 here and 90 in RoundBurstDuration.
uint32_t RoundPlainDuration(double seconds) { return TensOfMilliseconds(100.0 * (seconds + 0.004999)); }

// Adds the full half step, rounding to the nearest ten.
uint32_t RoundBurstDuration(double seconds) { return TensOfMilliseconds(100.0 * (seconds + 0.005)); }
