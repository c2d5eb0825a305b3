#pragma once
// The data block of the residual-LPC module: the shared inventory, the
// module's settings, the synthesizer, and the work queues of the minor
// phrase being synthesized, bookmark holders among them.

#include <cstdint>
#include <deque>
#include <iostream>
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
class aResLPCWaveOutput;
class aMajorPhrase;
class aMinorPhrase;
class aParagraph;
class aSyllable;
class aTTSTree;
class aWord;
class anAccentualPhrase;
class anIntermediatePhrase;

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
  // Every frame zero-mean under its window: no offset in the output.
  bool zeroMeanFrames = false;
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
  ~aResLPCCatSynthDataBlock() override;

  // The whole tree: samples onto Stream, bookmarks reached onto BookMarks.
  // Messages go to the tree's message handler.
  virtual void synthesizeTree(aTTSTree& Tree, std::ostream& Stream, aBookMarkList& BookMarks);
  // The walk. A failure inside a minor phrase costs only that phrase.
  void processParagraph(aParagraph& Paragraph);
  void processMajorPhrase(aMajorPhrase& MajorPhrase);
  void processMinorPhrase(aMinorPhrase& MinorPhrase);
  // The segment records and holders of one minor phrase.
  void internalProcessMinor(aMinorPhrase& MinorPhrase);
  void processIntermediatePhrase(anIntermediatePhrase& Phrase);
  void processAccentualPhrase(anAccentualPhrase& Phrase);
  void processWord(aWord& Word);
  void processSyllable(aSyllable& Syllable);
  void processPhoneme(const anAbstractPhoneme& Phoneme);
  // The segment records of one phoneme with their durations.
  void internalProcessPhoneme(const anAbstractPhoneme& Phoneme);
  // A record of the unit in use at its next segment, which moves on.
  void addSegmentRecord(const anAbstractPhoneme& Phoneme, uint32_t BurstLength, uint32_t ClosureLength,
                        bool Boundary, bool Join, uint32_t KeptBurst);
  // The phoneme's target closure and burst in samples.
  void targetPartDurations(const anAbstractPhoneme& Phoneme, int32_t& Closure, int32_t& Burst) const;

  // A resonator for the block's sampling rate.
  void addFixedFormant(uint32_t Frequency, uint32_t Bandwidth);
  // Empties the minor phrase's work queues and running offsets.
  void clearPhraseData();
  // Forgets all a speech leaves for the next one: the next tree sounds as
  // on a fresh block with the same settings ("ECC_ClearTextBuffer").
  void forgetSpeech();
  // Smooths the phrase's infos when asked to, then hands them to the
  // synthesizer with their bookmarks; traces go to Trace.
  void passSynthesisInfo(std::ostream& Trace);
  // The infos of every segment record of the phrase; holders get the index
  // of the first info made at or after their position. A unit that does
  // not fit the inventory is skipped with Warning 10154 on Messages.
  void establishPitchmarks(aMessageList& Messages, std::ostream& Trace);
  // Shares the target closure and burst durations out over the phoneme's
  // records (those at the queue's end with the last one's start time, none
  // before Lowest); a kept burst plays at its stored length and what it
  // overruns is carried into the next phoneme's start.
  void distributePhonemeDuration(int32_t TargetClosure, int32_t TargetBurst, std::ostream& Trace,
                                 size_t Lowest = 0);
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
  anAudioFormat audioFormat() const { return audioFormatField; }
  // The word, its rate, the synthesizer's encoding; the fixed formants are
  // computed again when the rate changes.
  void setAudioFormat(anAudioFormat Format);
  float samplingRate() const { return samplingRateField; }
  // The residual's rate, the inventory's header word: the rate the samples
  // really have, whatever the format word says.
  uint32_t madeSamplingRate() const override;
  uint16_t coefficientCount() const { return coefficientCountField; }
  const aFixedFormantList& fixedFormants() const { return fixedFormantsField; }
  aResLPCCatSynthesizer& synthesizer() { return synthesizerField; }
  aSynthesisInfoQueue& synthesisInfos() { return infosField; }
  std::vector<aResLPCSegmentRecord>& segmentRecords() { return recordsField; }
  const std::vector<int32_t>* currentContour() const { return contourField; }
  void setCurrentContour(const std::vector<int32_t>* Contour) { contourField = Contour; }
  std::deque<std::unique_ptr<aBookMarkHolder>>& holders() { return holdersField; }
  aPitchmarkPlacementState& placement() { return placementField; }
  // The tree last read from the "-file" input; the block owns it and keeps
  // it for the later modules until the next packet replaces it.
  std::unique_ptr<aTTSTree>& storedTree() { return storedTreeField; }
  // Where the debug traces go (the standard error stream).
  void setTraceStream(std::ostream& Trace) { traceField = &Trace; }
  // While the module entry runs synthesizeTree: the packets of the tree's
  // audio, which may take finished stretches early or ask the synthesis to
  // stop; null (the default) keeps the whole tree in the stream given.
  void setWaveOutput(aResLPCWaveOutput* Output) { waveOutputField = Output; }
  // True once the wave output asked the synthesis to stop: the rest of the
  // tree is skipped, checked between records and between frames.
  bool stopping() const;

 private:
  // Holder of Kind at the current position (the records queued so far).
  void hold(unsigned Kind, uint32_t Value = 0, uint8_t Phoneme = 0) {
    addBookmarkHolder(Kind, Value, static_cast<uint32_t>(recordsField.size()), Phoneme);
  }
  // The unit at Offset becomes the one in use from segment 0; a unit that
  // does not fit the inventory is reported and none is in use.
  bool useUnit(uint32_t Offset);
  // Records of the segments of the unit in use, from its next one, that
  // have a length; with OnlyOne the first such segment alone.
  void recordSegments(const anAbstractPhoneme& Phoneme, bool& Boundary, bool OnlyOne);
  aMessageList& treeMessages() const;
  // The walk's handler: an anException is reported as it is, anything
  // else as Fatal Error Number with Text.
  void reportFailure(uint16_t Number, const char* Text) const;
  void runPitchmarkStep();
  // After frames were synthesized: all but the queue's last samples leave
  // as a stretch of their own once there are enough of them.
  void handOnStretch();
  // One of the minor phrase's silences; any failure is reported with the text.
  void processSilence(const anAbstractPhoneme& Silence, const char* FailureText);

  aResLPCSettings settingsField;
  aResLPCInventoryBinding bindingField;
  uint32_t bookmarkMaskField;
  anAudioFormat audioFormatField;
  uint16_t coefficientCountField = 0;
  float samplingRateField = 0.0f;
  aFixedFormantList fixedFormantsField;
  aResLPCCatSynthesizer synthesizerField;
  aPitchmarkPlacementState placementField;
  aSynthesisInfoQueue infosField;
  std::deque<std::unique_ptr<aBookMarkHolder>> holdersField;
  aPitchmarkHandOver handOverField;
  std::vector<aResLPCSegmentRecord> recordsField;
  const std::vector<int32_t>* contourField = nullptr;
  aResLPCUnit unitField;
  bool unitEntered = false;
  int32_t durationCarryField = 0;
  uint16_t segmentIndexField = 0;
  // The unit whose segments the next phoneme continues with, if any.
  aResLPCUnit useUnitField;
  bool unitInUseField = false;
  uint16_t nextSegmentField = 0;
  aTTSTree* treeField = nullptr;
  std::ostream* traceField = &std::cerr;
  std::unique_ptr<aTTSTree> storedTreeField;
  aResLPCWaveOutput* waveOutputField = nullptr;
  std::ostream* streamField = nullptr;  // the stream of the packet being filled
};
