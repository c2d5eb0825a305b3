/*
 * Checks a tree from the top down and returns the first fault as text, the empty text meaning
 * none. Each level's walk hands its nodes to a visitor that tests the link back to the owner and
 * then descends. The walks share one budget of nodes per level, so a single checker object must
 * serve the whole tree.
 */
#include "mldurcom/phone_tree_check.h"

#include <string>

#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"

namespace {

// Within is the place already built for the owner, so the text grows outward: "word 2" within
// "minor phrase 1 of major phrase 1". The callers write ::Place because their own parameter hides
// this function.
std::string Place(const char *Level, uint32_t Ordinal, const std::string &Within = std::string()) {
  return std::string(Level) + " " + std::to_string(Ordinal) + (Within.empty() ? "" : " of " + Within);
}

// One pass over the tree. Sound ranges of one level do not overlap, so
// each level's walks together visit at most its nodes: that bound keeps
// the pass linear whatever the ranges are.
class aShapeCheck {
public:
  explicit aShapeCheck(aTTSTree &Tree)
      : minorsLeft(Tree.minorPhraseLevel().activeElements()), wordsLeft(Tree.wordLevel().activeElements()),
        syllablesLeft(Tree.syllableLevel().activeElements()), phonemesLeft(Tree.phonemeLevel().activeElements()) {}

  std::string majorPhraseFault(aMajorPhrase &Major, const std::string &Place) {
    return walk(Major.firstMinorPhraseField, Major.lastMinorPhraseField, minorsLeft, Place, "minor phrases",
                [&](aMinorPhrase &Minor, uint32_t Ordinal) {
                  const std::string place = ::Place("minor phrase", Ordinal, Place);
                  // The link back is tested before going down, so a range that strays into another
                  // major phrase is reported there and not as a fault of its words.
                  if (Minor.majorPhraseField != &Major) return place + " belongs to another major phrase";
                  return minorPhraseFault(Minor, place);
                });
  }

private:
  // Walks the range First to Last of one level, Visit(node, ordinal)
  // giving a fault or the empty text.
  template <typename T, typename Visit>
  static std::string walk(T *First, T *Last, uint32_t &Left, const std::string &Owner, const char *Children,
                          Visit visit) {
    // One missing end is a fault as much as two, so an empty range does not pass here.
    if (First == nullptr || Last == nullptr) return Owner + ": it has no first or no last of its " + Children;
    uint32_t ordinal = 1;
    // The loop has no condition of its own. A null node means the chain ended before Last, and a
    // spent budget stops ranges that overlap or links that run in a circle; both are tested before
    // the node is visited.
    for (T *node = First;; node = static_cast<T *>(node->nextNodeField), ++ordinal) {
      if (node == nullptr) return Owner + ": the last of its " + Children + " does not follow the first";
      if (Left == 0) return Owner + ": its " + Children + " overlap those of another";
      --Left;
      std::string fault = visit(*node, ordinal);
      // At Last the fault is empty unless the visit found one, so the same return serves both
      // outcomes.
      if (!fault.empty() || node == Last) return fault;
    }
  }

  std::string minorPhraseFault(aMinorPhrase &Minor, const std::string &Place) {
    return walk(Minor.firstWordField, Minor.lastWordField, wordsLeft, Place, "words",
                [&](aWord &Word, uint32_t Ordinal) {
                  const std::string place = ::Place("word", Ordinal, Place);
                  if (Word.minorPhraseField != &Minor) return place + " belongs to another minor phrase";
                  return wordFault(Word, place);
                });
  }

  // The word's syllables, then its phonemes, each in one of those
  // syllables and in their order. A phoneme without syllable is left to
  // the cursor, which refuses it when it has to step past it.
  std::string wordFault(aWord &Word, const std::string &Place) {
    // A word with neither syllable end set is accepted; with just one set, the walk reports it.
    if (Word.firstSyllableField != nullptr || Word.lastSyllableField != nullptr) {
      std::string fault = walk(Word.firstSyllableField, Word.lastSyllableField, syllablesLeft, Place, "syllables",
                               [&](aSyllable &Syllable, uint32_t Ordinal) {
                                 return Syllable.wordField == &Word ? std::string()
                                                                    : Place + ": its syllable " +
                                                                          std::to_string(Ordinal) +
                                                                          " belongs to another word";
                               });
      if (!fault.empty()) return fault;
    }
    // Shared by the visits of all the word's phonemes and moved forward only. With syllables 1 and
    // 2 and phonemes lying in 1, 2, 1, the third phoneme finds it already at 2 and is reported.
    aSyllable *syllable = Word.firstSyllableField;
    return walk(Word.firstPhonemeField, Word.lastPhonemeField, phonemesLeft, Place, "phonemes",
                [&](aPhoneme &Phoneme, uint32_t Ordinal) {
                  if (Phoneme.syllableField == nullptr) return std::string();
                  // Stops at the word's last syllable, because the links run on into the next
                  // word.
                  while (syllable != nullptr && syllable != Phoneme.syllableField && syllable != Word.lastSyllableField)
                    syllable = static_cast<aSyllable *>(syllable->nextNodeField);
                  // In a word without syllables the pointer is null, so a phoneme that names a
                  // syllable is a fault.
                  return syllable == Phoneme.syllableField ? std::string()
                                                           : Place + ": its phoneme " + std::to_string(Ordinal) +
                                                                 " is not in its syllables, or not in their order";
                });
  }

  uint32_t minorsLeft, wordsLeft, syllablesLeft, phonemesLeft;
};

} // namespace

std::string PhoneTreeFault(aTTSTree &Tree) {
  // Made once, outside the loop, so that the budgets count over all major phrases. A tree without
  // major phrases gives the empty text.
  aShapeCheck check(Tree);
  uint32_t ordinal = 0;
  for (aTreeNode *node = Tree.majorPhraseLevel().first(); node != nullptr; node = node->nextNodeField) {
    std::string fault =
        check.majorPhraseFault(static_cast<aMajorPhrase &>(*node), Place("major phrase", ++ordinal));
    if (!fault.empty()) return fault;
  }
  return std::string();
}
