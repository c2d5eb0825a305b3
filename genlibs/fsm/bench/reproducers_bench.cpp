// Growth of composition and best path on the machines that were once
// quadratic: a chain composed with a one-state identity, and a lexicon of
// dictionary size (the installed CMU dictionary when there is one) composed
// with a phone identity, then searched for its best path.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/reproducer_machines.h"
#include "dictionary_words.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmload.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmstates.h"

namespace {

// Both machines are built outside the loop and used again by each iteration, so the time is that
// of composing and of freeing the result.
void BM_ChainCompose(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* chain = MakeChain(static_cast<int32_t>(state.range(0)), &status);
  FSM* identity = MakeIdentity(1, 26, &status);
  for (auto _ : state) {
    FSM* composed = FSMCompose(chain, identity, 0, &status);
    benchmark::DoNotOptimize(composed);
    FSMFree(composed, &status);
  }
  // Complexity() fits the times of the three sizes to a growth curve and needs each run's size
  // from here.
  state.SetComplexityN(state.range(0));
  FSMFree(identity, &status);
  FSMFree(chain, &status);
  std::free(status.message);
}
BENCHMARK(BM_ChainCompose)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Searches the chain as built, with no composition before it, so the growth measured is that of
// the search alone.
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

// The machines belong to the static pair in Lexicon; the benchmarks borrow them and must not free
// or change them.
struct aLexiconPair {
  FSM* lexicon;
  FSM* phones;
};

// Builds the pair on the first call and keeps it to the end of the process, so the costly reading
// of the dictionary happens once for all benchmarks. Callers fetch it before their timed loop.
const aLexiconPair& Lexicon() {
  static const aLexiconPair pair = [] {
    FSMStatus status{nullptr, 0, 0};
    // Both bounds of the identity belong to it, hence the - 1. DictionaryWords takes its phone
    // numbers modulo phoneCount, so each phone read from the dictionary lies in this range.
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
  // The lexicon's size depends on whether the dictionary is installed, so it is reported beside
  // the time to tell which figures can be compared.
  state.counters["states"] = lexicon.lexicon->cls->numstates(lexicon.lexicon, &status);
  std::free(status.message);
}
BENCHMARK(BM_LexiconCompose)->Unit(benchmark::kMillisecond);

void BM_ComposedLexiconBestPath(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  const aLexiconPair& lexicon = Lexicon();
  // Composed once before the loop, so that only the search and the freeing of its result are
  // timed.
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

// The other operations at lexicon size. The lexicon's input side without
// costs (an acceptor with empty arcs where the phones were; determinization
// takes costless machines only) feeds epsilon removal,
// whose result feeds determinization, whose result feeds minimization.
enum anOperation : int64_t { rmEpsilon, determinize, minimize, compact, prune, connect, write, read };

// Prepares the inputs of all operations whichever one is chosen, outside the timed loop, so that
// each run times its own operation and not the steps that lead up to it.
void BM_LexiconOperation(benchmark::State& state) {
  FSMStatus status{nullptr, 0, 0};
  FSM* lexicon = Lexicon().lexicon;
  FSM* inputSide = FSMZeroCosts(FSMProject(lexicon, 1, 0, &status), &status);
  FSM* noEpsilons = FSMRmEpsilon(inputSide, 0, &status);
  FSM* deterministic = FSMDeterminize(noEpsilons, 0, &status);
  if (deterministic == nullptr) {
    // The benchmark library keeps its own copy of the text, so the message may be freed before the
    // return.
    state.SkipWithError(status.message != nullptr ? status.message : "no input for the operation");
    for (FSM* made : {noEpsilons, inputSide})
      if (made != nullptr) FSMFree(made, &status);
    std::free(status.message);
    return;
  }
  const std::string path = "/tmp/fsm_bench_operation_" + std::to_string(getpid()) + ".fsm";
  // Written before the loop so that read finds a file; write then overwrites the same path each
  // time.
  WriteMachine(path.c_str(), lexicon, &status);
  const aString file(path.c_str());
  for (auto _ : state) {
    FSM* made = nullptr;
    // Each operation that takes a flag gets 0, since its input serves the next iteration and, for
    // the lexicon, the other benchmarks too.
    switch (state.range(0)) {
    case rmEpsilon: made = FSMRmEpsilon(inputSide, 0, &status); break;
    case determinize: made = FSMDeterminize(noEpsilons, 0, &status); break;
    case minimize: made = FSMMinimize(deterministic, 0, &status); break;
    case compact: made = FSMCompact(lexicon, 0, &status); break;
    case prune: made = FSMPrune(lexicon, 1.0f, &status); break;
    case connect: made = FSMConnect(lexicon, 0, &status); break;
    // Leaves made null, hence the test before the freeing below.
    case write: WriteMachine(path.c_str(), lexicon, &status); break;
    default: made = FSMLoad(file, &status); break;
    }
    benchmark::DoNotOptimize(made);
    if (made != nullptr) FSMFree(made, &status);
  }
  std::remove(path.c_str());
  // The three prepared machines are this run's own; the lexicon is shared and is left alone.
  FSMFree(deterministic, &status);
  FSMFree(noEpsilons, &status);
  FSMFree(inputSide, &status);
  std::free(status.message);
}
// The range includes both ends, 0 for rmEpsilon to 7 for read, so there are eight runs numbered as
// in the enum. An operation added between the two is run as well, but without a case of its own it
// would fall to the default and be timed as a read.
BENCHMARK(BM_LexiconOperation)->ArgName("op")->DenseRange(rmEpsilon, read)->Unit(benchmark::kMillisecond);

}  // namespace
