#pragma once
// Reader of a grouped residual-LPC diphone file: a text header, one index
// line per diphone ("name track_offset residual_offset mid_frame"), then per
// diphone a binary track of pitch-synchronous LPC frames and a Sun audio
// residual. Offsets in the index count from the end of the index lines.
// Nothing here trusts the bytes: every fault becomes a text for the caller.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct aGroupIndexEntry {
  std::string name;
  uint64_t trackOffset = 0;
  uint64_t residualOffset = 0;
  uint32_t midFrame = 0;
};

// One diphone read from the group: frame times in seconds, the predictor
// coefficients a1 .. aN of A(z) = 1 - sum a_k z^-k per frame (N per row),
// and the residual decoded to 16-bit samples.
struct aGroupDiphone {
  std::string name;
  uint32_t midFrame = 0;
  uint32_t samplingRate = 0;
  uint16_t order = 0;
  std::vector<float> times;
  std::vector<float> predictors;
  std::vector<int16_t> residual;

  size_t frameCount() const { return times.size(); }
  const float* frame(size_t i) const { return predictors.data() + i * order; }
};

class aGroupFile {
 public:
  // Reads the header and the index; false with Error set when they are not
  // a grouped file of binary tracks and Sun audio residuals.
  bool open(const uint8_t* Data, size_t Size, std::string& Error);

  const std::vector<aGroupIndexEntry>& entries() const { return entriesField; }
  // The track and residual of entry Index; false with Error set when they
  // do not read, run past their data or past the next entry's.
  bool readDiphone(size_t Index, aGroupDiphone& Diphone, std::string& Error) const;

 private:
  bool readTrack(const aGroupIndexEntry& Entry, uint64_t End, aGroupDiphone& Diphone, std::string& Error) const;
  bool readResidual(const aGroupIndexEntry& Entry, uint64_t End, aGroupDiphone& Diphone, std::string& Error) const;

  const uint8_t* dataField = nullptr;
  size_t sizeField = 0;
  size_t bodyField = 0;  // where the offsets count from
  std::vector<aGroupIndexEntry> entriesField;
  std::vector<uint64_t> trackStartsField;  // sorted, to find where a residual ends
};
