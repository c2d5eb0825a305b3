#include "engdata/stub_files.h"

#include <cstdint>

std::string RuleFileStub() {
  // Header of ten words (version 0x300, time 0, one layer, empty sections),
  // then the layer's node length and symbol count, both 0.
  uint32_t words[12] = {0x300, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string bytes(sizeof words, '\0');
  for (size_t i = 0; i < 12; ++i)
    for (size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<char>(words[i] >> (8 * b) & 0xFF);
  return bytes;
}
