// Accents and unit-selection items: annotation nodes created through the
// tree. The selection items of the whole tree are kept in phoneme order.
#include <iostream>

#include "common/phonemes/phoneme_features.h"
#include "common/tree/accent.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/silence_phoneme.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// The first selection item of the nearest phoneme from `phoneme` on that
// has items; none means the end of the level.
aTreeNode* FirstItemFrom(aPhoneme* phoneme) {
  // Starts with the given phoneme itself and accepts null, so callers can pass the successor of
  // the last phoneme without a test. The cast relies on the phoneme level holding nothing but
  // phonemes.
  for (; phoneme != nullptr; phoneme = static_cast<aPhoneme*>(phoneme->nextNodeField))
    if (phoneme->firstAIESelectionItemField != nullptr) return phoneme->firstAIESelectionItemField;
  return nullptr;
}

// A null initialSilence means the caller has no such argument, and its line is left out; a pointer
// is used because false is a meaningful value.
void TraceItem(const char* entered, const void* address, const bool* initialSilence,
               anAIESelectionKind kind, uint16_t stateLevels, aReadActionSet readActions,
               const anAbstractAIEDatum& datum) {
  std::cerr << "[appendAIESelectionItem] Entered for " << entered << " at "
            << AddressImage(address) << ";\n";
  if (initialSilence != nullptr)
    std::cerr << "    InitialSilencePhoneme is " << BoolImage(*initialSilence) << ";\n";
  std::cerr << "    Kind is " << AIESelectionKindImage(kind) << ";\n"
            << "    StateLevels is " << stateLevels << ";\n"
            << "    ActionSet is " << EmptyFlagSetImage(readActions) << ";\n"
            << "    Datum is {\n";
  // The datum arrives as its abstract base, so a concrete temporary is built from it to do the
  // printing.
  anAIEDatum(datum).print(std::cerr, "    ", true);
  std::cerr << "    } // end Datum." << std::endl;
}

}  // namespace

// Makes an accent that belongs to no word yet. The null position puts it at the end of the accent
// level.
anAccent* aTTSTree::newAccent(anAccentProfile profile, uint16_t prominence) {
  return accentLevelField.createNode<anAccent>(*this, nullptr, this, profile, prominence);
}

// A word keeps its accents as a chain that starts at accentField and goes on through chainField.
// More can be added while the first one is tied to neither a syllable nor a phoneme; after that
// the call is refused.
anAccent* aTTSTree::appendAccent(aWord& word, anAccentProfile profile, uint16_t prominence) {
  // Refused before a node is made, so a failed call leaves no stray accent.
  anAccent* last = word.accentField;
  if (last != nullptr) {
    if (last->syllableField != nullptr || last->phonemeField != nullptr)
      RaiseTreeFailure(27105, unimplementedError,
                       "The attempt to add an accent to the word \"%(1)\" failed because it "
                       "already has an accent.",
                       TTS_HERE, word.orthographyField.text());
    while (last->chainField != nullptr) last = last->chainField;
  }
  // The node is created before any link changes, so if creation fails the word's chain is as it
  // was.
  anAccent* accent =
      accentLevelField.createNode<anAccent>(*this, nullptr, this, &word, profile, prominence);
  // last is null for the first accent, which becomes the head of the chain. For a third accent the
  // loop above has stopped at the second, whose chainField now receives the new one.
  if (last == nullptr)
    word.accentField = accent;
  else
    last->chainField = accent;
  return accent;
}

// Finds out what the abstract phoneme really is and forwards to the matching overload: a phoneme
// takes the item itself, a silence is addressed through its minor phrase.
anAIESelectionItem* aTTSTree::appendAIESelectionItem(anAbstractPhoneme* phoneme,
                                                     anAIESelectionKind kind,
                                                     uint16_t stateLevels,
                                                     aReadActionSet readActions,
                                                     const anAbstractAIEDatum& datum) {
  // Traced before the null check, so a call that is about to be refused still shows up in the
  // trace.
  if (debugTreeBuildField)
    TraceItem("AbstractPhoneme", phoneme, nullptr, kind, stateLevels, readActions, datum);
  if (phoneme == nullptr)
    RaiseTreeFailure(27106, NULLError, "AbstractPhoneme is NULL.", TTS_HERE);
  const anAIEDatum copy(datum);
  // The pointer type chosen here selects the overload. Passing the abstract pointer on would call
  // this same function again without end.
  if (auto* node = dynamic_cast<aPhoneme*>(phoneme))
    return appendAIESelectionItem(node, kind, stateLevels, readActions, copy);
  // A silence is identified by its minor phrase plus the end it stands at. A silence without a
  // phrase is refused by the called overload with failure 27108.
  if (auto* silence = dynamic_cast<aSilencePhoneme*>(phoneme))
    return appendAIESelectionItem(silence->minorPhraseField, silence->isInitial(), kind,
                                  stateLevels, readActions, copy);
  RaiseTreeFailure(27107, castingError,
                   "AbstractPhoneme failed to convert either to a phoneme or to a silence "
                   "phoneme.",
                   TTS_HERE);
}

