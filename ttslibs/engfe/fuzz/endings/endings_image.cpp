// Fuzz target: any bytes as an endings image.
#include "../fuzz_image.h"
#include "engfe/tagging/tagger_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  return ReadFuzzImage<anEndingsTable>(Data, Size, ReadEndingsImage, [](const anEndingsTable &Table) {
    for (const char *ending : {"ly", "ing", ""}) Table.find(ending);
  });
}
