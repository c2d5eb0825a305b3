/*
 * Turns a phone cursor into counts of what lies before and after it in its syllable, word and
 * phrases. The cursor gives the phoneme, the phoneme its syllable, and parent links lead up from
 * there; each count is a forward walk along one level. The two segment flags compare whole
 * cursors, part included, so a stop's closure and burst count as different phones.
 */
#include "factor_context.h"

namespace {

// The cursor at which a phone begins (Start) or ends its segment: the
// closure of a stop that begins it, the burst of a stop that ends it.
aPhoneCursor SegmentEdge(aPhoneme *Edge, bool Start) {
  aPhoneCursor cursor{Edge, wholePhone};
  if (Edge != nullptr && IsStopPhoneme(*Edge)) cursor.part = Start ? closurePart : burstPart;
  return cursor;
}

void SegmentBounds(const aPhoneme &Phoneme, const aSyllable &Syllable, aPhoneme *&Start, aPhoneme *&End) {
  switch (Phoneme.segmentField) {
  case onsetSegment: Start = Syllable.onsetStartField, End = Syllable.onsetEndField; break;
  case nucleusSegment: Start = Syllable.nucleusStartField, End = Syllable.nucleusEndField; break;
  case codaSegment: Start = Syllable.codaStartField, End = Syllable.codaEndField; break;
  default: Start = End = nullptr; break;
  }
}

bool SameCursor(const aPhoneCursor &A, const aPhoneCursor &B) { return A.phoneme == B.phoneme && A.part == B.part; }

} // namespace

aPhoneContext PhoneContext(const aPhoneCursor &Phone) {
  aPhoneContext context;
  aPhoneme *phoneme = PhonemeOf(Phone);
  aSyllable *syllable = SyllableOf(Phone);
  // Covers a null phoneme too. The parent links below are followed without a check, so a syllable
  // must hang in a complete tree.
  if (syllable == nullptr) return context;
  aWord *word = syllable->word();
  aMinorPhrase *minor = word->minorPhrase();
  aMajorPhrase *major = minor->majorPhrase();
  context.pP = NodesBetween<aTreeNode>(syllable->firstPhoneme(), phoneme);
  context.fP = NodesBetween<aTreeNode>(phoneme, syllable->lastPhoneme());
  context.pS = NodesBetween<aTreeNode>(word->firstSyllable(), syllable);
  context.fS = NodesBetween<aTreeNode>(syllable, word->lastSyllable());
  // Words are linked across minor phrases: the second word of a minor phrase that follows one of 3
  // words has pW 4 but pWm 1.
  context.pW = NodesBetween<aTreeNode>(major->firstWord(), word);
  context.fW = NodesBetween<aTreeNode>(word, major->lastWord());
  context.pWm = NodesBetween<aTreeNode>(minor->firstWord(), word);
  context.fWm = NodesBetween<aTreeNode>(word, minor->lastWord());
  context.pM = NodesBetween<aTreeNode>(major->firstMinorPhrase(), minor);
  context.fM = NodesBetween<aTreeNode>(minor, major->lastMinorPhrase());
  // Outside a segment the phone is neither its first nor its last phone.
  aPhoneme *start = nullptr, *end = nullptr;
  SegmentBounds(*phoneme, *syllable, start, end);
  // 0 marks the edge itself. In an onset of one stop the closure gets pL 0 and fL 1, the burst pL
  // 1 and fL 0.
  context.pL = start != nullptr && SameCursor(Phone, SegmentEdge(start, true)) ? 0 : 1;
  context.fL = end != nullptr && SameCursor(Phone, SegmentEdge(end, false)) ? 0 : 1;
  return context;
}
