// learn_letter_rules LEXICON [-t TENTH] [-w HELD_OUT_FILE]
// Learns the kit's letter rules alone, leaving the tenth TENTH (default 9)
// of the lexicon's words out, and prints their figures on it with the
// learner's time: for tuning the learner on a development tenth without
// converting the whole kit. -w writes the held-out words, "word TAB
// phonemes TAB phonemes with the stress", to look at what a kit says.
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engdata/english_kit.h"

int main(int argc, char **argv) {
  if (argc < 2) {
    std::cerr << "usage: learn_letter_rules LEXICON [-t TENTH] [-w HELD_OUT_FILE]\n";
    return 2;
  }
  size_t tenth = 9;
  std::string heldOutName;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "-t" && value.size() == 1 && value[0] >= '0' && value[0] <= '9') {
      tenth = static_cast<size_t>(value[0] - '0');
    } else if (flag == "-w") {
      heldOutName = value;
    } else {
      std::cerr << "learn_letter_rules: unknown option " << flag << ' ' << value << '\n';
      return 2;
    }
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  aLineProblems problems;
  const auto lexicon = ParseCmuLexicon(text, argv[1], problems);
  if (lexicon.empty()) {
    std::cerr << "learn_letter_rules: no usable entries in " << argv[1] << '\n';
    return 1;
  }
  std::vector<aLetterSoundWord> heldOut;
  std::string notes;
  const auto start = std::chrono::steady_clock::now();
  SpeakMEntries(lexicon, heldOut, tenth, notes);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << notes << "learned in " << seconds << " s\n";
  if (!heldOutName.empty()) {
    std::ofstream out(heldOutName);
    for (const aLetterSoundWord &word : heldOut) out << word.word << '\t' << word.phonemes << '\t' << word.stressed << '\n';
    if (!out) {
      std::cerr << "learn_letter_rules: cannot write " << heldOutName << '\n';
      return 1;
    }
  }
  return 0;
}
