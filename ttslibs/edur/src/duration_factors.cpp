// The level choosers of the duration model's factors.

#include <cstring>

#include "duration_tables.h"

namespace {

// A name that matches no entry comes back as class 11, which NextGroup and PreviousGroup turn into
// -1.
int32_t ClassOf(const char* name) { return DurationPhoneClass(name); }

// Governing stress group of a consonant's neighbour: 0 clitic or
// unstressed, 2 accented and primary, else 1.
uint32_t StressGroup(int32_t accent, int32_t stress) {
  // Accent 2 wins over any stress, so (2, 1) gives 0, while (0, 1) and (1, 2) both fall through to
  // 1.
  if (accent == 2 || stress == 0) return 0;
  if (accent == 1 && stress == 1) return 2;
  return 1;
}

// Groups of the next phone's class: VAFST UAFST FRIC H LWYR NASAL VCONT VOWEL SIL.
int32_t NextGroup(int32_t phoneClass) {
  // Stops (classes 6 and 7) share groups 0 and 1 with the affricates, so nine groups are enough.
  // Class 11 gives -1, which the callers turn into a failure.
  static const int32_t groups[11] = {0, 1, 2, 3, 4, 5, 0, 1, 6, 7, 8};
  return phoneClass >= 0 && phoneClass <= 10 ? groups[phoneClass] : -1;
}

// Groups of the previous phone's class: VSTOP USTOP FRIC H LWYR NASAL VCONT VOWEL SIL VAFFRIC UAFFRIC.
int32_t PreviousGroup(int32_t phoneClass) {
  // Affricates get groups 9 and 10 of their own here, so tables indexed by the previous phone need
  // eleven groups, not nine.
  static const int32_t groups[11] = {9, 10, 2, 3, 4, 5, 0, 1, 6, 7, 8};
  return phoneClass >= 0 && phoneClass <= 10 ? groups[phoneClass] : -1;
}

// WF 0, SF 1, SM 2.
uint32_t NextPosition(const aDurationContext& c) {
  if (c.word.vowelsAfter == 0 && c.word.consonantsAfter == 0) return 0;
  // Once no vowel is left in the word, a following consonant already makes the phone medial,
  // whatever the syllable count says.
  if (c.word.vowelsAfter == 0 || c.syllable.consonantsAfter != 0) return 2;
  return 1;
}

// WI 0, SI 1, SM 2.
uint32_t PreviousPosition(const aDurationContext& c) {
  if (c.word.vowelsBefore == 0 && c.word.consonantsBefore == 0) return 0;
  if (c.syllable.vowelsBefore != 0 || c.syllable.consonantsBefore != 0) return 2;
  return 1;
}

uint32_t NextStressGroup(const aDurationContext& c) {
  // With no vowel left in the word, the next stress belongs to a vowel of the next word and must
  // be paired with that word's accent.
  const int32_t accent = c.word.vowelsAfter != 0 ? c.wordAccent : c.nextWordAccent;
  return StressGroup(accent, c.stressAfter);
}

}  // namespace

// The only vowel of a word counts as stress 1, so accent 1 gives 3 * 1 + 1 = 4. The accent 2 test
// has to come last: it resets the stress, so such a word gives 6 even with a single vowel.
uint32_t ACC_STRESS_vwl_f(const aDurationContext& c, const aDurationTable&) {
  int32_t stress = c.syllableStress;
  if (c.word.vowelsBefore + c.word.vowelsAfter == 0) stress = 1;
  if (c.wordAccent == 2) stress = 0;
  return static_cast<uint32_t>(3 * c.wordAccent + stress);
}

uint32_t ID_vwl_f(const aDurationContext& c, const aDurationTable&) {
  static const char vowels[] = "R&iu^UeE>OaAoWIY";
  // For an empty name strchr would find the string's terminator and yield 16, a valid-looking
  // level, hence the test before the search.
  const char* found = c.name[0] != '\0' ? std::strchr(vowels, c.name[0]) : nullptr;
  if (found == nullptr) RaiseDurationFailure("ID_vwl_f()", "", __LINE__);
  // The sixteen vowels are followed by the same sixteen before "r": "i" is level 2, and 18 when
  // "r" comes next. The string's order is the table's order.
  return static_cast<uint32_t>(found - vowels) + (c.nextName[0] == 'r' ? 16u : 0u);
}

// Level 0 in every context makes this factor a constant multiplier.
uint32_t CONST_schwa_f(const aDurationContext&, const aDurationTable&) { return 0; }

