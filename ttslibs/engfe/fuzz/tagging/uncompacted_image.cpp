// Fuzz target: any bytes as an uncompacted lexicon image.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engfe/tagging/tagger_data.h"
#include "engfe/tagging/tagger_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  // A mapping is page-aligned; the reader reads 32-bit words in place.
  std::vector<uint32_t> aligned(Size / 4 + 1);
  if (Size != 0) std::memcpy(aligned.data(), Data, Size);
  anUncompactedDisambiguation table;
  anAuxiliaryDictionaryTextStamp stamp;
  std::string problem;
  if (ReadUncompactedImage(reinterpret_cast<const uint8_t *>(aligned.data()), Size, table, stamp, problem)) {
    // What the tagger's look-up does: a binary search comparing entries.
    const uint32_t *end = table.offsets + table.count;
    std::lower_bound(table.offsets, end, "dog", [&](uint32_t Entry, const char *Key) {
      return CompareDisambiguationWords(table.text + Entry, Key) < 0;
    });
  }
  return 0;
}
