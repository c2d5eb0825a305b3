// Where a phoneme inserted next to a base phoneme goes inside the base's
// syllable: the head, onset, nucleus, coda or tail, chosen by one of six
// placement methods. Each method refuses an impossible placement before it
// creates anything.
#include <iostream>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phoneme.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// Short names for the two positions, so that the placement conditions below read as where ==
// before and where == after.
constexpr anInsertionPosition before = beforeInsertionPosition;
constexpr anInsertionPosition after = afterInsertionPosition;

std::string SymbolText(const aPhonemeDefinition& definition) {
  return std::string(1, definition.symbol());
}

// The failures that describe the base: symbol, Where, segment and flags.
[[noreturn]] void RefusePlacement(uint16_t number, const char* text,
                                  const aPhonemeDefinition& definition, anInsertionPosition where,
                                  const aPhoneme& base) {
  // The arguments after the source position fill %(1) to %(5) in this order, so each text passed
  // in must number them the same way: symbol, position, segment, initial, final.
  RaiseTreeFailure(number, operationError, text, TTS_HERE, SymbolText(definition),
                   InsertionPositionImage(where), SegmentImage(base.segmentField),
                   BoolImage(base.initialInSegmentField), BoolImage(base.finalInSegmentField));
}

[[noreturn]] void RefuseSymbol(uint16_t number, const char* text,
                               const aPhonemeDefinition& definition) {
  RaiseTreeFailure(number, operationError, text, TTS_HERE, SymbolText(definition));
}

// Reached when the base's segment is none of the five known ones, which points to a broken tree
// and not to a bad request.
[[noreturn]] void RefuseSegment(uint16_t number, const aPhoneme& base) {
  RaiseTreeFailure(number, controlFlowError, "baseSegment is %(1).", TTS_HERE,
                   SegmentImage(base.segmentField));
}

// The syllable's start and end field of a segment; none for head and tail.
aPhoneme** StartField(aSyllable& s, aSegment segment) {
  // Returns the address of the field, so the caller can write through it. A null result tells the
  // caller there is no boundary to update.
  switch (segment) {
    case onsetSegment: return &s.onsetStartField;
    case nucleusSegment: return &s.nucleusStartField;
    case codaSegment: return &s.codaStartField;
    default: return nullptr;
  }
}

aPhoneme** EndField(aSyllable& s, aSegment segment) {
  switch (segment) {
    case onsetSegment: return &s.onsetEndField;
    case nucleusSegment: return &s.nucleusEndField;
    case codaSegment: return &s.codaEndField;
    default: return nullptr;
  }
}

// A neighbour in the same syllable and segment as `phoneme`, or none.
aPhoneme* SegmentNeighbour(const aPhoneme& phoneme, aTreeNode* node) {
  // Nodes follow one another across syllables, so adjacency alone is not enough. For the last
  // onset phoneme the next node is in the nucleus and the result is null, which keeps its flags
  // from being changed.
  auto* neighbour = static_cast<aPhoneme*>(node);
  if (neighbour == nullptr || neighbour->syllableField != phoneme.syllableField ||
      neighbour->segmentField != phoneme.segmentField)
    return nullptr;
  return neighbour;
}

// A phoneme without a definition counts as no vowel.
bool IsVowel(const aPhoneme& phoneme) {
  return phoneme.definitionField != nullptr && phoneme.definitionField->hasFeature(isVowel);
}

}  // namespace

