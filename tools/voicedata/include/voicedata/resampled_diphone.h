#pragma once
// A diphone moved to another sampling rate: its speech rebuilt from the
// residual and filters, resampled, and analysed again pitch-synchronously
// at the same pitchmark times, so the voice keeps its units and timing.

#include <cstdint>
#include <string>
#include <vector>

#include "voicedata/group_file.h"

// The filter order at Rate: two poles per kilohertz of band and two more,
// rounded up to even (10 at 8,000 Hz, 14 at 11,025 Hz).
uint16_t AnalysisOrder(uint32_t Rate);

class aDiphoneResampler {
 public:
  explicit aDiphoneResampler(uint32_t Rate);

  uint32_t rate() const { return rateField; }
  uint16_t order() const { return orderField; }

  // Out is In at the resampler's rate and order; false with Error set when
  // In's pitchmarks do not fit its residual or the resampling fails.
  bool resample(const aGroupDiphone& In, aGroupDiphone& Out, std::string& Error);

 private:
  uint32_t rateField;
  uint16_t orderField;
  // Scratch kept between diphones.
  std::vector<uint32_t> marksField;
  std::vector<float> speechField, resampledField, residualField;
  std::vector<double> workField;
};
