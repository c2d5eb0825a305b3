// Look-ups in a merged auxiliary dictionary of 100,000 generated entries.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_front_end.h"

namespace {

// Times has() on a front end whose auxiliary dictionary is generated text, loaded on the first
// call of Dictionary() and kept for later runs. The benchmark picks its words beforehand, so that
// the loop holds little but the look-ups, and it changes both word and tag on each pass.
constexpr int entryCount = 100000;

// The i-th generated word: letters only, all distinct.
std::string Word(int i) {
  std::string word = "w";
  // Writes i in base 26, lowest digit first: 0 gives "wa", 26 "wab" and 27 "wbb". The size test
  // lets 0 have its one digit.
  for (int n = i; n > 0 || word.size() == 1; n /= 26) word += static_cast<char>('a' + n % 26);
  return word;
}

// The generated dictionary, with a tagged line for every tenth word.
std::string GeneratedDictionary() {
  std::string dictionary;
  for (int i = 0; i < entryCount; ++i) {
    dictionary += Word(i) + "  pap\n";
    if (i % 10 == 0) dictionary += Word(i) + "$v  pa\n";
  }
  return dictionary;
}

aBenchFrontEnd& Dictionary() {
  static aBenchFrontEnd dictionary(
      "engfe_bench", {{"xengusg.phondef",
                       "LANG \"AmericanEnglish\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS\n"
                       "NONPHON . SYLLEND\nPHON * SILENCE, \"\", 3.0, 0.0\nPHON a VOWEL|LOW, \"\", 1.0, 0.0\n"
                       "PHON p CONSONANT|STOP|LABIAL, \"\", 1.0, 0.0\n"},
                      {"lengusg.speak.m", std::string(4, '\0')},
                      {"xengusg.cache", GeneratedDictionary()}});
  return dictionary;
}

void BM_AuxiliaryDictionaryHas(benchmark::State& state) {
  engauxdc& dictionaries = Dictionary().frontEnd().auxiliaryDictionaries;
  std::vector<std::string> words;
  // 7919 and 100,000 share no factor, so the 1024 words are all different.
  for (int i = 0; i < 1024; ++i) words.push_back(Word((i * 7919) % entryCount));
  words.push_back("absent");
  std::string pronunciation;
  std::size_t next = 0;
  const char tags[] = {'v', NoLLCTag, 'n'};
  for (auto _ : state) {
    // With 1025 words and 3 tags, each word meets each tag within 3075 passes.
    const std::string& word = words[next % words.size()];
    benchmark::DoNotOptimize(dictionaries.has(word, tags[next % 3], pronunciation));
    ++next;
  }
}
BENCHMARK(BM_AuxiliaryDictionaryHas);

}  // namespace
