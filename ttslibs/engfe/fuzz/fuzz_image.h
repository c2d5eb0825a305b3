// Fuzz inputs as mapped images: copied to 4-byte-aligned memory (a mapping
// is page-aligned and its readers read 32-bit words in place), read with
// Read and, when sound, looked up in with LookUp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engfe/module/text_stamp.h"

template <typename aTable, typename aRead, typename aLookUp>
int ReadFuzzImage(const uint8_t *Data, size_t Size, aRead Read, aLookUp LookUp) {
  std::vector<uint32_t> aligned(Size / 4 + 1);
  if (Size != 0) std::memcpy(aligned.data(), Data, Size);
  aTable table;
  aTextStamp stamp;
  std::string problem;
  if (Read(reinterpret_cast<const uint8_t *>(aligned.data()), Size, table, stamp, problem)) LookUp(table);
  return 0;
}
