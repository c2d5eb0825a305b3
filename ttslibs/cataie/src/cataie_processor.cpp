/*
 * Turns one phoneme at a time into output frames. For each phoneme, inventory frames are read into
 * a shared pool and fitted to the wanted duration. The frames before the boundary are then written
 * with pitch, gain and voice source values from the phrase contours, and those after it stay in
 * the pool for the next phoneme. Output and stream must be set up first, then contours bound for
 * each major phrase and voice settings for each minor phrase. Two running sample positions, the
 * ideal and the actual end, link the phonemes of a major phrase so that fitting errors can be made
 * up later.
 */
#include "cataie/cataie_processor.h"

#include <algorithm>
#include <cmath>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"

// These voice values stay in force while no inventory is bound, because setUpStream returns before
// replacing them.
aCatAIEProcessor::aCatAIEProcessor(aCatAIEInventoryResource& Inventory) : inventoryField(Inventory) {
  voiceField.setGenderPresets(maleVoice);
  voiceField.setSamplingRate(11025.0f);
}

void aCatAIEProcessor::setOutput(std::ostream* Output, bool HostOrder) {
  writerField.setOutput(Output);
  writerField.setHostOrder(HostOrder);
}

// Also called again by changeGender, which is why the version is kept in a field. Without an
// inventory no stream start is written.
void aCatAIEProcessor::setUpStream(int32_t Version) {
  versionField = Version;
  const aCatAIEInventory* inventory = inventoryField.inventory();
  // The pool is given the inventory even when it is null, since samplesPerMillisecond asks the
  // pool and then yields 0.
  poolField.setInventory(inventory);
  if (inventory == nullptr) return;
  readerField.cursor().setByteOrder(*inventory);
  voiceField.setGenderPresets(inventory->gender());
  voiceField.setSamplingRate(inventory->samplingRate());
  // The stream start takes its values from voiceField, so the gender presets and the sampling rate
  // have to be set before it.
  writerField.writeStreamStart(inventory->samplingRate(), voiceField.coefficientCount(), voiceField, Version);
}

// Contour indices and both end positions restart at 0 here, so time within the contours is counted
// from the start of the major phrase.
void aCatAIEProcessor::bindContours(const aMajorPhrase& Phrase) {
  f0Field.setContour(&Phrase.f0BufferField);
  amplitudeField.setContour(&Phrase.amplitudeBufferField);
  f0Field.index = amplitudeField.index = 0;
  idealEndField = actualEndField = 0;
}

// These cursors change with each minor phrase, yet writeFrames looks them up with a time that runs
// from the start of the major phrase.
void aCatAIEProcessor::bindSourceContours(const aMinorPhrase& Phrase) {
  voiceField.openQuotientCursor.bind(&Phrase.openQuotientSourcePointsField);
  voiceField.spectralTiltCursor.bind(&Phrase.spectralTiltSourcePointsField);
  voiceField.aspirationCursor.bind(&Phrase.aspirationSourcePointsField);
}

// Returns true when the wanted gender is already active or could be selected. If a different
// inventory object results, the stream is set up again and a new stream start goes to the output.
bool aCatAIEProcessor::changeGender(aVoiceGender Gender) {
  const aCatAIEInventory* before = inventoryField.inventory();
  if (before == nullptr) return false;
  if (before->gender() == Gender) return true;
  if (!inventoryField.changeGender(Gender)) return false;
  if (inventoryField.inventory() != before) setUpStream(versionField);
  return true;
}

// A phrase without a speech rendering gets the settings of a default aVoice. A failed gender
// change is reported as a warning, and the phrase is spoken with the inventory already in use.
void aCatAIEProcessor::preprocessMinor(const aMinorPhrase& Phrase, aTTSTree& Tree) {
  const aVoice voice = Phrase.speechRenderingField != nullptr ? Phrase.speechRenderingField->voiceField : aVoice();
  interpolatorField.setWarping(WarpingFactor(voice.backTractScaling), WarpingFactor(voice.frontTractScaling));
  // Taken before changeGender, so that the message can name the gender that was active.
  const aVoiceGender current = inventoryField.inventory() != nullptr ? inventoryField.inventory()->gender() : neutralVoice;
  if (!changeGender(voice.gender))
    Tree.messageHandler().addMessage(aMessage(
        31101, warningSeverity,
        "aCatAIEProcessor :: preprocessMinor : call to changeGender from %(1) to %(2) failed; inventory has not been "
        "changed",
        TTS_HERE, VoiceGenderImage(current), VoiceGenderImage(voice.gender)));
  bindSourceContours(Phrase);
}

