// Placing a built word into the phrase levels. Whoever closed a constituent
// set the end markers; here a set marker opens a new node and a clear one
// extends the level's last node, innermost level first, so an outer node
// opened by this word receives the inner node the word just opened.
#include "common/tree/paragraph.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"

namespace {

// A set end marker (or an emptied level) means the level's last node is
// closed: the word opens a new one.
bool Opens(const aTTSTreeLevel& level) { return level.endMarker() || level.last() == nullptr; }

// The level's node for this word: a new one made by `open` (the marker is
// cleared), else the open last node, whose last child and last word are
// overwritten even when they hold these already.
template <class Node, class Child, class Open>
Node* OpenOrExtend(aTTSTreeLevel& level, Child* Node::*lastChild, Child* child, aWord* word,
                   Open open) {
  if (Opens(level)) {
    Node* node = open();
    level.setEndMarker(false);
    return node;
  }
  Node* node = static_cast<Node*>(level.last());
  node->*lastChild = child;
  node->lastWordField = word;
  return node;
}

}  // namespace

void aTTSTree::placeWord(aWord& word) {
  aWord* w = &word;

  auto* accentual = OpenOrExtend(
      accentualPhraseLevelField, &anAccentualPhrase::lastSyllableField, w->lastSyllableField, w,
      [&] {
        return accentualPhraseLevelField.createNode<anAccentualPhrase>(*this, nullptr, this, w);
      });
  w->accentualPhraseField = accentual;
  for (aSyllable* syllable = w->firstSyllable();;
       syllable = static_cast<aSyllable*>(syllable->nextNode())) {
    syllable->accentualPhraseField = accentual;
    if (syllable->isLastInWord()) break;
  }

  auto* intermediate = OpenOrExtend(
      intermediatePhraseLevelField, &anIntermediatePhrase::lastAccentualPhraseField, accentual, w,
      [&] {
        return intermediatePhraseLevelField.createNode<anIntermediatePhrase>(*this, nullptr, this,
                                                                            accentual, w);
      });
  accentual->intermediatePhraseField = intermediate;
  w->intermediatePhraseField = intermediate;

  // The rendering is looked up only for a new minor phrase.
  auto* minor = OpenOrExtend(
      minorPhraseLevelField, &aMinorPhrase::lastIntermediatePhraseField, intermediate, w, [&] {
        return minorPhraseLevelField.createNode<aMinorPhrase>(
            *this, nullptr, this, intermediate, w, speechRenderingForCurrentVoice());
      });
  accentual->minorPhraseField = minor;
  intermediate->minorPhraseField = minor;
  w->minorPhraseField = minor;

  // The one level that counts its children, so it compares before extending.
  aMajorPhrase* major;
  if (Opens(majorPhraseLevelField)) {
    major = majorPhraseLevelField.createNode<aMajorPhrase>(*this, nullptr, this, minor, w);
    majorPhraseLevelField.setEndMarker(false);
  } else {
    major = static_cast<aMajorPhrase*>(majorPhraseLevelField.last());
    if (major->lastMinorPhraseField != minor) {
      ++major->minorPhraseCountField;
      major->lastMinorPhraseField = minor;
    }
    major->lastWordField = w;
  }
  minor->majorPhraseField = major;

  auto* paragraph = OpenOrExtend(
      paragraphLevelField, &aParagraph::lastMajorPhraseField, major, w, [&] {
        return paragraphLevelField.createNode<aParagraph>(*this, nullptr, this, major, w);
      });
  major->paragraphField = paragraph;

  processWordSpeechControlQueue(word);
}
