// How well the phonetic model of a generated Italian kit says the words the
// converter held out of it: measure_heldout LEXICON L2P-MACHINE [-v].
// Prints the share of words whose transcription equals the lexicon's, and
// the same without stress and syllable marks.
#include <fstream>
#include <iostream>

#include "itadata/italian_kit.h"
#include "itadata/italian_lexicon.h"
#include "itadata/italian_phones.h"
#include "itadata/italian_pronounce.h"
#include "ovfsl/fsm.h"

namespace {
std::string PhonesOnly(const std::string &Transcription) {
  std::string phones;
  for (const char c : Transcription)
    if (c != italianStressMark && c != italianSyllableMark) phones += c;
  return phones;
}
}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::cerr << "usage: itadata_measure LEXICON L2P-MACHINE [-v]\n";
    return 2;
  }
  const bool verbose = argc > 3 && std::string(argv[3]) == "-v";
  std::ifstream lexicon(argv[1], std::ios::binary);
  std::size_t rejected = 0;
  std::vector<anItalianEntry> entries = ReadItalianLexicon(lexicon, rejected);
  std::vector<anItalianEntry> heldOut;
  HoldOutItalianWords(entries, 200, heldOut);
  const std::unique_ptr<anFSM> model = ReadItalianMachine(argv[2]);
  if (heldOut.empty() || model == nullptr) {
    std::cerr << "itadata_measure: no held-out words or no machine\n";
    return 1;
  }
  std::size_t exact = 0, phonesEqual = 0;
  for (const anItalianEntry &entry : heldOut) {
    const std::string expected = ItalianTranscription(entry);
    const std::string got = PronounceItalianWord(*model, entry.word);
    exact += got == expected ? 1 : 0;
    phonesEqual += PhonesOnly(got) == PhonesOnly(expected) ? 1 : 0;
    if (verbose && got != expected) std::cout << entry.word << "\t" << expected << "\t" << got << "\n";
  }
  std::cout << "held-out words: " << heldOut.size() << "; transcription equal: " << exact << " ("
            << 100.0 * static_cast<double>(exact) / static_cast<double>(heldOut.size())
            << " %); phones equal: " << phonesEqual << " ("
            << 100.0 * static_cast<double>(phonesEqual) / static_cast<double>(heldOut.size()) << " %)\n";
  return 0;
}
