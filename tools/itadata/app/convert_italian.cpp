// Converts the public Italian lexicon into the finite-state front end's
// Italian data folder: convert_italian LEXICON PHONDEF FOLDER.
#include <fstream>
#include <iostream>
#include <sstream>

#include "itadata/italian_kit.h"
#include "itadata/italian_lexicon.h"

int main(int argc, char **argv) {
  if (argc != 4) {
    std::cerr << "usage: itadata_convert LEXICON PHONDEF FOLDER\n";
    return 2;
  }
  std::ifstream lexicon(argv[1], std::ios::binary);
  std::ifstream phondef(argv[2], std::ios::binary);
  if (!lexicon || !phondef) {
    std::cerr << "itadata_convert: cannot read " << (lexicon ? argv[2] : argv[1]) << "\n";
    return 1;
  }
  std::size_t rejected = 0;
  std::vector<anItalianEntry> entries = ReadItalianLexicon(lexicon, rejected);
  std::vector<anItalianEntry> heldOut;
  HoldOutItalianWords(entries, 200, heldOut);
  const std::size_t numberWords = AddItalianNumberWords(entries);
  std::ostringstream definitions;
  definitions << phondef.rdbuf();
  std::string problem;
  if (!WriteItalianKit(entries, definitions.str(), argv[3], problem)) {
    std::cerr << "itadata_convert: " << problem << "\n";
    return 1;
  }
  std::cout << "itadata_convert: " << entries.size() << " words, " << heldOut.size() << " held out, " << numberWords << " number words joined, " << rejected
            << " lines skipped\n";
  return 0;
}
