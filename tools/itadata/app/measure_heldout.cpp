// How well the phonetic model of a generated Italian kit says the words the
// converter held out of it:
// itadata_measure LEXICON L2P-MACHINE [-v] [-dev N | -test N].
// Prints the share of words whose transcription equals the lexicon's, and
// the same without stress and syllable marks; -v lists the misses; -dev
// and -test score the development or test part of a kit converted with
// -dev N instead.
#include <iostream>
#include <string>

#include "itadata/italian_held_out.h"
#include "itadata/italian_kit.h"
#include "itadata/italian_pronounce.h"
#include "ovfsl/fsm.h"

int main(int argc, char **argv) {
  if (argc < 3) {
    std::cerr << "usage: itadata_measure LEXICON L2P-MACHINE [-v] [-dev N | -test N]\n";
    return 2;
  }
  bool verbose = false;
  std::size_t development = 0;
  bool test = false;
  for (int a = 3; a < argc; ++a) {
    const std::string option = argv[a];
    if (option == "-v") verbose = true;
    else if ((option == "-dev" || option == "-test") && a + 1 < argc) {
      test = option == "-test";
      development = std::stoul(argv[++a]);
    }
  }
  const std::unique_ptr<anFSM> model = ReadItalianMachine(argv[2]);
  if (model == nullptr) {
    std::cerr << "itadata_measure: cannot read " << argv[2] << "\n";
    return 1;
  }
  const aHeldOutScore score = ScoreHeldOutWords(argv[1], *model, italianHeldOutWords, development, test);
  if (score.words == 0) {
    std::cerr << "itadata_measure: no held-out words in " << argv[1] << "\n";
    return 1;
  }
  if (verbose)
    for (const std::string &miss : score.misses) std::cout << miss << "\n";
  const auto percent = [&](std::size_t n) { return 100.0 * static_cast<double>(n) / static_cast<double>(score.words); };
  std::cout << "held-out words: " << score.words << "; transcription equal: " << score.equal << " ("
            << percent(score.equal) << " %); phones equal: " << score.phonesEqual << " (" << percent(score.phonesEqual)
            << " %)\n";
  return 0;
}
