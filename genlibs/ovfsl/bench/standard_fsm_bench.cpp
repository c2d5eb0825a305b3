// Building, walking and trimming a lexicon-sized standard machine.
#include <benchmark/benchmark.h>

#include <vector>

#include "lexicon_machine.h"
#include "ovfsl/arcs.h"

namespace {

// Generated on the first call, which each benchmark makes outside its timed part.
const aLexiconTree &Tree() {
  static const aLexiconTree tree = GenerateLexiconTree(20000);
  return tree;
}

void BuildLexicon(benchmark::State &state) {
  const aLexiconTree &tree = Tree();
  for (auto _ : state) {
    aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
    BuildLexiconMachine(tree, machine);
    benchmark::DoNotOptimize(machine.numberOfStates());
  }
}
BENCHMARK(BuildLexicon)->Unit(benchmark::kMillisecond);

void AccessArcsInOutputOrder(benchmark::State &state) {
  aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
  BuildLexiconMachine(Tree(), machine);
  anFSMArcsAccess arcs;
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (anFSMState s = 0; s < machine.numberOfStates(); ++s) {
      // The machine is set up for input label order, so this asks for another order than its own.
      machine.accessArcs(s, arcs, outputLabelFSMArcOrder);
      // The leaves of the tree have no arcs, so there is no first one to read.
      if (arcs.count) sum += arcs.outputLabel(0);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(AccessArcsInOutputOrder)->Unit(benchmark::kMillisecond);

void DeleteATenthOfTheStates(benchmark::State &state) {
  for (auto _ : state) {
    // Deleting changes the machine, so each round needs a fresh one, built with the clock stopped.
    state.PauseTiming();
    aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
    BuildLexiconMachine(Tree(), machine);
    std::vector<anFSMState> list;
    // Takes states 1, 11, 21 and so on: start state 0 is kept, and the list is ascending without
    // duplicates.
    for (anFSMState s = 1; s < machine.numberOfStates(); s += 10) list.push_back(s);
    state.ResumeTiming();
    machine.deleteStates(static_cast<std::uint32_t>(list.size()), list.data());
    benchmark::DoNotOptimize(machine.numberOfStates());
  }
}
BENCHMARK(DeleteATenthOfTheStates)->Unit(benchmark::kMillisecond);

} // namespace
