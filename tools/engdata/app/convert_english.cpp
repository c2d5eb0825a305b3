// convert_english LEXICON TAGGER_LEXICON TRIGRAMS FOLDER [-p PHONDEF] [-r RULES] [-a ADDENDA] [-t TENTH] [NOTICE...]
// Writes the American data kit into FOLDER; reports every source line it
// left out; fails when a written file does not read back or, given the
// phoneme definitions, when a front end does not set up on the kit.
// "-t TENTH" (0 to 9) measures on another tenth of the lexicon's words than
// the build's (9).
#include <fstream>
#include <iostream>
#include <sstream>

#include "engdata/english_kit.h"

namespace {

bool ReadFile(const char *Path, std::string &Bytes) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Bytes = text.str();
  return static_cast<bool>(in);
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 5) {
    std::cerr << "usage: convert_english LEXICON TAGGER_LEXICON TRIGRAMS FOLDER [-p PHONDEF] [-r RULES] [-a ADDENDA] [-t TENTH] [NOTICE...]\n";
    return 2;
  }
  anEnglishKitSources sources;
  sources.lexiconName = argv[1];
  sources.taggerLexiconName = argv[2];
  sources.trigramsName = argv[3];
  for (int i = 1; i <= 3; ++i) {
    std::string &bytes = i == 1 ? sources.lexicon : i == 2 ? sources.taggerLexicon : sources.trigrams;
    if (!ReadFile(argv[i], bytes)) {
      std::cerr << "convert_english: cannot read " << argv[i] << '\n';
      return 1;
    }
  }
  int next = 5;
  // "-p PHONDEF", "-r RULES" and "-a ADDENDA", in this order, each optional.
  const std::pair<const char *, std::string *> options[] = {
      {"-p", &sources.phonemeDefinitions}, {"-r", &sources.patternRules}, {"-a", &sources.lexiconAddenda}};
  for (const auto &[flag, bytes] : options) {
    if (next + 1 >= argc || std::string(argv[next]) != flag) continue;
    if (bytes == &sources.patternRules) sources.patternRulesName = argv[next + 1];
    if (!ReadFile(argv[next + 1], *bytes)) {
      std::cerr << "convert_english: cannot read " << argv[next + 1] << '\n';
      return 1;
    }
    next += 2;
  }
  if (next + 1 < argc && std::string(argv[next]) == "-t") {
    const std::string tenth = argv[next + 1];
    if (tenth.size() != 1 || tenth[0] < '0' || tenth[0] > '9') {
      std::cerr << "convert_english: -t takes a tenth from 0 to 9\n";
      return 2;
    }
    sources.heldOutTenth = static_cast<size_t>(tenth[0] - '0');
    next += 2;
  }
  for (int i = next; i < argc; ++i) {
    std::string notice;
    if (!ReadFile(argv[i], notice)) {
      std::cerr << "convert_english: cannot read " << argv[i] << '\n';
      return 1;
    }
    sources.notice += "\n" + std::string(argv[i]) + ":\n" + notice;
  }
  aLineProblems problems;
  std::string failure;
  std::string notes;
  const bool written = WriteEnglishKit(sources, argv[4], problems, failure, &notes);
  std::cout << notes;
  for (const aLineProblem &problem : problems) std::cerr << LineProblemImage(problem) << '\n';
  if (!written) {
    std::cerr << "convert_english: " << failure << '\n';
    return 1;
  }
  return 0;
}
