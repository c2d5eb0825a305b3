// Small English trees for the prosody module tests: major phrases of minor
// phrases of words, each word given as syllables of phoneme symbols with a
// stress level; phonemes are untimed unless the word gives their times. And
// the run of a module's setup entry over the words of a set-up line.
#pragma once

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chanpack/information_packet.h"
#include "chanpack/module_contract.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"

// Vowels a ^ & E o, tense vowel i, diphthong Y; stops p t k (unvoiced) b d (voiced);
// affricate C; fricatives s f; sonorants n m l r w; h; the silence * and
// two consonants the model has no entry for: M and ?.
inline aPhonemeInventory* MakeEnglishInventory() {
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, std::initializer_list<aPhonemeFeature> features,
                       bool isPhone = true) {
    aPhonemeFeatureSet set;
    for (aPhonemeFeature feature : features) set.insert(feature);
    // The cast keeps the index from going negative where char is signed.
    result.definitions[static_cast<unsigned char>(symbol)] = std::make_unique<aPhonemeDefinition>(
        0, 1.0f, 80, set, isPhone, "", symbol, nullptr, nullptr);
    // The count is kept by hand, so each symbol may be added only once: a second add would replace
    // the definition and still count.
    ++result.phonemeDefinitions;
  };
  // The boundary is the only symbol that is not a phone.
  add('#', {isBoundary}, false);
  add('*', {isSilence});
  for (char vowel : std::string("a^&Eo")) add(vowel, {isVowel, isVoiced, isSonorant});
  add('i', {isVowel, isVoiced, isSonorant, isTenseVowel});
  add('Y', {isVowel, isVoiced, isSonorant, isDiphthong});
  for (char stop : std::string("ptk")) add(stop, {isConsonant, isStop});
  for (char stop : std::string("bd")) add(stop, {isConsonant, isStop, isVoiced});
  // Having isStop as well as isFricative, the affricate gets a closure and a burst like the plain
  // stops.
  add('C', {isConsonant, isStop, isFricative});
  for (char fricative : std::string("sf")) add(fricative, {isConsonant, isFricative});
  for (char sonorant : std::string("nmlrwM")) add(sonorant, {isConsonant, isVoiced, isSonorant});
  add('h', {isConsonant});
  add('?', {isConsonant});
  result.language = "test";
  // Returned as a bare pointer, which the builder passes straight to the constructor of its tree.
  return new aPhonemeInventory(aString("english.phondef"), result);
}

// Each character of the string is one phoneme symbol and must be defined in the inventory above.
// The stress goes to the syllable and to each of its phonemes.
struct anEnglishSyllable {
  std::string phonemes;
  aStressLevel stress = primaryStress;
};

// Start and end of a phoneme in milliseconds; a stop's closure (0 when unset).
struct aSoundTime {
  uint32_t start;
  uint32_t end;
  uint32_t closure = UndefinedTiming;
};

// Tests fill this by position, so the order of the fields matters. Fates that are given replace
// the accented default and do not add to it: {isCliticFate} makes a word that is clitic only.
struct anEnglishWord {
  std::string orthography;
  std::vector<anEnglishSyllable> syllables;
  std::vector<aWordFate> fates = {isAccentedFate};
  // The times of the word's phonemes in order; none leaves them untimed.
  std::vector<aSoundTime> times = {};
};

using anEnglishMinorPhrase = std::vector<anEnglishWord>;
using anEnglishMajorPhrase = std::vector<anEnglishMinorPhrase>;

// Builds the tree from the bottom up. A word makes its syllables and phonemes, the first word of a
// minor phrase brings the phrase nodes above it into being, and the first minor phrase does the
// same for the major phrase. Since createNode is given first children only, last children, parent
// links and counts are set by hand afterwards. Nodes join their level in the order of the calls,
// which phonemes() and minorPhrases() rely on.
class anEnglishTreeBuilder {
 public:
  anEnglishTreeBuilder() : tree(std::make_unique<aTTSTree>(100, MakeEnglishInventory(), maleVoice)) {}

