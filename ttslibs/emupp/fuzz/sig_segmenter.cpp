// Random character grids through signature segmentation: the first byte
// gives the width, the rest the rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "emupp/sig_segmenter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t width = 1 + data[0] % 80;
  const std::string cells(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto height = static_cast<int32_t>(cells.size() / static_cast<size_t>(width));
  if (height == 0) return 0;
  aMessageList messages;
  aSigBlockSegmenter segmenter(&messages);
  std::vector<aConComponent> components;
  // A small maximum reaches the segment limit too.
  const int32_t maximum = (data[0] & 0x80) != 0 ? 16 : 1024;
  if (!segmenter.run(cells.data(), width, height, maximum, components)) return 0;
  for (const aConComponent& c : components)
    for (const aLineSegment& s : c.segments)
      if (s.start < 0 || s.end >= width || s.start > s.end || s.row < 0 || s.row >= height ||
          s.text.size() != static_cast<size_t>(s.end - s.start + 1))
        __builtin_trap();
  return 0;
}
