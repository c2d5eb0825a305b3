#pragma once
// The English duration model: the duration in seconds of one phone in its
// context, from compiled-in multiplicative factor tables.

#include <cstdint>

class aMajorPhrase;
class aPhoneme;
class aSyllable;
class aWord;

// Vowels and consonants before and after one phoneme within its word or
// syllable, the phoneme itself not counted.
struct aPhonemeCounts {
  int32_t vowelsBefore = 0;
  int32_t consonantsBefore = 0;
  int32_t vowelsAfter = 0;
  int32_t consonantsAfter = 0;
};

// The working record the walk fills for each phoneme and the model reads.
struct aDurationContext {
  // The phone name: one character, with "cl" for the closure of a stop.
  char name[4] = {};
  // One-character names of the neighbours within the major phrase; "*" for none.
  char previousName[2] = {};
  char secondPreviousName[2] = {};
  char nextName[2] = {};
  char secondNextName[2] = {};
  int32_t notLastInMinorPhrase = 0;
  int32_t notLastInMajorPhrase = 0;
  int32_t remaining = 0;
  uint8_t closureFlag = 0;
  uint8_t stopFlag = 0;
  // Stress codes: 1 primary, 2 secondary or tertiary, 0 unstressed.
  int32_t syllableStress = 0;
  int32_t stressBefore = 0;
  int32_t stressAfter = 0;
  int32_t endsWord = 0;
  int32_t startsWord = 0;
  aPhonemeCounts word;
  aPhonemeCounts syllable;
  // Accent classes: 0 deaccented, 1 accented, 2 clitic.
  int32_t wordAccent = 0;
  int32_t previousWordAccent = 0;
  int32_t nextWordAccent = 0;
  // 0 inside a minor phrase, 1 at its end, 3 at the end of the major phrase.
  int32_t boundary = 0;
  int32_t final = 0;
};

// Every name empty, every count, flag and code 0.
void clearDurationContext(aDurationContext& context);

// Fills the context for one phoneme; the current name is left as the walk set it.
void fillDurationContext(aDurationContext& context, aMajorPhrase& majorPhrase, aWord& word,
                         aSyllable& syllable, aPhoneme& phoneme, int32_t notLastInMajorPhrase,
                         int32_t notLastInMinorPhrase, int32_t remaining,
                         const aPhonemeCounts& wordCounts, const aPhonemeCounts& syllableCounts);

// The phone's duration in seconds. Failures throw anException 34001.
double get_duration(aDurationContext& context, const aPhoneme& phoneme);

// Replaces the product by the default duration of the current name.
void get_default_dur(const aDurationContext& context, double* product);

// The model's one-character name for a phoneme symbol; `clitic` is the mark
// of the word being timed.
char DurationPhoneName(char symbol, bool clitic);

// The class number (0 to 11) of a phone name, by the class table's rule.
int32_t DurationPhoneClass(const char* name);

// Milliseconds from the model's seconds: plain durations round half down,
// bursts half up; both are multiples of 10.
uint32_t RoundPlainDuration(double seconds);
uint32_t RoundBurstDuration(double seconds);
