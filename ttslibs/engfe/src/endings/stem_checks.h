#pragma once
// Shared by the stem and ending checks (stem_checks*.cpp): the flag bits
// they test and small readers of the word, the candidate and the tags.

#include <cstdint>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"

namespace stemChecks {

constexpr uint32_t pronouncerTrace = 0x40000;

// Candidate flags.
constexpr uint32_t compoundPart = 0x2;
constexpr uint32_t doubledConsonant = 0x8;
constexpr uint32_t muteA = 0x200;
constexpr uint32_t muteE = 0x400;
constexpr uint32_t sharedE = 0x800;  // the dropped "e" is the ending's first letter
constexpr uint32_t muteO = 0x1000;
constexpr uint32_t needsSuffix = 0x2000;
constexpr uint32_t nameFlag = 0x80000;
constexpr uint32_t finalYDeleted = 0x400000;

// Line flags of the chosen entry.
constexpr uint32_t nameTag = 0x1;        // "C"
constexpr uint32_t closingTag = 0x10;    // "]"
constexpr uint32_t prefixTag = 0x400;    // "+"
constexpr uint32_t morphGroup = 0x2000;  // a group beginning "+", '"' or "."
constexpr uint32_t wholeWordTag = 0x10000;

// Ending flags.
constexpr uint32_t greekEnding = 0x20;
constexpr uint32_t quietEnding = 0x1000;  // takes no "#" penalty

// Endings that keep their weight after a later part's stem.
constexpr std::string_view weakAfterPart = "abl|er |y |ily |iness";

inline void Trace(const aMorphologicalPronouncer& p, const char* unit, const char* text) {
  if (p.traces(pronouncerTrace)) std::cerr << "[engartic." << unit << "] " << text << std::endl;
}

// Traces a refusal and answers false, so that a refusal reads `return Refuse(...)`.
inline bool Refuse(const aMorphologicalPronouncer& p, const char* unit, const char* text) {
  Trace(p, unit, text);
  return false;
}

// The word's letter at a 1-based position; 0 outside the word.
inline char Letter(const aPronouncerWord& word, int position) {
  return position >= 1 && position <= word.length ? word.letters[position - 1] : '\0';
}

inline const char* RootTags(const aPronouncerWord& word) { return word.rootTags != nullptr ? word.rootTags : ""; }
inline bool HasTag(const char* tags, char tag) { return tag != '\0' && std::strchr(tags, tag) != nullptr; }
// A tag among an ending's tag letters (up to the first blank).
inline bool HasTag(std::string_view tags, char tag) {
  return tags.substr(0, tags.find(' ')).find(tag) != std::string_view::npos;
}

// Whether the ending's letters begin with an alternative of the list; an
// alternative that ends in a blank asks for the whole ending.
inline bool EndingBegins(const aMorphologicalPronouncer::aStemCheck& check, std::string_view list) {
  return StartsWithAny(list, check.spelled, 0);
}

// The part before the current one (the last that begins before the part
// letter start), null at the first part.
inline const aCandidatePart* PreviousPart(const aMorphologicalPronouncer& p) {
  const aPronunciationCandidate& c = *p.pronunciationPointer;
  for (int i = c.parts < pronouncer::partLimit ? c.parts : pronouncer::partLimit; i >= 1; --i)
    if (c.part[static_cast<size_t>(i)].w < p.word.partLetterStart) return &c.part[static_cast<size_t>(i)];
  return nullptr;
}

}  // namespace stemChecks
