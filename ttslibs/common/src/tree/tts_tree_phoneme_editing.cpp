// Inserting and deleting phonemes of a finished tree, keeping the syllable,
// the word and the minor phrase consistent: first and last phonemes,
// segment boundaries, syllable-end flags, vowel and sonorant span, count.
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

constexpr unsigned largestPhonemeCount = 255;

// The three pointers are cleared first so that none still names a deleted phoneme when the
// recomputation begins. Callers must have set the syllable's first and last phonemes and its
// segment boundaries by then.
void RecomputeSonorantSpan(aSyllable& s) {
  s.vowelField = nullptr;
  s.sonorantStartField = nullptr;
  s.sonorantEndField = nullptr;
  s.recomputeSonorantSpan();
}

// The phoneme's accent no longer points at it; an accent nothing else holds goes.
void ReleaseAccent(aTTSTree& tree, aPhoneme& phoneme, const aSyllable& s, const aWord* w) {
  anAccent* accent = phoneme.accentField;
  if (accent == nullptr) return;
  accent->phonemeField = nullptr;
  phoneme.accentField = nullptr;
  // An accent can be shared: the syllable may hold it, or it may sit anywhere in the word's chain
  // of accents. Both are searched, and without a word just the syllable counts.
  bool held = s.accentField == accent;
  for (const anAccent* a = w != nullptr ? w->accentField : nullptr; a != nullptr && !held;
       a = a->chainField)
    held = a == accent;
  if (!held) tree.accentLevel().deleteNode(tree, accent);
}

// The phoneme's selection items, which lie together on their level.
void DeleteSelectionItems(aTTSTree& tree, aPhoneme& phoneme) {
  aTTSTreeLevel& level = tree.acousticInventoryElementSelectionItemLevel();
  aTreeNode* item = phoneme.firstAIESelectionItemField;
  aTreeNode* const last = phoneme.lastAIESelectionItemField;
  // The next pointer is read before the node is deleted. Stopping at last keeps the walk from
  // running into items of another phoneme on the same level; a phoneme without items skips the
  // loop.
  while (item != nullptr) {
    aTreeNode* next = item == last ? nullptr : item->nextNodeField;
    level.deleteNode(tree, item);
    item = next;
  }
  phoneme.firstAIESelectionItemField = phoneme.lastAIESelectionItemField = nullptr;
}

// Editing needs a finished tree and a phoneme.
void RequireEditable(bool validTree, const aPhoneme* phoneme, uint16_t invalidNumber,
                     const char* operation, uint16_t nullNumber, const char* nullText) {
  // The tree's state is tested before the pointer, so a null phoneme on an unfinished tree reports
  // the tree. Each operation passes its own failure numbers.
  if (!validTree)
    RaiseTreeFailure(invalidNumber, operationError,
                     (std::string(operation) +
                      " was invoked for a TTS tree object that is still being constructed or "
                      "read.")
                         .c_str(),
                     TTS_HERE);
  if (phoneme == nullptr) RaiseTreeFailure(nullNumber, NULLError, nullText, TTS_HERE);
}

}  // namespace

// Failures come before any change: the checks here run first, and the placement methods refuse
// before linking. Those methods maintain the segment's boundaries and flags; the syllable, word
// and minor phrase boundaries are left to this method. Returns the new phoneme.
aPhoneme* aTTSTree::insertPhoneme(char symbol, anInsertionPosition where, aPhoneme* phoneme,
                                  aPhonemePlacementMethod method) {
  RequireEditable(isValidTreeField, phoneme, 27150, "insertPhoneme", 27151, "Phoneme is NULL");
  // The phoneme must belong to a syllable. The word and the minor phrase may be missing, and each
  // is tested before use.
  aSyllable& s = *phoneme->syllableField;
  aWord* w = s.wordField;
  aMinorPhrase* m = w != nullptr ? w->minorPhraseField : nullptr;
  const aPhonemeDefinition* definition = inventoryField->findDefinition(symbol);
  if (definition == nullptr)
    RaiseTreeFailure(27152, valueError,
                     "No definition for Symbol (\"%(1)\" exists in the phoneme inventory.",
                     TTS_HERE, std::string(1, symbol));
  // The test relies on placeInOnset and placeByRule being the first and last enumerators. It also
  // ensures that a case of the switch below applies, so n is set.
  if (method < placeInOnset || method > placeByRule)
    RaiseTreeFailure(27153, controlFlowError, "How is %(1).", TTS_HERE,
                     PhonemePlacementMethodImage(method));
  // The count is eight bits wide.
  if (w != nullptr && w->phonemeCountField >= largestPhonemeCount)
    RaiseTreeFailure(27154, capacityError,
                     "The word \"%(1)\" already has 255 phoneme nodes; no further phoneme can be "
                     "inserted.",
                     TTS_HERE, w->orthographyField.text());

  aPhoneme* n = nullptr;
  switch (method) {
    case placeInOnset: n = insertPhonemeInOnset(*definition, where, *phoneme); break;
    case placeInNucleus: n = insertPhonemeInNucleus(*definition, where, *phoneme); break;
    case placeInCoda: n = insertPhonemeInCoda(*definition, where, *phoneme); break;
    case placeInSameSegment: n = insertPhonemeInSameSegment(*definition, where, *phoneme); break;
    case placeOutsideConstituent:
      n = insertPhonemeOutsideConstituent(*definition, where, *phoneme);
      break;
    case placeByRule: n = insertPhonemeByRule(*definition, where, *phoneme); break;
  }

  const bool isBefore = where == beforeInsertionPosition, isAfter = where == afterInsertionPosition;
  // The outer boundaries move just when the new phoneme lies beyond the old one: inserting before
  // the syllable's first phoneme makes the new one first, while inserting after it changes nothing
  // here.
  if (s.firstPhonemeField == phoneme && isBefore) s.firstPhonemeField = n;
  if (s.lastPhonemeField == phoneme && isAfter) {
    s.lastPhonemeField = n;
    // The flag belongs to the syllable's last phoneme alone, so it moves from the old one to the
    // new one.
    phoneme->syllableEndFlagField = false;
    n->syllableEndFlagField = true;
  }
  RecomputeSonorantSpan(s);
  if (w != nullptr) {
    if (w->firstPhonemeField == phoneme && isBefore) w->firstPhonemeField = n;
    if (w->lastPhonemeField == phoneme && isAfter) w->lastPhonemeField = n;
    // Cannot wrap, because a count of 255 was refused above.
    ++w->phonemeCountField;
  }
  if (m != nullptr && m->firstPhonemeField == phoneme && isBefore) m->firstPhonemeField = n;
  return n;
}

