// A generated lexicon as a letter-to-phone transducer (a trie of about
// 100,000 words): loading, trimming and arc sorting.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fsm/fsmbasic.h"
#include "fsm/fsmload.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"

namespace {

FSM* MakeLexicon(FSMStatus* status) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> letter(1, 26), length(2, 9);
  FSM* fsm = FSMNew(FSMTrans, &FSMBasicClass, status);
  fsm->cls->addstates(fsm, 1, status);
  // children[state][letter - 1]: the trie's next state, 0 for none.
  std::vector<std::array<int32_t, 26>> children(1);
  for (int word = 0; word < 100000; ++word) {
    int32_t state = 0;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      const int c = letter(random);
      int32_t child = children[static_cast<size_t>(state)][static_cast<size_t>(c - 1)];
      if (child == 0) {
        child = fsm->cls->addstates(fsm, 1, status);
        children[static_cast<size_t>(state)][static_cast<size_t>(c - 1)] = child;
        children.emplace_back();
        const FSMArc arc{c, 100 + (c * 7) % 40, 0.0f, child};
        fsm->cls->addarcs(fsm, state, &arc, 1, status);
      }
      state = child;
    }
    fsm->cls->setfinal(fsm, state, 0.0f, status);
  }
  return fsm;
}

const std::string& LexiconFile() {
  static const std::string path = [] {
    const std::string name = "/tmp/fsm_bench_lexicon_" + std::to_string(getpid()) + ".fsm";
    FSMStatus status{nullptr, 0, 0};
    FSM* fsm = MakeLexicon(&status);
    std::FILE* file = std::fopen(name.c_str(), "wb");
    std::fwrite("FSM\n", 1, 4, file);
    FSMWriteInt(file, 2);
    fsm->cls->write(file, fsm, &status);
    std::fclose(file);
    FSMFree(fsm, &status);
    static char removed[256];
    std::snprintf(removed, sizeof removed, "%s", name.c_str());
    std::atexit([] { std::remove(removed); });
    return name;
  }();
  return path;
}

void BM_Load(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  const aString path(LexiconFile().c_str());  // made before timing
  for (auto _ : state) {
    FSM* fsm = FSMLoad(path, &status);
    benchmark::DoNotOptimize(fsm);
    FSMFree(fsm, &status);
  }
  std::free(status.message);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Connect(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* fsm = FSMLoad(aString(LexiconFile().c_str()), &status);
  for (auto _ : state) {
    FSM* trimmed = FSMConnect(fsm, 0, &status);
    benchmark::DoNotOptimize(trimmed);
    FSMFree(trimmed, &status);
  }
  FSMFree(fsm, &status);
  std::free(status.message);
}
BENCHMARK(BM_Connect)->Unit(benchmark::kMillisecond);

void BM_ArcSort(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* fsm = FSMLoad(aString(LexiconFile().c_str()), &status);
  for (auto _ : state) {
    FSM* sorted = FSMArcSort(fsm, FSMCompareOutputFirst, 0, &status);
    benchmark::DoNotOptimize(sorted);
    FSMFree(sorted, &status);
  }
  FSMFree(fsm, &status);
  std::free(status.message);
}
BENCHMARK(BM_ArcSort)->Unit(benchmark::kMillisecond);

}  // namespace
