// The frame ring and its synthesis pass.

#include "catsynth/cat_synthesizer.h"

#include <algorithm>

#include "wavesynt/audio_format.h"
#include "wavesynt/dotr_frame.h"

// countField must stay declared before framesField, because its corrected value sizes the vector.
// Frames keep a pointer to the settings, so these must outlive the ring, and later changes to them
// reach every frame.
aWSFramePool::aWSFramePool(const aSynthesisSettings& settings, uint16_t count)
    : countField(std::max(count, smallestCount)), framesField(countField) {
  for (aWSFrame& frame : framesField) frame.settings = &settings;
}

void aWSFramePool::reset() {
  emptyField = true;
  writeIndexField = 0;
  readIndexField = 0;
  fullField = false;
}

// Equal indexes mean either empty or full, hence the two flags. With N = 2 the write index goes 0,
// 1, 0 and meets the read index at 0: full. A call on a full ring would step past frames not yet
// synthesized.
void aWSFramePool::advanceWrite() {
  emptyField = false;
  writeIndexField = predecessor(writeIndexField);
  if (writeIndexField == readIndexField) fullField = true;
}

void aWSFramePool::advanceRead() {
  readIndexField = predecessor(readIndexField);
  if (readIndexField == writeIndexField) emptyField = true;
  fullField = false;
}

aCatSynthesizer::aCatSynthesizer(uint16_t ringSize) : ringField(settingsField, ringSize) {}

// The controller's percentages become fractions here, 60 giving 0.6. They are read once, so a
// later change in the controller needs another call.
void aCatSynthesizer::initialize(anAudioFormat format, uint16_t coefficientCount, anIVoiceParams& controller,
                                 bool hostOrder, const aFixedFormantList* fixedFormants) {
  startedField = false;
  settingsField.filterOrder = std::clamp<uint16_t>(coefficientCount, 1, aSynthesisSettings::maximumFilterOrder);
  setHostByteOrder(hostOrder);
  setOutputEncoding(IsValidAudioFormat(format) ? OutputEncoding(format) : linear16Encoding);
  settingsField.damping = controller.damping() * 0.01f;
  setFixedFormants(fixedFormants);
  aVoiceParams& voice = voiceParams();
  voice.aspiration() = controller.aspiration() * 0.01f;
  voice.openQuotient() = controller.openQuotient() * 0.01f;
  voice.spectralTilt() = controller.spectralTilt() * 0.01f;
  voice.damping() = settingsField.damping;
}

void aCatSynthesizer::addBookMark(aBookMarkElement element) {
  // Until release, the location holds a ring slot; releaseBookMarks replaces it with a byte
  // position.
  pendingField.push_back(std::make_unique<aBookMarkStreamPoint>(ringField.writeIndex(), std::move(element)));
}

aWSFrame* aCatSynthesizer::beginFrame() {
  if (!startedField) {
    restart();
    ringField.reset();
    startedField = true;
  }
  return ringField.currentFrame();
}

void aCatSynthesizer::commitFrame() {
  ringField.advanceWrite();
  if (ringField.isFull()) synthesizeRing();
}

void aCatSynthesizer::releaseBookMarks() {
  const auto position = static_cast<uint32_t>(samples().size() * BytesPerSample(outputEncoding()));
  // Bookmarks queue in slot order, so checking the front is enough.
  while (!pendingField.empty() && pendingField.front()->location() == ringField.readIndex()) {
    std::unique_ptr<aBookMarkStreamPoint> point = std::move(pendingField.front());
    pendingField.pop_front();
    point->setLocation(position);
    // Without a packet (no tree in work) the bookmark has nowhere to go.
    if (packetBookMarksField != nullptr) packetBookMarksField->push_back(std::move(point));
  }
}

uint32_t aCatSynthesizer::synthesizeRing() {
  uint32_t total = 0;
  // A start value unlike a usual frame length makes the first frame set the interpolation; later
  // frames of equal length reuse it.
  uint32_t previousLength = 0xFFFF;
  for (;;) {
    // Runs ahead of both exits, so a frame still waiting for its successor already has its
    // bookmarks placed where its samples will begin.
    releaseBookMarks();
    if (ringField.isEmpty()) break;
    const uint16_t next = ringField.predecessor(ringField.readIndex());
    // The write slot is not filled yet, so it cannot serve as successor. In a full ring of 2, slot
    // 0 is synthesized toward slot 1, which then waits.
    if (next == ringField.writeIndex()) break;
    aWSFrame& current = ringField.frame(ringField.readIndex());
    const aWSFrame& successor = ringField.frame(next);
    const uint16_t n = frameLength(current);
    addToExcess(n - current.length);
    if (n != previousLength) {
      setInterpolation(n);
      previousLength = n;
    }
    setCurrentGain(current.amplitude + settingsField.gainOffset);
    setTargets(current, successor);
    uint16_t count = 0;
    switch (current.type) {
      case aDotRFrame::voicedFrameType:
        checkNoiseRoom(n);
        count = synthesizeVoiced(current, successor, n);
        break;
      case aDotRFrame::useResidualFrameType:
        count = synthesizeResidual(current, successor, n);
        break;
      case aDotRFrame::unvoicedFrameType:
        checkNoiseRoom(n);
        count = synthesizeUnvoiced(current, n);
        break;
      // An unknown type yields no samples, but the read index still advances, so the loop ends.
      default:
        break;
    }
    total += count;
    ringField.advanceRead();
    // With the earlier call this adds count - current.length in total: for length 110, n 108 and
    // count 105, -2 and then -3 make -5.
    addToExcess(count - n);
  }
  return total * BytesPerSample(outputEncoding());
}
