// Phoneme definitions for hand-built test inventories: a symbol, whether it
// is a phone, and its features.
#pragma once

#include <initializer_list>
#include <memory>

#include "common/phonemes/phoneme_inventory.h"

inline void AddDefinition(aPhonemeDefinitionFileResult& result, char symbol, bool isPhone,
                          std::initializer_list<aPhonemeFeature> features) {
  aPhonemeFeatureSet set;
  for (aPhonemeFeature feature : features) set.insert(feature);
  result.definitions[static_cast<unsigned char>(symbol)] = std::make_unique<aPhonemeDefinition>(
      0, 1.0f, 80, set, isPhone, "", symbol, nullptr, nullptr);
  ++result.phonemeDefinitions;
}
