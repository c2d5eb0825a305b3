// Fuzz target: any bytes as an uncompacted lexicon; every valid line kept
// must be a word, a tab and values.
#include <cstring>

#include "../fuzz_input_file.h"
#include "engfe/tagging/tagger_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  return RunReader("disamb-unc", Data, Size, [](const std::string &Path, aMessageList &Messages) {
    auto data = ReadUncompactedDisambiguationFile(aString(Path), Messages);
    for (uint32_t i = 0; i < data->count; ++i)
      if (std::strchr(data->entry(i), '\t') == nullptr || std::strchr(data->entry(i), '/') == nullptr) __builtin_trap();
  });
}
