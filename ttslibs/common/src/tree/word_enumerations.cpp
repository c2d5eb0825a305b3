// Texts of the part-of-speech and phoneme-placement enumerations, and the
// part-of-speech abbreviations of the control tags.

#include <cstring>

#include "common/tree/word.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"

namespace {

// Turns part-of-speech and placement-method values into their texts, and control-tag abbreviations
// back into parts of speech. One table serves both directions for parts of speech: the value is
// the index when asking for the text, and the index found is the value when looking up an
// abbreviation.
struct aPartOfSpeechEntry {
  const char* image;
  std::size_t abbreviationLength;
  const char* abbreviation;
};

// Entries must stand in the order of the enumeration's values, starting at 0. Each
// abbreviationLength must equal the length of its text, as the lookup compares it with the
// caller's length.
const aPartOfSpeechEntry partOfSpeechTable[] = {
    {"unassignedPartOfSpeech", 0, ""},      {"nounPartOfSpeech", 1, "n"},
    {"verbPartOfSpeech", 1, "v"},           {"adverbPartOfSpeech", 3, "adv"},
    {"adjectivePartOfSpeech", 3, "adj"},    {"properNounPartOfSpeech", 4, "prop"},
    {"pronounPartOfSpeech", 4, "pron"},     {"conjunctionPartOfSpeech", 4, "conj"},
    {"cardinalNumberPartOfSpeech", 4, "card"}, {"ordinalNumberPartOfSpeech", 3, "ord"},
    {"determinerPartOfSpeech", 3, "det"},   {"quantifierPartOfSpeech", 5, "quant"},
    {"punctuationPartOfSpeech", 5, "punct"}, {"contractionPartOfSpeech", 4, "cont"},
    {"interjectionPartOfSpeech", 6, "interj"}, {"abbreviationPartOfSpeech", 4, "abbr"},
    {"prepositionPartOfSpeech", 4, "prep"}};
constexpr uint32_t partOfSpeechCount = sizeof partOfSpeechTable / sizeof partOfSpeechTable[0];

// Value 0 has no name here; placeInOnset is 1.
const char* const placementMethodNames[] = {nullptr,          "placeInOnset",
                                            "placeInNucleus", "placeInCoda",
                                            "placeInSameSegment", "placeOutsideConstituent",
                                            "placeByRule"};

}  // namespace

// The bound keeps a value outside the enumeration from indexing past the table; such a value gets
// a generic image.
std::string PartOfSpeechImage(aPartOfSpeech partOfSpeech) {
  if (partOfSpeech < partOfSpeechCount) return partOfSpeechTable[partOfSpeech].image;
  return UnnamedEnumerationImage("aPartOfSpeech", partOfSpeech);
}

// Takes a length, so text need not end in a zero. "ADV" with length 3 gives the adverb, while an
// unknown, empty or null text gives unassignedPartOfSpeech.
aPartOfSpeech PartOfSpeechFromAbbreviation(const char* text, std::size_t length) {
  if (text == nullptr || length == 0) return unassignedPartOfSpeech;
  for (uint32_t value = 0; value < partOfSpeechCount; ++value) {
    const aPartOfSpeechEntry& entry = partOfSpeechTable[value];
    // Equal lengths are required first, so "pro" does not match "prop". Entry 0 has length 0 and
    // can't match, as that length has already returned.
    if (entry.abbreviationLength == length &&
        CompareIgnoringCaseN(entry.abbreviation, text, static_cast<long>(length)) == 0)
      return static_cast<aPartOfSpeech>(value);
  }
  return unassignedPartOfSpeech;
}

std::string PhonemePlacementMethodImage(aPhonemePlacementMethod method) {
  return EnumerationImage("aPhonemePlacementMethod", placementMethodNames,
                          sizeof placementMethodNames / sizeof placementMethodNames[0], method);
}
