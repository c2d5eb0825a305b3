#pragma once
// The syllable node: a word's phonemes with onset, nucleus, coda, sonorant
// span, vowel, stress and accent.

#include <iosfwd>
#include <string>

#include "common/tree/tree_node.h"

class anAccentualPhrase;
class aWord;
class aPhoneme;
class anAccent;
class aMinorPhrase;

class aSyllable : public aTreeNode {
 public:
  anAccentualPhrase* accentualPhraseField = nullptr;
  aWord* wordField = nullptr;
  aPhoneme* firstPhonemeField = nullptr;
  aPhoneme* lastPhonemeField = nullptr;
  aPhoneme* onsetStartField = nullptr;
  aPhoneme* onsetEndField = nullptr;
  aPhoneme* nucleusStartField = nullptr;
  aPhoneme* nucleusEndField = nullptr;
  aPhoneme* codaStartField = nullptr;
  aPhoneme* codaEndField = nullptr;
  aPhoneme* vowelField = nullptr;
  aPhoneme* sonorantStartField = nullptr;
  aPhoneme* sonorantEndField = nullptr;
  aStressLevel stressLevelField = unstressed;
  anAccent* accentField = nullptr;

  // Opening constructor: the word, everything else empty and unstressed.
  aSyllable(aTTSTree* tree, aWord* word);
  // The word appending's form, with the constituents the front end supplies.
  aSyllable(aTTSTree* tree, aWord* word, aPhoneme* firstPhoneme,
            aPhoneme* lastPhoneme, aPhoneme* onsetStart, aPhoneme* onsetEnd,
            aPhoneme* nucleusStart, aPhoneme* nucleusEnd, aPhoneme* codaStart,
            aPhoneme* codaEnd, aPhoneme* vowel, aPhoneme* sonorantStart,
            aPhoneme* sonorantEnd, aStressLevel stressLevel, anAccent* accent);
  // Complete constructor (tree-file reader).
  aSyllable(aTTSTree* tree, anAccentualPhrase* accentualPhrase, aWord* word,
            aPhoneme* firstPhoneme, aPhoneme* lastPhoneme, aPhoneme* onsetStart,
            aPhoneme* onsetEnd, aPhoneme* nucleusStart, aPhoneme* nucleusEnd,
            aPhoneme* codaStart, aPhoneme* codaEnd, aPhoneme* vowel,
            aPhoneme* sonorantStart, aPhoneme* sonorantEnd,
            aStressLevel stressLevel, anAccent* accent);
  ~aSyllable() override;

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;

  // Accessors that throw on an empty link (28802 to 28812).
  aPhoneme* codaEnd() const;
  aPhoneme* firstPhoneme() const;
  aPhoneme* lastPhoneme() const;
  aPhoneme* nucleusEnd() const;
  aPhoneme* nucleusStart() const;
  aPhoneme* onsetEnd() const;
  aPhoneme* onsetStart() const;
  aPhoneme* sonorantEnd() const;
  aPhoneme* sonorantStart() const;
  aWord* word() const;

  aMinorPhrase* minorPhrase() const;
  bool isLastInWord() const;
  bool isLastInMinorPhrase() const;
  bool isLastInMajorPhrase() const;

  // Fills the links the builder left empty (26901, 26902).
  void completeLinks();
  // Recomputes the sonorant span and the vowel (26903).
  void recomputeSonorantSpan();
};
