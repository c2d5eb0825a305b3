#pragma once
// The accent node: a tone or pitch accent with its prominence.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/tree/tree_node.h"

class aWord;
class aSyllable;
class aPhoneme;

class anAccent : public aTreeNode {
 public:
  anAccentProfile profileField;
  aWord* wordField = nullptr;
  aSyllable* syllableField = nullptr;
  aPhoneme* phonemeField = nullptr;
  anAccent* chainField = nullptr;
  uint16_t prominenceField;

  // A free-standing accent (tones and phrase accents).
  anAccent(aTTSTree* tree, anAccentProfile profile, uint16_t prominence);
  // A word's accent.
  anAccent(aTTSTree* tree, aWord* word, anAccentProfile profile,
           uint16_t prominence);
  // Complete constructor (tree-file reader).
  anAccent(aTTSTree* tree, anAccentProfile profile, aWord* word,
           aSyllable* syllable, aPhoneme* phoneme, anAccent* chain,
           uint16_t prominence);
  ~anAccent() override;

  anAccentProfile profile() const { return profileField; }
  uint16_t prominence() const { return prominenceField; }
  anAccent* chain() const { return chainField; }

  // Accessors that throw on an empty link (27601 to 27603).
  aPhoneme* phoneme() const;
  aSyllable* syllable() const;
  aWord* word() const;

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};