// Every placement ends here, once the caller has settled that it is allowed. The caller supplies
// the segment and says whether the new phoneme is its first or last; this method creates the node,
// moves the segment's boundary fields and clears the flags of the phonemes displaced. Syllable and
// word boundaries are not touched.
aPhoneme* aTTSTree::linkPlacedPhoneme(const aPhonemeDefinition& definition, aPhoneme& base,
                                      bool linkBefore, aSegment segment, bool initial,
                                      bool final) {
  aSyllable& s = *base.syllableField;
  // The new node goes in front of next. To link after the base, that is the base's successor,
  // which is null at the end of the level.
  aTreeNode* next = linkBefore ? static_cast<aTreeNode*>(&base) : base.nextNodeField;
  aPhoneme* n = phonemeLevelField.createNode<aPhoneme>(*this, next, this, &s, &definition, false,
                                                       segment, initial, final);
  // A segment has one first and one last phoneme: whichever held the flag
  // before, base or not, is the new phoneme's neighbour in the segment.
  if (initial) {
    // Example: placing a phoneme before the first of a two-phoneme onset makes it the onset's
    // start, and the old first phoneme, now its next neighbour, loses its initial flag. If the
    // segment was empty, no neighbour is found and no flag needs clearing.
    if (aPhoneme** start = StartField(s, segment)) *start = n;
    if (aPhoneme* old = SegmentNeighbour(*n, n->nextNodeField)) old->initialInSegmentField = false;
  }
  if (final) {
    // The mirror case: the displaced last phoneme is the previous neighbour. A phoneme that is
    // alone in its segment passes through both blocks and becomes start and end.
    if (aPhoneme** end = EndField(s, segment)) *end = n;
    if (aPhoneme* old = SegmentNeighbour(*n, n->previousNodeField)) old->finalInSegmentField = false;
  }
  return n;
}

// Accepts a base in the onset itself or one that borders on it: the last head phoneme or the first
// nucleus phoneme. The symbol's features are checked before the position, so a vowel is refused
// wherever the base lies.
aPhoneme* aTTSTree::insertPhonemeInOnset(const aPhonemeDefinition& definition,
                                         anInsertionPosition where, aPhoneme& base) {
  if (definition.hasFeature(isVowel))
    RefuseSymbol(27163,
                 "The phoneme \"%(1)\" cannot be placed in the onset because it is a vowel.",
                 definition);
  if (definition.hasFeature(isPseudo))
    RefuseSymbol(27164,
                 "The phoneme \"%(1)\" cannot be placed in the onset because it is a pseudo "
                 "phoneme.",
                 definition);
  const aSyllable& s = *base.syllableField;
  const bool initial = base.initialInSegmentField, final = base.finalInSegmentField;
  switch (base.segmentField) {
    // The new phoneme takes over a boundary just when it lands outside the base. In an onset of
    // two, inserting after the first gives initial false and final false; inserting after the
    // second gives final true.
    case onsetSegment:
      return linkPlacedPhoneme(definition, base, where == before, onsetSegment,
                               initial && where == before, final && where == after);
    case headSegment:
      // Behind the head, the new phoneme precedes the whole onset and so is its first. It is also
      // the last just when there was no onset.
      if (final && where == after)
        return linkPlacedPhoneme(definition, base, false, onsetSegment, true,
                                 s.onsetStartField == nullptr);
      break;
    case nucleusSegment:
      // In front of the nucleus, the new phoneme follows the whole onset and so is its last, and
      // also its first if the onset was empty.
      if (initial && where == before)
        return linkPlacedPhoneme(definition, base, true, onsetSegment,
                                 s.onsetStartField == nullptr, true);
      break;
    default:
      break;
  }
  RefusePlacement(27165,
                  "The new phoneme \"%(1)\" cannot be placed in the onset relative to Phoneme:  "
                  "Where is %(2); baseSegment is %(3); baseIsInitial is %(4); baseIsFinal is "
                  "%(5).",
                  definition, where, base);
}

