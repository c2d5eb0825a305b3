/*
 * Changes frame lengths and counts in the pool so that a phoneme reaches its target duration in
 * samples. Ranges are scaled, dropped when the target is too small, or extended with interpolated
 * copies between two voiced frames. For stops, the total is first divided between closure and
 * burst. Frame positions are running sums of lengths, so each change of the list is followed by
 * renumbering. Dropping a burst can arm a gain ramp, which is applied to the frames at the head of
 * the pool on a later call.
 */
#include "cataie/frame_fitting.h"

#include <algorithm>
#include <stdexcept>

#include "common/tree/phoneme.h"
#include "wavesynt/dotr_frame.h"
#include "common/phonemes/phoneme_inventory.h"

// For the end of the list this is the total length: a last frame at 300 with length 110 gives 410.
// An empty list gives 0.
uint32_t aFrameFitter::positionOf(const aNode* Frame) const {
  if (Frame != poolField.usedEnd()) return Frame->frame.position();
  if (poolField.usedIsEmpty()) return 0;
  const aNode* last = poolField.lastUsed();
  return uint32_t(last->frame.position()) + last->frame.length();
}

// Continues from the end of the preceding frame, so the frames before Frame must already have
// valid positions. A length of 0 is raised to 1, which gives each renumbered frame its own
// position.
void aFrameFitter::renumberFrom(aNode* Frame) {
  aNode* end = poolField.usedEnd();
  if (Frame == end) return;
  uint32_t position = 0;
  if (Frame != poolField.usedBegin())
    position = uint32_t(Frame->previous->frame.position()) + Frame->previous->frame.length();
  for (aNode* node = Frame; node != end; node = node->next) {
    node->frame.setPosition(static_cast<uint16_t>(position));
    if (node->frame.length() < 2) node->frame.setLength(1);
    position += node->frame.length();
  }
}

void aFrameFitter::stretchRange(aNode* First, aNode* Last, uint32_t Target, bool Ramp) {
  aNode* end = poolField.usedEnd();
  if (First == end) return;
  // Saved before any release, because the ramp starts from the gain of the frame before the
  // removed range.
  previousGainField = First == poolField.usedBegin() ? First->frame.gain() : First->previous->frame.gain();
  // The range is dropped, not scaled, when the target is at most half the first frame or the range
  // spans fewer than 2 samples.
  if (Target <= First->frame.length() / 2u || First == Last || positionOf(Last) < positionOf(First) + 2) {
    uint32_t removed = 0;
    for (aNode* node = First; node != Last && node != end;) {
      aNode* next = node->next;
      poolField.releaseNode(node);
      node = next;
      ++removed;
    }
    rampField = removed > 0 && Ramp;
    renumberFrom(Last);
    return;
  }
  uint64_t sum = 0;
  for (aNode* node = First; node != Last && node != end; node = node->next)
    if (node->frame.type() != aDotRFrame::useResidualFrameType) sum += node->frame.length();
  // Only use-residual frames (or empty ones): nothing can be scaled.
  if (sum > 0) {
    // The factor has 16 fractional bits. A target of 1100 for a sum of 800 gives 90112, and a
    // frame of 100 samples becomes 137, rounded down.
    const uint64_t factor = (uint64_t(Target) * 65536) / sum;
    for (aNode* node = First; node != Last && node != end; node = node->next)
      if (node->frame.type() != aDotRFrame::useResidualFrameType)
        node->frame.setLength(static_cast<uint16_t>(std::min<uint64_t>((node->frame.length() * factor) >> 16, 0xFFFF)));
  }
  renumberFrom(First);
}

// Fills the gap between the first two frames until q lies about Amount samples after p. With both
// lengths 110 and Amount 500, copies are added at offsets 110, 220, 330 and 440, which puts q at
// 550. The first two copy p, the others q.
uint32_t aFrameFitter::insertFrames(uint32_t Amount) {
  aNode* p = readerField.firstFrame();
  if (p == nullptr || poolField.usedIsEmpty() || p->next == poolField.usedEnd()) throw std::runtime_error("cannot stretch");
  aNode* q = p->next;
  // Returning 0 tells the caller to scale the frames instead.
  if (p->frame.type() != aDotRFrame::voicedFrameType || q->frame.type() != aDotRFrame::voicedFrameType) return 0;
  if (Amount == 0) return 0;
  interpolatorField.setUp(p->frame, q->frame, Amount);
  // Gain change per sample with 16 fractional bits. From 1000 to 2000 over 500 samples, the copy
  // at offset 110 gets 1220.
  const int64_t gainStep = ((int64_t(q->frame.gain()) - p->frame.gain()) * 65536) / int64_t(Amount);
  uint32_t f = p->frame.length();
  const uint32_t g = std::max(p->frame.length(), q->frame.length());
  while (f + g / 2 < Amount) {
    aNode* inserted = poolField.insertBefore(q);
    const anAIEFrame::anIAIEFrameImpl& source = f < Amount / 2 ? p->frame : q->frame;
    inserted->frame = source;
    uint32_t flags = anIAIEFrame::interpolatedFlag;
    inserted->frame.setFlags(flags);
    inserted->frame.setGain(static_cast<uint16_t>(p->frame.gain() + ((int64_t(f) * gainStep) >> 16)));
    // A frame of length 0 would never end the loop.
    f += std::max<uint32_t>(inserted->frame.length(), 1);
  }
  renumberFrom(p);
  // Includes the length of p, so the result is positive even if no frame was inserted, and 0 is
  // left to mean refusal.
  return positionOf(q) - positionOf(p);
}

