#pragma once
// The paragraph node: the outermost constituent of the utterance tree.

#include <iosfwd>
#include <string>

#include "common/tree/tree_node.h"

class aMajorPhrase;
class aWord;

class aParagraph : public aTreeNode {
 public:
  aMajorPhrase* firstMajorPhraseField;
  aMajorPhrase* lastMajorPhraseField;
  aWord* firstWordField;
  aWord* lastWordField;

  // Opening constructor: the major phrase and the word are first and last.
  aParagraph(aTTSTree* tree, aMajorPhrase* majorPhrase, aWord* word);
  // Complete constructor (tree-file reader).
  aParagraph(aTTSTree* tree, aMajorPhrase* firstMajorPhrase,
             aMajorPhrase* lastMajorPhrase, aWord* firstWord, aWord* lastWord);
  ~aParagraph() override;

  // Accessors that throw on an empty link (28101 to 28104).
  aMajorPhrase* firstMajorPhrase() const;
  aWord* firstWord() const;
  aMajorPhrase* lastMajorPhrase() const;
  aWord* lastWord() const;

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};
