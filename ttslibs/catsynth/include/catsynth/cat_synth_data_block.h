#pragma once
// The "catsynth" module's per-channel data block: the binding to the shared
// acoustic inventory, the unit machinery that reads and times a phoneme's
// inventory frames, the fixed formants and output format, and the
// synthesizer with its frame ring. synthesizeTree walks one tree from
// paragraph down to phoneme, records the bookmarks asked for, turns every
// phoneme's frames into frame states of the ring, and writes the samples.

#include <cstdint>
#include <memory>
#include <ostream>

#include "cataie/frame_fitting.h"
#include "cataie/frame_reader.h"
#include "cataie/inventory.h"
#include "cataie/voice_source.h"
#include "catsynth/cat_synthesizer.h"
#include "chanpack/module_contract.h"
#include "chanpack/wave_synt_packet.h"
#include "common/tree/voice.h"
#include "cppbase/flag_set.h"
#include "wavesynt/audio_format.h"
#include "wavesynt/fixed_formant.h"

class aTTSTree;
class aParagraph;
class aMajorPhrase;
class aMinorPhrase;
class anIntermediatePhrase;
class anAccentualPhrase;
class aWord;
class aSyllable;
class anAbstractPhoneme;

// Members of the bookmark set; member k asks for the bookmarks of the
// client's mask bit k - 1.
enum aCatSynthBookmark : uint32_t {
  userNumberBookmarks = 1,
  userTextBookmarks = 2,
  phonemeSymbolBookmarks = 3,
  phonemeStartBookmarks = 6,
  phonemeEndBookmarks = 7,
  syllableStartBookmarks = 8,
  syllableEndBookmarks = 9,
  wordStartBookmarks = 10,
  wordEndBookmarks = 11,
  accentualPhraseStartBookmarks = 12,
  accentualPhraseEndBookmarks = 13,
  intermediatePhraseStartBookmarks = 14,
  intermediatePhraseEndBookmarks = 15,
  minorPhraseStartBookmarks = 16,
  minorPhraseEndBookmarks = 17,
  majorPhraseStartBookmarks = 18,
  majorPhraseEndBookmarks = 19,
  paragraphStartBookmarks = 20,
  paragraphEndBookmarks = 21
};
using aCatSynthBookmarkSet = aFlagSet<aCatSynthBookmark, paragraphEndBookmarks>;

// Member 1 prints each phoneme's timing to the standard error stream.
enum aCatSynthDebugFlag : uint32_t { catSynthGeneralDebug = 0, catSynthPhonemeTimingDebug = 1 };
using aCatSynthDebugFlags = aFlagSet<aCatSynthDebugFlag, catSynthPhonemeTimingDebug>;

// What the setup hands the block.
struct aCatSynthConfiguration {
  anAudioFormat audioFormat = defaultAudioFormat;
  aCatSynthBookmarkSet bookmarks{userNumberBookmarks};
  aString inventory;
  aString codeBook;
  aString inputFile;
  aString outputFile;
  aString xmlOutputFile;
  uint16_t ringSize = 2;
  bool bigEndian = false;
  aCatSynthDebugFlags debug;
  bool treeFileTrace = false;
};

class aCatSynthDataBlock : public aTTSModuleDataBlock {
 public:
  using aNode = aFramePool::aNode;
  static constexpr uint32_t residualBufferWords = 800;
  // The client's bookmark mask: the set shifted down by one bit.
  static constexpr uint32_t largestBookmarkMask = 0x1FFFFF;

  explicit aCatSynthDataBlock(const aCatSynthConfiguration& configuration);
  ~aCatSynthDataBlock() override;
  aCatSynthDataBlock(const aCatSynthDataBlock&) = delete;
  aCatSynthDataBlock& operator=(const aCatSynthDataBlock&) = delete;

  // The tree's samples, post-filtered and encoded, into the stream; the
  // bookmarks reached into the list. Frame ring, filter state and waiting
  // bookmarks carry over to the next tree.
  virtual std::ostream& synthesizeTree(aTTSTree& tree, std::ostream& stream, aBookMarkList& bookMarks);
  // The slot after synthesizeTree: kept for blocks derived from this one;
  // here it ignores its value.
  virtual void reservedOperation(uint32_t value);

