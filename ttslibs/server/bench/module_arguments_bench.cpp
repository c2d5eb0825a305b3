// Splitting a module line's arguments: the cost grows with the length of
// the line, however many words it holds.
#include <benchmark/benchmark.h>

#include <string>

#include "server/channel_setup_file.h"

static void BM_SplitModuleArguments(benchmark::State &state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += i % 4 == 0 ? "\"a b\" " : "-x ";
  for (auto _ : state) {
    aModuleArgumentVector arguments;
    benchmark::DoNotOptimize(splitModuleArguments(text, arguments));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SplitModuleArguments)->Arg(1000)->Arg(200000);
