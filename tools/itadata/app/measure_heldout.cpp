// How well the phonetic model of a generated Italian kit says the words the
// converter held out of it: itadata_measure LEXICON L2P-MACHINE [-v].
// Prints the share of words whose transcription equals the lexicon's, and
// the same without stress and syllable marks; -v lists the misses.
#include <iostream>

#include "itadata/italian_held_out.h"
#include "itadata/italian_pronounce.h"
#include "ovfsl/fsm.h"

int main(int argc, char **argv) {
  if (argc < 3) {
    std::cerr << "usage: itadata_measure LEXICON L2P-MACHINE [-v]\n";
    return 2;
  }
  const std::unique_ptr<anFSM> model = ReadItalianMachine(argv[2]);
  if (model == nullptr) {
    std::cerr << "itadata_measure: cannot read " << argv[2] << "\n";
    return 1;
  }
  const aHeldOutScore score = ScoreHeldOutWords(argv[1], *model, 200);
  if (score.words == 0) {
    std::cerr << "itadata_measure: no held-out words in " << argv[1] << "\n";
    return 1;
  }
  if (argc > 3 && std::string(argv[3]) == "-v")
    for (const std::string &miss : score.misses) std::cout << miss << "\n";
  const auto percent = [&](std::size_t n) { return 100.0 * static_cast<double>(n) / static_cast<double>(score.words); };
  std::cout << "held-out words: " << score.words << "; transcription equal: " << score.equal << " ("
            << percent(score.equal) << " %); phones equal: " << score.phonesEqual << " (" << percent(score.phonesEqual)
            << " %)\n";
  return 0;
}
