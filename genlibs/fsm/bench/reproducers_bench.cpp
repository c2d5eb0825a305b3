// Growth of composition and best path on the machines that were once
// quadratic: a chain composed with a one-state identity, and a lexicon of
// dictionary size (the installed CMU dictionary when there is one) composed
// with a phone identity, then searched for its best path.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/reproducer_machines.h"
#include "fsm/fsmalgorithms.h"

namespace {

constexpr char cmuDictionary[] = "/usr/share/festival/dicts/cmu/cmudict-0.4.out";

// Entries look like ("word" pos (((k eh m) 1) ((b ax l) 0))); phones are
// numbered in order of first use.
std::vector<aLexiconWord> DictionaryWords() {
  std::ifstream in(cmuDictionary);
  std::vector<aLexiconWord> words;
  std::map<std::string, int32_t> phoneNumbers;
  std::string line;
  while (std::getline(in, line)) {
    const size_t open = line.find("(\"");
    const size_t close = line.find('"', open + 2);
    const size_t phones = line.find("(((");
    if (open == std::string::npos || close == std::string::npos || phones == std::string::npos) continue;
    aLexiconWord word;
    for (size_t i = open + 2; i < close; ++i) {
      const char c = line[i];
      word.letters.push_back(c >= 'a' && c <= 'z' ? c - 'a' + 1 : 27);
    }
    std::string name;
    for (size_t i = phones; i < line.size(); ++i) {
      const char c = line[i];
      if (c >= 'a' && c <= 'z') {
        name += c;
        continue;
      }
      if (!name.empty()) {
        const auto [at, added] = phoneNumbers.emplace(name, static_cast<int32_t>(phoneNumbers.size()));
        word.phones.push_back(phoneBase + at->second % phoneCount);
        name.clear();
      }
    }
    if (!word.letters.empty() && !word.phones.empty()) words.push_back(std::move(word));
  }
  return words.empty() ? SyntheticWords(106000) : words;
}

void BM_ChainCompose(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* chain = MakeChain(static_cast<int32_t>(state.range(0)), &status);
  FSM* identity = MakeIdentity(1, 26, &status);
  for (auto _ : state) {
    FSM* composed = FSMCompose(chain, identity, 0, &status);
    benchmark::DoNotOptimize(composed);
    FSMFree(composed, &status);
  }
  state.SetComplexityN(state.range(0));
  FSMFree(identity, &status);
  FSMFree(chain, &status);
  std::free(status.message);
}
BENCHMARK(BM_ChainCompose)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ChainBestPath(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* chain = MakeChain(static_cast<int32_t>(state.range(0)), &status);
  for (auto _ : state) {
    FSM* best = FSMBestPath(chain, &status);
    benchmark::DoNotOptimize(best);
    FSMFree(best, &status);
  }
  state.SetComplexityN(state.range(0));
  FSMFree(chain, &status);
  std::free(status.message);
}
BENCHMARK(BM_ChainBestPath)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

struct aLexiconPair {
  FSM* lexicon;
  FSM* phones;
};

const aLexiconPair& Lexicon() {
  static const aLexiconPair pair = [] {
    FSMStatus status{nullptr, 0, 0};
    aLexiconPair made{MakeLexicon(DictionaryWords(), &status),
                      MakeIdentity(phoneBase, phoneBase + phoneCount - 1, &status)};
    std::free(status.message);
    return made;
  }();
  return pair;
}

void BM_LexiconCompose(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  const aLexiconPair& lexicon = Lexicon();
  for (auto _ : state) {
    FSM* composed = FSMCompose(lexicon.lexicon, lexicon.phones, 0, &status);
    benchmark::DoNotOptimize(composed);
    FSMFree(composed, &status);
  }
  state.counters["states"] = lexicon.lexicon->cls->numstates(lexicon.lexicon, &status);
  std::free(status.message);
}
BENCHMARK(BM_LexiconCompose)->Unit(benchmark::kMillisecond);

void BM_ComposedLexiconBestPath(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  const aLexiconPair& lexicon = Lexicon();
  FSM* composed = FSMCompose(lexicon.lexicon, lexicon.phones, 0, &status);
  for (auto _ : state) {
    FSM* best = FSMBestPath(composed, &status);
    benchmark::DoNotOptimize(best);
    FSMFree(best, &status);
  }
  FSMFree(composed, &status);
  std::free(status.message);
}
BENCHMARK(BM_ComposedLexiconBestPath)->Unit(benchmark::kMillisecond);

}  // namespace
