// Reading the lexicon transducer in both byte orders, composing an input
// with it and taking the best path, and composing random machines.
#include <benchmark/benchmark.h>

#include <sstream>

#include "../tests/machine_file_order.h"
#include "cppbase/message_handler.h"
#include "lexicon_machine.h"
#include "ovfsl/best_path.h"
#include "ovfsl/compose.h"
#include "ovfsl/fsm_read.h"

namespace {

// Drops every message, so printing stays out of the timings.
class aQuietHandler : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return informationSeverity; }
  void handleMessage(const aMessage &) override {}
};

// Built once and shared: BuildInput must take its words from the same tree as the lexicon file, or
// the input would have no path through it.
const aLexiconTree &Tree() {
  static const aLexiconTree tree = GenerateLexiconTree(24000);
  return tree;
}

// Both byte orders are made on the first call, whichever is asked for. The benchmarks call this
// before their loops, so building and writing the machine is not timed.
const std::string &LexiconFile(bool Reverse) {
  static const std::string file = [] {
    aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
    BuildLexiconMachine(Tree(), machine, true);
    std::ostringstream out(std::ios::binary);
    machine.write(out);
    return out.str();
  }();
  static const std::string reversed = Reversed(file);
  return Reverse ? reversed : file;
}

// The argument picks the byte order: 0 reads the file as written, 1 the reversed copy.
void ReadLexicon(benchmark::State &state) {
  const std::string &file = LexiconFile(state.range(0) != 0);
  aQuietHandler handler;
  for (auto _ : state) {
    // Reading uses the stream up, so each round needs a new one; copying the file into it is part
    // of the time.
    std::istringstream in(file, std::ios::binary);
    auto machine = FSMRead(handler, in, nullptr, nullptr, false, nullptr);
    benchmark::DoNotOptimize(machine->numberOfStates());
  }
  state.counters["bytes"] = double(file.size());
}
BENCHMARK(ReadLexicon)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A chain acceptor of 200 labels: words of the lexicon joined by the boundary.
void BuildInput(aStandardFSM &Input) {
  std::vector<anFSMLabel> labels;
  // Only whole words are added, so the chain may pass 200: from 199 labels, a boundary and a
  // ten-letter word give 210. The words taken are 0, 37, 74 and so on, wrapping at the end of the
  // list.
  for (std::size_t w = 0; labels.size() < 200; ++w) {
    if (!labels.empty()) labels.push_back(wordBoundary);
    for (anFSMLabel l : Tree().words[w * 37 % Tree().words.size()]) labels.push_back(l);
  }
  // A chain of k labels has k + 1 states.
  const std::uint32_t n = static_cast<std::uint32_t>(labels.size()) + 1;
  Input.addEmptyStates(n);
  anArcsWorkSpace space(Input.arcView(), 1);
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    // The work space is reused; without the reset a state would also get the arcs of those before
    // it.
    space.count = 0;
    space.setArc(space.newArc(), static_cast<anFSMAnnotation>(i), i + 1, labels[i]);
    Input.assignState(i, space, static_cast<anFSMAnnotation>(i), FSMWorstCost);
  }
  // The loop leaves out the last state, which has no arc; it alone is final, so a path must read
  // the whole input.
  Input.assignFinalState(n - 1, 0.0F);
  Input.assignStartState(0);
}

void ComposeInputWithLexicon(benchmark::State &state) {
  aQuietHandler handler;
  std::istringstream in(LexiconFile(false), std::ios::binary);
  auto lexicon = FSMRead(handler, in, nullptr, nullptr, false, nullptr);
  lexicon->makeImmutable();
  anFSMArcView acceptor;
  acceptor.import(0x1A);
  aStandardFSM input(inputLabelFSMArcOrder, acceptor);
  BuildInput(input);
  for (auto _ : state) {
    // Both machines are made anew in each round, so allocating and freeing them is timed too.
    aStandardFSM result(inputLabelFSMArcOrder, DefaultFSMArcView());
    FSMCompose(handler, result, input, *lexicon, leftComposeAnnotation);
    aStandardFSM best(inputLabelFSMArcOrder, DefaultFSMArcView());
    const std::uint32_t length = FSMBestPath(best, result);
    if (length == 0) state.SkipWithError("the input has no path through the lexicon");
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(ComposeInputWithLexicon)->Unit(benchmark::kMillisecond);

void ComposeRandomMachines(benchmark::State &state) {
  const std::uint32_t states = static_cast<std::uint32_t>(state.range(0));
  auto build = [&](aStandardFSM &m, std::uint32_t seed) {
    m.addEmptyStates(states);
    anArcsWorkSpace space(m.arcView(), 0);
    for (anFSMState s = 0; s < states; ++s) {
      space.count = 0;
      for (int k = 0; k < 4; ++k) {
        // The product wraps at 32 bits, so a given seed builds the same machine in each run.
        // Target, labels and cost come from shifted copies of one value: labels run from 1 to 8
        // and costs from 0 to 3.
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t i = space.newArc();
        space.setArc(i, FSMNoAnnotation, (seed >> 8) % states, anFSMLabel(1 + (seed >> 4) % 8));
        space.outputLabels[i] = anFSMLabel(1 + (seed >> 12) % 8);
        space.costs[i] = float((seed >> 20) % 4);
      }
      // States 0, 7, 14 and so on are final; with 10 states these are just 0 and 7.
      m.assignState(s, space, FSMNoAnnotation, s % 7 == 0 ? 0.0F : FSMWorstCost);
    }
    m.assignStartState(0);
  };
  aStandardFSM left(inputLabelFSMArcOrder, DefaultFSMArcView());
  aStandardFSM right(inputLabelFSMArcOrder, DefaultFSMArcView());
  build(left, 1);
  build(right, 2);
  aQuietHandler handler;
  for (auto _ : state) {
    aStandardFSM result(inputLabelFSMArcOrder, DefaultFSMArcView());
    FSMCompose(handler, result, left, right, noComposeAnnotation);
    benchmark::DoNotOptimize(result.numberOfStates());
  }
}
BENCHMARK(ComposeRandomMachines)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
