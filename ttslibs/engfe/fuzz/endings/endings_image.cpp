// Fuzz target: any bytes as an endings image.
#include <cstring>
#include <string>
#include <vector>

#include "engfe/tagging/tagger_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  // A mapping is page-aligned; the reader reads 32-bit words in place.
  std::vector<uint32_t> aligned(Size / 4 + 1);
  if (Size != 0) std::memcpy(aligned.data(), Data, Size);
  anEndingsTable table;
  anAuxiliaryDictionaryTextStamp stamp;
  std::string problem;
  if (ReadEndingsImage(reinterpret_cast<const uint8_t *>(aligned.data()), Size, table, stamp, problem))
    for (const char *ending : {"ly", "ing", ""}) table.find(ending);
  return 0;
}
