#pragma once
// Pitch-synchronous overlap-add of residual-excited LPC pulses: one frame
// per pitchmark, its residual filtered through the frame's all-pole filter,
// windowed, brought to its target level and overlap-added onto the tree's
// sample queue. Frames wait in a small first-in-first-out pool.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "chanpack/bookmark.h"
#include "chanpack/wave_synt_packet.h"
#include "wavesynt/audio_format.h"
#include "wavesynt/sample_output.h"

// Shared by every frame of a pool.
struct aResLPCSynthesisParameters {
  // The level factor per unit of the inventory scale.
  static constexpr float levelFactorPerScale = 0.000015259022f;

  bool poolStarted = false;
  bool littleEndian = true;
  uint16_t coefficientCount = 0;
  float inventoryScale = 0.0f;
  float levelFactor = 0.0f;
  anAudioFormat outputEncoding = linear16Encoding;
  const aFixedFormantList* fixedFormants = nullptr;
};

struct aResLPCSynthesisFrame {
  static constexpr uint32_t mostMainSamples = 800;
  static constexpr uint32_t mostLeadInSamples = 1024;

  bool reverse = false;
  uint32_t unvoiced = 0;
  uint32_t mainLength = 0;
  uint32_t leadInLength = 0;
  float level = 0.0f;  // natural logarithm of the target level
  float gain = 1.0f;
  std::vector<float> coefficients;  // a1 .. aN
  std::array<int16_t, 1024> mainSamples{};
  std::array<int16_t, mostLeadInSamples> leadInSamples{};
  const aResLPCSynthesisParameters* parameters = nullptr;
};

class aResLPCWSFramePool {
 public:
  aResLPCWSFramePool(const aResLPCSynthesisParameters& Parameters, uint16_t Count);

  void start();
  // The frame to fill, or null when the pool is full.
  aResLPCSynthesisFrame* current();
  // The current frame joins the queue; true when the pool is now full.
  bool commit();
  // The oldest frame leaves the queue; true while frames remain.
  bool next();
  // The oldest frame, or null when the pool is empty.
  aResLPCSynthesisFrame* oldest();

  uint16_t count() const { return static_cast<uint16_t>(framesField.size()); }
  uint16_t writeIndex() const { return writeField; }
  uint16_t readIndex() const { return readField; }
  bool empty() const { return emptyField; }
  bool full() const { return fullField; }

 private:
  uint16_t before(uint16_t Index) const { return Index == 0 ? static_cast<uint16_t>(count() - 1) : Index - 1; }

  std::vector<std::unique_ptr<aResLPCSynthesisFrame>> framesField;
  uint16_t writeField = 0;
  uint16_t readField = 0;
  bool emptyField = true;
  bool fullField = false;
};

class aResLPCCatSynthesizer : public aSampleOutput {
 public:
  static constexpr uint32_t frameSampleCapacity = 2048;
  static constexpr uint32_t weightCapacity = 512;

  // The all-pole filter y = x - (a1 s1 + ... + aN sN), s1 the latest
  // output. Its state is the frame's own output so far: the filter writes
  // into buffers whose N places before the first output stay 0 (the
  // cleared state), so no state moves per sample. The sums are formed in
  // double precision from the last coefficient down to the first, over
  // double copies of the coefficients and outputs (exact copies of floats,
  // so the sums are those of the floats) made once, not per product.
  //
  // One frame's samples form a single chain (each output needs the one
  // before), so the time per sample is that chain's latency. Two frames are
  // independent: runPair() filters them side by side, one per lane of a
  // two-double vector, each lane doing the single frame's operations in the
  // same order, so the outputs are the same bits.
  class aVTractFilter {
   public:
    static constexpr unsigned lanes = 2;

    // One frame's input: the lead-in, then the main stretch, through a1 .. aN.
    struct aStretch {
      const float* coefficients = nullptr;
      const int16_t* leadIn = nullptr;
      uint32_t leadInCount = 0;
      const int16_t* main = nullptr;
      uint32_t mainCount = 0;
      uint32_t count() const { return leadInCount + mainCount; }
    };

    void resize(uint16_t N);
    // The outputs since clear() (lane 0), or of runPair()'s Lane, in order.
    float* output(unsigned Lane = 0) { return outputField.get() + orderField + Lane * laneSpan(); }
    // A cleared state and the frame's coefficients a1 ... aN.
    void clear(const float* Coefficients);
    // Filters the inputs onto the outputs so far.
    void run(const int16_t* X, uint32_t Count);
    // Each stretch from a cleared state, at once; at most
    // frameSampleCapacity samples each. clear() again before run().
    void runPair(const aStretch& First, const aStretch& Second);

   private:
    size_t laneSpan() const { return size_t(orderField) + frameSampleCapacity; }

