#pragma once
// The phrase nodes between paragraph and word: major, minor, intermediate
// and accentual phrases.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "common/tree/silence_phoneme.h"
#include "common/tree/tree_node.h"
#include "cppbase/astring.h"
#include "cppbase/flag_set.h"

class aParagraph;
class aWord;
class aSyllable;
class aPhoneme;
class anAccent;
class aSpeechRendering;
class aMajorPhrase;
class aMinorPhrase;
class anIntermediatePhrase;
class anAccentualPhrase;

// Members of a minor phrase's feature set that the front ends, the controls
// and the prosody models share.
enum aMinorPhraseFeature : uint32_t {
  downStepFirstAccentPhraseFeature = 2,
  downStepNonInitialPitchPhraseFeature = 3,
  continuationRisePhraseFeature = 4,
  parentheticalIntonationPhraseFeature = 7,
  yesNoQuestionIntonationPhraseFeature = 8
};
// The other phrase levels name no members of their own.
enum aPhraseFeature : uint32_t {};

using aMinorPhraseFeatureSet = aFlagSet<aMinorPhraseFeature, aMinorPhraseFeature(31)>;
using aPhraseFeatureSet = aFlagSet<aPhraseFeature, aPhraseFeature(31)>;

// One voice-source target of a minor phrase.
struct aSourcePoint {
  uint32_t time = 0;
  float value = 0.0f;
};

class aMajorPhrase : public aTreeNode {
 public:
  aParagraph* paragraphField = nullptr;
  aMinorPhrase* firstMinorPhraseField;
  aMinorPhrase* lastMinorPhraseField;
  uint16_t minorPhraseCountField;
  aWord* firstWordField;
  aWord* lastWordField;
  aPhraseFeatureSet majorPhraseFeatureSetField;
  std::vector<int32_t> amplitudeBufferField;
  std::vector<int32_t> f0BufferField;

  // Opening constructor: the minor phrase and the word are first and last.
  aMajorPhrase(aTTSTree* tree, aMinorPhrase* minorPhrase, aWord* word);
  // Complete constructor (tree-file reader).
  aMajorPhrase(aTTSTree* tree, aParagraph* paragraph,
               aMinorPhrase* firstMinorPhrase, aMinorPhrase* lastMinorPhrase,
               uint16_t minorPhraseCount, aWord* firstWord, aWord* lastWord,
               aPhraseFeatureSet majorPhraseFeatureSet,
               std::vector<int32_t> amplitudeBuffer,
               std::vector<int32_t> f0Buffer);
  ~aMajorPhrase() override;

  // Accessors that throw on an empty link (27901 to 27905).
  aMinorPhrase* firstMinorPhrase() const;
  aWord* firstWord() const;
  aMinorPhrase* lastMinorPhrase() const;
  aWord* lastWord() const;
  aParagraph* paragraph() const;

  aPhoneme* firstPhoneme() const;
  aSyllable* firstSyllable() const;
  aPhoneme* lastPhoneme() const;
  aSyllable* lastSyllable() const;
  // Start of the first minor phrase's initial silence, end of the last one's
  // final silence (milliseconds).
  uint32_t startTime() const;
  uint32_t endTime() const;

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};

class aMinorPhrase : public aTreeNode {
 public:
  aMajorPhrase* majorPhraseField = nullptr;
  anIntermediatePhrase* firstIntermediatePhraseField = nullptr;
  anIntermediatePhrase* lastIntermediatePhraseField = nullptr;
  aWord* firstWordField = nullptr;
  aWord* lastWordField = nullptr;
  aPhoneme* firstPhonemeField = nullptr;
  aSpeechRendering* speechRenderingField = nullptr;
  aMinorPhraseFeatureSet minorPhraseFeatureSetField;
  anAccent* initialBoundaryToneField = nullptr;
  anAccent* finalBoundaryToneField = nullptr;
  anAccent* phraseAccentField = nullptr;
  aWord* nuclearAccentedWordField = nullptr;
  std::vector<aSourcePoint> aspirationSourcePointsField;
  std::vector<aSourcePoint> openQuotientSourcePointsField;
  std::vector<aSourcePoint> spectralTiltSourcePointsField;
  aSilencePhoneme initialSilenceField;
  aSilencePhoneme finalSilenceField;
  uint32_t bookMarkField = 0;
  aString speechControlTextField;

  // Opening constructor. The word's first phoneme is taken first: a word
  // without phonemes throws 29502 before anything else is set.
  aMinorPhrase(aTTSTree* tree, anIntermediatePhrase* intermediatePhrase,
               aWord* word, aSpeechRendering* speechRendering);
  // Complete constructor (tree-file reader); the silences are re-owned by
  // this phrase.
  aMinorPhrase(aTTSTree* tree, aMajorPhrase* majorPhrase,
               anIntermediatePhrase* firstIntermediatePhrase,
               anIntermediatePhrase* lastIntermediatePhrase, aWord* firstWord,
               aWord* lastWord, aPhoneme* firstPhoneme,
               aSpeechRendering* speechRendering,
               aMinorPhraseFeatureSet minorPhraseFeatureSet,
               anAccent* initialBoundaryTone, anAccent* finalBoundaryTone,
               anAccent* phraseAccent, aWord* nuclearAccentedWord,
               std::vector<aSourcePoint> aspirationSourcePoints,
               std::vector<aSourcePoint> openQuotientSourcePoints,
               std::vector<aSourcePoint> spectralTiltSourcePoints,
               const aSilencePhoneme& initialSilence,
               const aSilencePhoneme& finalSilence, uint32_t bookMark,
               const aString& speechControlText);
  ~aMinorPhrase() override;

