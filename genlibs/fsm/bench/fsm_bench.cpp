// A generated lexicon as a letter-to-phone transducer (a trie of about
// 100,000 words): loading, trimming and arc sorting.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../tests/reproducer_machines.h"
#include "../tests/rifsm_writer.h"
#include "fsm/cfsmrind.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmpacked.h"
#include "fsm/fsmload.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmstates.h"
#include "oslayer/os_thread.h"

namespace {

// Grows the trie word by word: each letter follows the arc that is there or adds a state and an
// arc, so words with a common beginning share states. The fixed seed gives the same words on every
// run with the same standard library.
FSM* MakeLexicon(FSMStatus* status) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> letter(1, 26), length(2, 9);
  FSM* fsm = FSMNew(FSMTrans, &FSMBasicClass, status);
  fsm->cls->addstates(fsm, 1, status);
  // children[state][letter - 1]: the trie's next state, 0 for none.
  std::vector<std::array<int32_t, 26>> children(1);
  // The same word may be drawn twice; it then adds no state and only marks its last state final
  // again.
  for (int word = 0; word < 100000; ++word) {
    int32_t state = 0;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      const int c = letter(random);
      int32_t child = children[static_cast<size_t>(state)][static_cast<size_t>(c - 1)];
      // 0 can mean "none" because the root is state 0 and no arc of a trie leads back to it.
      if (child == 0) {
        child = fsm->cls->addstates(fsm, 1, status);
        children[static_cast<size_t>(state)][static_cast<size_t>(c - 1)] = child;
        // Keeps one row for each state, so that a state's number is also its index here. The child
        // is entered before this call, and by index, since growing the vector may move the rows.
        children.emplace_back();
        // The output label depends on the letter alone: letter 1 gives 107, letter 6 gives 100 +
        // 42 % 40 = 102. As 7 and 40 have no common factor, the 26 letters get 26 different
        // outputs, and no two arcs of a state share one.
        const FSMArc arc{c, 100 + (c * 7) % 40, 0.0f, child};
        fsm->cls->addarcs(fsm, state, &arc, 1, status);
      }
      state = child;
    }
    // A word that begins a longer one ends at an inner state, so final states may have arcs too.
    fsm->cls->setfinal(fsm, state, 0.0f, status);
  }
  return fsm;
}

// Builds and writes the machine on the first call; later calls only return the path. The process
// number in the name keeps runs at the same time apart, and the file is removed at normal exit.
const std::string& LexiconFile() {
  static const std::string path = [] {
    const std::string name = "/tmp/fsm_bench_lexicon_" + std::to_string(getpid()) + ".fsm";
    FSMStatus status{nullptr, 0, 0};
    FSM* fsm = MakeLexicon(&status);
    WriteMachine(name.c_str(), fsm, &status);
    FSMFree(fsm, &status);
    // atexit takes a plain function, so the lambda can capture nothing and needs the name in
    // static storage. The string path would not do: its construction ends after the handler is
    // registered, so it is destroyed before the handler runs.
    static char removed[256];
    std::snprintf(removed, sizeof removed, "%s", name.c_str());
    std::atexit([] { std::remove(removed); });
    return name;
  }();
  return path;
}

// Freeing the machine is inside the loop, so its time is part of the figure, as in the benchmarks
// below; otherwise the machines would pile up over the iterations.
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

// The loaded machine is the input of every iteration, so it is made once before the loop and freed
// after it; only the trimmed result is freed inside.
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

// MakeLexicon adds a state's arcs in the order in which the words bring them up, not by label,
// which gives the sort something to do.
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

// ---- arcs per second through the stored forms ----

// The lexicon as a row-indexed file (next states only, no costs).
const std::string& RowIndexedLexicon() {
  static const std::string path = [] {
    FSMStatus status{nullptr, 0, 0};
    FSM* fsm = FSMLoad(aString(LexiconFile().c_str()), &status);
    aRiFsmFile ri;
    ri.type = 1;
    const int32_t n = fsm->cls->numstates(fsm, &status);
    ri.rows.resize(static_cast<size_t>(n));
    for (int32_t s = 0; s < n; ++s) {
      const FSMArc* arcs = nullptr;
      const int32_t count = fsm->cls->arcs(fsm, s, &arcs, &status);
      for (int32_t i = 0; i < count; ++i)
        ri.rows[static_cast<size_t>(s)].push_back(aRiArc{static_cast<uint32_t>(arcs[i].ilabel),
                                                         static_cast<uint32_t>(arcs[i].olabel),
                                                         static_cast<uint32_t>(arcs[i].nextstate)});
      // The file's finals are bare state numbers with no place for a cost, so only states of final
      // cost 0 are taken; MakeLexicon gives its word ends just that cost.
      if (fsm->cls->final(fsm, s, &status) == 0.0) ri.finals.push_back(s);
    }
    // The arcs were read through a pointer that the machine handed out, so it may go only now that
    // the rows hold copies.
    FSMFree(fsm, &status);
    const std::string name = "/tmp/fsm_bench_rifsm_" + std::to_string(getpid()) + ".fsm";
    const std::vector<unsigned char> bytes = ri.bytes();
    std::FILE* file = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    static char removed[256];
    std::snprintf(removed, sizeof removed, "%s", name.c_str());
    std::atexit([] { std::remove(removed); });
    return name;
  }();
  return path;
}

