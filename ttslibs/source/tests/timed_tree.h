// Small timed trees for the source tests: one paragraph and major phrase,
// minor phrases of one-syllable words whose phonemes carry start times and
// durations, and silences with given start and end times.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"

// '#' boundary, '*' silence, 'a' vowel, 'n' sonorant consonant, 't' stop, 'h' a consonant
// with additional aspiration 0.5 (512).
inline aPhonemeInventory* MakeSourceInventory() {
  // Filled in memory, so the tests need no definition file. Each call builds a fresh inventory,
  // and no two trees share one.
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, uint16_t aspiration, std::initializer_list<aPhonemeFeature> features,
                       bool isPhone = true) {
    aPhonemeFeatureSet set;
    for (aPhonemeFeature feature : features) set.insert(feature);
    // The symbol's code is the index into the table. The cast matters where char is signed, since
    // a code above 127 would otherwise turn into a negative index.
    result.definitions[static_cast<unsigned char>(symbol)] = std::make_unique<aPhonemeDefinition>(
        aspiration, 1.0f, 80, set, isPhone, "", symbol, nullptr, nullptr);
    // The count is kept beside the table and has to grow with each definition added.
    ++result.phonemeDefinitions;
  };
  // A stored inventory must define the canonical boundary and silence.
  add('#', 0, {isBoundary}, false);
  add('*', 0, {isSilence});
  add('a', 0, {isVowel, isSonorant});
  add('n', 0, {isConsonant, isSonorant});
  add('t', 0, {isConsonant, isStop});
  add('h', 512, {isConsonant});
  result.language = "test";
  return new aPhonemeInventory(aString("source.phondef"), result);
}

// One phoneme of a word: symbol, start time and duration in milliseconds.
struct aTimedPhoneme {
  char symbol;
  uint32_t start;
  uint32_t duration;
};

// One word of one syllable; the sonorant stretch runs from phoneme
// `sonorantStart` to phoneme `sonorantEnd` (indexes into the phonemes).
struct aTimedWord {
  std::vector<aTimedPhoneme> phonemes;
  // Both indexes are used without a check when the word is built, so they must be below the number
  // of phonemes, with the start not after the end.
  std::size_t sonorantStart;
  std::size_t sonorantEnd;
  // Additions in units of 1/1024, so 512 stands for 0.5; zero leaves the base values as they are.
  uint16_t additionalSpectralTilt = 0;
  uint16_t additionalAspiration = 0;
};

// Builds a tree by creating nodes level by level and then setting the links between them by hand.
// Calls to minorPhrase() append to the same paragraph and major phrase, so a test can add phrases
// one after another and change the nodes before the walk.
class aTimedTreeBuilder {
 public:
  explicit aTimedTreeBuilder(aVoiceGender gender = maleVoice)
      : tree(std::make_unique<aTTSTree>(100, MakeSourceInventory(), gender)) {}

