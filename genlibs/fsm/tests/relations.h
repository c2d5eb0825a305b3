// Brute-force relations of small acyclic machines, for checking algorithms:
// every successful path's input and output strings (epsilons dropped) with
// the least cost among the paths that read and write them.
#pragma once
#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "fsm_fixture.h"

using aString32 = std::vector<int32_t>;
using aRelation = std::map<std::pair<aString32, aString32>, float>;

// Calls Path(in, out, cost) for every successful path from State.
template <typename PathFn>
void ForEachPath(FSM* fsm, int32_t state, aString32& in, aString32& out, float cost, PathFn& Path, FSMStatus* status,
                 int depth = 0) {
  if (depth > 12) return;
  const double final = fsm->cls->final(fsm, state, status);
  if (std::isfinite(final)) Path(in, out, cost + static_cast<float>(final));
  for (const FSMArc& arc : ArcsOf(fsm, state, status)) {
    if (arc.ilabel != 0) in.push_back(arc.ilabel);
    if (arc.olabel != 0) out.push_back(arc.olabel);
    ForEachPath(fsm, arc.nextstate, in, out, cost + arc.cost, Path, status, depth + 1);
    if (arc.ilabel != 0) in.pop_back();
    if (arc.olabel != 0) out.pop_back();
  }
}

template <typename PathFn>
void ForEachPath(FSM* fsm, PathFn Path, FSMStatus* status) {
  aString32 in, out;
  const int32_t start = fsm->cls->start(fsm, status);
  if (start >= 0) ForEachPath(fsm, start, in, out, 0.0f, Path, status);
}

inline aRelation RelationOf(FSM* fsm, FSMStatus* status) {
  aRelation relation;
  ForEachPath(
      fsm,
      [&relation](const aString32& in, const aString32& out, float total) {
        const auto key = std::make_pair(in, out);
        auto found = relation.find(key);
        if (found == relation.end() || total < found->second) relation[key] = total;
      },
      status);
  return relation;
}

// Every successful path as its strings and cost, counted: two paths of the
// same strings and cost count twice.
using aPathCounts = std::map<std::tuple<aString32, aString32, float>, int>;

inline aPathCounts PathsOf(FSM* fsm, FSMStatus* status) {
  aPathCounts paths;
  ForEachPath(
      fsm, [&paths](const aString32& in, const aString32& out, float total) { ++paths[{in, out, total}]; }, status);
  return paths;
}

// The paths a composition must have: one for each pair of paths, the first's
// output the second's input.
inline aPathCounts ComposedPaths(const aPathCounts& a, const aPathCounts& b) {
  aPathCounts paths;
  for (const auto& [first, n1] : a)
    for (const auto& [second, n2] : b)
      if (std::get<1>(first) == std::get<0>(second))
        paths[{std::get<0>(first), std::get<1>(second), std::get<2>(first) + std::get<2>(second)}] += n1 * n2;
  return paths;
}

inline aRelation Composed(const aRelation& a, const aRelation& b) {
  aRelation relation;
  for (const auto& [xy, c1] : a)
    for (const auto& [yz, c2] : b) {
      if (xy.second != yz.first) continue;
      const auto key = std::make_pair(xy.first, yz.second);
      auto found = relation.find(key);
      if (found == relation.end() || c1 + c2 < found->second) relation[key] = c1 + c2;
    }
  return relation;
}

// A random acyclic machine: arcs lead only to higher states; costs are
// multiples of 0.25 so that sums are exact.
inline FSM* RandomAcyclic(std::mt19937& random, int32_t type, int32_t n, int32_t labels, FSMStatus* status) {
  FSM* fsm = FSMNew(type, &FSMBasicClass, status);
  fsm->cls->addstates(fsm, n, status);
  std::uniform_int_distribution<int> label(0, labels), cost(0, 4), coin(0, 2);
  for (int32_t s = 0; s < n; ++s) {
    if (coin(random) == 0 || s == n - 1) fsm->cls->setfinal(fsm, s, cost(random) * 0.25f, status);
    for (int32_t t = s + 1; t < n; ++t) {
      if (coin(random) == 0) continue;
      const int32_t i = label(random);
      const int32_t o = type == FSMTrans ? label(random) : i;
      const FSMArc arc{i, o, cost(random) * 0.25f, t};
      fsm->cls->addarcs(fsm, s, &arc, 1, status);
    }
  }
  return fsm;
}
