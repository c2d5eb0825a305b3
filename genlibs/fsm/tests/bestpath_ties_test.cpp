// Which of several equally cheap paths best path returns: the rule is that
// of a cost-ordered search whose ties go to the state found first, and the
// first arc of the first such state expanded. A plain search of that rule
// is the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "fsm/fsmalgorithms.h"
#include "fsm_fixture.h"

namespace {

struct aReferenceNode {
  int32_t state;
  float cost;
  int32_t predecessor;  // node, or -1
  FSMArc arc;
  bool expanded;
};

// The arcs of the reference's best path and its final cost; no arcs and an
// infinite final cost when nothing is final.
struct aReferencePath {
  std::vector<FSMArc> arcs;
  double final = std::numeric_limits<double>::infinity();
};

aReferencePath ReferenceBestPath(FSM* fsm, FSMStatus* status) {
  const float infinity = std::numeric_limits<float>::infinity();
  std::vector<aReferenceNode> nodes;
  std::vector<int32_t> nodeOf;  // by state, -1 when not found yet
  auto find = [&](int32_t state) {
    if (state >= static_cast<int32_t>(nodeOf.size())) nodeOf.resize(static_cast<size_t>(state) + 1, -1);
    int32_t& at = nodeOf[static_cast<size_t>(state)];
    if (at < 0) {
      at = static_cast<int32_t>(nodes.size());
      nodes.push_back({state, infinity, -1, {}, false});
    }
    return at;
  };
  std::set<std::pair<float, int32_t>> queue;  // (cost, node): the order found breaks ties
  const int32_t first = find(fsm->cls->start(fsm, status));
  nodes[0].cost = 0;
  queue.insert({0.0f, first});
  int32_t best = -1;
  float bestTotal = infinity;
  while (!queue.empty() && queue.begin()->first < bestTotal) {
    const int32_t current = queue.begin()->second;
    queue.erase(queue.begin());
    nodes[static_cast<size_t>(current)].expanded = true;
    const int32_t state = nodes[static_cast<size_t>(current)].state;
    const float cost = nodes[static_cast<size_t>(current)].cost;
    const double final = fsm->cls->final(fsm, state, status);
    if (std::isfinite(final) && static_cast<float>(final) + cost < bestTotal) {
      bestTotal = static_cast<float>(final) + cost;
      best = current;
    }
    for (const FSMArc& arc : ArcsOf(fsm, state, status)) {
      const int32_t next = find(arc.nextstate);
      aReferenceNode& node = nodes[static_cast<size_t>(next)];
      const float reached = arc.cost + cost;
      if (!(node.cost > reached)) continue;
      queue.erase({node.cost, next});
      node.cost = reached;
      node.predecessor = current;
      node.arc = arc;
      queue.insert({reached, next});
    }
  }
  aReferencePath path;
  if (best < 0) return path;
  path.final = fsm->cls->final(fsm, nodes[static_cast<size_t>(best)].state, status);
  for (int32_t n = best; nodes[static_cast<size_t>(n)].predecessor >= 0; n = nodes[static_cast<size_t>(n)].predecessor)
    path.arcs.push_back(nodes[static_cast<size_t>(n)].arc);
  std::reverse(path.arcs.begin(), path.arcs.end());
  return path;
}

// The single path of a best-path result, its arcs' targets cleared (they
// are the result's own states).
aReferencePath PathOf(FSM* best, FSMStatus* status) {
  aReferencePath path;
  int32_t state = best->cls->start(best, status);
  if (state < 0) return path;
  for (std::vector<FSMArc> arcs = ArcsOf(best, state, status); !arcs.empty(); arcs = ArcsOf(best, state, status)) {
    path.arcs.push_back(arcs[0]);
    state = arcs[0].nextstate;
  }
  path.final = best->cls->final(best, state, status);
  return path;
}

// A machine full of equally cheap paths: costs of 0, 1/4 and 1/2 (zeros
// most often), several arcs between the same states, arcs forward only or
// also back, several finals of the same cost (anywhere, or only in the last
// tenth so that the search goes through most of the machine). Every arc's
// input label is its own, so equal labels mean the same path.
FSM* TiedMachine(std::mt19937& random, int32_t n, bool Backward, bool FinalsLate, FSMStatus* status) {
  FSM* fsm = FSMNew(FSMTrans, &FSMBasicClass, status);
  fsm->cls->addstates(fsm, n, status);
  std::uniform_int_distribution<int> cost(0, 5), fanout(1, 4), reach(1, 6), coin(0, 7);
  int32_t label = 1;
  for (int32_t s = 0; s < n; ++s) {
    const int arcs = fanout(random);
    for (int k = 0; k < arcs; ++k) {
      int32_t to = s + reach(random);
      if (Backward && coin(random) == 0) to = s - reach(random);
      if (to < 0 || to >= n) continue;
      const int c = cost(random);
      const FSMArc arc{label++, 1 + coin(random), c < 3 ? 0.0f : (c - 2) * 0.25f, to};
      fsm->cls->addarcs(fsm, s, &arc, 1, status);
      if (coin(random) == 0) {  // a twin of the same cost
        const FSMArc twin{label++, arc.olabel, arc.cost, to};
        fsm->cls->addarcs(fsm, s, &twin, 1, status);
      }
    }
    if (s > 0 && (!FinalsLate || s >= n - n / 10) && coin(random) < 2) fsm->cls->setfinal(fsm, s, coin(random) < 4 ? 0.0f : 0.25f, status);
  }
  fsm->cls->setstart(fsm, 0, status);
  return fsm;
}

void ExpectSamePath(FSM* fsm, const std::string& name) {
  aStatus status;
  const aReferencePath expected = ReferenceBestPath(fsm, &status);
  FSM* best = FSMBestPath(fsm, &status);
  ASSERT_NE(best, nullptr) << name << status.text();
  const aReferencePath found = PathOf(best, &status);
  EXPECT_EQ(found.final, expected.final) << name;
  ASSERT_EQ(found.arcs.size(), expected.arcs.size()) << name;
  for (size_t k = 0; k < found.arcs.size(); ++k) {
    EXPECT_EQ(found.arcs[k].ilabel, expected.arcs[k].ilabel) << name << " arc " << k;
    EXPECT_EQ(found.arcs[k].cost, expected.arcs[k].cost) << name << " arc " << k;
  }
  FSMFree(best, &status);
}

TEST(BestPathTies, TheStateFoundFirstWinsOnRandomMachines) {
  std::mt19937 random(5);
  for (int round = 0; round < 102; ++round) {
    const bool backward = round % 2 == 1;
    const bool finalsLate = round % 4 >= 2 || round >= 100;
    // A few machines large enough for the search to outgrow its first
    // blocks of memory (where nodes' addresses once broke ties).
    const int32_t n = round < 100 ? 2 + round * 7 : 40000 + round;
    aStatus status;
    FSM* fsm = TiedMachine(random, n, backward, finalsLate, &status);
    ExpectSamePath(fsm, "round " + std::to_string(round));
    // The same machine when its number of states is unknown.
    if (round % 10 == 0) ExpectSamePath(AsClass(fsm, UncountedClass()), "uncounted " + std::to_string(round));
    FSMFree(fsm, &status);
  }
}

}  // namespace
