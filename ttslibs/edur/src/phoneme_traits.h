#pragma once
// What the duration walk asks of a phoneme's current definition; a phoneme
// without one has no symbol and no features.

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phoneme.h"

inline char SymbolOf(const aPhoneme& phoneme) {
  return phoneme.definitionField != nullptr ? phoneme.definitionField->symbol() : ' ';
}

inline bool HasFeature(const aPhoneme& phoneme, aPhonemeFeature feature) {
  return phoneme.definitionField != nullptr && phoneme.definitionField->hasFeature(feature);
}

// Calls visit(node) for every node from first to last along the level.
template <class T, class Visit>
void ForRange(T* first, T* last, Visit visit) {
  for (T* node = first;; node = static_cast<T*>(node->nextNode())) {
    visit(*node);
    if (node == last) break;
  }
}
