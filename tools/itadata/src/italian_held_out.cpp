#include "itadata/italian_held_out.h"

#include <fstream>

#include "itadata/italian_kit.h"
#include "itadata/italian_lexicon.h"
#include "itadata/italian_phones.h"
#include "itadata/italian_pronounce.h"

namespace {
std::string PhonesOnly(const std::string &Transcription) {
  std::string phones;
  for (const char c : Transcription)
    if (c != italianStressMark && c != italianSyllableMark) phones += c;
  return phones;
}
}  // namespace

aHeldOutScore ScoreHeldOutWords(const std::string &LexiconPath, anFSM &Model, std::size_t Count,
                                std::size_t Development, bool Test) {
  std::ifstream lexicon(LexiconPath, std::ios::binary);
  std::size_t rejected = 0;
  std::vector<anItalianEntry> entries = ReadItalianLexicon(lexicon, rejected);
  std::vector<anItalianEntry> heldOut;
  HoldOutItalianWords(entries, Count, heldOut);
  if (Development != 0) HoldOutItalianWords(entries, Development, heldOut);
  if (Development != 0 && Test) HoldOutItalianWords(entries, Development, heldOut);
  aHeldOutScore score;
  for (const anItalianEntry &entry : heldOut) {
    const std::string expected = ItalianTranscription(entry);
    const std::string got = PronounceItalianWord(Model, entry.word);
    ++score.words;
    score.equal += got == expected ? 1 : 0;
    score.phonesEqual += PhonesOnly(got) == PhonesOnly(expected) ? 1 : 0;
    if (got != expected) score.misses.push_back(entry.word + "\t" + expected + "\t" + got);
  }
  return score;
}
