#pragma once
// The word node, and the part-of-speech and phoneme-placement enumerations
// that travel with words and phonemes.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/tree/tree_node.h"
#include "cppbase/astring.h"
#include "cppbase/flag_set.h"

class aMinorPhrase;
class anIntermediatePhrase;
class anAccentualPhrase;
class aSyllable;
class aPhoneme;
class anAccent;

enum aPartOfSpeech : uint32_t {
  unassignedPartOfSpeech = 0,
  nounPartOfSpeech = 1,
  verbPartOfSpeech = 2,
  adverbPartOfSpeech = 3,
  adjectivePartOfSpeech = 4,
  properNounPartOfSpeech = 5,
  pronounPartOfSpeech = 6,
  conjunctionPartOfSpeech = 7,
  cardinalNumberPartOfSpeech = 8,
  ordinalNumberPartOfSpeech = 9,
  determinerPartOfSpeech = 10,
  quantifierPartOfSpeech = 11,
  punctuationPartOfSpeech = 12,
  contractionPartOfSpeech = 13,
  interjectionPartOfSpeech = 14,
  abbreviationPartOfSpeech = 15,
  prepositionPartOfSpeech = 16
};

enum aPhonemePlacementMethod : uint32_t {
  placeInOnset = 1,
  placeInNucleus = 2,
  placeInCoda = 3,
  placeInSameSegment = 4,
  placeOutsideConstituent = 5,
  placeByRule = 6
};

// Members of a word's feature set that the front ends and controls share.
enum aWordFeature : uint32_t {
  isFloatingFeature = 3,
  isPhraseAccentFeature = 4,
  isToneFeature = 6
};

// Members of a word's fate set: the decisions taken about its accent.
enum aWordFate : uint32_t {
  isMarkedFate = 1,
  isProminenceMarkedFate = 2,
  isAccentedFate = 3,
  isCliticFate = 4,
  isDeAccentedFate = 5,
  isDownStepFate = 6
};

// Syntactic marks of a word; the front ends name their own members.
enum aWordSyntax : uint32_t {};

using aWordFeatureSet = aFlagSet<aWordFeature, aWordFeature(31)>;
using aWordFateSet = aFlagSet<aWordFate, aWordFate(31)>;
using aWordSyntaxSet = aFlagSet<aWordSyntax, aWordSyntax(31)>;

// "nounPartOfSpeech" and so on; the value is not range-checked by callers.
std::string PartOfSpeechImage(aPartOfSpeech partOfSpeech);
// The part of speech whose abbreviation ("adj") is exactly `length`
// characters equal to the text's first ones, ignoring case; 0 when none.
aPartOfSpeech PartOfSpeechFromAbbreviation(const char* text, std::size_t length);
std::string PhonemePlacementMethodImage(aPhonemePlacementMethod method);

class aWord : public aTreeNode {
 public:
  aString orthographyField;
  uint32_t positionField = 0;
  aMinorPhrase* minorPhraseField = nullptr;
  anIntermediatePhrase* intermediatePhraseField = nullptr;
  anAccentualPhrase* accentualPhraseField = nullptr;
  aSyllable* firstSyllableField = nullptr;
  aSyllable* lastSyllableField = nullptr;
  uint8_t syllableCountField = 0;
  aPhoneme* firstPhonemeField = nullptr;
  aPhoneme* lastPhonemeField = nullptr;
  uint8_t phonemeCountField = 0;
  aWordFeatureSet wordFeatureSetField;
  aWordFateSet fateSetField;
  aWordSyntaxSet syntaxSetField;
  aString lemmaField;
  uint16_t additionalAspirationField = 0;
  uint16_t additionalSpectralTiltField = 0;
  uint16_t pitchScalingField = 0;
  uint16_t speechRateField = 0;
  aSyllable* accentedSyllableField = nullptr;
  anAccent* accentField = nullptr;
  aPartOfSpeech partOfSpeechField = unassignedPartOfSpeech;
  aString partOfSpeechStringField;
  uint32_t bookMarkField = 0;
  aString speechControlTextField;

  // Appending constructor (finite-state front end): the scalings come from
  // the tree's current values; empty orthography throws 27401.
  aWord(aTTSTree* tree, const aString& orthography, uint32_t position,
        const aString& lemma, const aString& partOfSpeechString,
        aWordFeatureSet wordFeatureSet, aWordFateSet fateSet);

  // Front-end constructor (English and older multilingual front ends);
  // empty orthography throws 27402.
  aWord(aTTSTree* tree, const aString& orthography, uint32_t position,
        aWordFeatureSet wordFeatureSet, aWordFateSet fateSet,
        aWordSyntaxSet syntaxSet, const aString& lemma,
        uint16_t additionalAspiration, uint16_t additionalSpectralTilt,
        uint16_t pitchScaling, uint16_t speechRate, aPartOfSpeech partOfSpeech,
        const aString& partOfSpeechString, uint32_t bookMark);

  // Complete constructor (tree-file reader); empty orthography throws 27403.
  aWord(aTTSTree* tree, const aString& orthography, uint32_t position,
        aMinorPhrase* minorPhrase, anIntermediatePhrase* intermediatePhrase,
        anAccentualPhrase* accentualPhrase, aSyllable* firstSyllable,
        aSyllable* lastSyllable, uint8_t syllableCount, aPhoneme* firstPhoneme,
        aPhoneme* lastPhoneme, uint8_t phonemeCount,
        aWordFeatureSet wordFeatureSet, aWordFateSet fateSet,
        aWordSyntaxSet syntaxSet, const aString& lemma,
        uint16_t additionalAspiration, uint16_t additionalSpectralTilt,
        uint16_t pitchScaling, uint16_t speechRate, aSyllable* accentedSyllable,
        anAccent* accent, aPartOfSpeech partOfSpeech,
        const aString& partOfSpeechString, uint32_t bookMark,
        const aString& speechControlText);

  ~aWord() override;

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;

  // Warnings 27404 / 27405 through the tree's message list.
  void assignBookMark(uint32_t value);
  // Warning 27406 when a different part of speech replaces one.
  void assignPartOfSpeech(aPartOfSpeech value);

  bool isFirstInMinorPhrase() const;
  bool isLastInMinorPhrase() const;
  bool isLastInMajorPhrase() const;
  bool isFirstInParagraph() const;

  // Accessors that throw on an empty link (29502, 29503, 29505, 29506, 29507).
  aMinorPhrase* minorPhrase() const;
  aPhoneme* firstPhoneme() const;
  aPhoneme* lastPhoneme() const;
  aSyllable* firstSyllable() const;
  aSyllable* lastSyllable() const;

  const aString& orthography() const { return orthographyField; }

 private:
  void checkOrthography(uint16_t number, const char* text) const;
  // A warning whose first two inserts are this node's id and orthography.
  void warn(uint16_t number, const char* text, std::string insert3 = std::string(),
            std::string insert4 = std::string()) const;
};

// A node reference followed by ' ("<orthography>")' for a word.
std::string WordReference(const aWord* word, bool show);
