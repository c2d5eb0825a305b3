// Lexicon text of any bytes: read, and every entry aligned and written as
// a transcription.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "itadata/italian_lexicon.h"
#include "itadata/italian_phones.h"
#include "itadata/italian_pronunciation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  std::istringstream in(std::string(reinterpret_cast<const char *>(Data), Size));
  std::size_t rejected = 0;
  for (const anItalianEntry &entry : ReadItalianLexicon(in, rejected)) {
    ItalianTranscription(entry);
    std::vector<anItalianLetterChunk> chunks;
    AlignItalianEntry(entry, chunks);
  }
  return 0;
}
