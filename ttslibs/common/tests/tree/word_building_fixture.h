// Trees for the word-building tests: an inventory with the marks a
// transcription uses, a collecting message list, and level snapshots that
// show a failed word left nothing behind.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "phonemes/definition_builder.h"
#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

// 'a' 'e' vowels, 't' 'k' stops, 'n' a sonorant, 'j' a nuclear glide, '*'
// silence, '#' a boundary (placed as a phone), marks ''' primary and '"'
// secondary stress, '.' syllable end, tones '5' (a digit) and 'H' (not one),
// 'P' a pseudo phoneme.
inline aPhonemeInventory* MakeTranscriptionInventory() {
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, bool isPhone, std::initializer_list<aPhonemeFeature> features) {
    AddDefinition(result, symbol, isPhone, features);
  };
  add('a', true, {isVowel, isSonorant});
  add('e', true, {isVowel, isSonorant});
  add('t', true, {isConsonant, isStop});
  add('k', true, {isConsonant, isStop});
  add('n', true, {isConsonant, isSonorant, isNasal});
  add('j', true, {isConsonant, isSonorant, isGlide, isNuclear});
  add('*', true, {isSilence});
  add('#', false, {isBoundary});
  add('\'', false, {isStressed, isPrimaryStress});
  add('"', false, {isStressed, isSecondaryStress});
  add('.', false, {isSyllableEnd});
  add('5', false, {isTone});
  add('H', false, {isHighTone});
  add('P', true, {isPseudo});
  result.language = "test";
  return new aPhonemeInventory(aString("transcription.phondef"), result);
}

// A tree with the transcription inventory and a collecting message list.
struct aWordBuildingTree {
  aWordBuildingTree() : tree(100, MakeTranscriptionInventory(), maleVoice) {
    tree.setMessageHandler(&messages);
  }

  // The transcription form with the word's other arguments left plain.
  aWord& append(const std::string& transcription, aWordFateSet fates = aWordFateSet()) {
    tree.appendWord(aString("word"), position++, aString("lemma"),
                    aString(transcription.data(), static_cast<uint32_t>(transcription.size())),
                    aString("NN"), aWordFeatureSet(), fates);
    return *static_cast<aWord*>(tree.wordLevel().last());
  }

  // Numbers of the collected messages, in order.
  std::vector<uint16_t> messageNumbers() {
    std::vector<uint16_t> numbers;
    messages.forEachMessage(false, [&](const aMessage& message, const std::string&) {
      numbers.push_back(message.messageNumber());
      return true;
    });
    return numbers;
  }

  aMessageList messages{true};
  aTTSTree tree;
  uint32_t position = 0;
};

// A tree of the small inventory that places hand-built words (one syllable,
// its letters as phonemes) and collects its messages.
struct aPlacingTree {
  aPlacingTree() : tree(MakeTree()), builder(*tree) { tree->setMessageHandler(&messages); }

  aWord* place(const std::string& letters) {
    aWord* word = builder.word(letters);
    tree->placeWord(*word);
    return word;
  }

  std::vector<uint16_t> numbers() {
    std::vector<uint16_t> found;
    messages.forEachMessage(false, [&](const aMessage& m, const std::string&) {
      found.push_back(m.messageNumber());
      return true;
    });
    return found;
  }

  aMessageList messages{true};
  std::unique_ptr<aTTSTree> tree;
  aTreeBuilder builder;
};

// What the word-building levels hold: a failed word must leave these as they were.
struct aLevelSnapshot {
  explicit aLevelSnapshot(aTTSTree& tree)
      : nodes(tree.nodeCount()),
        words(tree.wordLevel().activeElements()),
        syllables(tree.syllableLevel().activeElements()),
        phonemes(tree.phonemeLevel().activeElements()),
        accents(tree.accentLevel().activeElements()),
        lastWord(tree.wordLevel().last()),
        lastSyllable(tree.syllableLevel().last()),
        lastPhoneme(tree.phonemeLevel().last()),
        lastAccent(tree.accentLevel().last()) {}
  bool operator==(const aLevelSnapshot&) const = default;

  uint32_t nodes;
  uint16_t words, syllables, phonemes, accents;
  aTreeNode* lastWord;
  aTreeNode* lastSyllable;
  aTreeNode* lastPhoneme;
  aTreeNode* lastAccent;
};

inline std::ostream& operator<<(std::ostream& stream, const aLevelSnapshot& s) {
  return stream << "nodes " << s.nodes << ", words " << s.words << ", syllables " << s.syllables
                << ", phonemes " << s.phonemes << ", accents " << s.accents;
}
