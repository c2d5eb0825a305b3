// The small phoneme inventory the fuzz targets read against: every class a
// transcription byte or a rule element can fall in.
#pragma once

#include <memory>

#include "common/phonemes/phoneme_inventory.h"

namespace {

struct aSymbol {
  char symbol;
  bool isPhone;
  aPhonemeFeature features[2];
};

// The digits are tones.
constexpr aSymbol symbols[] = {
    {'a', true, {isVowel, isSonorant}},      {'e', true, {isVowel, isSonorant}},
    {'t', true, {isConsonant, isStop}},      {'s', true, {isConsonant, isFricative}},
    {'n', true, {isConsonant, isSonorant}},  {'j', true, {isNuclear, isSonorant}},
    {'*', true, {isSilence, isSilence}},     {'#', false, {isBoundary, isBoundary}},
    {'\'', false, {isStressed, isPrimaryStress}}, {',', false, {isStressed, isTertiaryStress}},
    {'.', false, {isSyllableEnd, isSyllableEnd}}, {'H', false, {isHighTone, isHighTone}},
    {'"', false, {isStressed, isSecondaryStress}}, {'5', false, {isTone, isTone}},
    {'0', false, {isTone, isTone}},          {'7', false, {isTone, isTone}},
    {'P', true, {isPseudo, isPseudo}},
};

// `syllabificationSymbol` 0: the inventory names none.
inline aPhonemeInventory* Inventory(char syllabificationSymbol = 0) {
  aPhonemeDefinitionFileResult result;
  for (const aSymbol& s : symbols) {
    aPhonemeFeatureSet set;
    for (aPhonemeFeature feature : s.features) set.insert(feature);
    result.definitions[static_cast<unsigned char>(s.symbol)] = std::make_unique<aPhonemeDefinition>(
        0, 1.0f, 60, set, s.isPhone, "", s.symbol, nullptr, nullptr);
    ++result.phonemeDefinitions;
  }
  result.syllabificationSymbol = syllabificationSymbol;
  result.language = "fuzz";
  return new aPhonemeInventory(aString("fuzz.phondef"), result);
}

}  // namespace