// Mirror image of the onset method: the base may lie in the coda, at the end of the nucleus or at
// the start of the tail.
aPhoneme* aTTSTree::insertPhonemeInCoda(const aPhonemeDefinition& definition,
                                        anInsertionPosition where, aPhoneme& base) {
  if (definition.hasFeature(isVowel))
    RefuseSymbol(27159, "The phoneme \"%(1)\" cannot be placed in the coda because it is a vowel.",
                 definition);
  if (definition.hasFeature(isPseudo))
    RefuseSymbol(27160,
                 "The phoneme \"%(1)\" cannot be placed in the coda because it is a pseudo "
                 "phoneme.",
                 definition);
  const aSyllable& s = *base.syllableField;
  const bool initial = base.initialInSegmentField, final = base.finalInSegmentField;
  switch (base.segmentField) {
    case codaSegment:
      return linkPlacedPhoneme(definition, base, where == before, codaSegment,
                               initial && where == before, final && where == after);
    case nucleusSegment:
      // Right behind the nucleus, the new phoneme starts the coda, and also ends it if the coda
      // was empty.
      if (final && where == after)
        return linkPlacedPhoneme(definition, base, false, codaSegment, true,
                                 s.codaStartField == nullptr);
      break;
    case tailSegment:
      // Right before the tail, the new phoneme ends the coda, and also starts it if the coda was
      // empty.
      if (initial && where == before)
        return linkPlacedPhoneme(definition, base, true, codaSegment, s.codaStartField == nullptr,
                                 true);
      break;
    default:
      break;
  }
  RefusePlacement(27161,
                  "The new phoneme \"%(1)\" cannot be placed in the coda relative to Phoneme:  "
                  "Where is %(2); baseSegment is %(3); baseIsInitial is %(4); baseIsFinal is "
                  "%(5).",
                  definition, where, base);
}

// Any symbol may enter the nucleus, since no feature leads to a refusal here. The base may be in
// any segment, provided the new phoneme touches the nucleus.
aPhoneme* aTTSTree::insertPhonemeInNucleus(const aPhonemeDefinition& definition,
                                           anInsertionPosition where, aPhoneme& base) {
  aSyllable& s = *base.syllableField;
  const bool initial = base.initialInSegmentField, final = base.finalInSegmentField;
  aPhoneme* n = nullptr;
  switch (base.segmentField) {
    case nucleusSegment:
      n = linkPlacedPhoneme(definition, base, where == before, nucleusSegment,
                            initial && where == before, final && where == after);
      break;
    case headSegment:
      // Head and nucleus touch just when there is no onset between them. The new phoneme becomes
      // initial but not final, because the existing nucleus, which deletePhoneme does not let
      // become empty, lies behind it.
      if (final && s.onsetStartField == nullptr && where == after)
        n = linkPlacedPhoneme(definition, base, false, nucleusSegment, true, false);
      break;
    case onsetSegment:
      // The last onset phoneme borders on the nucleus, so the new one becomes its first.
      if (final && where == after)
        n = linkPlacedPhoneme(definition, base, false, nucleusSegment, true, false);
      break;
    case codaSegment:
      // Before the first coda phoneme, the new one follows the existing nucleus and becomes its
      // last.
      if (initial && where == before)
        n = linkPlacedPhoneme(definition, base, true, nucleusSegment, false, true);
      break;
    case tailSegment:
      // Tail and nucleus touch just when there is no coda between them.
      if (initial && s.codaStartField == nullptr && where == before)
        n = linkPlacedPhoneme(definition, base, true, nucleusSegment, false, true);
      break;
    default:
      break;
  }
  // Still null means that no case above applied, so nothing has been linked yet and the refusal
  // leaves the tree as it was.
  if (n == nullptr)
    RefusePlacement(27162,
                    "The new phoneme \"%(1)\" cannot be placed in the nucleus relative to "
                    "Phoneme:  Where is %(2); baseSegment is %(3); baseIsInitial is %(4); "
                    "baseIsFinal is %(5).",
                    definition, where, base);
  // A second vowel draws a warning but is kept. The scan runs after linking, so it covers the
  // enlarged nucleus and must skip the new phoneme itself; one other vowel is enough.
  if (definition.hasFeature(isVowel)) {
    for (aPhoneme* p = s.nucleusStartField; p != nullptr;
         p = static_cast<aPhoneme*>(p->nextNodeField)) {
      if (p != n && IsVowel(*p)) {
        std::cerr << "*** Warning ***  The vowel \"" << definition.symbol()
                  << "\" has been inserted into the nucleus of \n    syllable node "
                  << s.nodeIdField << " at " << AddressImage(&s) << ", which already had a vowel."
                  << std::endl;
        break;
      }
      // The list continues into the coda and beyond, so the scan ends at the nucleus's last
      // phoneme.
      if (p == s.nucleusEndField) break;
    }
  }
  return n;
}

