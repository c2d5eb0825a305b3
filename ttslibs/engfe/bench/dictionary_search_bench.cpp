// findWord over a generated dictionary of 100,000 lines: main-dictionary
// walks and rhyming-list walks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "generated_dictionary.h"
#include "cppbase/message_list.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"

namespace {

// The fixed seed makes the generator's sequence repeat from run to run. Every tenth line also
// gives a search word, 10,000 in all, made of the listed word plus "ing" or "ers", so the searches
// are for words with an ending.
struct aBenchDictionary : aGeneratedDictionary {
  aBenchDictionary() {
    std::mt19937 random(38);
    std::vector<std::string> lines;
    while (lines.size() < 100000) {
      const std::string word = MadeUpWord(random);
      lines.push_back(word + " " + word + "/n");
      if (lines.size() % 10 == 0) words.push_back(word + (random() % 2 != 0 ? "ing" : "ers"));
    }
    build(std::move(lines));
  }
};

const aBenchDictionary& Dictionary() {
  // Built at the first call and then shared. The benchmarks call this before their loops, so the
  // building is not timed.
  static const aBenchDictionary dictionary;
  return dictionary;
}

void FindWord(benchmark::State& state, bool rhyme) {
  const aBenchDictionary& d = Dictionary();
  const uint32_t debugFlags = 0;
  aMessageList messages(true);
  aMessageList* list = &messages;
  aMorphologicalPronouncer pronouncer(debugFlags, list, d.dictionaries);
  pronouncer.useRhymeStarts(d.starts);
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& word = d.words[next++ % d.words.size()];
    aPronouncerWord& w = pronouncer.word;
    // strncpy fills the rest of its range with zeros, so no letters of a longer word before
    // remain.
    std::strncpy(w.letters, word.c_str(), pronouncer::wordSize);
    w.length = w.stemLength = static_cast<int>(std::strlen(w.letters));
    w.pluralBit = w.letters[w.length - 1] == 's' ? 0x200 : 0;
    // A final s is left out of the length and passed as the plural bit instead: a word in "ers" is
    // searched as one in "er".
    w.ownEnding = FindWordEnding(w.letters, w.length - (w.pluralBit != 0 ? 1 : 0), w.pluralBit);
    w.rhymeMode = rhyme;
    pronouncer.findWord(w.letters, w.stemLength);
    benchmark::DoNotOptimize(pronouncer.found[slotS].length);
  }
}

void BM_FindWordMainDictionary(benchmark::State& state) { FindWord(state, false); }
void BM_FindWordRhymingLists(benchmark::State& state) { FindWord(state, true); }
BENCHMARK(BM_FindWordMainDictionary);
BENCHMARK(BM_FindWordRhymingLists);

void BM_FindWordEnding(benchmark::State& state) {
  const aBenchDictionary& d = Dictionary();
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& word = d.words[next++ % d.words.size()];
    // Passes the full length and no plural bit, so here a word in "ers" is looked up with its s,
    // unlike in FindWord.
    benchmark::DoNotOptimize(FindWordEnding(word.c_str(), static_cast<int>(word.size()), 0));
  }
}
BENCHMARK(BM_FindWordEnding);

}  // namespace
