// Fuzz target: any bytes as a compacted lexicon; every entry found must
// have a code and a line of the file.
#include "../fuzz_input_file.h"
#include "engfe/tagging/tagger_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  return RunReader("disamb-com", Data, Size, [](const std::string &Path, aMessageList &) {
    auto data = ReadCompactedDisambiguationFile(aString(Path));
    if (data->partCodes.size() != data->deltaCodes.size() || data->partsOfSpeechTexts.size() != 256) __builtin_trap();
  });
}
