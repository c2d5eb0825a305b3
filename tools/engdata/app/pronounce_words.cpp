// pronounce_words KIT_FOLDER [-n] [-l LEXICON TENTH] < WORDS
// For each word (one a line, lower-case letters), what a front end set up
// on the kit says when no dictionary holds it: "word TAB phonemes TAB
// stressed phonemes TAB pronouncer|rules TAB the endings it joined TAB a
// compound's first part". For the benchmarks of words outside the lexicon.
// With "-l", the words are the lexicon's held-out tenth (as the kit built
// with "-t TENTH" left them out) and each line goes on with the lexicon's
// phonemes, stressed phonemes, the letter rules' phonemes and the built
// pronunciation's rating (lower is better; 0 when none was built) and its
// parts ("letters:score:class" joined by "+").
// With "-n", each word is said as the front end says a word of a text that
// it takes for a name: capitalised, tagged a proper noun.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engdata/cmu_lexicon.h"
#include "engdata/kit_front_end.h"
#include "engdata/letter_rules.h"
#include "engfe/endings/endings_table.h"
#include "engfe/module/english_front_end.h"

namespace {

anUnlistedWord Say(engartic &Pronunciation, const std::string &Word, bool AsName) {
  anUnlistedWord said = PronounceUnlisted(Pronunciation, Word, AsName);
  std::cout << Word << '\t' << PlainPhonemes(said.said()) << '\t' << StressedPhonemes(said.said()) << '\t'
            << (said.built.empty() ? "rules" : "pronouncer") << '\t';
  for (uint16_t ending : said.endings) std::cout << '-' << EndingsTable::Entry(ending).spelling;
  std::cout << '\t' << said.compoundFirst;
  return said;
}

}  // namespace

int main(int argc, char **argv) {
  const bool asName = argc > 2 && std::string(argv[2]) == "-n";
  if (asName) {
    for (int i = 2; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
  }
  const bool lexicon = argc == 5 && std::string(argv[2]) == "-l";
  if (argc != 2 && !lexicon) {
    std::cerr << "usage: pronounce_words KIT_FOLDER [-n] [-l LEXICON TENTH] < WORDS\n";
    return 2;
  }
  std::string failure;
  // PRONOUNCE_WORDS_TRACE="-debugflags 0x40000" adds front-end options (the pronouncer's trace).
  std::vector<std::string> options;
  if (const char *more = std::getenv("PRONOUNCE_WORDS_TRACE"); more != nullptr) {
    std::istringstream words(more);
    for (std::string option; words >> option;) options.push_back(option);
  }
  const auto kit = aKitFrontEnd::SetUp(argv[1], failure, options);
  if (kit == nullptr) {
    std::cerr << "pronounce_words: " << failure << '\n';
    return 1;
  }
  engartic &pronunciation = kit->english().pronunciation;
  if (lexicon) {
    std::ifstream in(argv[3], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string tenth = argv[4];
    if (!in || tenth.size() != 1 || tenth[0] < '0' || tenth[0] > '9') {
      std::cerr << "pronounce_words: cannot read " << argv[3] << " or no tenth 0 to 9\n";
      return 1;
    }
    aLineProblems problems;
    const auto words = LetterSoundWords(ParseCmuLexicon(text.str(), argv[3], problems));
    for (size_t i = static_cast<size_t>(tenth[0] - '0'); i < words.size(); i += 10) {
      const anUnlistedWord said = Say(pronunciation, words[i].word, asName);
      std::cout << '\t' << words[i].phonemes << '\t' << words[i].stressed << '\t' << PlainPhonemes(said.rules)
                << '\t' << said.score << '\t' << said.parts << '\n';
    }
    return 0;
  }
  std::string word;
  while (std::getline(std::cin, word)) {
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.empty()) continue;
    Say(pronunciation, word, asName);
    std::cout << '\n';
  }
  return 0;
}
