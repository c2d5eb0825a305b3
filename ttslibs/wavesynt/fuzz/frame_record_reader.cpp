// Fuzz target: frame records read from untrusted bytes in the order their
// first byte tells, command records walked through the command view, and
// each usable record written back and read again.
#include <cstdint>
#include <sstream>
#include <string>

#include "wavesynt/dotr_frame.h"

namespace {

void WalkCommands(aDotRFrame& frame) {
  aDotRFrame::aCommandFrame* view = frame.commandInterface();
  if (view == nullptr) return;
  aCommandArguments arguments{};
  view->commandArguments(arguments);
  for (int steps = 0; steps < 64; ++steps) {
    const int32_t code = view->nextCommand(arguments);
    if (code <= 0) break;
  }
  view->clear();
}

void CheckRoundTrip(aDotRFrameCommonInfo& info, aDotRFrame& frame) {
  std::stringstream copy(std::ios::in | std::ios::out | std::ios::binary);
  if (!WriteFrameRecord(copy, frame)) __builtin_trap();
  aDotRFrame again(info);
  if (!ReadFrameRecord(copy, again)) __builtin_trap();
  if (again.typeWord() != frame.typeWord()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
  aDotRFrameCommonInfo info;
  info.sameByteOrder = StreamHasHostByteOrder(stream);
  // The first byte after the marker's picks an odd record size now and then.
  if (size > 4 && (data[4] & 0x40) != 0) info.recordSize = data[4] * 9;
  aDotRFrame frame(info);
  for (int records = 0; records < 256 && ReadFrameRecord(stream, frame); ++records) {
    CheckRoundTrip(info, frame);
    WalkCommands(frame);
  }
  return 0;
}