// The division drops the fraction: 11025 Hz gives 11 samples per millisecond. Without an inventory
// the result is 0, which makes the duration targets 0 too.
uint32_t aCatAIEProcessor::samplesPerMillisecond() const {
  return poolField.inventory() != nullptr ? poolField.inventory()->samplingRate() / 1000u : 0;
}

// Holds the last contour value once the index runs past the end: with 10 frames, index 12 becomes
// 9. An empty contour is tested first because its count minus 1 would wrap around.
uint32_t aCatAIEProcessor::limitedIndex(const aFrameContourCursor& Cursor, uint32_t Index) {
  return Cursor.frameCount() > 0 ? std::min(Index, Cursor.frameCount() - 1) : Index;
}

void aCatAIEProcessor::fitPhoneme(const anAbstractPhoneme& Phoneme) {
  const int frameClass = readerField.readPhonemeFrames(Phoneme);
  aPhonemeTargets targets = TargetSamples(Phoneme, frameClass, samplesPerMillisecond() * 1000);
  // The ideal end grows by the nominal duration even if the phoneme turns out to have no frames,
  // so a later phoneme can fill the gap.
  idealEndField += targets.closure + targets.main;
  // A ramp left pending by an earlier burst is applied only now, when the frames that follow that
  // burst have been read.
  fitterField.applyGainRamp();
  const aPhonemeDefinition* synthesis = Phoneme.synthesisDefinition();
  const bool stop = synthesis != nullptr && synthesis->hasFeature(isStop);
  // Phonemes outside the stop class absorb earlier deviations. If two phonemes want 1100 samples
  // each and the first wrote 1170, the ideal end is 2200 and the second aims at 1030.
  if (!stop && frameClass != 3) {
    if (idealEndField > actualEndField) {
      targets.main = static_cast<uint16_t>(idealEndField - actualEndField);
    } else {
      // The output is already past the ideal end. The actual end is set back to it, so the surplus
      // is not charged to later phonemes.
      actualEndField = idealEndField;
      targets.main = 0;
    }
  }
  // Evaluated anew at each use because splitStop can move the boundary frame. Without a boundary
  // the range runs to the end of the used list.
  const auto boundary = [this] {
    aNode* s = readerField.boundaryFrame();
    return s != nullptr ? s : poolField.usedEnd();
  };
  switch (frameClass) {
    // Lengthening inserts interpolated frames after the first one. When nothing is missing, or
    // insertFrames returns 0 because the two frames are not both voiced, the existing frames are
    // scaled instead.
    case 1: {
      const int64_t amount = int64_t(voiceField.companionSetting()) + targets.main - fitterField.positionOf(boundary());
      if (amount > 0 && fitterField.insertFrames(uint32_t(amount)) != 0) break;
      fitterField.stretchRange(poolField.usedBegin(), boundary(), targets.main, false);
      break;
    }
    // splitStop adjusts both targets by reference, so it must run before either range is
    // stretched. Frames between the mark and the burst start keep their lengths.
    case 3: {
      aNode* burst = fitterField.splitStop(Phoneme, targets.closure, targets.main);
      aNode* mark = readerField.markFrame() != nullptr ? readerField.markFrame() : boundary();
      fitterField.stretchRange(poolField.usedBegin(), mark, targets.closure, false);
      fitterField.stretchRange(burst, boundary(), targets.main, true);
      break;
    }
    default:
      fitterField.stretchRange(poolField.usedBegin(), boundary(), targets.main, false);
      break;
  }
  if (fitterField.positionOf(boundary()) == 0) return;
  actualEndField += writeFrames(Phoneme);
  const uint32_t r = samplesPerMillisecond();
  // Converts samples to contour steps of 5 ms: 2200 samples at 11 per millisecond give index 40.
  const uint32_t base = r == 0 ? 0 : actualEndField / 5 / r;
  f0Field.index = limitedIndex(f0Field, base);
  amplitudeField.index = limitedIndex(amplitudeField, base);
}