    // Not cleared beyond the N cleared outputs: each place is written
    // before it is read, so pages are touched only as samples reach them.
    std::unique_ptr<float[]> outputField;
    std::unique_ptr<double[]> stateField;
    std::unique_ptr<double[]> pairStateField;  // both lanes, interleaved
    std::vector<double> coefficientsField;
    std::unique_ptr<int16_t[]> pairInputField;  // each lane's stretch, lane after lane
    uint16_t orderField = 0;
    uint32_t countField = 0;
  };

  aResLPCCatSynthesizer(bool FrameReversal, float DeEmphasis);

  // Sets the parameters (inventory scale from the inventory's float
  // parameter; the output encoding from the audio format word), the filter
  // size and a fresh pool of FrameCount frames.
  void configure(anAudioFormat AudioFormat, bool LittleEndian, uint16_t CoefficientCount, float InventoryScale,
                 const aFixedFormantList* FixedFormants, uint16_t FrameCount);

  // Synthesizes every pooled frame, oldest first; the bytes produced.
  uint32_t flush();

  // Forgets the frames not yet synthesized and their bookmarks: a stopped
  // tree leaves nothing behind for the next one.
  void dropWaitingFrames();
  // Back to the state configure() left: no frame, sample or bookmark
  // waiting and no previous frame (a discarded speech leaves nothing).
  void restart();
  // Every frame made zero-mean under its window before it is added.
  void setZeroMeanFrames(bool On) { zeroMeanField = On; }
  bool zeroMeanFrames() const { return zeroMeanField; }
  // A bookmark to be placed where the frame now being filled begins.
  void addPendingBookmark(aBookMarkElement Element);
  // Places the text's own bookmarks (numbers, texts) still waiting for a
  // frame at the end of the samples made: after a tree's last words none
  // may come, as when its text ends there.
  void placeWaitingTextBookmarks();
  // Where flushed bookmarks go (the wave packet's list); none drops them.
  // QueueStart: the bytes the packet already holds before the first queued
  // sample (a stretch written that could not leave early).
  void setBookmarkList(aBookMarkList* List, uint32_t QueueStart = 0) {
    bookmarkListField = List;
    queueStartField = QueueStart;
  }

  aResLPCWSFramePool& pool() { return *poolField; }
  const aResLPCSynthesisParameters& parameters() const { return parametersField; }
  aResLPCSynthesisParameters& parameters() { return parametersField; }
  uint32_t previousFrameLength() const { return previousFrameLengthField; }
  size_t pendingBookmarks() const { return pendingField.size(); }

 private:
  // A filtered frame's overlap-add: where its rising, flat and falling
  // parts lie and their weights. The weights are not cleared: each frame
  // writes the ones its parts use.
  struct aFrameShape {
    uint32_t marks[4] = {0, 0, 0, 0};
    std::array<float, weightCapacity> rising;
    std::array<float, weightCapacity> falling;
  };

  static aVTractFilter::aStretch StretchOf(const aResLPCSynthesisFrame& Frame);
  // Synthesizes Count (1 or 2) frames filtered onto Filtered, in order; the
  // samples they add.
  uint32_t synthesizeFiltered(const aResLPCSynthesisFrame* const Frames[], const uint16_t Indices[],
                              float* const Filtered[], unsigned Count);
  // Marks, weights, de-emphasis and reversal of a frame after one of
  // PreviousLength samples.
  void shapeFrame(const aResLPCSynthesisFrame& Frame, float* Filtered, uint32_t PreviousLength,
                  aFrameShape& Shape) const;
  // Takes from a shaped frame the mean its window gives it: the frame then
  // adds nothing to the output's offset (voiced frames filtered through a
  // filter of high gain at 0 Hz carry one).
  static void RemoveWindowedMean(float* Frame, const aFrameShape& Shape);
  void placeBookmarks(uint16_t Index);
  void overlapAdd(const float* Filtered, const aFrameShape& Shape, double Energy, float Gain, float Level);

  aBookMarkList* bookmarkListField = nullptr;
  uint32_t queueStartField = 0;
  std::deque<std::unique_ptr<aBookMarkStreamPoint>> pendingField;
  std::array<aFrameShape, aVTractFilter::lanes> shapesField;
  // Each frame's weighted squares, summed in order for its energy; written
  // before they are read, so never cleared.
  std::unique_ptr<double[]> termsField;
  bool frameReversalField;
  bool zeroMeanField = false;
  bool deEmphasisOnField;
  float deEmphasisField;
  std::unique_ptr<aResLPCWSFramePool> poolField;
  aVTractFilter filterField;
  aResLPCSynthesisParameters parametersField;
  uint32_t previousFrameLengthField = 0;
};
