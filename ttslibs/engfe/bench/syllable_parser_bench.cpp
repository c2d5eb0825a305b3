// parseWord over 1000 made-up (letters, pronunciation) pairs: most parse,
// one in ten lacks a vowel and fails after trying every alternative.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/morphology/morphological_pronouncer.h"

namespace {

// Makes 1000 pairs of spelling and pronunciation from matching pieces, then times parseWord on one
// pair per iteration. The pairs are built once and kept. Each pass copies its pair into the
// pronouncer's own buffers, which parseWord reads through the positions it is given.
struct aPair {
  std::string letters;
  std::string text;
};

std::vector<aPair> MadeUpPairs() {
  struct aPiece {
    const char* letters;
    const char* phonemes;
  };
  static const aPiece onsets[] = {{"b", "b"},  {"c", "k"},   {"d", "d"},  {"st", "st"}, {"tr", "tr"}, {"sh", "S"},
                                  {"ch", "C"}, {"th", "T"},  {"m", "m"},  {"pl", "pl"}, {"g", "g"},   {"", ""}};
  static const aPiece vowels[] = {{"a", "@"}, {"e", "e"}, {"i", "i"}, {"o", ">"}, {"u", "^"}, {"ea", "E"}, {"ou", "W"}};
  static const aPiece codas[] = {{"", ""}, {"t", "t"}, {"n", "n"}, {"ck", "k"}, {"s", "s"}, {"nd", "nd"}};
  std::mt19937 random(39);
  std::vector<aPair> pairs;
  while (pairs.size() < 1000) {
    aPair pair;
    const int syllables = 1 + static_cast<int>(random() % 4);
    // Marks pairs 9, 19 and so on to 999, 100 in all.
    const bool broken = pairs.size() % 10 == 9;
    for (int s = 0; s < syllables; ++s) {
      // The three draws are separate statements, so their order is fixed and the seed gives the
      // same pairs with any compiler.
      const aPiece& onset = onsets[random() % std::size(onsets)];
      const aPiece& vowel = vowels[random() % std::size(vowels)];
      const aPiece& coda = codas[random() % std::size(codas)];
      pair.letters += std::string(onset.letters) + vowel.letters + coda.letters;
      pair.text += std::string(s == 0 ? "\"" : ".") + onset.phonemes + (broken && s == syllables - 1 ? "" : vowel.phonemes) +
                   coda.phonemes;
    }
    pairs.push_back(pair);
  }
  return pairs;
}

void ParseWord(benchmark::State& state) {
  static const std::vector<aPair> pairs = MadeUpPairs();
  const uint32_t debugFlags = 0;
  aMessageList messages(true);
  aMessageList* list = &messages;
  const anAmericanDictionaries dictionaries;
  aMorphologicalPronouncer pronouncer(debugFlags, list, dictionaries);
  std::size_t next = 0;
  int parsed = 0;
  for (auto _ : state) {
    const aPair& pair = pairs[next++ % pairs.size()];
    // The extra byte is the terminator, which cuts off what a longer word left behind. Four
    // syllables give at most 24 letters.
    std::memcpy(pronouncer.word.letters, pair.letters.c_str(), pair.letters.size() + 1);
    pronouncer.word.length = static_cast<int>(pair.letters.size());
    std::memcpy(pronouncer.pronunciationPointer->text, pair.text.c_str(), pair.text.size() + 1);
    // Asks for the whole word, with letters counted from 1 and the text from 0: "batmen" passes 1,
    // 6, 0 and 8, the stress mark and the full stop being counted in the 8.
    parsed += pronouncer.parseWord(1, pronouncer.word.length, 0, static_cast<int>(pair.text.size()), 0, 0);
  }
  benchmark::DoNotOptimize(parsed);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseWord);

}  // namespace