// Visits each arc of each state through the class's iterator and returns their number, which the
// caller reports as items processed.
int64_t WalkAllArcs(FSM* fsm, FSMStatus* status) {
  int64_t arcs = 0;
  const int32_t n = fsm->cls->numstates(fsm, status);
  for (int32_t s = 0; s < n; ++s) {
    FSMArcIterator it = fsm->cls->arcsopen(fsm, s, status);
    // The end is marked by the address of FSMEndOfArcs, not by a null pointer, so the comparison
    // is of pointers and not of arc contents.
    for (const FSMArc* arc = FSMArcNext(&it, status); arc != &FSMEndOfArcs; arc = FSMArcNext(&it, status)) {
      benchmark::DoNotOptimize(arc->nextstate);
      ++arcs;
    }
    FSMArcClose(&it, status);
  }
  return arcs;
}

void BM_PackedArcs(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* basic = FSMLoad(aString(LexiconFile().c_str()), &status);
  // The copy is made by the class of the result, not by that of the source. The source is freed
  // before the loop, so the walk sees the packed form alone.
  FSM* packed = FSMPackedClass.copy(basic, &FSMPackedClass, &status);
  FSMFree(basic, &status);
  int64_t arcs = 0;
  for (auto _ : state) arcs += WalkAllArcs(packed, &status);
  state.SetItemsProcessed(arcs);
  FSMFree(packed, &status);
  std::free(status.message);
}
BENCHMARK(BM_PackedArcs)->Unit(benchmark::kMillisecond);

// One row-indexed machine per mode, shared by the benchmark's threads and
// kept to the end of the process (a thread may still be leaving it).
FSM* sharedMachines[2] = {nullptr, nullptr};

// Times whole passes over the arcs with the cache off or on, with one thread or four on the same
// machine.
void BM_RowIndexedArcs(benchmark::State& state) {
  const bool cache = state.range(0) != 0;
  FSMStatus status{nullptr, 0, 0};
  FSM*& sharedRowIndexed = sharedMachines[cache ? 1 : 0];
  // Thread 0 loads, and only if an earlier run of this mode has not. The other threads stop at the
  // first condition and so do not read the pointer while it may be being written.
  if (state.thread_index() == 0 && sharedRowIndexed == nullptr) {
    unsigned char isRi = 0;
    sharedRowIndexed = FSMSuperLoad(aString(RowIndexedLexicon().c_str()), cache ? 1 : 0, 0, &isRi, &status);
  }
  // Every thread waits for the load at the start of the timed loop.
  int64_t arcs = 0;
  // Registration has to wait until the loop has started, since only then is the machine sure to be
  // loaded. The flag limits it to a thread's first iteration.
  bool registered = false;
  for (auto _ : state) {
    if (!registered) {
      if (aPerThreadArcListArray* array = RiFSMPerThreadArcListArray(sharedRowIndexed))
        array->addThread(CurrentThreadId());
      registered = true;
    }
    const int32_t n = sharedRowIndexed->cls->numstates(sharedRowIndexed, &status);
    for (int32_t s = 0; s < n; ++s) {
      const FSMArc* list = nullptr;
      // arcs returns the number of arcs and sets list to them, so a pass adds up counts without
      // touching single arcs, unlike WalkAllArcs.
      arcs += sharedRowIndexed->cls->arcs(sharedRowIndexed, s, &list, &status);
      benchmark::DoNotOptimize(list);
    }
  }
  state.SetItemsProcessed(arcs);
  // Each thread takes out its own entry after its loop; the machine stays for later runs.
  if (aPerThreadArcListArray* array = RiFSMPerThreadArcListArray(sharedRowIndexed))
    array->deleteThread(CurrentThreadId());
  std::free(status.message);
}
BENCHMARK(BM_RowIndexedArcs)->ArgName("cache")->Arg(0)->Arg(1)->Threads(1)->Threads(4)->Unit(benchmark::kMillisecond);

// ---- algorithms ----

