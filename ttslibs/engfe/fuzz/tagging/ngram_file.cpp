// Fuzz target: any bytes as a compacted n-gram file.
#include "../fuzz_input_file.h"
#include "engfe/tagging/tagger_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  return RunReader("comngram", Data, Size, [](const std::string &Path, aMessageList &) {
    auto tables = ReadCompactedNGramFile(aString(Path));
    if (tables->values.size() != tables->deltas.size() || tables->biArray.size() != 6400) __builtin_trap();
  });
}
