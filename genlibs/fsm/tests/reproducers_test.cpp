// The machines that once made composition and best path slow, at small
// sizes: their results are pinned so that a faster path cannot change them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fsm/fsmalgorithms.h"
#include "fsm_fixture.h"
#include "reproducer_machines.h"

namespace {

struct aPathSummary {
  int32_t states = 0;
  int64_t arcs = 0;
  float cost = 0.0f;  // arc costs and the final cost
  std::vector<int32_t> inputs;   // non-empty input labels in order
  std::vector<int32_t> outputs;  // non-empty output labels in order
};

// The single path that FSMBestPath returns, read from its start.
aPathSummary SummaryOfPath(FSM* path, FSMStatus* status) {
  aPathSummary summary;
  summary.states = path->cls->numstates(path, status);
  summary.arcs = ArcCount(path, status);
  int32_t state = path->cls->start(path, status);
  while (state >= 0) {
    const std::vector<FSMArc> arcs = ArcsOf(path, state, status);
    if (arcs.empty()) {
      summary.cost += static_cast<float>(path->cls->final(path, state, status));
      break;
    }
    summary.cost += arcs[0].cost;
    if (arcs[0].ilabel != 0) summary.inputs.push_back(arcs[0].ilabel);
    if (arcs[0].olabel != 0) summary.outputs.push_back(arcs[0].olabel);
    state = arcs[0].nextstate;
  }
  return summary;
}

TEST(Reproducers, ChainComposedWithIdentityKeepsTheChain) {
  aStatus status;
  constexpr int32_t n = 4000;
  FSM* chain = MakeChain(n, &status);
  FSM* identity = MakeIdentity(1, 26, &status);
  FSM* composed = FSMCompose(chain, identity, 0, &status);
  ASSERT_NE(composed, nullptr) << status.text();
  EXPECT_EQ(composed->cls->numstates(composed, &status), n);
  EXPECT_EQ(ArcCount(composed, &status), n - 1);
  // State numbers follow the chain; each arc costs its own and its letter's.
  float expected = 0.5f;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const std::vector<FSMArc> arcs = ArcsOf(composed, i, &status);
    ASSERT_EQ(arcs.size(), 1u) << i;
    const int32_t letter = i % 26 + 1;
    const bool moves = i % 5 != 0;
    const float cost = static_cast<float>(i % 7) / 1024.0f + (moves ? static_cast<float>(letter) / 1024.0f : 0.0f);
    EXPECT_EQ(arcs[0], (FSMArc{letter, moves ? letter : 0, cost, i + 1})) << i;
    expected += cost;
  }
  FSM* best = FSMBestPath(composed, &status);
  const aPathSummary path = SummaryOfPath(best, &status);
  EXPECT_EQ(path.states, n);
  EXPECT_EQ(path.arcs, n - 1);
  EXPECT_EQ(path.cost, expected);
  FSMFree(best, &status);
  FSMFree(composed, &status);
  FSMFree(identity, &status);
  FSMFree(chain, &status);
}

// A lexicon composed with a phone identity: many states, one cheapest word.
TEST(Reproducers, ComposedLexiconAndItsBestPath) {
  aStatus status;
  FSM* lexicon = MakeLexicon(SyntheticWords(3000), &status);
  FSM* phones = MakeIdentity(phoneBase, phoneBase + phoneCount - 1, &status);
  FSM* composed = FSMCompose(lexicon, phones, 0, &status);
  ASSERT_NE(composed, nullptr) << status.text();
  EXPECT_EQ(composed->cls->numstates(composed, &status), 26463);
  EXPECT_EQ(ArcCount(composed, &status), 26462);
  FSM* best = FSMBestPath(composed, &status);
  const aPathSummary path = SummaryOfPath(best, &status);
  EXPECT_EQ(path.states, 5);
  EXPECT_EQ(path.cost, 113.0f / 1024.0f);
  EXPECT_EQ(path.inputs, (std::vector<int32_t>{5, 2, 10}));
  EXPECT_EQ(path.outputs, (std::vector<int32_t>{113}));
  FSMFree(best, &status);
  FSMFree(composed, &status);
  FSMFree(phones, &status);
  FSMFree(lexicon, &status);
}

}  // namespace
