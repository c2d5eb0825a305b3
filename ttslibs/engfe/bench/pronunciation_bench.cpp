// The pronunciation step over a sentence of words that the letter-to-sound
// rules pronounce: cascade, fix-up, phonemes, syllables, context variants.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bench_front_end.h"
#include "engfe/pronounce/speakm_table.h"
#include "engfe/pronounce/talvobet.h"

namespace {

// Every Talvobet symbol, the context variants and the marks.
std::string PhonemeDefinitions() {
  // Defines by hand the marks, the silence and the one variant that is a vowel; the loops below
  // add the rest.
  std::string text =
      "LANG \"AmericanEnglish\"\nNONPHON # BOUNDARY\nNONPHON \" PRIMSTRESS\nNONPHON . SECSTRESS\n"
      "NONPHON , TERSTRESS\nNONPHON - SYLLEND\nPHON * SILENCE, \"\", 3.0, 0.0\n"
      "PHON 4 VOWEL, \"\", 1.0, 0.0\n";
  for (const char variant : {'1', '2', '9', 'L'})
    text += std::string("PHON ") + variant + " CONSONANT, \"\", 1.0, 0.0\n";
  // Runs over the printable ASCII characters after the space. Those without a symbol are passed
  // over, and so is '*', which already has its SILENCE line above.
  for (int c = 33; c < 127; ++c) {
    const aTalvobetSymbol* symbol = TalvobetSymbol(static_cast<char>(c));
    if (symbol == nullptr || c == '*') continue;
    // The class settles the shape of the line: a vowel c would give PHON c VOWEL with an empty
    // string and two numbers, while a symbol of class other gives a bare NONPHON line.
    text += symbol->syllableClass == talvobetOther ? "NONPHON " : "PHON ";
    text += static_cast<char>(c);
    text += symbol->syllableClass == talvobetVowel       ? " VOWEL, \"\", 1.0, 0.0\n"
            : symbol->syllableClass == talvobetConsonant ? " CONSONANT, \"\", 1.0, 0.0\n"
                                                         : "\n";
  }
  return text;
}

// One rule per letter (and per mark the letter passes leave).
std::vector<std::pair<std::string, std::string>> Rules() {
  // Several letters may share a code: c, k and q all give 0x2E.
  const std::pair<char, char> sounds[] = {
      {'a', 0x05}, {'b', 0x1D}, {'c', 0x2E}, {'d', 0x1E}, {'e', 0x04}, {'f', 0x36}, {'g', 0x1F}, {'h', 0x2B},
      {'i', 0x03}, {'j', 0x2F}, {'k', 0x2E}, {'l', 0x13}, {'m', 0x16}, {'n', 0x17}, {'o', 0x06}, {'p', 0x2C},
      {'q', 0x2E}, {'r', 0x12}, {'s', 0x29}, {'t', 0x21}, {'u', 0x0B}, {'v', 0x23}, {'w', 0x14}, {'x', 0x29},
      {'y', 0x15}, {'z', 0x25}, {'A', 0x10}, {'E', 0x02}, {'I', 0x0E}, {'O', 0x0A}, {'U', 0x08}, {'Y', 0x0E},
      {'S', 0x25}, {'T', 0x24}, {'H', 0x48}, {'|', 0x20}, {'\'', 0x20}};
  // These two rules have an empty right side; each of the others yields a single byte.
  std::vector<std::pair<std::string, std::string>> rules = {{"%", ""}, {"%#", ""}};
  for (const auto& [letter, sound] : sounds) rules.push_back({std::string("%") + letter, std::string(1, sound)});
  // Puts the rules in byte order of their left sides: "%" comes first, then "%#", the capitals,
  // the small letters and "%|".
  std::sort(rules.begin(), rules.end());
  return rules;
}

void BM_PronounceSentence(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the number
  // of iterations, and the three files need to be loaded just once.
  static aBenchFrontEnd rules("engfe_pron_bench", {{"xengusg.phondef", PhonemeDefinitions()},
                                                    {"lengusg.speak.m", EncodeSpeakMFile(Rules())},
                                                    {"xengusg.cache", "the  D&\n"}});
  anEnglishFrontEnd& frontEnd = rules.frontEnd();
  const char* const words[] = {"the",     "national", "walking",   "graphic", "boats",   "carefully",
                               "rose",    "bathe",    "stations",  "quietly", "the",     "elephant",
                               "remarks", "tables",   "beautiful", "rhythm",  "strength", "Smith"};
  aMessageList messages(true);
  frontEnd.messageListField = &messages;
  for (auto _ : state) {
    engfecds& stores = frontEnd.stores;
    // The sentence is built from these stores, so each pass resets them and makes its words anew;
    // first and previous therefore start at null and no pointer from the last pass is used again.
    // The building is part of the time measured.
    stores.reset();
    aCDSWord* previous = nullptr;
    aCDSWord* first = nullptr;
    for (const char* text : words) {
      aCDSWord* word = stores.newVedorWord();
      word->orthography = engctree::newString(stores, text, 0);
      word->fpart = K_NN;
      // The only link set between the words, so the chain must be complete before its first word
      // is handed to pronounce.
      if (previous != nullptr) previous->rnext = word;
      if (first == nullptr) first = word;
      previous = word;
    }
    frontEnd.pronunciation.pronounce(first);
    benchmark::DoNotOptimize(stores.phonemeStore.count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(words)));
  // Lets go of the local message list before it is destroyed.
  frontEnd.messageListField = nullptr;
}
BENCHMARK(BM_PronounceSentence);

}  // namespace
