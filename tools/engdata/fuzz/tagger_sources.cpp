// Tagger lexicon text and trigram bytes of any content: the first half of
// the input is read as the lexicon, all of it as a trigram table, and what
// parses is turned into the tagger's files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engdata/tagger_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const std::string bytes(reinterpret_cast<const char *>(Data), Size);
  aLineProblems problems;
  const auto lexicon = ParseTaggerLexicon(bytes.substr(0, Size / 2), "lexicon", problems);
  const auto trigrams = ParseTrigramCounts(bytes, "trigrams", problems);
  if (trigrams && trigrams->tags.size() <= 8) TaggerFiles(TaggerCounts(lexicon, *trigrams));
  return 0;
}
