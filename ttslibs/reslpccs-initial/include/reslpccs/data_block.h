#pragma once
// The data block of the residual-LPC module: the shared inventory, the
// module's settings, the synthesizer, and the work queues of the minor
// phrase being synthesized, bookmark holders among them.

#include <cstdint>
#include <deque>
#include <memory>
#include <ostream>
#include <vector>

#include "chanpack/bookmark.h"
#include "chanpack/module_contract.h"
#include "reslpccs/inventory.h"
#include "reslpccs/pitchmarks.h"
#include "reslpccs/synthesizer.h"
#include "wavesynt/fixed_formant.h"

class aMessageList;

// One used segment of a unit within a phoneme.
struct aResLPCSegmentRecord {
  const anAbstractPhoneme* phoneme = nullptr;
  uint32_t burstLength = 0;
  uint32_t closureLength = 0;
  uint32_t keptBurst = 0;  // 2: the burst plays at its stored length
  uint16_t segmentIndex = 0;
  uint32_t unitOffset = 0;
  bool boundary = false;
  bool join = false;
  int32_t startTime = 0;
  float burstWarp = 1.0f;
  float closureWarp = 1.0f;
  int32_t burstDuration = 0;
  int32_t closureDuration = 0;
};

// The setup's values, in the order the setup gives them.
struct aResLPCSettings {
  anAudioFormat audioFormat = defaultAudioFormat;
  uint32_t bookmarkMask = 1;  // internal kinds, bit n for kind n
  aString codeBookName;
  bool deEmphasisOn = false;
  float deEmphasisFactor = 0.0f;
  float gain = 1.0f;
  aString inputFileName;
  aString inventoryName;
  bool modifyBursts = false;
  uint16_t frameCount = 2;
  aString outputFileName;
  bool bigEndian = false;
  bool powerSmoothing = true;
  bool spectralSmoothing = true;
  bool frameReversal = true;
  uint32_t debugFlags = 0;
  bool treeTrace = false;
};

class aResLPCCatSynthDataBlock : public aTTSModuleDataBlock {
 public:
  // Bookmark kinds, 0 to 18.
  static constexpr unsigned bookmarkKinds = 19;

  class aBookMarkHolder {
   public:
    aBookMarkHolder(aBookMarkElement Element, uint32_t Position) : element(std::move(Element)), position(Position) {}
    virtual ~aBookMarkHolder() = default;

    aBookMarkElement element;
    uint32_t position;
    int32_t pitchmarkIndex = -1;
  };

  // Binds the inventory; a missing or unusable one throws Error 10063.
  explicit aResLPCCatSynthDataBlock(const aResLPCSettings& Settings);

  // A resonator for the block's sampling rate.
  void addFixedFormant(uint32_t Frequency, uint32_t Bandwidth);
  // Empties the minor phrase's work queues and running offsets.
  void clearPhraseData();
  // Smooths the phrase's infos when asked to, then hands them to the
  // synthesizer with their bookmarks; traces go to Trace.
  void passSynthesisInfo(std::ostream& Trace);
  // The infos of every segment record of the phrase; holders get the index
  // of the first info made at or after their position. A unit that does
  // not fit the inventory is skipped with Warning 10154 on Messages.
  void establishPitchmarks(aMessageList& Messages, std::ostream& Trace);
  // Shares the target closure and burst durations out over the phoneme's
  // records (those at the queue's end with the last one's start time); a
  // kept burst plays at its stored length and what it overruns is carried
  // into the next phoneme's start.
  void distributePhonemeDuration(int32_t TargetClosure, int32_t TargetBurst, std::ostream& Trace);
  int32_t durationCarry() const { return durationCarryField; }
  // Holders still waiting at the end of a phrase are reported with the
  // next frame rather than lost.
  void pendRemainingHolders();

  bool wantsBookmark(unsigned Kind) const { return Kind < bookmarkKinds && (bookmarkMaskField >> Kind & 1) != 0; }
  // Queues a holder of the kind at Position when the mask asks for it:
  // kind 0 a number, kind 2 Value with the phoneme byte, later kinds their
  // own element type 1 shl (kind + 2).
  void addBookmarkHolder(unsigned Kind, uint32_t Value, uint32_t Position, uint8_t Phoneme = 0);

  const aResLPCAIEInventory& inventory() const { return *bindingField.inventory(); }
  const aResLPCSettings& settings() const { return settingsField; }
  uint32_t bookmarkMask() const { return bookmarkMaskField; }
  void setBookmarkMask(uint32_t Mask) { bookmarkMaskField = Mask; }
  float samplingRate() const { return samplingRateField; }
  uint16_t coefficientCount() const { return coefficientCountField; }
  const aFixedFormantList& fixedFormants() const { return fixedFormantsField; }
  aResLPCCatSynthesizer& synthesizer() { return synthesizerField; }
  aSynthesisInfoQueue& synthesisInfos() { return infosField; }
  std::deque<aResLPCSegmentRecord>& segmentRecords() { return recordsField; }
  const std::vector<int32_t>* currentContour() const { return contourField; }
  void setCurrentContour(const std::vector<int32_t>* Contour) { contourField = Contour; }
  std::deque<std::unique_ptr<aBookMarkHolder>>& holders() { return holdersField; }
  aPitchmarkPlacementState& placement() { return placementField; }

 private:
  aResLPCSettings settingsField;
  aResLPCInventoryBinding bindingField;
  uint32_t bookmarkMaskField;
  uint16_t coefficientCountField = 0;
  float samplingRateField = 0.0f;
  aFixedFormantList fixedFormantsField;
  aResLPCCatSynthesizer synthesizerField;
  aPitchmarkPlacementState placementField;
  aSynthesisInfoQueue infosField;
  std::deque<std::unique_ptr<aBookMarkHolder>> holdersField;
  aPitchmarkHandOver handOverField;
  std::deque<aResLPCSegmentRecord> recordsField;
  const std::vector<int32_t>* contourField = nullptr;
  aResLPCUnit unitField;
  bool unitEntered = false;
  int32_t durationCarryField = 0;
  uint16_t segmentIndexField = 0;
};