// Head and tail are the places outside a constituent, and phones are refused there. The base is
// either in one of them already or at the syllable's outermost onset, nucleus or coda phoneme on
// that side.
aPhoneme* aTTSTree::insertPhonemeOutsideConstituent(const aPhonemeDefinition& definition,
                                                    anInsertionPosition where, aPhoneme& base) {
  if (definition.isPhone())
    RefuseSymbol(27167,
                 "The phoneme \"%(1)\" cannot be placed outside a constituent because it is a "
                 "phone.",
                 definition);
  const aSyllable& s = *base.syllableField;
  const bool initial = base.initialInSegmentField, final = base.finalInSegmentField;
  // These tell whether a head or tail exists next to the base: if the first onset phoneme is also
  // the syllable's first, the head is empty, and a phoneme put there is both its first and its
  // last.
  const bool first = s.firstPhonemeField == &base, last = s.lastPhonemeField == &base;
  switch (base.segmentField) {
    case headSegment:
    case tailSegment:
      // Within the head or tail the new phoneme stays in the base's segment and takes a boundary
      // just when it lands outside the base.
      return linkPlacedPhoneme(definition, base, where == before, base.segmentField,
                               initial && where == before, final && where == after);
    case onsetSegment:
      // A phoneme right before the onset ends the head in any case; first adds whether it starts
      // it too.
      if (initial && where == before)
        return linkPlacedPhoneme(definition, base, true, headSegment, first, true);
      break;
    case nucleusSegment:
      // The nucleus borders on the head just without an onset, and on the tail just without a
      // coda. A syllable consisting of a nucleus alone can therefore gain either, depending on the
      // side.
      if (initial && s.onsetStartField == nullptr && where == before)
        return linkPlacedPhoneme(definition, base, true, headSegment, first, true);
      if (final && s.codaStartField == nullptr && where == after)
        return linkPlacedPhoneme(definition, base, false, tailSegment, true, last);
      break;
    case codaSegment:
      // A phoneme right behind the coda starts the tail, and last adds whether it ends it as well.
      if (final && where == after)
        return linkPlacedPhoneme(definition, base, false, tailSegment, true, last);
      break;
    default:
      break;
  }
  RefusePlacement(27168,
                  "The new phoneme \"%(1)\" cannot be placed outside a constituent relative to "
                  "Phoneme:  Where is %(2); baseSegment is %(3); baseIsInitial is %(4); "
                  "baseIsFinal is %(5).",
                  definition, where, base);
}

// Passes the request to the method for the base's segment, so that method's symbol checks still
// apply: a vowel next to an onset phoneme is refused, not moved to the nucleus.
aPhoneme* aTTSTree::insertPhonemeInSameSegment(const aPhonemeDefinition& definition,
                                               anInsertionPosition where, aPhoneme& base) {
  switch (base.segmentField) {
    case headSegment:
    case tailSegment: return insertPhonemeOutsideConstituent(definition, where, base);
    case onsetSegment: return insertPhonemeInOnset(definition, where, base);
    case nucleusSegment: return insertPhonemeInNucleus(definition, where, base);
    case codaSegment: return insertPhonemeInCoda(definition, where, base);
    default: RefuseSegment(27166, base);
  }
}

