// Auxiliary dictionary images: any bytes are checked; an image that passes
// has every element inside it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engfe/pronounce/auxiliary_dictionary_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A mapping is page-aligned; the fuzzer's bytes need not be.
  std::vector<uint32_t> aligned(size / 4 + 1);
  std::memcpy(aligned.data(), data, size);
  anAuxiliaryDictionaryImageView view;
  std::string problem;
  if (!ReadAuxiliaryDictionaryImage(reinterpret_cast<const uint8_t*>(aligned.data()), size, view, problem)) {
    if (problem.empty()) __builtin_trap();
    return 0;
  }
  // Every string ends inside the image (the address checker sees to it).
  static volatile std::size_t lengths = 0;
  for (uint32_t i = 0; i <= view.last; ++i)
    lengths = lengths + std::strlen(view.text + view.offsets[2 * i]) + std::strlen(view.text + view.offsets[2 * i + 1]);
  return 0;
}