// Works out where the item belongs in the level, creates it there, then updates the phoneme's
// first and last links.
anAIESelectionItem* aTTSTree::appendAIESelectionItem(aPhoneme* phoneme, anAIESelectionKind kind,
                                                     uint16_t stateLevels,
                                                     aReadActionSet readActions,
                                                     const anAbstractAIEDatum& datum) {
  if (debugTreeBuildField)
    TraceItem("Phoneme", phoneme, nullptr, kind, stateLevels, readActions, datum);
  if (phoneme == nullptr) RaiseTreeFailure(27109, NULLError, "Phoneme is NULL.", TTS_HERE);
  // A phoneme with items continues after its last one; otherwise the new item goes before the
  // first item of a later phoneme. If p1 and p3 have items and p2 has none, the first item for p2
  // lands before p3's first, and a second one follows it, still before p3's.
  aTreeNode* before = phoneme->lastAIESelectionItemField != nullptr
                          ? phoneme->lastAIESelectionItemField->nextNodeField
                          : FirstItemFrom(static_cast<aPhoneme*>(phoneme->nextNodeField));
  anAIESelectionItem* item =
      insertAIESelectionItem(before, phoneme, kind, stateLevels, readActions, datum);
  // The first link is set once, while the last link moves with each append. Both change after the
  // insertion has succeeded, so a failure leaves the old range intact.
  if (phoneme->firstAIESelectionItemField == nullptr) phoneme->firstAIESelectionItemField = item;
  phoneme->lastAIESelectionItemField = item;
  return item;
}

// Serves the two silences of a minor phrase, which are members of the phrase and not nodes of the
// phoneme level.
anAIESelectionItem* aTTSTree::appendAIESelectionItem(aMinorPhrase* minorPhrase,
                                                     bool initialSilence,
                                                     anAIESelectionKind kind,
                                                     uint16_t stateLevels,
                                                     aReadActionSet readActions,
                                                     const anAbstractAIEDatum& datum) {
  if (debugTreeBuildField)
    TraceItem("MinorPhrase", minorPhrase, &initialSilence, kind, stateLevels, readActions, datum);
  if (minorPhrase == nullptr)
    RaiseTreeFailure(27108, NULLError, "MinorPhrase is NULL.", TTS_HERE);
  // A reference is needed here: the links set below must reach the silence stored in the phrase,
  // not a copy.
  aSilencePhoneme& silence =
      initialSilence ? minorPhrase->initialSilenceField : minorPhrase->finalSilenceField;
  aTreeNode* before;
  if (silence.lastAIESelectionItemField != nullptr) {
    // Appending to a silence that already has items needs no search. A null successor means its
    // last item ends the level, and the new one goes there too.
    before = silence.lastAIESelectionItemField->nextNodeField;
  } else if (initialSilence) {
    before = FirstItemFrom(minorPhrase->firstPhonemeField);
  } else {
    auto* next = static_cast<aMinorPhrase*>(minorPhrase->nextNodeField);
    // The last minor phrase has no successor, so its final silence gets a null position, the end
    // of the level.
    before = next != nullptr ? FirstItemFrom(next->firstPhonemeField) : nullptr;
  }
  // The item is created with a null phoneme because a silence is not a phoneme node. The silence's
  // first and last links are what ties the item to it.
  anAIESelectionItem* item =
      insertAIESelectionItem(before, nullptr, kind, stateLevels, readActions, datum);
  if (silence.firstAIESelectionItemField == nullptr) silence.firstAIESelectionItemField = item;
  silence.lastAIESelectionItemField = item;
  return item;
}

// The one place where both append paths create items, in front of before or at the end when it is
// null. It does not touch the first and last links; the caller has to set them afterwards.
anAIESelectionItem* aTTSTree::insertAIESelectionItem(aTreeNode* before, aPhoneme* phoneme,
                                                     anAIESelectionKind kind,
                                                     uint16_t stateLevels,
                                                     aReadActionSet readActions,
                                                     const anAbstractAIEDatum& datum) {
  return acousticInventoryElementSelectionItemLevelField.createNode<anAIESelectionItem>(
      *this, before, this, phoneme, kind, stateLevels, readActions, datum);
}
