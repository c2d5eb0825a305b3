// Fuzz target: any bytes as an uncompacted lexicon image.
#include <algorithm>

#include "../fuzz_image.h"
#include "engfe/tagging/tagger_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  return ReadFuzzImage<anUncompactedDisambiguation>(Data, Size, ReadUncompactedImage, [](const anUncompactedDisambiguation &Table) {
    // What the tagger's look-up does: a binary search comparing entries.
    std::lower_bound(Table.offsets, Table.offsets + Table.count, "dog", [&](uint32_t Entry, const char *Key) {
      return CompareDisambiguationWords(Table.text + Entry, Key) < 0;
    });
  });
}
