#pragma once
// Helpers shared by the path pronouncer's files: its trace, the candidate
// text edits it makes and the readings of a dictionary line.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"

namespace pathPronouncer {

constexpr uint32_t trace = 0x40000;
constexpr uint32_t compoundPart = 0x2;     // candidate flag: the candidate is a compound part
constexpr uint32_t nameFlag = 0x80000;     // candidate flag: a name
// Line flags by the tags that set them.
constexpr uint32_t tagName = 0x1;          // C
constexpr uint32_t tagOpenBracket = 0x8;   // [
constexpr uint32_t tagCloseBracket = 0x10; // ]
constexpr uint32_t tagLeft = 0x20;         // <
constexpr uint32_t tagRight = 0x40;        // >
constexpr uint32_t tagOpenBrace = 0x80;    // {
constexpr uint32_t tagCloseBrace = 0x100;  // }
constexpr uint32_t tagMorph = 0x800;       // -
constexpr uint32_t tagDoubleHash = 0x1000; // #
constexpr uint32_t changedGroup = 0x2000;  // a group beginning "+", '"' or "."
constexpr uint32_t shortSlot = 0x4000;
constexpr uint32_t wholeWord = 0x10000;    // W

// The candidate's part count within the limit.
inline int PartCount(const aPronunciationCandidate& candidate) {
  return std::clamp(candidate.parts, 0, pronouncer::partLimit);
}

// Number of vowel groups in text[from, to).
int CountSyllables(const char* text, int from, int to);
// Number of vowel groups in text[from, to) whose vowel is not a schwa.
int CountStressable(const char* text, int from, int to);

// Edits of a candidate text; false (text unchanged) when out of range or full.
bool EraseAt(aPronunciationCandidate& candidate, int at);
bool InsertAt(aPronunciationCandidate& candidate, int at, char c);
// Sets the candidate's text length to `length` and clears what follows.
void CutText(aPronunciationCandidate& candidate, int length);

// The first phoneme at or after `at` (boundaries passed over); -1 for none.
int FirstPhoneme(const aPronunciationCandidate& candidate, int at);
// The last phoneme before `at`; -1 for none.
int LastPhoneme(const aPronunciationCandidate& candidate, int at);

// The tag groups of a dictionary line's readings, in order.
class aReadingWalk {
 public:
  explicit aReadingWalk(const char* line);
  // The next reading's tag group (empty when it has none); false at the end.
  bool next(std::string_view& tags);

 private:
  const char* at_;
};
// The tag group of the line's first reading.
std::string_view FirstReadingTags(const char* line);

inline bool HasTag(const char* tags, char tag) { return tags != nullptr && std::strchr(tags, tag) != nullptr; }

}  // namespace pathPronouncer
