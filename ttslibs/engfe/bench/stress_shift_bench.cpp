// The stress step of a join and the reduction of a syllable on stems of one
// to three syllables, each after setting up the joined state afresh.
#include <benchmark/benchmark.h>

#include "../tests/endings/join_state_setup.h"
#include "cppbase/message_list.h"
#include "engfe/morphology/morphological_pronouncer.h"

namespace {

// Times ending2 and reduce, each on a join that PrepareJoin has just set up. Both work on the
// pronouncer's own state, so the set-up is repeated before every call and counted with it. A third
// benchmark runs the set-up alone over the same eight joins as ending2, so their times per item
// can be subtracted directly.
struct aJoin {
  const char* letters;
  const char* text;
  // Counts letters from 1: 5 in "atomic" is the i of "ic", and 8 in "malarian" is the closing n.
  int endingStart;
  const char* ending;
  int endingClass;
  const char* rootTags;
};

// "parental" stands here twice, differing only in its root tag, so that the join is timed both
// with "H" and without.
constexpr aJoin joins[] = {
    {"atomic", "\"at&m", 5, "*ik", 3, ""},        {"parental", "\"per&nt", 7, "*&l", 3, "H"},
    {"parental", "\"per&nt", 7, "*&l", 3, ""},     {"criticize", "kr\"itik", 7, "*Iz", 4, ""},
    {"synthetize", "s\"inTEt", 8, "*Iz", 4, ""},   {"malarian", "m&l\"er&", 8, "n", 1, ""},
    {"tonal", "t&n", 4, "&l", 2, ""},              {"kiwiic", "k\"EwE", 5, "*ik", 3, ""},
};

struct aBenchPronouncer {
  uint32_t debugFlags = 0;
  aMessageList messages{true};
  aMessageList* messageList = &messages;
  anAmericanDictionaries dictionaries;
  // Declared last because members are built in order of declaration and this one takes those above
  // it.
  aMorphologicalPronouncer pronouncer{debugFlags, messageList, dictionaries};
};

// The set-up alone, to subtract from the two below.
void BM_PrepareJoin(benchmark::State& state) {
  aBenchPronouncer bench;
  for (auto _ : state)
    for (const aJoin& j : joins) {
      PrepareJoin(bench.pronouncer, j.letters, j.text, j.endingStart, j.ending, j.endingClass, j.rootTags);
      benchmark::DoNotOptimize(bench.pronouncer.join.endingClass);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(joins)));
}
BENCHMARK(BM_PrepareJoin);

void BM_Ending2(benchmark::State& state) {
  aBenchPronouncer bench;
  for (auto _ : state)
    for (const aJoin& j : joins) {
      PrepareJoin(bench.pronouncer, j.letters, j.text, j.endingStart, j.ending, j.endingClass, j.rootTags);
      benchmark::DoNotOptimize(bench.pronouncer.ending2());
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(joins)));
}
BENCHMARK(BM_Ending2);

void BM_Reduce(benchmark::State& state) {
  aBenchPronouncer bench;
  for (auto _ : state)
    for (int mode = 0; mode < 3; ++mode) {
      // Set up again for each of the three modes, so that none starts from a text already reduced
      // by the one before.
      PrepareJoin(bench.pronouncer, "developing", "-d&v\"ElUp", 8, "iN", 0);
      bench.pronouncer.reduce(2, mode);
      benchmark::DoNotOptimize(bench.pronouncer.pronunciationPointer->text[0]);
    }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_Reduce);

}  // namespace
