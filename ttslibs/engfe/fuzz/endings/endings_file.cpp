// Fuzz target: any bytes as an endings file.
#include "engfe/tagging/tagger_data.h"
#include "../fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  return RunReader("endings", Data, Size, [](const std::string &Path, aMessageList &Messages) {
    auto endings = ReadEndingsFile(aString(Path), Messages);
    gethash_value("ing", endings->table);
  });
}
