// Lexicon text of any bytes: parsed, and every entry turned into a
// dictionary line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engdata/supplemental_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  aLineProblems problems;
  const auto entries = ParseCmuLexicon(std::string(reinterpret_cast<const char *>(Data), Size), "fuzz", problems);
  SupplementalDictionaryText(entries, "n");
  return 0;
}
