#pragma once
// The concatenative synthesizer: frame states arrive one at a time into a
// ring of preallocated frames; whenever the ring is full (and once more at
// the end of every tree) each frame that already has its successor is
// synthesized toward it. Bookmarks wait in the synthesizer until the frame
// they were recorded before is reached, and then get their byte position in
// the packet's samples. Ring, filter state and waiting bookmarks carry over
// from tree to tree.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "chanpack/wave_synt_packet.h"
#include "wavesynt/frame_synthesis.h"
#include "wavesynt/ws_frame.h"

class aFixedFormantList;

// A ring of N frame states; slots are taken downwards (the slot after slot
// i is i - 1, slot 0 is followed by slot N - 1).
class aWSFramePool {
 public:
  static constexpr uint16_t smallestCount = 2;

  // N below 2 cannot hold a frame with its successor: such a ring gets 2.
  aWSFramePool(const aSynthesisSettings& settings, uint16_t count);
  virtual ~aWSFramePool() = default;
  aWSFramePool(const aWSFramePool&) = delete;
  aWSFramePool& operator=(const aWSFramePool&) = delete;

  // The frame in the write slot; null while the ring is full.
  aWSFrame* currentFrame() { return fullField ? nullptr : &framesField[writeIndexField]; }
  // Empty, both indexes 0, not full.
  void reset();

  uint16_t count() const { return countField; }
  uint16_t writeIndex() const { return writeIndexField; }
  uint16_t readIndex() const { return readIndexField; }
  bool isEmpty() const { return emptyField; }
  bool isFull() const { return fullField; }
  aWSFrame& frame(uint16_t slot) { return framesField[slot]; }
  uint16_t predecessor(uint16_t slot) const { return slot == 0 ? static_cast<uint16_t>(countField - 1) : slot - 1; }

  // The write slot was filled: the write index moves on; full when it meets
  // the read index.
  void advanceWrite();
  // The read slot was synthesized: the read index moves on; empty when it
  // meets the write index.
  void advanceRead();

 private:
  uint16_t countField;
  uint16_t writeIndexField = 0;
  uint16_t readIndexField = 0;
  std::vector<aWSFrame> framesField;
  bool emptyField = true;
  bool fullField = false;
};

class aCatSynthesizer : public aFrameSynthesizer<aTruncatingConversion> {
 public:
  explicit aCatSynthesizer(uint16_t ringSize);
  aCatSynthesizer(const aCatSynthesizer&) = delete;
  aCatSynthesizer& operator=(const aCatSynthesizer&) = delete;

  // Settings from the module's audio format word (an invalid word gives
  // 16-bit linear) and the voice-source controller; clears the started flag.
  void initialize(anAudioFormat format, uint16_t coefficientCount, anIVoiceParams& controller, bool hostOrder,
                  const aFixedFormantList* fixedFormants);

  // The wave packet's list for the tree in work.
  void setPacketBookMarks(aBookMarkList* bookMarks) { packetBookMarksField = bookMarks; }
  // Queues the bookmark until the frame now being written is reached.
  void addBookMark(aBookMarkElement element);

  // The state to fill for the next frame (the first one of a block also
  // starts the synthesis afresh); null when the ring has no free slot.
  aWSFrame* beginFrame();
  // The state from beginFrame is complete; a full ring is synthesized.
  void commitFrame();
  // Synthesizes every frame that has its successor; the bytes produced.
  uint32_t synthesizeRing();

  aWSFramePool& ring() { return ringField; }
  const std::deque<std::unique_ptr<aBookMarkStreamPoint>>& pendingBookMarks() const { return pendingField; }
  bool isStarted() const { return startedField; }

 private:
  // Pending bookmarks of the read slot go to the packet at the current byte position.
  void releaseBookMarks();

  aBookMarkList* packetBookMarksField = nullptr;
  std::deque<std::unique_ptr<aBookMarkStreamPoint>> pendingField;
  aWSFramePool ringField;
  bool startedField = false;
};