  // Accessors that throw on an empty link (28001 to 28006).
  anIntermediatePhrase* firstIntermediatePhrase() const;
  aPhoneme* firstPhoneme() const;
  aWord* firstWord() const;
  anIntermediatePhrase* lastIntermediatePhrase() const;
  aWord* lastWord() const;
  aMajorPhrase* majorPhrase() const;

  aSyllable* firstSyllable() const;
  aSyllable* lastSyllable() const;
  aPhoneme* lastPhoneme() const;
  bool isFirstInMajorPhrase() const;
  bool isLastInMajorPhrase() const;

  aSilencePhoneme& initialSilence() { return initialSilenceField; }
  aSilencePhoneme& finalSilence() { return finalSilenceField; }
  const aSilencePhoneme& initialSilence() const { return initialSilenceField; }
  const aSilencePhoneme& finalSilence() const { return finalSilenceField; }

  // Warnings 25101 / 25102 through the tree's message list.
  void assignBookMark(uint32_t value);
  // Each creates an accent through the tree and stores it (25103 to 25106,
  // 25109, 25110); the real prominence is truncated toward zero.
  anAccent* attachInitialBoundaryTone(anAccentProfile profile, double prominence);
  anAccent* attachFinalBoundaryTone(anAccentProfile profile, double prominence);
  anAccent* attachPhraseAccent(anAccentProfile profile, double prominence);
  // 25107 for none, 25108 when one is already assigned.
  void assignNuclearAccentedWord(aWord* word);
  // Fills every empty tone slot with an accentNone accent; returns the
  // phrase accent.
  anAccent* supplyMissingTones();

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};

class anIntermediatePhrase : public aTreeNode {
 public:
  aMinorPhrase* minorPhraseField = nullptr;
  anAccentualPhrase* firstAccentualPhraseField;
  anAccentualPhrase* lastAccentualPhraseField;
  aWord* firstWordField;
  aWord* lastWordField;
  aPhraseFeatureSet intermediatePhraseFeatureSetField;
  aWord* nuclearAccentedWordField = nullptr;
  aWord* phraseAccentWordField = nullptr;

  // Opening constructor.
  anIntermediatePhrase(aTTSTree* tree, anAccentualPhrase* accentualPhrase,
                       aWord* word);
  // Complete constructor (tree-file reader).
  anIntermediatePhrase(aTTSTree* tree, aMinorPhrase* minorPhrase,
                       anAccentualPhrase* firstAccentualPhrase,
                       anAccentualPhrase* lastAccentualPhrase, aWord* firstWord,
                       aWord* lastWord,
                       aPhraseFeatureSet intermediatePhraseFeatureSet,
                       aWord* nuclearAccentedWord, aWord* phraseAccentWord);
  ~anIntermediatePhrase() override;

  // Accessors that throw on an empty link (27701 to 27704).
  anAccentualPhrase* firstAccentualPhrase() const;
  aWord* firstWord() const;
  anAccentualPhrase* lastAccentualPhrase() const;
  aWord* lastWord() const;

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};

class anAccentualPhrase : public aTreeNode {
 public:
  aMinorPhrase* minorPhraseField = nullptr;
  anIntermediatePhrase* intermediatePhraseField = nullptr;
  aWord* firstWordField = nullptr;
  aWord* lastWordField = nullptr;
  aSyllable* firstSyllableField = nullptr;
  aSyllable* lastSyllableField = nullptr;
  aPhraseFeatureSet accentualPhraseFeatureSetField;
  uint16_t prominenceField = NoProminence;
  anAccent* nuclearAccentField = nullptr;
  anAccent* accentualPhraseAccentField = nullptr;
  anAccent* finalBoundaryToneField = nullptr;

  // Opening constructor; a word without syllables throws 29503.
  anAccentualPhrase(aTTSTree* tree, aWord* word);
  // Complete constructor (tree-file reader).
  anAccentualPhrase(aTTSTree* tree, aMinorPhrase* minorPhrase,
                    anIntermediatePhrase* intermediatePhrase, aWord* firstWord,
                    aWord* lastWord, aSyllable* firstSyllable,
                    aSyllable* lastSyllable,
                    aPhraseFeatureSet accentualPhraseFeatureSet,
                    uint16_t prominence, anAccent* nuclearAccent,
                    anAccent* accentualPhraseAccent, anAccent* finalBoundaryTone);
  ~anAccentualPhrase() override;

  // Accessors that throw on an empty link (27502, 27505).
  aWord* firstWord() const;
  aWord* lastWord() const;

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};
