// A stored phoneme's place in its stored syllable, for the front ends'
// transfers into the tree. Both front ends keep syllables as records with
// the same constituent fields (start, end, ons_start, ons_end, nucl_start,
// nucl_end, cod_start, cod_end) over phonemes chained by `next`.
#pragma once

#include "common/tree/tree_node.h"

struct aStoredSyllablePlace {
  bool found;
  aSegment segment;
  bool starts, ends;
};

// The phoneme's segment and whether it starts or ends it: first by the
// constituent ends, else by walking at most `steps` phonemes of the
// syllable from its start. Not met before the syllable's end: not found.
template <typename aPhonemeRecord, typename aSyllableRecord>
aStoredSyllablePlace PlaceInStoredSyllable(const aPhonemeRecord& phoneme, const aSyllableRecord& s, int steps) {
  const aPhonemeRecord* p = &phoneme;
  if (p == s.nucl_start) return {true, nucleusSegment, true, p == s.nucl_end};
  if (p == s.ons_start) return {true, onsetSegment, true, p == s.ons_end};
  if (p == s.cod_start) return {true, codaSegment, true, p == s.cod_end};
  if (p == s.nucl_end) return {true, nucleusSegment, false, true};
  if (p == s.ons_end) return {true, onsetSegment, false, true};
  if (p == s.cod_end) return {true, codaSegment, false, true};

  const aPhonemeRecord* lastEnd = s.cod_end != nullptr ? s.cod_end : (s.nucl_end != nullptr ? s.nucl_end : s.ons_end);
  const aPhonemeRecord* firstStart =
      s.ons_start != nullptr ? s.ons_start : (s.nucl_start != nullptr ? s.nucl_start : s.cod_start);
  aSegment segment = headSegment;
  const aPhonemeRecord* tailFirst = nullptr;
  const aPhonemeRecord* q = s.start;
  for (int walked = 0; q != nullptr && walked < steps; ++walked, q = q->next) {
    if (q == s.ons_start)
      segment = onsetSegment;
    else if (q == s.nucl_start)
      segment = nucleusSegment;
    else if (q == s.cod_start)
      segment = codaSegment;
    if (q == p) {
      switch (segment) {
        case headSegment:
          return {true, segment, p == s.start, firstStart != nullptr ? p->next == firstStart : p == s.end};
        case onsetSegment: return {true, segment, p == s.ons_start, p == s.ons_end};
        case nucleusSegment: return {true, segment, p == s.nucl_start, p == s.nucl_end};
        case codaSegment: return {true, segment, p == s.cod_start, p == s.cod_end};
        default: return {true, segment, p == tailFirst, p == s.end};
      }
    }
    if (q == s.end) break;
    if (q == lastEnd) {
      segment = tailSegment;
      tailFirst = q->next;
    }
  }
  return {false, headSegment, false, false};
}
