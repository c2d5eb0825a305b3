// A phoneme's segment records: the stretches of its selected units, with
// target start times and the phoneme's duration shared out over them.

#include <algorithm>
#include <cstdint>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/abstract_phoneme.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "reslpccs/data_block.h"
#include "reslpccs_messages.h"

namespace {

constexpr uint32_t progressDebug = 1u << 0;
constexpr uint32_t timingDebug = 1u << 3;
// The selector's read action that says the phoneme starts units of its own.
constexpr aReadAction startsUnitsAction = aReadAction(5);

bool IsStop(const anAbstractPhoneme& Phoneme) {
  const aPhonemeDefinition* definition = Phoneme.definition();
  return definition != nullptr && definition->hasFeature(isStop);
}

// Milliseconds as samples at Rate per millisecond, truncated; a time never
// computed counts as 0 and the result stays inside 32 bits.
uint32_t KeptBurst(bool ModifyBursts, uint32_t Burst, bool Stop) { return !ModifyBursts && Burst != 0 && Stop ? 2 : 0; }

// The cap keeps the cast defined for very long times. At 22.05 samples per millisecond, 10 ms
// gives 220.5 and so 220 samples.
int32_t Samples(uint32_t Milliseconds, double Rate) {
  if (Milliseconds == UndefinedTiming) return 0;
  const double samples = double(Milliseconds) * Rate;
  return samples < double(INT32_MAX) ? static_cast<int32_t>(samples) : INT32_MAX;
}

}  // namespace

// Without a tree there is nowhere to put a message, so this raises a fatal exception instead of
// returning.
aMessageList& aResLPCCatSynthDataBlock::treeMessages() const {
  if (treeField == nullptr)
    anException(NULLError, aMessage(29201, fatalErrorSeverity, "The tree has no message handler.", TTS_HERE)).raise();
  return treeField->messageHandler();
}

// Makes the unit at Offset the current one and starts again at its segment 0. A unit that does not
// fit only adds a warning; unitInUseField is then false, and internalProcessPhoneme records
// nothing from it.
bool aResLPCCatSynthDataBlock::useUnit(uint32_t Offset) {
  nextSegmentField = 0;
  unitInUseField = useUnitField.enter(inventory(), Offset);
  if (!unitInUseField)
    treeMessages().addMessage(aMessage(reslpccsMessages::unitDoesNotFit.number, warningSeverity,
                                       reslpccsMessages::unitDoesNotFit.text, TTS_HERE, UnsignedImage(Offset)));
  return unitInUseField;
}

// Takes the segment index and unit offset from the current unit, so useUnit must have succeeded
// before. It also steps nextSegmentField, so callers must not advance it themselves after a
// record.
void aResLPCCatSynthDataBlock::addSegmentRecord(const anAbstractPhoneme& Phoneme, uint32_t BurstLength,
                                                uint32_t ClosureLength, bool Boundary, bool Join,
                                                uint32_t KeptBurst) {
  aResLPCSegmentRecord record;
  record.phoneme = &Phoneme;
  record.burstLength = BurstLength;
  record.closureLength = ClosureLength;
  record.keptBurst = KeptBurst;
  record.segmentIndex = nextSegmentField;
  record.unitOffset = useUnitField.offset();
  record.boundary = Boundary;
  record.join = Join;
  record.startTime = Samples(Phoneme.startTime(), double(samplingRateField) * 0.001);
  recordsField.push_back(record);
  ++nextSegmentField;
}

// Records segments of the current unit from nextSegmentField on: up to the unit's end, or just one
// if OnlyOne is set. Boundary is cleared after the first record, so at most one record of a
// phoneme carries it however many calls share the flag.
void aResLPCCatSynthDataBlock::recordSegments(const anAbstractPhoneme& Phoneme, bool& Boundary, bool OnlyOne) {
  const bool stop = IsStop(Phoneme);
  while (nextSegmentField < useUnitField.segmentCount()) {
    uint32_t closure = 0, burst = 0;
    useUnitField.segmentPartLengths(nextSegmentField, closure, burst);
    // Empty segments get no record but are still stepped over, and they do not count towards
    // OnlyOne. With part lengths 0+0, 80+40 and 100+60, a call for one segment records the second
    // and leaves the third for later.
    if (closure == 0 && burst == 0) {
      ++nextSegmentField;
      continue;
    }
    addSegmentRecord(Phoneme, burst, closure, Boundary, nextSegmentField == 0,
                     KeptBurst(settingsField.modifyBursts, burst, stop));
    Boundary = false;
    if (OnlyOne) return;
  }
}

