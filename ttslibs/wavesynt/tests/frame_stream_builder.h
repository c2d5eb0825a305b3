#pragma once
// Builds synthesis frame streams for tests through the frame views, in the
// host's byte order or the other one.

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "wavesynt/dotr_frame.h"

struct aDataRecord {
  uint16_t type = 3;
  int16_t pitch = 1000;  // tenths of a hertz
  uint16_t length = 110;
  int16_t gain = 1000;
  std::vector<int16_t> coefficients = {};  // the rest 0
  std::vector<int16_t> residual = {};      // type 2
};

class aFrameStreamBuilder {
 public:
  explicit aFrameStreamBuilder(bool hostOrder = true) { infoField.sameByteOrder = hostOrder; }

  // A command record with these data words.
  aFrameStreamBuilder& command(std::initializer_list<uint16_t> words) {
    aDotRFrame frame(infoField);
    frame.setMarkerWord(0x8000);
    frame.setTypeWord(0x8000);
    unsigned at = 2;
    for (const uint16_t word : words) frame.words()[at++] = word;
    WriteFrameRecord(streamField, frame);
    return *this;
  }
  // The usual opening: reset, rate, order 14 and the four voice values.
  aFrameStreamBuilder& opening(uint16_t rate = 11025) {
    return command({1, 2, rate, 3, 14, 6, 9830, 7, 4915, 8, 6554, 9, 819});
  }
  aFrameStreamBuilder& data(const aDataRecord& record) {
    aDotRFrame frame(infoField);
    frame.setMarkerWord(0x8000);
    frame.setTypeWord(record.type);
    aDataFrameInterface<aDotRFrame>& view = *frame.dataInterface(record.type);
    view.setPitch(record.pitch);
    view.setLength(record.length);
    view.setGain(record.gain);
    for (unsigned i = 0; i < record.coefficients.size(); ++i) view.setCoefficient(i, record.coefficients[i]);
    if (record.type == 2)
      for (unsigned i = 0; i < record.residual.size(); ++i)
        frame.useResidualInterface()->setResidual(i, record.residual[i]);
    WriteFrameRecord(streamField, frame);
    return *this;
  }
  aFrameStreamBuilder& raw(const std::string& bytes) {
    streamField << bytes;
    return *this;
  }
  // Later records have this size (after a version command in the stream).
  aFrameStreamBuilder& recordSize(int32_t size) {
    infoField.recordSize = size;
    return *this;
  }

  std::string bytes() const { return streamField.str(); }

 private:
  aDotRFrameCommonInfo infoField;
  std::ostringstream streamField{std::ios::binary};
};

// A voiced record with a stable filter.
inline aDataRecord Voiced(uint16_t length = 110, int16_t pitch = 1000) {
  return aDataRecord{3, pitch, length, 1000, {-8000, 4000, -2000}, {}};
}
inline aDataRecord Unvoiced(uint16_t length = 110, int16_t gain = 1000) {
  return aDataRecord{1, 2000, length, gain, {-4000, 2000}, {}};
}