// Works in three stages: refuse what would leave an invalid syllable, remove the phoneme with what
// hangs on it, then repair the boundaries that named it. Segment, word and neighbours are fetched
// before the deletion, as the phoneme must not be read afterwards.
void aTTSTree::deletePhoneme(aPhoneme* phoneme) {
  RequireEditable(isValidTreeField, phoneme, 27145, "deletePhoneme", 27146, "Phoneme is NULL.");
  aSyllable& s = *phoneme->syllableField;
  // One phoneme being both first and last means the syllable has no other.
  if (s.firstPhonemeField == s.lastPhonemeField)
    RaiseTreeFailure(27147, operationError,
                     "An empty syllable would result if Phoneme were deleted.", TTS_HERE);
  const aSegment segment = phoneme->segmentField;
  // The nucleus must keep at least one phoneme, whereas an onset or a coda may become empty.
  if (segment == nucleusSegment && s.nucleusStartField == s.nucleusEndField)
    RaiseTreeFailure(27148, operationError,
                     "An empty nucleus would result if Phoneme were deleted.", TTS_HERE);
  aWord* w = s.wordField;
  aMinorPhrase* m = w != nullptr ? w->minorPhraseField : nullptr;
  auto* before = static_cast<aPhoneme*>(phoneme->previousNodeField);
  auto* after = static_cast<aPhoneme*>(phoneme->nextNodeField);

  // Its accent and selection items must not point at the freed slot.
  DeleteSelectionItems(*this, *phoneme);
  ReleaseAccent(*this, *phoneme, s, w);
  // From here on the pointer serves just as an address to compare with the boundary fields; it is
  // not dereferenced.
  const aPhoneme* const p = phoneme;
  phonemeLevelField.deleteNode(*this, phoneme);

  switch (segment) {
    case onsetSegment:
    case codaSegment: {
      // References to the fields let one body update either the onset or the coda in place.
      aPhoneme*& start = segment == onsetSegment ? s.onsetStartField : s.codaStartField;
      aPhoneme*& end = segment == onsetSegment ? s.onsetEndField : s.codaEndField;
      // The sole phoneme of the segment must be tested first, since it also matches both tests
      // below, and the segment becomes empty. In those later cases the neighbour belongs to the
      // same segment and inherits the boundary and its flag.
      if (start == p && end == p) {
        start = end = nullptr;
      } else if (start == p) {
        start = after;
        after->initialInSegmentField = true;
      } else if (end == p) {
        end = before;
        before->finalInSegmentField = true;
      }
      break;
    }
    case nucleusSegment:
      // No empty case is needed, because a nucleus with one phoneme was refused before the
      // deletion.
      if (s.nucleusStartField == p) {
        s.nucleusStartField = after;
        after->initialInSegmentField = true;
      } else if (s.nucleusEndField == p) {
        s.nucleusEndField = before;
        before->finalInSegmentField = true;
      }
      break;
    default:
      break;
  }
  // The syllable had at least two phonemes, so the neighbour that takes over lies in the same
  // syllable and is not null.
  if (s.firstPhonemeField == p) s.firstPhonemeField = after;
  if (s.lastPhonemeField == p) {
    s.lastPhonemeField = before;
    before->syllableEndFlagField = true;
  }
  RecomputeSonorantSpan(s);
  if (w != nullptr) {
    // A word boundary falls on a syllable boundary, so the neighbour is again in the same word and
    // can take its place.
    if (w->firstPhonemeField == p) w->firstPhonemeField = after;
    if (w->lastPhonemeField == p) w->lastPhonemeField = before;
    --w->phonemeCountField;
  }
  if (m != nullptr && m->firstPhonemeField == p) m->firstPhonemeField = after;
}