// Target lengths in samples. A stop has separate closure and burst times; any other phoneme puts
// its whole duration in the burst and leaves the closure 0.
void aResLPCCatSynthDataBlock::targetPartDurations(const anAbstractPhoneme& Phoneme, int32_t& Closure,
                                                   int32_t& Burst) const {
  const float rate = samplingRateField * 0.001f;
  if (IsStop(Phoneme)) {
    Burst = Samples(Phoneme.burstDuration(), rate);
    Closure = Samples(Phoneme.closureDuration(), rate);
  } else {
    Burst = Samples(Phoneme.duration(), rate);
    Closure = 0;
  }
}

// Collects the phoneme's records in three steps: one segment from a unit already in use, then, if
// the phoneme starts units, the rest of that unit and its own units, and last the sharing out of
// its duration. The unit left in use at the end is carried over to the next phoneme.
void aResLPCCatSynthDataBlock::internalProcessPhoneme(const anAbstractPhoneme& Phoneme) {
  // recordsField still holds records of earlier phonemes, so the start of this one's share has to
  // be noted before anything is added.
  const size_t firstRecord = recordsField.size();
  bool boundary = true;
  // A unit begun by an earlier phoneme lends this one its next segment.
  if (unitInUseField) recordSegments(Phoneme, boundary, true);
  const anAIESelectionItem* item = Phoneme.firstAIESelectionItem();
  if (item->readActionSet().contains(startsUnitsAction)) {
    // The rest of the earlier unit must be recorded now, because the next useUnit call replaces it
    // and resets the segment counter.
    if (unitInUseField) recordSegments(Phoneme, boundary, false);
    const anAIESelectionItem* last = Phoneme.lastAIESelectionItem();
    // Units before the last are recorded whole. With items A, B and C, A and B give all their
    // segments and C only its segment 0; with a single item the loop does not run.
    for (; item != last && item != nullptr; item = static_cast<const anAIESelectionItem*>(item->nextNodeField))
      if (useUnit(item->datum().offset())) recordSegments(Phoneme, boundary, false);
    // The last unit opens with its segment 0, whatever its length; the
    // next phoneme goes on from segment 1.
    if (useUnit(last->datum().offset())) {
      // The record is added directly because recordSegments would pass over an empty segment 0 and
      // take a later one, which belongs to the next phoneme.
      uint32_t closure = 0, burst = 0;
      useUnitField.segmentPartLengths(0, closure, burst);
      addSegmentRecord(Phoneme, burst, closure, boundary, true,
                       KeptBurst(settingsField.modifyBursts, burst, IsStop(Phoneme)));
    }
  }
  int32_t closure = 0, burst = 0;
  targetPartDurations(Phoneme, closure, burst);
  const uint32_t debug = settingsField.debugFlags;
  std::ostream& trace = *traceField;
  // A phoneme without length is only reported, and only with the debug bit set; its records still
  // go on to the duration step.
  if ((debug & progressDebug) != 0 && closure == 0 && burst == 0)
    trace << "*** RESLPCCS WARNING: Phoneme /" << PhonemeSymbol(Phoneme) << "/ has zero duration. ***\n";
  // Only this phoneme's own records share its duration.
  if (recordsField.size() > firstRecord) distributePhonemeDuration(closure, burst, trace, firstRecord);
  // The times in this trace are in milliseconds, while the burst and closure are in samples.
  if ((debug & timingDebug) != 0)
    trace << "Internal process phoneme: " << PhonemeSymbol(Phoneme) << "\n     Start time - " << Phoneme.startTime()
          << "\n     End   time - " << Phoneme.endTime() << "\n     Dur   time - " << Phoneme.duration()
          << "\n   Burst = " << burst << "\n   Closure = " << closure << "\n\n";
}
