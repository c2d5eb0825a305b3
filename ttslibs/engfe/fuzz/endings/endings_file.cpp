// Fuzz target: any bytes as an endings file.
#include "../fuzz_input_file.h"
#include "engfe/tagging/tagger_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  return RunReader("endings", Data, Size, [](const std::string &Path, aMessageList &Messages) {
    auto endings = ReadEndingsFile(aString(Path), Messages);
    endings->find("ing");
  });
}