// Combines a row for what follows the vowel (up to 20) with one of four columns for the distance
// from the phrase end, so the highest level is 4 * 20 + 3 = 83.
uint32_t NXT_CSTS_vwl_f(const aDurationContext& c, const aDurationTable&) {
  const int32_t next = ClassOf(c.nextName);
  const bool nextIsR = c.nextName[0] == 'r';
  uint32_t row;
  if (next == silenceClass) {
    row = 20;
  } else if (c.nextName[0] == 'D') {
    // "D" and "R" are picked out by name before the class is used; otherwise they would land in
    // rows 8 and 9.
    row = 18;
  } else if (c.nextName[0] == 'R') {
    row = 19;
  } else if ((next == liquidGlideClass || next == nasalClass) && c.word.consonantsAfter > 1) {
    // In a cluster the second phone's voicing decides: "n" then "t" gives row 12, "n" then "d" row
    // 14, "r" then "t" row 16. Silence as second phone counts as unvoiced.
    const int32_t second = ClassOf(c.secondNextName);
    const bool voicedFollows = second == 0 || second == 3 || second == 4 || second == 5 ||
                               second == 6 || second == 8 || second == 9;
    if (next == nasalClass)
      row = voicedFollows ? 14 : 12;
    else
      row = voicedFollows ? (nextIsR ? 17 : 13) : (nextIsR ? 16 : 11);
  } else if (next == liquidGlideClass) {
    row = nextIsR ? 15 : 4;
  } else {
    row = static_cast<uint32_t>(next);
  }
  uint32_t column;
  // Column 0 is tested first, so a phone with nothing remaining keeps it even if its phrase flag
  // is set. MakeMedial's values lead to column 3.
  if (c.remaining == 0)
    column = 0;
  else if (c.remaining < 0 || c.notLastInMinorPhrase != 0)
    column = 3;
  else if (c.word.vowelsAfter == 0)
    column = 1;
  else if (c.word.vowelsAfter == 1)
    column = 2;
  else
    column = 3;
  // For "n" then "t" in a phrase-final word with no later vowel and 3 remaining, this is 4 * 12 +
  // 1 = 49.
  return 4 * row + column;
}

uint32_t PRV_CSTS_vwl_f(const aDurationContext& c, const aDurationTable&) {
  const int32_t previous = ClassOf(c.previousName);
  if (previous == liquidGlideClass) {
    const int32_t second = ClassOf(c.secondPreviousName);
    // A stop plus liquid or glide counts as a cluster only when both consonants lie in the vowel's
    // own word.
    if (c.word.consonantsBefore >= 2 && (second == unvoicedStopClass || second == voicedStopClass))
      return 0;
    return c.word.consonantsBefore == 0 ? 2 : 1;
  }
  // Tested before the word boundary, so a vowel that ends the previous word also gives 3 rather
  // than 7.
  if (previous == vowelClass) return 3;
  if (c.word.consonantsBefore == 0) return 7;
  if (previous == voicedStopClass) return 4;
  if (std::strcmp(c.previousName, "S") == 0) return 5;
  if (std::strcmp(c.previousName, "h") == 0) return 6;
  return 7;
}

// Levels fall as more precedes: 3 for nothing, 2 for consonants only, 1 for one vowel, 0 for two
// or more.
uint32_t VWL_BEFORE_vwl_f(const aDurationContext& c, const aDurationTable&) {
  if (c.word.vowelsBefore == 0) return c.word.consonantsBefore == 0 ? 3 : 2;
  return c.word.vowelsBefore == 1 ? 1 : 0;
}

// The next word's accent and the trailing consonants matter only for the last vowel of a word.
uint32_t VWL_AFTER_vwl_f(const aDurationContext& c, const aDurationTable&) {
  if (c.word.vowelsAfter > 1) return 0;
  if (c.word.vowelsAfter == 1) return 1;
  if (c.nextWordAccent == 2) return 2;
  return c.word.consonantsAfter != 0 ? 3 : 4;
}

uint32_t ACC_ivc_f(const aDurationContext& c, const aDurationTable&) {
  if (c.wordAccent == 2) return 0;
  return c.wordAccent == 0 ? 1 : 2;
}

