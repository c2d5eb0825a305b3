// Small trees built through the level API for the tree tests: a tiny phoneme
// inventory, words of one syllable, and the phrase levels above them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"

// Runs `action`, which must throw anException; returns it for the checks.
inline anException ExpectFailure(const std::function<void()>& action, uint16_t number,
                                 anExceptionKind kind) {
  // Only anException is caught; another exception type passes through to the test framework. A
  // wrong number or kind is recorded without ending the test, and the exception is still returned
  // so that the caller can check its inserts.
  try {
    action();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), number);
    EXPECT_EQ(failure.kind(), kind);
    return failure;
  }
  ADD_FAILURE() << "expected message " << number;
  // Reached only when nothing was thrown. The test has already been marked as failed, and this
  // neutral value just lets the caller's remaining checks run.
  return anException(noException, aMessage(0, informationSeverity, "", "", 0));
}

// '*' silence, 'a' and 'i' vowels, 't' and 'k' stops, 'n' a sonorant.
inline aPhonemeInventory* MakeInventory() {
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, std::initializer_list<aPhonemeFeature> features) {
    aPhonemeFeatureSet set;
    for (aPhonemeFeature feature : features) set.insert(feature);
    // The table is indexed by the symbol itself; the cast keeps the index from going negative
    // where char is signed.
    result.definitions[static_cast<unsigned char>(symbol)] = std::make_unique<aPhonemeDefinition>(
        0, 1.0f, 80, set, true, "", symbol, nullptr, nullptr);
    // The count is kept by hand and has to stay in step with the filled table entries.
    ++result.phonemeDefinitions;
  };
  add('*', {isSilence});
  add('a', {isVowel, isSonorant});
  add('i', {isVowel, isSonorant});
  add('t', {isConsonant, isStop});
  add('k', {isConsonant, isStop});
  add('n', {isConsonant, isSonorant, isNasal});
  result.language = "test";
  return new aPhonemeInventory(aString("test.phondef"), result);
}

// Builds a tree minor phrase by minor phrase; every word is one syllable
// whose phonemes are the word's letters.
class aTreeBuilder {
 public:
  // Keeps a reference, so the tree must outlive the builder.
  explicit aTreeBuilder(aTTSTree& tree) : tree(tree) {}

  // Creates the word, its syllable and its phonemes at the end of their levels and links them to
  // each other. Phrase fields are left for minorPhrase to fill. Letters should be symbols from
  // MakeInventory; an empty string is refused by the aWord constructor, before a syllable is made.
  aWord* word(const std::string& letters) {
    aWord* w = tree.wordLevel().createNode<aWord>(tree, nullptr, &tree, aString(letters.c_str()),
                                                  position++, aString(), aString(),
                                                  aWordFeatureSet(), aWordFateSet());
    aSyllable* s = tree.syllableLevel().createNode<aSyllable>(tree, nullptr, &tree, w);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      // In a one-letter word such as "a" both are true for the same phoneme.
      const bool first = i == 0, last = i + 1 == letters.size();
      aPhoneme* p = tree.phonemeLevel().createNode<aPhoneme>(
          tree, nullptr, &tree, s, tree.phonemeInventory()->definition(letters[i]), last,
          nucleusSegment, first, last);
      if (first) s->firstPhonemeField = s->nucleusStartField = w->firstPhonemeField = p;
      // Runs for every letter, so after the loop the last fields rest on the final one: for "tan"
      // on n, with a phoneme count of 3. The nucleus covers the whole syllable, consonants
      // included.
      s->lastPhonemeField = s->nucleusEndField = w->lastPhonemeField = p;
      ++w->phonemeCountField;
    }
    w->firstSyllableField = w->lastSyllableField = s;
    w->syllableCountField = 1;
    return w;
  }

  // A new minor phrase (in a new major phrase when asked) holding the words.
  aMinorPhrase* minorPhrase(const std::vector<std::string>& words, bool newMajorPhrase = false) {
    // Stays null for an empty word list, in which case no node is created and null is returned.
    aMinorPhrase* minor = nullptr;
    for (const std::string& letters : words) {
      aWord* w = word(letters);
      // The first word brings the phrases into being from the bottom up, because each constructor
      // takes the node below it. The upward links can only be set afterwards, once the higher node
      // exists.
      if (minor == nullptr) {
        auto* accentual =
            tree.accentualPhraseLevel().createNode<anAccentualPhrase>(tree, nullptr, &tree, w);
        auto* intermediate = tree.intermediatePhraseLevel().createNode<anIntermediatePhrase>(
            tree, nullptr, &tree, accentual, w);
        minor = tree.minorPhraseLevel().createNode<aMinorPhrase>(
            tree, nullptr, &tree, intermediate, w, tree.speechRenderingForCurrentVoice());
        accentual->minorPhraseField = minor;
        accentual->intermediatePhraseField = intermediate;
        intermediate->minorPhraseField = minor;
        // A major phrase is made for the very first minor phrase or on request; otherwise the
        // current one is extended. The paragraph is made once and shared by all major phrases of
        // this builder.
        if (major == nullptr || newMajorPhrase) {
          major = tree.majorPhraseLevel().createNode<aMajorPhrase>(tree, nullptr, &tree, minor, w);
          if (paragraph == nullptr) {
            paragraph =
                tree.paragraphLevel().createNode<aParagraph>(tree, nullptr, &tree, major, w);
          } else {
            paragraph->lastMajorPhraseField = major;
          }
          major->paragraphField = paragraph;
        } else {
          major->lastMinorPhraseField = minor;
          ++major->minorPhraseCountField;
        }
        minor->majorPhraseField = major;
        w->accentualPhraseField = accentual;
        w->intermediatePhraseField = intermediate;
        w->minorPhraseField = minor;
        accentual->firstWordField = w;
        accentual->firstSyllableField = w->firstSyllableField;
      } else {
        // Later words join the first word's accentual and intermediate phrases, so a minor phrase
        // from here has exactly one of each. A test that needs more has to split them itself.
        w->accentualPhraseField = minor->firstWordField->accentualPhraseField;
        w->intermediatePhraseField = minor->firstWordField->intermediatePhraseField;
        w->minorPhraseField = minor;
      }
      w->firstSyllableField->accentualPhraseField = w->accentualPhraseField;
      // The last fields move along with every word, so each phrase is consistent after any word:
      // with "ta" and "ni" they end on "ni".
      w->accentualPhraseField->lastWordField = w;
      w->accentualPhraseField->lastSyllableField = w->lastSyllableField;
      w->intermediatePhraseField->lastWordField = w;
      minor->lastWordField = w;
      major->lastWordField = w;
      paragraph->lastWordField = w;
    }
    return minor;
  }

  aTTSTree& tree;
  aParagraph* paragraph = nullptr;
  // The major phrase built most recently; tests read it to start a visit.
  aMajorPhrase* major = nullptr;
  // Counts words across phrases, so positions keep rising over the whole tree.
  uint32_t position = 0;
};

// A tree of the given size hint with the test inventory.
inline std::unique_ptr<aTTSTree> MakeTree(uint16_t hint = 100, aVoiceGender gender = maleVoice) {
  return std::make_unique<aTTSTree>(hint, MakeInventory(), gender);
}