  // Adds one major phrase to the end of the tree, in the builder's single paragraph. Every minor
  // phrase must hold at least one word, since its first word is read here. An empty list creates
  // nothing and returns null.
  aMajorPhrase* majorPhrase(const anEnglishMajorPhrase& minors) {
    aMajorPhrase* major = nullptr;
    for (const anEnglishMinorPhrase& words : minors) {
      aMinorPhrase* minor = minorPhrase(words);
      if (major == nullptr) {
        major = tree->majorPhraseLevel().createNode<aMajorPhrase>(*tree, nullptr, tree.get(), minor,
                                                                  minor->firstWordField);
        // Only the first major phrase creates the paragraph; later ones extend it.
        if (paragraph == nullptr) {
          paragraph = tree->paragraphLevel().createNode<aParagraph>(*tree, nullptr, tree.get(),
                                                                    major, minor->firstWordField);
        }
        major->paragraphField = paragraph;
        paragraph->lastMajorPhraseField = major;
      } else {
        // The first minor phrase was passed to the constructor, so only those after it are linked
        // and counted here.
        major->lastMinorPhraseField = minor;
        ++major->minorPhraseCountField;
      }
      minor->majorPhraseField = major;
      // Moved on with each minor phrase, so that after the loop the major phrase and the paragraph
      // both end at the last word.
      major->lastWordField = minor->lastWordField;
      paragraph->lastWordField = minor->lastWordField;
    }
    return major;
  }

  // The phonemes of the tree in order.
  std::vector<aPhoneme*> phonemes() const {
    std::vector<aPhoneme*> result;
    for (aTreeNode* node = tree->phonemeLevel().first(); node != nullptr; node = node->nextNodeField)
      result.push_back(static_cast<aPhoneme*>(node));
    return result;
  }
  // Runs across the borders of major phrases, so the result covers the whole tree.
  std::vector<aMinorPhrase*> minorPhrases() const {
    std::vector<aMinorPhrase*> result;
    for (aTreeNode* node = tree->minorPhraseLevel().first(); node != nullptr;
         node = node->nextNodeField)
      result.push_back(static_cast<aMinorPhrase*>(node));
    return result;
  }

  std::unique_ptr<aTTSTree> tree;
  // Null until the first major phrase is built; it points into the tree.
  aParagraph* paragraph = nullptr;

 private:
  // Gives all the words one accentual and one intermediate phrase. The three nodes are made at the
  // first word, innermost first, because each takes the one below it as an argument; their links
  // upward can be set only once the minor phrase exists. Without words the result is null.
  aMinorPhrase* minorPhrase(const anEnglishMinorPhrase& words) {
    aTTSTree& t = *tree;
    aMinorPhrase* minor = nullptr;
    anAccentualPhrase* accentual = nullptr;
    anIntermediatePhrase* intermediate = nullptr;
    for (const anEnglishWord& english : words) {
      aWord* w = word(english);
      if (minor == nullptr) {
        accentual = t.accentualPhraseLevel().createNode<anAccentualPhrase>(t, nullptr, &t, w);
        intermediate = t.intermediatePhraseLevel().createNode<anIntermediatePhrase>(
            t, nullptr, &t, accentual, w);
        minor = t.minorPhraseLevel().createNode<aMinorPhrase>(t, nullptr, &t, intermediate, w,
                                                              t.speechRenderingForCurrentVoice());
        accentual->minorPhraseField = minor;
        accentual->intermediatePhraseField = intermediate;
        intermediate->minorPhraseField = minor;
      }
      w->accentualPhraseField = accentual;
      w->intermediatePhraseField = intermediate;
      w->minorPhraseField = minor;
      accentual->lastWordField = w;
      intermediate->lastWordField = w;
      minor->lastWordField = w;
    }
    return minor;
  }

