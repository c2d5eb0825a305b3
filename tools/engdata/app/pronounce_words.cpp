// pronounce_words KIT_FOLDER < WORDS
// For each word (one a line, lower-case letters), what a front end set up
// on the kit says when no dictionary holds it: "word TAB phonemes TAB
// stressed phonemes TAB pronouncer|rules TAB the endings it joined". For
// the benchmarks of words outside the lexicon.
#include <iostream>
#include <string>

#include "engdata/kit_front_end.h"
#include "engdata/letter_rules.h"
#include "engfe/endings/endings_table.h"
#include "engfe/module/english_front_end.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: pronounce_words KIT_FOLDER < WORDS\n";
    return 2;
  }
  std::string failure;
  const auto kit = aKitFrontEnd::SetUp(argv[1], failure);
  if (kit == nullptr) {
    std::cerr << "pronounce_words: " << failure << '\n';
    return 1;
  }
  std::string word;
  while (std::getline(std::cin, word)) {
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.empty()) continue;
    const anUnlistedWord said = PronounceUnlisted(kit->english().pronunciation, word);
    std::cout << word << '\t' << PlainPhonemes(said.said()) << '\t' << StressedPhonemes(said.said()) << '\t'
              << (said.built.empty() ? "rules" : "pronouncer") << '\t';
    for (uint16_t ending : said.endings) std::cout << '-' << EndingsTable::Entry(ending).spelling;
    std::cout << '\n';
  }
  return 0;
}
