// The inventory of the transcription tests, a handler that keeps every
// message, and one call of CreateTranscription with what came out of it.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/notation/transcription.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/message_handler.h"
#include "phonemes/definition_builder.h"

// 'a' vowel, 't' stop, 'n' nasal sonorant consonant, 'l' nuclear consonant,
// ''' primary stress, '.' syllable end (the syllabification symbol), '#'
// boundary, '*' silence, 'H' high tone, 'P' a phone of no class.
inline std::unique_ptr<aPhonemeInventory> MakeMarkupInventory(char syllabificationSymbol = '.') {
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, bool isPhone, std::initializer_list<aPhonemeFeature> features) {
    AddDefinition(result, symbol, isPhone, features);
  };
  add('a', true, {isVowel});
  add('t', true, {isConsonant, isStop});
  add('n', true, {isConsonant, isNasal, isSonorant});
  add('l', true, {isConsonant, isLateral, isNuclear});
  add('\'', false, {isStressed, isPrimaryStress});
  add('.', false, {isSyllableEnd});
  add('#', false, {isBoundary});
  add('*', true, {isSilence});
  add('H', false, {isHighTone});
  add('P', true, {isPseudo});
  result.syllabificationSymbol = syllabificationSymbol;
  result.primaryStressSymbol = '\'';
  result.language = "markup";
  return std::make_unique<aPhonemeInventory>(aString("markup.phondef"), result);
}

class aCollectingHandler : public aMessageHandler {
 public:
  aMessageSeverity maximumSeverity() const override { return highest; }
  void handleMessage(const aMessage& message) override {
    if (message.severity() > highest) highest = message.severity();
    messages.push_back(message);
  }
  std::vector<uint16_t> numbers() const {
    std::vector<uint16_t> out;
    for (const aMessage& message : messages) out.push_back(message.messageNumber());
    return out;
  }
  std::vector<aMessage> messages;
  aMessageSeverity highest = informationSeverity;
};
