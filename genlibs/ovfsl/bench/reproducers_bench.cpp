// Growth of composition on the machine that was once quadratic (a start
// state with n empty-label arcs, composed with a one-state identity), and a
// lexicon-sized composition whose word ends loop back over empty arcs.
#include <benchmark/benchmark.h>

#include "../tests/reproducer_machines.h"
#include "cppbase/message_handler.h"
#include "lexicon_machine.h"
#include "ovfsl/best_path.h"
#include "ovfsl/compose.h"

namespace {

class aQuietHandler : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return informationSeverity; }
  void handleMessage(const aMessage &) override {}
};

void EmptyArcStarCompose(benchmark::State &state) {
  aStandardFSM star(inputLabelFSMArcOrder, DefaultFSMArcView());
  BuildEmptyArcStar(star, static_cast<std::uint32_t>(state.range(0)));
  aStandardFSM identity(inputLabelFSMArcOrder, DefaultFSMArcView());
  BuildIdentity(identity, 1, 26);
  aQuietHandler handler;
  for (auto _ : state) {
    aStandardFSM result(noFSMArcOrder, DefaultFSMArcView());
    FSMCompose(handler, result, star, identity, noComposeAnnotation);
    benchmark::DoNotOptimize(result.numberOfStates());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(EmptyArcStarCompose)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The lexicon tree of 106,000 words, each word end final and leading back to
// the start over an empty-label arc, composed with a letter identity; then
// the best path of the result.
void LexiconLoopCompose(benchmark::State &state) {
  const aLexiconTree tree = GenerateLexiconTree(106000);
  aStandardFSM lexicon(inputLabelFSMArcOrder, DefaultFSMArcView());
  BuildLexiconMachine(tree, lexicon, true, FSMEpsilon);
  aStandardFSM letters(inputLabelFSMArcOrder, DefaultFSMArcView());
  BuildIdentity(letters, 1, 26);
  aQuietHandler handler;
  std::uint32_t states = 0;
  for (auto _ : state) {
    aStandardFSM result(noFSMArcOrder, DefaultFSMArcView());
    FSMCompose(handler, result, lexicon, letters, noComposeAnnotation);
    states = result.numberOfStates();
    if (state.range(0) != 0) {
      aStandardFSM best(inputLabelFSMArcOrder, DefaultFSMArcView());
      benchmark::DoNotOptimize(FSMBestPath(best, result));
    }
  }
  state.counters["states"] = states;
}
BENCHMARK(LexiconLoopCompose)->ArgName("bestpath")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
