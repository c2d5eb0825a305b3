// Converts the public Italian lexicon into the finite-state front end's
// Italian data folder: convert_italian LEXICON PHONDEF FOLDER [-dev N]
// (-dev holds 2N more words out: a development part for tuning the letter
// rules and a test part of as many words to measure them).
#include <fstream>
#include <iostream>
#include <sstream>

#include "itadata/italian_kit.h"
#include "itadata/italian_lexicon.h"

int main(int argc, char **argv) {
  const bool development = argc == 6 && std::string(argv[4]) == "-dev";
  if (argc != 4 && !development) {
    std::cerr << "usage: itadata_convert LEXICON PHONDEF FOLDER [-dev N]\n";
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
  HoldOutItalianWords(entries, italianHeldOutWords, heldOut);
  std::vector<anItalianEntry> developmentWords;
  std::vector<anItalianEntry> testWords;
  if (development) {
    HoldOutItalianWords(entries, std::stoul(argv[5]), developmentWords);
    HoldOutItalianWords(entries, std::stoul(argv[5]), testWords);
  }
  const std::size_t numberWords = AddItalianNumberWords(entries);
  std::ostringstream definitions;
  definitions << phondef.rdbuf();
  std::string problem;
  if (!WriteItalianKit(entries, definitions.str(), argv[3], problem)) {
    std::cerr << "itadata_convert: " << problem << "\n";
    return 1;
  }
  std::cout << "itadata_convert: " << entries.size() << " words, " << heldOut.size() << " held out, " << developmentWords.size() << " for development, "
            << testWords.size() << " for test, " << numberWords << " number words joined, " << rejected
            << " lines skipped\n";
  return 0;
}
