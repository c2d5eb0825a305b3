// Attributes of the parts of a pronunciation candidate.
#include <string>

#include "cppbase/exception.h"
#include "engfe/morphology/morphological_pronouncer.h"

// Applies the settings in order to the part that candidate.parts points at. A count key (n, or a
// step of 1 or 2 either way) moves that index, so later settings in the same list go to the newly
// opened part.
bool aMorphologicalPronouncer::scnstit(std::initializer_list<aPartSetting> settings) {
  aPronunciationCandidate& candidate = *pronunciationPointer;
  for (const aPartSetting& setting : settings) {
    aCandidatePart& part = candidate.part[static_cast<size_t>(candidate.parts)];
    bool counted = false;
    int count = candidate.parts;
    switch (setting.key) {
      case 'w': part.w = setting.value; break;
      case 'p': part.p = setting.value; break;
      case 't': part.t = setting.value; break;
      case 'r': part.r = setting.value; break;
      case 'T': part.T = static_cast<uint32_t>(setting.value); break;
      case 'e': part.e = setting.value; break;
      case 'W': part.W = setting.value; break;
      case 'm': part.m = static_cast<char>(setting.value); break;
      case 'c': part.c = static_cast<char>(setting.value); break;
      case 'n': count = setting.value; counted = true; break;
      case 1: case 2: case -1: case -2: count += setting.key; counted = true; break;
      default:
        anException(valueError, aMessage(37151, fatalErrorSeverity, "[engartic.scnstit] Invalid argument '%(1)' (%(2)).",
                                         TTS_HERE, std::string(1, static_cast<char>(setting.key)),
                                         std::to_string(setting.key)))
            .raise();
    }
    if (!counted) continue;
    // A candidate holds seven parts and the start of the one after them:
    // an eighth part is refused rather than written past the record.
    const bool refused = count > pronouncer::partLimit;
    // A count below zero becomes 0. A refused count leaves the index at the limit and returns at
    // once, skipping the rest of the list, so callers test the result before setting fields.
    candidate.parts = count < 0 ? 0 : refused ? pronouncer::partLimit : count;
    if (refused) return false;
    if (candidate.parts == 0) continue;
    aCandidatePart& opened = candidate.part[static_cast<size_t>(candidate.parts)];
    opened.m = 0;
    // rate treats class 0 as a plain class but not a blank, so the way a part was opened affects
    // its score until c is set.
    opened.c = setting.key == 'n' ? ' ' : 0;
    opened.t = 10;
    opened.r = 0;
    opened.T = 0;
    opened.e = 0;
    opened.W = 0;
    // Only the following part's w and p are cleared; the opened part keeps its own, which may
    // already be set.
    aCandidatePart& next = candidate.part[static_cast<size_t>(candidate.parts) + 1];
    next.w = 0;
    next.p = 0;
  }
  return true;
}