  // A resonator computed for the sampling rate of the audio format.
  void addFixedFormant(uint32_t frequency, uint32_t bandwidth);
  // Whether the block now uses an inventory of that gender; a failed
  // switch keeps the inventory in use.
  bool changeVoiceGender(aVoiceGender gender);

  // Walk steps, one node each.
  void processParagraph(aParagraph& paragraph);
  void processMajorPhrase(aMajorPhrase& phrase);
  void processMinorPhrase(aMinorPhrase& phrase);
  void internalProcessMinor(aMinorPhrase& phrase);
  void processIntermediatePhrase(anIntermediatePhrase& phrase);
  void processAccentualPhrase(anAccentualPhrase& phrase);
  void processWord(aWord& word);
  void processSyllable(aSyllable& syllable);
  void processPhoneme(anAbstractPhoneme& phoneme);

  // Unit timing: the phoneme's frames read, fitted to its duration and
  // handed to the ring.
  bool processPhonemeUnits(const anAbstractPhoneme& phoneme);
  // The frames before the phoneme-end frame become frame states; the
  // samples handed to the ring.
  uint32_t synthesizePhonemeFrames(const anAbstractPhoneme& phoneme);
  // Sets the two contour cursors on the major phrase; the sample counts restart.
  void beginMajorPhrase(const aMajorPhrase& phrase);

  bool hasInventory() const { return bindingField.inventory() != nullptr; }
  const aCatAIEInventoryResource& inventoryBinding() const { return bindingField; }
  // The inventory's rate: the rate the samples really have.
  uint32_t madeSamplingRate() const override {
    return hasInventory() ? bindingField.inventory()->samplingRate() : 0;
  }
  anAudioFormat audioFormat() const { return audioFormatField; }
  // A valid word (the caller checks): new output encoding, and the fixed
  // formants computed again when the sampling rate changes.
  void setAudioFormat(anAudioFormat format);
  aCatSynthBookmarkSet bookmarks() const { return bookmarksField; }
  void setBookmarks(aCatSynthBookmarkSet set) { bookmarksField = set; }
  bool treeFileTrace() const { return treeFileTraceField; }
  aCatSynthDebugFlags debugFlags() const { return debugField; }
  const aFixedFormantList& fixedFormants() const { return fixedFormantsField; }
  aCatSynthesizer& synthesizer() { return synthesizerField; }
  aFramePool& framePool() { return poolField; }
  aVoiceParametersController& controller() { return controllerField; }
  uint32_t lowerWarp() const { return lowerWarpField; }
  uint32_t upperWarp() const { return upperWarpField; }
  uint32_t targetSamples() const { return targetField; }
  uint32_t producedSamples() const { return producedField; }
  // The tree read from "-file" for the packet in work; the block owns it.
  std::unique_ptr<aTTSTree>& storedTree() { return storedTreeField; }

 private:
  // Pool, unit cursor and controller follow the bound inventory.
  void applyInventory();
  void record(aCatSynthBookmark member, uint32_t value = 0);
  uint32_t samplesPerMillisecond() const;
  // One frame state into the ring from frame F at sample c of the phoneme.
  void takeFrame(anAIEFrame::anIAIEFrameImpl& frame, uint32_t sample);
  uint32_t contourIndex(uint32_t sample) const;

  aCatAIEInventoryResource bindingField;
  aCatSynthBookmarkSet bookmarksField;
  bool bigEndianField;
  bool treeFileTraceField;
  aCatSynthDebugFlags debugField;
  aFramePool poolField;
  aFrameContourCursor amplitudeField{nullptr, poolField};
  int16_t residualField[residualBufferWords] = {};
  anInventoryFrameReader readerField{poolField};
  aFrameContourCursor f0Field{nullptr, poolField};
  anLPCInterpolator interpolatorField;
  uint32_t lowerWarpField = anLPCInterpolator::unitWarp;
  uint32_t upperWarpField = anLPCInterpolator::unitWarp;
  aFrameFitter fitterField{poolField, readerField, interpolatorField};
  aVoiceParametersController controllerField;
  uint32_t targetField = 0;
  uint32_t producedField = 0;
  aFixedFormantList fixedFormantsField;
  anAudioFormat audioFormatField;
  aCatSynthesizer synthesizerField;
  float pitchCarryField = 0.0f;
  aTTSTree* treeInWorkField = nullptr;
  const aWord* previousWordField = nullptr;
  std::unique_ptr<aTTSTree> storedTreeField;
};