  // Makes a word with its syllables and phonemes but no phrase links, which minorPhrase adds.
  // Positions rise by one per word over the life of the builder, also across phrases.
  aWord* word(const anEnglishWord& english) {
    aTTSTree& t = *tree;
    aWordFateSet fates;
    for (aWordFate fate : english.fates) fates.insert(fate);
    aWord* w = t.wordLevel().createNode<aWord>(t, nullptr, &t, aString(english.orthography.c_str()),
                                              position++, aString(), aString(), aWordFeatureSet(),
                                              fates);
    // Runs on over all syllables, so it also serves as the index into the word's times; it can
    // hold up to 255.
    uint8_t phonemeCount = 0;
    for (const anEnglishSyllable& syllable : english.syllables) {
      aSyllable* s = t.syllableLevel().createNode<aSyllable>(t, nullptr, &t, w);
      s->stressLevelField = syllable.stress;
      for (char symbol : syllable.phonemes) {
        const aPhonemeDefinition* definition = t.phonemeInventory()->definition(symbol);
        // Every timing argument is UndefinedTiming, which marks the phoneme as still to be timed.
        aPhoneme* phoneme = t.phonemeLevel().createNode<aPhoneme>(
            t, nullptr, &t, definition, definition, syllable.stress, false, nucleusSegment, false,
            false, UndefinedTiming, UndefinedTiming, UndefinedTiming, UndefinedTiming,
            UndefinedTiming, nullptr);
        phoneme->syllableField = s;
        // A list of times shorter than the word leaves the remaining phonemes untimed.
        if (phonemeCount < english.times.size()) Time(*phoneme, english.times[phonemeCount]);
        if (s->firstPhonemeField == nullptr) s->firstPhonemeField = phoneme;
        s->lastPhonemeField = phoneme;
        if (w->firstPhonemeField == nullptr) w->firstPhonemeField = phoneme;
        w->lastPhonemeField = phoneme;
        ++phonemeCount;
      }
      if (w->firstSyllableField == nullptr) w->firstSyllableField = s;
      w->lastSyllableField = s;
      ++w->syllableCountField;
    }
    w->phonemeCountField = phonemeCount;
    return w;
  }

  // Presets a phoneme's times. The end must not lie before the start, nor the closure exceed the
  // duration, because the unsigned differences would wrap.
  static void Time(aPhoneme& phoneme, const aSoundTime& time) {
    phoneme.startTimeField = time.start;
    phoneme.endTimeField = time.end;
    phoneme.durationField = time.end - time.start;
    // Other phonemes keep closure and burst unset.
    if (!phoneme.definitionField->hasFeature(isStop)) return;
    phoneme.closureDurationField = time.closure == UndefinedTiming ? 0 : time.closure;
    // The burst is what the closure leaves: from 100 to 180 ms with a closure of 30 gives a burst
    // of 50.
    phoneme.burstDurationField = phoneme.durationField - phoneme.closureDurationField;
  }

  uint32_t position = 0;
};

// A module's setup entry over the words of a set-up line (the program name
// first), reporting into its own message list.
template <class aBlock>
class aModuleSetupRun {
 public:
  using aSetup = aModuleParameterBlock* (*)(int32_t, char**, anInformationPacket**);

  // Lays the words out like a program's arguments and runs the setup at once, keeping the block it
  // returns.
  aModuleSetupRun(aSetup setup, std::vector<std::string> words) : wordsField(std::move(words)) {
    // Must come before the pointers are taken, as inserting moves the strings and would leave the
    // pointers stale.
    wordsField.insert(wordsField.begin(), "module");
    for (std::string& word : wordsField) pointersField.push_back(word.data());
    // The closing null is not included in the count passed below, which comes from the words.
    pointersField.push_back(nullptr);
    anInformationPacket* information = &informationField;
    blockField.reset(setup(static_cast<int32_t>(wordsField.size()), pointersField.data(), &information));
  }

  // Null when the setup returned no block or one of another type.
  aBlock* block() const { return dynamic_cast<aBlock*>(blockField.get()); }
  std::vector<uint16_t> numbers() const { return MessageNumbers(messages); }

  static std::vector<uint16_t> MessageNumbers(const aMessageList& list) {
    std::vector<uint16_t> result;
    for (const aMessage* m = list.firstMessage(); m != nullptr; m = m->next())
      result.push_back(m->messageNumber());
    return result;
  }

  // Declared before the packet that holds its address and the block, so it is destroyed after
  // both.
  aMessageList messages{true};

 private:
  std::vector<std::string> wordsField;
  std::vector<char*> pointersField;
  anInformationPacket informationField{0, 0, 0, &messages};
  std::unique_ptr<aModuleParameterBlock> blockField;
};

// Reads bytes as a tree file into an empty tree, with its traces off;
// false when the reader refuses them.
inline bool ReadTreeBytes(aTTSTree& tree, const uint8_t* data, std::size_t size) {
  // The explicit size keeps zero bytes in the data from ending the string early.
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios::in | std::ios::binary);
  try {
    tree.read(in, false);
  } catch (const anException&) {
    // Only anException counts as a refusal; any other exception reaches the caller.
    return false;
  }
  tree.setDebugNodes(false);
  tree.setDebugPools(false);
  tree.setDebugSpeechControls(false);
  return true;
}