// Moves five frames gradually from the saved gain to their own. With 1000 saved and frames of
// 2000, they become 1200, 1400, 1600, 1750 and 1850.
void aFrameFitter::applyGainRamp() {
  if (!rampField) return;
  static constexpr float weights[] = {0.2f, 0.4f, 0.6f, 0.75f, 0.85f};
  aNode* node = poolField.usedBegin();
  // The ramp ends with the used list.
  for (float w : weights) {
    if (node == poolField.usedEnd()) break;
    const float gain = previousGainField + (float(node->frame.gain()) - previousGainField) * w;
    node->frame.setGain(static_cast<uint16_t>(static_cast<int32_t>(gain)));
    node = node->next;
  }
  rampField = false;
}

// Returns the first frame of the stretchable burst part. The mark frame and the one after it keep
// their lengths, so these are taken off Burst: 500 with two frames of 110 leaves 280, and the
// third frame is returned.
aFramePool::aNode* aFrameFitter::splitStop(const anAbstractPhoneme& Phoneme, uint32_t& Closure, uint32_t& Burst) {
  aNode* end = poolField.usedEnd();
  aNode* s = readerField.boundaryFrame();
  aNode* k = readerField.markFrame();
  if (s == nullptr) s = end;
  if (k == nullptr) k = s;
  uint32_t a = 0;
  aNode* r = k;
  if (k != s) {
    a = k->frame.length();
    r = k->next;
  } else if (s == end || s->next == end) {
    Burst = 0;
  } else {
    // Mark and boundary coincide, so the boundary moves one frame on and the mark frame falls
    // inside this phoneme.
    s = s->next;
    readerField.setBoundaryFrame(s);
    a = k->frame.length();
    r = k->next;
  }
  if (r == s || r == end) {
    Burst = 0;
  } else {
    a += r->frame.length();
    r = r->next;
  }
  Burst = Burst > a ? Burst - a : 0;
  const aPhonemeDefinition* current = Phoneme.definition();
  const bool stop = current != nullptr && current->hasFeature(isStop);
  // Redistribution is for a burst without closure, or for a stop that is voiced or a vowel and not
  // a fricative. In both cases some burst must be left.
  if (!(Closure == 0 && Burst != 0)) {
    if (!stop || current->hasFeature(isFricative) || (!current->hasFeature(isVoiced) && !current->hasFeature(isVowel)) ||
        Burst == 0)
      return r;
  }
  const uint32_t d = static_cast<uint16_t>(positionOf(s) - positionOf(k));
  if (d < Burst) {
    // The burst may not exceed the d samples between mark and boundary. With 280 wanted and 200
    // there, 80 move to the closure and the sum stays the same.
    Closure += Burst - d;
    Burst = d;
  } else if (Closure == 0) {
    // A burst range starting where the boundary lies leaves both unchanged.
    const int64_t span = int64_t(positionOf(s)) - a;
    if (span > 0) {
      // Shares the burst in proportion to its part of the span. For 280, d = 400 and span = 800,
      // burst and closure get 140 each.
      const uint32_t f = static_cast<uint32_t>((uint64_t(Burst) * d) / uint64_t(span));
      Closure = Burst - f;
      Burst = f;
    }
  }
  return r;
}

// Durations are in milliseconds and are multiplied by whole samples per millisecond. Closure and
// burst are set separately for stops and for class 3; other phonemes use their full duration as
// the main target.
aPhonemeTargets TargetSamples(const anAbstractPhoneme& Phoneme, int FrameClass, uint32_t Rate) {
  const uint32_t r = Rate / 1000;
  const aPhonemeDefinition* synthesis = Phoneme.synthesisDefinition();
  aPhonemeTargets targets;
  if ((synthesis != nullptr && synthesis->hasFeature(isStop)) || FrameClass == 3) {
    targets.closure = r * Phoneme.closureDuration();
    targets.main = r * Phoneme.burstDuration();
  } else {
    targets.main = r * Phoneme.duration();
  }
  return targets;
}
