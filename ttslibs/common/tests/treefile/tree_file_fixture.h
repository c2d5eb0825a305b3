// Trees and byte images for the tree-file tests: an inventory a file can
// carry (canonical '#' and '*', stress and syllable marks, transcriptions),
// a tree with something in every field the file holds, and the bytes of
// writing and reading them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "common/treefile/tree_file.h"
#include "tree/tree_fixture.h"

// Fills a result record with nine definitions and wraps it in a new inventory. The caller gets a
// raw pointer and passes it on to a tree's constructor. With transcriptions false the same nine
// symbols are defined, but none carries a code or a worldbet text.
inline aPhonemeInventory* MakeTreeFileInventory(bool transcriptions = true) {
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, bool isPhone, std::initializer_list<aPhonemeFeature> features,
                       const char* insertion = "", const char* worldbet = nullptr,
                       uint16_t unicode = 0) {
    if (!transcriptions) {
      worldbet = nullptr;
      unicode = 0;
    }
    aPhonemeFeatureSet set;
    for (aPhonemeFeature feature : features) set.insert(feature);
    const uint16_t codes[4] = {unicode, 0, 0, 0};
    // The numbers derive from the symbol, so mixed-up records would show: 'a' is 97 and gives 291,
    // 0.5 + 97/64 = 2.015625, which a float holds exactly, and 80 + 97 % 7 = 86.
    result.definitions[static_cast<unsigned char>(symbol)] = std::make_unique<aPhonemeDefinition>(
        static_cast<uint16_t>(symbol * 3), 0.5f + symbol / 64.0f, 80 + symbol % 7, set, isPhone,
        insertion, symbol, unicode != 0 ? codes : nullptr, worldbet);
    // Both counts must agree with the definitions stored. With transcriptions they end at 3 ('a',
    // 'i', 'n') and 4 (those and 't'); without them both stay 0.
    if (unicode != 0) ++result.definitionsWithUnicodeTranscriptions;
    if (worldbet != nullptr) ++result.definitionsWithWorldbetTranscriptions;
  };
  add('#', false, {isBoundary});
  add('*', true, {isSilence});
  add('\'', false, {isStressed, isPrimaryStress});
  add('.', false, {isSyllableEnd});
  add('a', true, {isVowel, isSonorant, isVoiced}, "", "a", 0x0061);
  add('i', true, {isVowel, isSonorant, isTenseVowel}, "", "i:", 0x0069);
  // The insertion texts of 't' and 'k' are the 1 + 2 text bytes in the size check for definitions
  // without transcriptions.
  add('t', true, {isConsonant, isStop, isAlveolar}, "t", "th_r");
  add('k', true, {isConsonant, isStop, isVelar}, "k*");
  add('n', true, {isConsonant, isSonorant, isNasal}, "", "n", 0x006E);
  result.language = "\"English\"";
  result.languageVariant = "\"US\"";
  result.lexicalErrors = 1;
  result.repairedDefinitions = 2;
  // Both symbols are defined above, which writing needs: a special symbol without a definition
  // makes writeTree fail with 28404. The tertiary stress symbol stays unset and reads back as 0.
  result.primaryStressSymbol = '\'';
  result.syllabificationSymbol = '.';
  return new aPhonemeInventory(aString("data/english.phondef"), result);
}

// An empty tree without inventory, as a module makes one to read a file.
inline std::unique_ptr<aTTSTree> MakeEmptyTree() {
  return std::make_unique<aTTSTree>(8, nullptr, maleVoice);
}

