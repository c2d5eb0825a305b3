/*
 * Steps a cursor along the chain of sounds, in either direction. Move does the work for advance
 * and retreat: it first uses up the other half of a split stop, then asks Neighbour for the next
 * sound and sets the part by the direction of travel.
 */
#include "mldurcom/phone_cursor.h"

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phrases.h"
#include "common/tree/silence_phoneme.h"

namespace {

// The neighbour on the chain of sounds; none beyond the tree's first and
// last minor phrase.
anAbstractPhoneme *Neighbour(const anAbstractPhoneme &Phoneme, bool Forward) {
  if (const auto *silence = dynamic_cast<const aSilencePhoneme *>(&Phoneme)) {
    const aMinorPhrase *phrase = silence->minorPhraseField;
    if (Forward && !silence->isInitial() && phrase->nextNodeField == nullptr) return nullptr;
    if (!Forward && silence->isInitial() && phrase->previousNodeField == nullptr) return nullptr;
  }
  return Forward ? Phoneme.nextAbstractPhoneme() : Phoneme.previousAbstractPhoneme();
}

int32_t Move(int32_t Steps, const aPhoneCursor &From, aPhoneCursor &To, bool Split, bool Forward) {
  To = From;
  if (To.phoneme == nullptr) return -1;
  // The part from which one more step stays inside the same stop: forward from the closure to the
  // burst, backward from the burst to the closure.
  const uint32_t within = Forward ? closurePart : burstPart;
  for (int32_t step = 0; step < Steps; ++step) {
    if (Split && To.part == within) {
      To.part = Forward ? burstPart : closurePart;
      continue;
    }
    To.phoneme = Neighbour(*To.phoneme, Forward);
    if (To.phoneme == nullptr) {
      To.part = wholePhone;
      // The failing step does not count: asked for 3 steps with one sound left, the walk returns
      // 1.
      return step;
    }
    // A stop is entered at its near end, closure going forward and burst going back, even without
    // Split.
    To.part = IsStopPhoneme(*To.phoneme) ? (Forward ? closurePart : burstPart) : wholePhone;
  }
  return Steps;
}

} // namespace

bool IsStopPhoneme(const anAbstractPhoneme &Phoneme) {
  const aPhonemeDefinition *definition = Phoneme.definition();
  return definition != nullptr && definition->hasFeature(isStop);
}

aPhoneCursor aPhoneCursor::At(anAbstractPhoneme *Phoneme) {
  return {Phoneme, Phoneme != nullptr && IsStopPhoneme(*Phoneme) ? closurePart : wholePhone};
}

int32_t aPhoneCursor::advance(int32_t Steps, const aPhoneCursor &From, aPhoneCursor &To, bool Split) {
  return Move(Steps, From, To, Split, true);
}

int32_t aPhoneCursor::retreat(int32_t Steps, const aPhoneCursor &From, aPhoneCursor &To, bool Split) {
  return Move(Steps, From, To, Split, false);
}
