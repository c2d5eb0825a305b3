// Lexicon text of any bytes: parsed, and every entry turned into a
// dictionary line; the same bytes read as the lexicon's addenda, their
// contractions mended.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "engdata/contraction_entries.h"
#include "engdata/supplemental_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  aLineProblems problems;
  const std::string text(reinterpret_cast<const char *>(Data), Size);
  auto entries = ParseCmuLexicon(text, "fuzz", problems);
  for (aCmuEntry &entry : KitContractions(text)) entries.push_back(std::move(entry));
  SupplementalDictionaryText(entries, "n");
  return 0;
}
