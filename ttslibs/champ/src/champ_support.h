#pragma once
// What the amplitude profile asks of a phoneme's current definition and times.

#include <cstdint>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phoneme.h"

inline bool HasFeature(const aPhoneme& phoneme, aPhonemeFeature feature) {
  return phoneme.definitionField != nullptr && phoneme.definitionField->hasFeature(feature);
}

// The middle of the phoneme; for a stop or affricate the middle of its
// burst, so that its points stay in time order with its neighbours'.
inline int32_t MidTime(const aPhoneme& phoneme, int32_t attr) {
  const int64_t start = static_cast<int32_t>(phoneme.startTimeField);
  const int64_t end = static_cast<int32_t>(phoneme.endTimeField);
  if (attr != 4 && attr != 8) return static_cast<int32_t>((start + end) >> 1);
  const int64_t span = end > start ? end - start : 0;
  int64_t closure = phoneme.closureDurationField == UndefinedTiming ? 0 : phoneme.closureDurationField;
  if (closure > span) closure = span;
  return static_cast<int32_t>(start + closure + (span - closure) / 2);
}

// Calls visit(node) for every node from first to last along the level.
template <class T, class Visit>
void ForRange(T* first, T* last, Visit visit) {
  for (T* node = first;; node = static_cast<T*>(node->nextNode())) {
    visit(*node);
    if (node == last) break;
  }
}