// Each consonant owns 27 levels: nine stress patterns of three positions. "t" (1) inside a word,
// with stress 1 before and 0 after, gives 27 * 1 + 3 * 0 + 1 = 28. Both stresses are array indices
// and must stay within 0 to 2.
uint32_t ID_CSTS_POS_ivc_f(const aDurationContext& c, const aDurationTable&) {
  uint32_t position;
  if (c.startsWord != 0 && c.endsWord != 0)
    RaiseDurationFailure("ID_CSTS_POS_ivc_f()  j_POS", "", __LINE__);
  else if (c.startsWord != 0)
    position = 2;
  else if (c.endsWord == 0)
    position = 1;
  else
    position = 0;
  int32_t before = c.stressBefore;
  int32_t after = c.stressAfter;
  // Accent 2 clears only the neighbours inside this word; at a word edge the neighbour's own word
  // decides, in the two tests below.
  if (c.wordAccent == 2) {
    if (c.endsWord == 0) after = 0;
    if (c.startsWord == 0) before = 0;
  }
  if (c.startsWord != 0 && c.previousWordAccent == 2) before = 0;
  if (c.endsWord != 0 && c.nextWordAccent == 2) after = 0;
  static const uint32_t patterns[3][3] = {{2, 8, 5}, {0, 6, 3}, {1, 7, 4}};
  uint32_t consonant = 0;
  while (std::strcmp(theConsonantNames[consonant], c.name) != 0 &&
         theConsonantNames[consonant][0] != '\0')
    ++consonant;
  // A name outside the list lands on its empty end entry, which has no levels.
  if (consonant >= aConsonantCount) RaiseDurationFailure("ID_CSTS_POS_ivc_f()  j_ID", "", __LINE__);
  return 27 * consonant + 3 * patterns[before][after] + position;
}

uint32_t FINAL_ivc_f(const aDurationContext& c, const aDurationTable&) {
  // A negative remaining count also passes the first test.
  return c.remaining < 5 && c.notLastInMinorPhrase == 0 && c.notLastInMajorPhrase == 0 ? 1 : 0;
}

// Returns the row's position, not its stored number. An empty name matches the end entry, whose -1
// raises, and a name found nowhere raises after the loop.
uint32_t ID_ccl_f(const aDurationContext& c, const aDurationTable& table) {
  for (uint32_t i = 0; i < table.count; ++i) {
    if (std::strcmp(table.levels[i].name, c.name) != 0) continue;
    if (table.levels[i].number == -1)
      RaiseDurationFailure("ID_ccl_f() l_pt->level_number = -1", "", __LINE__);
    return i;
  }
  RaiseDurationFailure("ID_ccl_f()  l_pt->name=='", "", __LINE__);
}

uint32_t NXT_ccl_f(const aDurationContext& c, const aDurationTable&) {
  const int32_t group = NextGroup(ClassOf(c.nextName));
  if (group < 0) RaiseDurationFailure("NXT_ccl_f()\n", "", __LINE__);
  return static_cast<uint32_t>(group);
}

uint32_t NXT_POS_ccl(const aDurationContext& c, const aDurationTable&) {
  const int32_t group = NextGroup(ClassOf(c.nextName));
  if (group < 0) RaiseDurationFailure("NXT_POS_ccl()\n", "", __LINE__);
  // A vowel next (group 7) at position 2 gives 23.
  return 3 * static_cast<uint32_t>(group) + NextPosition(c);
}

uint32_t PRV_ccl_f(const aDurationContext& c, const aDurationTable&) {
  const int32_t group = PreviousGroup(ClassOf(c.previousName));
  if (group < 0) RaiseDurationFailure("PRV_ccl_f()     j_PRV\n", "", __LINE__);
  return static_cast<uint32_t>(group);
}

uint32_t PRV_POS_ccl(const aDurationContext& c, const aDurationTable&) {
  const int32_t group = PreviousGroup(ClassOf(c.previousName));
  if (group < 0) RaiseDurationFailure("PRV_POS_ccl()     j_PRV\n", "", __LINE__);
  return 3 * static_cast<uint32_t>(group) + PreviousPosition(c);
}

uint32_t PRV_STRESS_POS_ccl(const aDurationContext& c, const aDurationTable&) {
  // Without an earlier vowel in the word, stressBefore describes the previous word, so its accent
  // is used.
  const int32_t accent = c.word.vowelsBefore != 0 ? c.wordAccent : c.previousWordAccent;
  return 3 * StressGroup(accent, c.stressBefore) + PreviousPosition(c);
}

uint32_t NXT_STRESS_ccl(const aDurationContext& c, const aDurationTable&) {
  return NextStressGroup(c);
}

uint32_t PRV_STRESS_ccl(const aDurationContext& c, const aDurationTable&) {
  // Unlike PRV_STRESS_POS_ccl, this pairs the stress with the phone's own word throughout.
  return StressGroup(c.wordAccent, c.stressBefore);
}

uint32_t NXT_STRESS_POS_ccl(const aDurationContext& c, const aDurationTable&) {
  return 3 * NextStressGroup(c) + NextPosition(c);
}
