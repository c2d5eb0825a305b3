#pragma once
// Pitch-synchronous overlap-add of residual-excited LPC pulses: one frame
// per pitchmark, its residual filtered through the frame's all-pole filter,
// windowed, brought to its target level and overlap-added onto the tree's
// sample queue. Frames wait in a small first-in-first-out pool.

#include <array>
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

  class aVTractFilter {
   public:
    void resize(uint16_t N) { stateField.assign(N, 0.0f); }
    void clear() { std::fill(stateField.begin(), stateField.end(), 0.0f); }
    // y = x - (a1 s1 + ... + aN sN); the state shifts and s1 becomes y.
    float step(float X, const float* Coefficients) {
      double sum = 0.0;
      for (size_t j = stateField.size(); j-- > 0;) sum += double(Coefficients[j]) * stateField[j];
      const float y = static_cast<float>(X - sum);
      if (!stateField.empty()) {
        for (size_t j = stateField.size() - 1; j > 0; --j) stateField[j] = stateField[j - 1];
        stateField[0] = y;
      }
      return y;
    }

   private:
    std::vector<float> stateField;
  };

  aResLPCCatSynthesizer(bool FrameReversal, float DeEmphasis);

  // Sets the parameters (inventory scale from the inventory's float
  // parameter; the output encoding from the audio format word), the filter
  // size and a fresh pool of FrameCount frames.
  void configure(anAudioFormat AudioFormat, bool LittleEndian, uint16_t CoefficientCount, float InventoryScale,
                 const aFixedFormantList* FixedFormants, uint16_t FrameCount);

  // Synthesizes every pooled frame, oldest first; the bytes produced.
  uint32_t flush();

  // A bookmark to be placed where the frame now being filled begins.
  void addPendingBookmark(aBookMarkElement Element);
  // Where flushed bookmarks go (the wave packet's list); none drops them.
  void setBookmarkList(aBookMarkList* List) { bookmarkListField = List; }

  aResLPCWSFramePool& pool() { return *poolField; }
  const aResLPCSynthesisParameters& parameters() const { return parametersField; }
  aResLPCSynthesisParameters& parameters() { return parametersField; }
  uint32_t previousFrameLength() const { return previousFrameLengthField; }
  size_t pendingBookmarks() const { return pendingField.size(); }

 private:
  void filterFrame(const aResLPCSynthesisFrame& Frame);
  void overlapAdd(const aResLPCSynthesisFrame& Frame);

  aBookMarkList* bookmarkListField = nullptr;
  std::deque<std::unique_ptr<aBookMarkStreamPoint>> pendingField;
  std::array<float, frameSampleCapacity> frameField{};
  uint32_t marksField[4] = {0, 0, 0, 0};
  std::array<float, weightCapacity> risingField{};
  std::array<float, weightCapacity> fallingField{};
  bool frameReversalField;
  bool deEmphasisOnField;
  float deEmphasisField;
  std::unique_ptr<aResLPCWSFramePool> poolField;
  aVTractFilter filterField;
  aResLPCSynthesisParameters parametersField;
  uint32_t previousFrameLengthField = 0;
};
