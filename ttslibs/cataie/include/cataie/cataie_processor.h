#pragma once
// The concatenation work on one tree: each phoneme's inventory frames are
// read, fitted to the phoneme's targets, given the phrase's pitch,
// amplitude and voice-source contours, and written to the frame stream.

#include <cstdint>
#include <ostream>
#include <vector>

#include "cataie/frame_fitting.h"
#include "cataie/frame_writer.h"
#include "cataie/inventory.h"

class aMajorPhrase;
class aMinorPhrase;
class aTTSTree;
class aWord;
class anAbstractPhoneme;

class aCatAIEProcessor {
 public:
  using aNode = aFramePool::aNode;
  static constexpr uint32_t residualBufferWords = 800;

  explicit aCatAIEProcessor(aCatAIEInventoryResource& Inventory);

  void setOutput(std::ostream* Output, bool HostOrder);
  // Binds the pool to the inventory, applies its gender and rate, and
  // writes the stream-start commands.
  void setUpStream(int32_t Version);
  // The major phrase's F0 and amplitude contours; ends restart at 0.
  void bindContours(const aMajorPhrase& Phrase);
  // The minor phrase's voice-source contours.
  void bindSourceContours(const aMinorPhrase& Phrase);
  // Warping, gender and voice-source contours of a minor phrase; a failed
  // gender change is Warning 31101 to the tree's message handler.
  void preprocessMinor(const aMinorPhrase& Phrase, aTTSTree& Tree);
  // Rebinds to the inventory of Gender and starts the stream again; false
  // when that inventory cannot be bound.
  bool changeGender(aVoiceGender Gender);

  // The whole tree: bookmarks by Mask bit, every phoneme's frames, and the
  // closing command frame. False, with Fatal Error 31015 to the tree's
  // message handler, when the output stream refused bytes.
  bool process(aTTSTree& Tree, std::ostream* Output, int32_t Version, uint32_t Mask, bool HostOrder);
  // Bookmarks and frames of one phoneme or silence; a failure is reported
  // (31103 for one of no known kind) and the walk goes on.
  void processPhoneme(const anAbstractPhoneme& Phoneme, aTTSTree& Tree);

  // Reading, fitting and writing of one phoneme's frames.
  void fitPhoneme(const anAbstractPhoneme& Phoneme);
  // The frames before the boundary frame, written and freed; the samples.
  uint32_t writeFrames(const anAbstractPhoneme& Phoneme);

  aDotRFrameWriter& writer() { return writerField; }
  aVoiceParametersController& voice() { return voiceField; }
  anLPCInterpolator& interpolator() { return interpolatorField; }
  aFramePool& pool() { return poolField; }
  anInventoryFrameReader& reader() { return readerField; }
  uint32_t idealEnd() const { return idealEndField; }
  uint32_t actualEnd() const { return actualEndField; }

 private:
  uint32_t samplesPerMillisecond() const;
  // A structural bookmark of the kind Kind when the mask selects it.
  void bookmark(uint32_t Kind, uint32_t Value = 0);
  void processWord(const aWord& Word, aTTSTree& Tree);
  // Index + base, at most the contour's last index.
  static uint32_t limitedIndex(const aFrameContourCursor& Cursor, uint32_t Index);

  aCatAIEInventoryResource& inventoryField;
  aFramePool poolField;
  anInventoryFrameReader readerField{poolField};
  anLPCInterpolator interpolatorField;
  aFrameFitter fitterField{poolField, readerField, interpolatorField};
  aFrameContourCursor f0Field{nullptr, poolField};
  aFrameContourCursor amplitudeField{nullptr, poolField};
  int16_t residualField[residualBufferWords] = {};
  aVoiceParametersController voiceField;
  aDotRFrameWriter writerField;
  int32_t versionField = 1;
  uint32_t maskField = 1;
  const aWord* previousWordField = nullptr;
  uint32_t idealEndField = 0;
  uint32_t actualEndField = 0;
};