// Two major phrases, three minor phrases (the last in another voice),
// accents at every level that refers to them, selection items on phonemes
// and silences (some inserted out of creation order), and non-default values
// in the optional fields.
inline std::unique_ptr<aTTSTree> MakeRichTree(bool withAccents = true) {
  auto tree = std::make_unique<aTTSTree>(4, MakeTreeFileInventory(), maleVoice);
  aTTSTree& t = *tree;
  t.assignAdditionalAspiration(12);
  t.assignAdditionalSpectralTilt(34);
  t.assignPitchScaling(1100);
  t.assignRateScalar(900);
  aTreeBuilder build(t);
  aMinorPhrase* first = build.minorPhrase({"tan", "kin"});
  aMinorPhrase* second = build.minorPhrase({"at"});
  // The voice has to change before the third phrase is built, which takes the voice current at
  // that moment. The first phrase keeps its male rendering.
  t.currentVoiceReference().assignDefaults(femaleVoice);
  t.currentVoiceReference().downStepRatio = 700;
  aMinorPhrase* third = build.minorPhrase({"ti", "na"}, true);

  aWord* tan = first->firstWordField;
  aWord* kin = first->lastWordField;
  tan->lemmaField = "tan-lemma";
  tan->partOfSpeechField = nounPartOfSpeech;
  tan->partOfSpeechStringField = "NN";
  tan->bookMarkField = 77;
  // 300 is above the one-byte limit of 254, so the length is stored as FF 2C 01 in this machine's
  // byte order.
  tan->speechControlTextField = aString('x', 300);  // the long string form
  tan->wordFeatureSetField.insert(isFloatingFeature);
  tan->fateSetField.insert(isAccentedFate);
  tan->syntaxSetField.import(0x24);
  tan->pitchScalingField = 1024;
  // A rate left out of the file reads back as 1024, so 1229 tells a restored value from a default.
  tan->speechRateField = 1229;
  kin->accentedSyllableField = kin->firstSyllableField;

  first->minorPhraseFeatureSetField.insert(continuationRisePhraseFeature);
  first->bookMarkField = 5;
  first->speechControlTextField = "\\!br";
  first->aspirationSourcePointsField = {{10, 0.25f}, {20, -1.5f}};
  first->spectralTiltSourcePointsField = {{0, 3.0f}};
  first->initialSilenceField.startTimeField = 0;
  first->initialSilenceField.endTimeField = 120;
  first->initialSilenceField.durationField = 120;
  // The builder stands at the second major phrase by now, so the first one keeps empty lists. The
  // value -100000 does not fit in 16 bits.
  build.major->amplitudeBufferField = {1, -2, 3};
  build.major->f0BufferField = {-100000, 7};
  aMajorPhrase* firstMajor = first->majorPhraseField;
  firstMajor->majorPhraseFeatureSetField.import(1);
  second->nuclearAccentedWordField = second->firstWordField;
  third->firstWordField->intermediatePhraseField->phraseAccentWordField = third->lastWordField;

  aSyllable* syllable = tan->firstSyllableField;
  syllable->stressLevelField = primaryStress;
  // In "tan" this is the 'a' after the 't'. The accent block below uses vowelField without a null
  // check, so the first word must have a phoneme after its first.
  syllable->vowelField = syllable->firstPhonemeField->nextNodeField != nullptr
                             ? static_cast<aPhoneme*>(syllable->firstPhonemeField->nextNodeField)
                             : nullptr;
  aPhoneme* phoneme = tan->firstPhonemeField;
  // The phoneme starts where the initial silence ends, at 120, and the parts add up: 190 - 120 =
  // 70 = 40 closure + 30 burst.
  phoneme->startTimeField = 120;
  phoneme->endTimeField = 190;
  phoneme->durationField = 70;
  phoneme->closureDurationField = 40;
  phoneme->burstDurationField = 30;
  phoneme->stressLevelField = secondaryStress;
  // A synthesis definition unlike the phoneme's own 't' makes its three symbols in the file read
  // "ttk", so a swapped field is visible.
  phoneme->assignSynthesisDefinition('k');
  third->firstWordField->firstSyllableField->accentualPhraseField->prominenceField = 2048;

  aReadActionSet actions;
  actions.import(0x82);
  const anAIEDatum datum(3, 40, 123456);
  t.appendAIESelectionItem(phoneme, completedElement, 2, actions, datum);
  t.appendAIESelectionItem(kin->lastPhonemeField, fricativeElement, 1, aReadActionSet(), datum);
  // Inserted in front of the items above: identifiers leave list order.
  t.appendAIESelectionItem(first, true, singleSilenceElement, 0, aReadActionSet(), anAIEDatum());
  anAIESelectionItem* named = t.appendAIESelectionItem(phoneme, readFromPreviousElement, 0,
                                                       aReadActionSet(), anAIEDatum(1, 2, 3));
  named->nameField = "unit-17";
  t.appendAIESelectionItem(third, false, singleSilenceElement, 0, aReadActionSet(), datum);

  if (withAccents) {
    anAccent* accent = t.appendAccent(*tan, accentHStar, 1100);
    // A second accent on the same word is reached through the first one's chainField.
    t.appendAccent(*tan, accentLStarPlusH, 900);
    accent->syllableField = syllable;
    accent->phonemeField = syllable->vowelField;
    syllable->accentField = accent;
    syllable->vowelField->accentField = accent;
    first->finalBoundaryToneField = t.newAccent(accentLPercent, NoProminence);
    first->initialBoundaryToneField = t.newAccent(accentHPercent, 512);
    first->phraseAccentField = t.newAccent(accentL, 256);
    anAccentualPhrase* accentual = tan->accentualPhraseField;
    accentual->nuclearAccentField = accent;
    // The accentual phrase shares the minor phrase's accent object, so two records in the file
    // carry the same identifier. The whole block makes six accents.
    accentual->finalBoundaryToneField = first->finalBoundaryToneField;
    kin->accentField = t.newAccent(accentLStar, 1024);
  }
  return tree;
}

inline std::string WriteTreeBytes(aTTSTree& tree,
                                  const aTreeFileFieldSets& sets = AllTreeFileFields(),
                                  bool reverseByteOrder = false) {
  std::ostringstream out(std::ios::out | std::ios::binary);
  aTTSTreeFile file(out, false, reverseByteOrder);
  file.writeTree(tree, sets);
  return out.str();
}

// The tree must not have been built yet, or the read is refused with 27172. No byte order is
// passed, because the cookie in the bytes decides it.
inline void ReadTreeBytes(aTTSTree& tree, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::in | std::ios::binary);
  ReadTTSTree(tree, in, false);
}