  // Needs at least one word: the first word brings the phrase nodes into being, and the silences
  // at the end are reached through them. Words and phrases should be given in time order, as
  // nothing is sorted here.
  aMinorPhrase* minorPhrase(uint32_t start, uint32_t end, const std::vector<aTimedWord>& words) {
    aTTSTree& t = *tree;
    aMinorPhrase* minor = nullptr;
    anAccentualPhrase* accentual = nullptr;
    anIntermediatePhrase* intermediate = nullptr;
    for (const aTimedWord& timed : words) {
      aWord* w = word(timed);
      if (minor == nullptr) {
        // Nodes are made from the bottom up, because each constructor takes the node below it and
        // the word. The links pointing upwards can be set only after the upper nodes exist.
        accentual = t.accentualPhraseLevel().createNode<anAccentualPhrase>(t, nullptr, &t, w);
        intermediate = t.intermediatePhraseLevel().createNode<anIntermediatePhrase>(
            t, nullptr, &t, accentual, w);
        minor = t.minorPhraseLevel().createNode<aMinorPhrase>(t, nullptr, &t, intermediate, w,
                                                              t.speechRenderingForCurrentVoice());
        accentual->minorPhraseField = minor;
        accentual->intermediatePhraseField = intermediate;
        intermediate->minorPhraseField = minor;
        // The first phrase creates the major phrase and the paragraph. Later phrases find them in
        // place and just move the end link and raise the count.
        if (major == nullptr) {
          major = t.majorPhraseLevel().createNode<aMajorPhrase>(t, nullptr, &t, minor, w);
          paragraph = t.paragraphLevel().createNode<aParagraph>(t, nullptr, &t, major, w);
          major->paragraphField = paragraph;
        } else {
          major->lastMinorPhraseField = minor;
          ++major->minorPhraseCountField;
        }
        minor->majorPhraseField = major;
      }
      w->accentualPhraseField = accentual;
      w->intermediatePhraseField = intermediate;
      w->minorPhraseField = minor;
      w->firstSyllableField->accentualPhraseField = accentual;
      // The end links move along with each word, so after the loop they point to the last one. The
      // paragraph and the major phrase follow too, and so span all phrases added so far.
      accentual->lastWordField = w;
      accentual->lastSyllableField = w->lastSyllableField;
      intermediate->lastWordField = w;
      minor->lastWordField = w;
      major->lastWordField = w;
      paragraph->lastWordField = w;
    }
    // The phrase's limits are kept in its silences, not in the phrase itself. With 1000 and 2000
    // these become the first and last times of the contours.
    minor->initialSilence().startTimeField = start;
    minor->finalSilence().endTimeField = end;
    return minor;
  }

  std::unique_ptr<aTTSTree> tree;
  // Both are null until the first phrase is built and are then kept for the following calls.
  aParagraph* paragraph = nullptr;
  aMajorPhrase* major = nullptr;

 private:
  // Needs at least one phoneme, since the first and last are taken from the list below. The links
  // to the phrases are left to minorPhrase().
  aWord* word(const aTimedWord& timed) {
    aTTSTree& t = *tree;
    std::string letters;
    for (const aTimedPhoneme& p : timed.phonemes) letters += p.symbol;
    aWord* w = t.wordLevel().createNode<aWord>(t, nullptr, &t, aString(letters.c_str()), position++,
                                              aString(), aString(), aWordFeatureSet(), aWordFateSet());
    w->additionalSpectralTiltField = timed.additionalSpectralTilt;
    w->additionalAspirationField = timed.additionalAspiration;
    aSyllable* s = t.syllableLevel().createNode<aSyllable>(t, nullptr, &t, w);
    std::vector<aPhoneme*> made;
    for (const aTimedPhoneme& p : timed.phonemes) {
      // The lookup succeeds for the symbols that MakeSourceInventory defines; a test needing
      // another sound has to add it there.
      const aPhonemeDefinition* definition = t.phonemeInventory()->definition(p.symbol);
      // The end time is derived from start and duration, so t at 1050 lasting 50 ends at 1100. The
      // time fields are set together and cannot disagree.
      aPhoneme* phoneme = t.phonemeLevel().createNode<aPhoneme>(
          t, nullptr, &t, definition, definition, unstressed, false, nucleusSegment, false, false,
          p.start, p.start + p.duration, p.duration, 0u, 0u, nullptr);
      phoneme->syllableField = s;
      made.push_back(phoneme);
    }
    // The nucleus simply covers the whole syllable; the sonorant stretch alone follows the given
    // indexes.
    s->firstPhonemeField = s->nucleusStartField = w->firstPhonemeField = made.front();
    s->lastPhonemeField = s->nucleusEndField = w->lastPhonemeField = made.back();
    s->sonorantStartField = made[timed.sonorantStart];
    s->sonorantEndField = made[timed.sonorantEnd];
    w->firstSyllableField = w->lastSyllableField = s;
    w->syllableCountField = 1;
    // The count is narrowed to eight bits, so a word may have at most 255 phonemes.
    w->phonemeCountField = static_cast<uint8_t>(made.size());
    return w;
  }

  // Runs on across phrases, giving each word of the tree its own position.
  uint32_t position = 0;
};