// A text lattice: the letters of one word of the lexicon, found by walking
// its arcs from the start to a final state.
FSM* MakeLattice(FSM* lexicon, uint32_t seed, FSMStatus* status) {
  // The seed decides the path, so a given lexicon and seed give the same lattice again with the
  // same standard library.
  std::mt19937 random(seed);
  FSM* fsm = FSMNew(FSMAccep, &FSMBasicClass, status);
  int32_t state = fsm->cls->addstates(fsm, 1, status);
  int32_t at = lexicon->cls->start(lexicon, status);
  do {
    const FSMArc* arcs = nullptr;
    const int32_t count = lexicon->cls->arcs(lexicon, at, &arcs, status);
    // In MakeLexicon's trie a state without arcs ends a word, so the loop's condition stops there
    // first. This test keeps the distribution below from the empty range 0 to -1 when the start
    // itself has no arcs.
    if (count == 0) break;
    const FSMArc& taken = arcs[std::uniform_int_distribution<int32_t>(0, count - 1)(random)];
    const int32_t next = fsm->cls->addstates(fsm, 1, status);
    // The input letter stands on both sides because the lattice is an acceptor, and its letters
    // must meet the lexicon's input side in composition.
    const FSMArc arc{taken.ilabel, taken.ilabel, 0.0f, next};
    fsm->cls->addarcs(fsm, state, &arc, 1, status);
    state = next;
    at = taken.nextstate;
  } while (!std::isfinite(lexicon->cls->final(lexicon, at, status)));
  fsm->cls->setfinal(fsm, state, 0.0f, status);
  return fsm;
}

// Composes the one-word lattice with the whole lexicon and searches the result. The lattice is the
// left operand, so its letters are matched with the lexicon's input labels.
void BM_ComposeAndBestPath(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* lexicon = FSMLoad(aString(LexiconFile().c_str()), &status);
  FSM* lattice = MakeLattice(lexicon, 99, &status);
  int64_t arcs = 0;
  for (auto _ : state) {
    FSM* composed = FSMCompose(lattice, lexicon, 0, &status);
    FSM* best = FSMBestPath(composed, &status);
    // Items are the arcs of the composed machine, not of the lexicon; counting them is part of the
    // timed loop.
    for (int32_t s = 0; s < composed->cls->numstates(composed, &status); ++s)
      arcs += composed->cls->numarcs(composed, s, &status);
    FSMFree(best, &status);
    FSMFree(composed, &status);
  }
  state.SetItemsProcessed(arcs);
  FSMFree(lattice, &status);
  FSMFree(lexicon, &status);
  std::free(status.message);
}
BENCHMARK(BM_ComposeAndBestPath)->Unit(benchmark::kMillisecond);

void BM_DeterminizeMinimizeLexicon(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* lexicon = FSMLoad(aString(LexiconFile().c_str()), &status);
  // The acceptor keeps the trie's letters, of which a state has no two alike, so determinization
  // finds no choices to resolve and the merging of equal word endings is left to minimization.
  FSM* acceptor = FSMProject(lexicon, 1, 0, &status);
  FSMZeroCosts(acceptor, &status);
  int64_t arcs = 0;
  for (auto _ : state) {
    FSM* d = FSMDeterminize(acceptor, 0, &status);
    // Only m is freed below: d goes in with a 1, where the calls whose input is used again pass 0.
    FSM* m = FSMMinimize(d, 1, &status);
    for (int32_t s = 0; s < m->cls->numstates(m, &status); ++s) arcs += m->cls->numarcs(m, s, &status);
    FSMFree(m, &status);
  }
  state.SetItemsProcessed(arcs);
  FSMFree(acceptor, &status);
  FSMFree(lexicon, &status);
  std::free(status.message);
}
BENCHMARK(BM_DeterminizeMinimizeLexicon)->Unit(benchmark::kMillisecond);

// Random layered machines with epsilon arcs: epsilon removal and compaction.
FSM* RandomLayered(int32_t n, uint32_t seed, FSMStatus* status) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> label(0, 5), reach(1, 4), cost(0, 8);
  FSM* fsm = FSMNew(FSMTrans, &FSMBasicClass, status);
  fsm->cls->addstates(fsm, n, status);
  // The last state gets no arcs. Every other one gets three, each to a higher state, so the
  // machine has no cycles.
  for (int32_t s = 0; s + 1 < n; ++s)
    for (int k = 0; k < 3; ++k) {
      // Arcs reach one to four states ahead, cut off at the last state: with n = 100, state 98 and
      // a reach of 4 give min(99, 102) = 99.
      const int32_t t = std::min(n - 1, s + reach(random));
      // Label 0, the empty one, comes up on each side once in six draws on average. Costs run from
      // 0 to 2 in steps of 0.25. Braces evaluate their values from left to right, so a seed keeps
      // its meaning.
      const FSMArc arc{label(random), label(random), cost(random) * 0.25f, t};
      fsm->cls->addarcs(fsm, s, &arc, 1, status);
    }
  fsm->cls->setfinal(fsm, n - 1, 0.0f, status);
  return fsm;
}

void BM_RmEpsilonAndCompact(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* fsm = RandomLayered(static_cast<int32_t>(state.range(0)), 5, &status);
  for (auto _ : state) {
    FSM* r = FSMRmEpsilon(fsm, 0, &status);
    FSM* c = FSMCompact(r, 1, &status);
    benchmark::DoNotOptimize(c);
    FSMFree(c, &status);
  }
  // Items are the arcs of the input, taken as three for each state, so 3,000 an iteration for n =
  // 1000.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
  FSMFree(fsm, &status);
  std::free(status.message);
}
BENCHMARK(BM_RmEpsilonAndCompact)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
