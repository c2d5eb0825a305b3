// Brute-force relations of small acyclic machines, for checking algorithms:
// every successful path's input and output strings (epsilons dropped) with
// the least cost among the paths that read and write them.
#pragma once
#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "fsm_fixture.h"

using aString32 = std::vector<int32_t>;
using aRelation = std::map<std::pair<aString32, aString32>, float>;

inline void Enumerate(FSM* fsm, int32_t state, aString32& in, aString32& out, float cost, aRelation& relation,
                      FSMStatus* status, int depth = 0) {
  if (depth > 12) return;
  const double final = fsm->cls->final(fsm, state, status);
  if (std::isfinite(final)) {
    const auto key = std::make_pair(in, out);
    const float total = cost + static_cast<float>(final);
    auto found = relation.find(key);
    if (found == relation.end() || total < found->second) relation[key] = total;
  }
  for (const FSMArc& arc : ArcsOf(fsm, state, status)) {
    if (arc.ilabel != 0) in.push_back(arc.ilabel);
    if (arc.olabel != 0) out.push_back(arc.olabel);
    Enumerate(fsm, arc.nextstate, in, out, cost + arc.cost, relation, status, depth + 1);
    if (arc.ilabel != 0) in.pop_back();
    if (arc.olabel != 0) out.pop_back();
  }
}

inline aRelation RelationOf(FSM* fsm, FSMStatus* status) {
  aRelation relation;
  aString32 in, out;
  const int32_t start = fsm->cls->start(fsm, status);
  if (start >= 0) Enumerate(fsm, start, in, out, 0.0f, relation, status);
  return relation;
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