// Chooses a segment from the symbol's features and the base's place, in three groups: vowels,
// other nuclear or sonorant phonemes, and the rest. The method chosen repeats its own checks, so a
// pseudo phoneme sent to the onset or coda is still refused.
aPhoneme* aTTSTree::insertPhonemeByRule(const aPhonemeDefinition& definition,
                                        anInsertionPosition where, aPhoneme& base) {
  // Vowels must be sorted out first: the onset and coda methods would refuse one.
  if (definition.hasFeature(isVowel)) return insertPhonemeInNucleus(definition, where, base);
  const aSyllable& s = *base.syllableField;
  // True when the new phoneme would fall on the border between the base's segment and the one
  // before it; endsAfter is the same for the segment behind it.
  const bool startsBefore = base.initialInSegmentField && where == before;
  const bool endsAfter = base.finalInSegmentField && where == after;
  // Such phonemes may join the nucleus, so at a border with it they are drawn into it.
  if (definition.hasFeature(isNuclear) || definition.hasFeature(isSonorant)) {
    switch (base.segmentField) {
      case headSegment:
        if (!endsAfter) break;
        // With an onset present, the place behind the head touches the onset and not the nucleus,
        // so the phoneme joins the onset.
        return s.onsetStartField != nullptr ? insertPhonemeInOnset(definition, after, base)
                                            : insertPhonemeInNucleus(definition, after, base);
      case onsetSegment:
        // Behind the last onset phoneme it goes into the nucleus; anywhere else beside an onset
        // phoneme it stays in the onset. The side thus decides even for an onset of one.
        return endsAfter ? insertPhonemeInNucleus(definition, after, base)
                         : insertPhonemeInOnset(definition, where, base);
      case nucleusSegment: return insertPhonemeInNucleus(definition, where, base);
      case codaSegment:
        // Mirror of the onset case: just before the first coda phoneme it joins the nucleus,
        // otherwise the coda.
        return startsBefore ? insertPhonemeInNucleus(definition, before, base)
                            : insertPhonemeInCoda(definition, where, base);
      case tailSegment:
        if (!startsBefore) break;
        // Mirror of the head case: an existing coda separates the tail from the nucleus and takes
        // the phoneme.
        return s.codaStartField != nullptr ? insertPhonemeInCoda(definition, before, base)
                                           : insertPhonemeInNucleus(definition, before, base);
      default: RefuseSegment(27155, base);
    }
    // Reached through the two breaks above, when the place lies inside the head or tail or on its
    // outer side, where no constituent is adjacent.
    RefusePlacement(27156,
                    "The new phoneme \"%(1)\" is a nuclear phoneme that is not a vowel; it cannot "
                    "be placed by rule relative to Phoneme:  Where is %(2); baseSegment is %(3); "
                    "baseIsInitial is %(4); baseIsFinal is %(5).",
                    definition, where, base);
  }
  // The remaining phonemes are kept out of the nucleus wherever the place allows it.
  switch (base.segmentField) {
    case headSegment:
      if (!endsAfter) break;
      // No test for an existing onset is needed, since the onset method starts one if it is empty.
      return insertPhonemeInOnset(definition, after, base);
    case onsetSegment: return insertPhonemeInOnset(definition, where, base);
    case nucleusSegment:
      // At the edges of the nucleus the phoneme goes to the onset or the coda. With a nucleus of
      // one phoneme both edges are at the base, and where decides: before gives the onset, after
      // the coda.
      if (startsBefore) return insertPhonemeInOnset(definition, before, base);
      if (endsAfter) return insertPhonemeInCoda(definition, after, base);
      // Between two nucleus phonemes neither onset nor coda is adjacent, so the nucleus is the one
      // segment left.
      return insertPhonemeInNucleus(definition, where, base);
    case codaSegment: return insertPhonemeInCoda(definition, where, base);
    case tailSegment:
      if (!startsBefore) break;
      // The coda method starts a coda if there is none, so this needs no test either.
      return insertPhonemeInCoda(definition, before, base);
    default: RefuseSegment(27157, base);
  }
  RefusePlacement(27158,
                  "The new phoneme \"%(1)\" is a non-nuclear phoneme; it cannot be placed by rule "
                  "relative to Phoneme:  Where is %(2); baseSegment is %(3); baseIsInitial is "
                  "%(4); baseIsFinal is %(5).",
                  definition, where, base);
}