// Writes the frames before the boundary, releases them and returns the number of samples written.
// That count, b, is also the offset within the phoneme for contours and interpolation.
uint32_t aCatAIEProcessor::writeFrames(const anAbstractPhoneme& Phoneme) {
  aNode* end = poolField.usedEnd();
  aNode* boundary = readerField.boundaryFrame() != nullptr ? readerField.boundaryFrame() : end;
  const aPhonemeDefinition* synthesis = Phoneme.synthesisDefinition();
  const auto symbol = static_cast<uint8_t>(synthesis != nullptr ? synthesis->symbol() : 0);
  uint32_t b = 0;
  aNode* node = poolField.usedBegin();
  while (node != boundary && node != end) {
    anAIEFrame::anIAIEFrameImpl& frame = node->frame;
    const uint32_t f0Index = limitedIndex(f0Field, f0Field.frameIndexOf(b) + f0Field.index);
    const uint32_t amplitudeIndex = limitedIndex(amplitudeField, amplitudeField.frameIndexOf(b) + amplitudeField.index);
    // The amplitude is a factor with 12 fractional bits: 4096 keeps the gain, and 2048 turns 1000
    // into 500.
    const int64_t gain = (int64_t(frame.gain()) * amplitudeField.valueAt(amplitudeIndex)) >> 12;
    frame.setGain(static_cast<uint16_t>(gain));
    interpolatorField.interpolate(frame, static_cast<uint16_t>(b));
    interpolatorField.convert();
    const int64_t time = int64_t(f0Index) * 5;
    voiceField.openQuotient() = voiceField.openQuotientCursor.valueAt(time);
    voiceField.spectralTilt() = voiceField.spectralTiltCursor.valueAt(time);
    voiceField.aspiration() = voiceField.aspirationCursor.valueAt(time);
    // Frames that are not voiced carry the fixed value 2000. Voiced ones get a tenth of the
    // clamped contour value, so the result lies between 400 and 2500.
    int16_t pitch = 2000;
    if (frame.type() == aDotRFrame::voicedFrameType)
      pitch = static_cast<int16_t>(std::lround(clampToRange(f0Field.valueAt(f0Index), 4000, 25000) * 0.1));
    uint32_t residualCount = 0;
    // The first residual word serves as the reference gain, and the others are rescaled to the new
    // one. With a reference of 1000 and a gain of 500 the factor is 2048, so a residual value of
    // 300 becomes 150.
    if (frame.type() == aDotRFrame::useResidualFrameType && frame.residualCount() > 1) {
      int32_t stored = frame.residual(0);
      // Keeps the division below from dividing by zero or flipping the sign.
      if (stored <= 0) stored = 1;
      const auto factor = static_cast<int16_t>((int32_t(frame.gain()) * 4096) / stored);
      // Words beyond the size of the residual buffer are left out.
      residualCount = std::min<uint32_t>(frame.residualCount() - 1u, residualBufferWords);
      for (uint32_t i = 1; i <= residualCount; ++i)
        residualField[i - 1] = static_cast<int16_t>((int32_t(frame.residual(i)) * factor) >> 12);
    }
    writerField.writeFrame(static_cast<uint16_t>(frame.type()), pitch, symbol, static_cast<int16_t>(Phoneme.stressLevel()),
                           frame.length(), interpolatorField.output(), static_cast<int16_t>(frame.gain()),
                           residualField, residualCount, voiceField);
    b += frame.length();
    if (frame.position() <= b) {
      // The successor is fetched before the node goes back to the pool.
      aNode* next = node->next;
      poolField.releaseNode(node);
      node = next;
    }
  }
  return b;
}
