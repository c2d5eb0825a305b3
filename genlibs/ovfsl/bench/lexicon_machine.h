// A generated lexicon transducer for the benchmarks: a letter tree of random
// words, each letter mapped to itself, every word end final.
#pragma once

#include <cstdint>
#include <vector>

#include "ovfsl/standard_fsm.h"

struct aLexiconTree {
  struct anEdge {
    std::uint32_t from;
    anFSMLabel label;
    std::uint32_t to;
  };
  std::vector<std::vector<anEdge>> edges; // per state, in label order
  std::vector<bool> final;
  std::vector<std::vector<anFSMLabel>> words;
};

// The label between words; each word end leads back to the start with it.
inline constexpr anFSMLabel wordBoundary = 27;

// Words of 3 to 10 letters (labels 1 to 26), Count of them.
inline aLexiconTree GenerateLexiconTree(std::uint32_t Count) {
  aLexiconTree tree;
  tree.edges.emplace_back();
  tree.final.push_back(false);
  std::uint32_t seed = 2463534242u;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (std::uint32_t w = 0; w < Count; ++w) {
    std::uint32_t state = 0;
    const std::uint32_t length = 3 + next() % 8;
    tree.words.emplace_back();
    for (std::uint32_t i = 0; i < length; ++i) {
      const anFSMLabel label = static_cast<anFSMLabel>(1 + next() % 26);
      tree.words.back().push_back(label);
      std::uint32_t target = 0;
      for (const auto &e : tree.edges[state])
        if (e.label == label) target = e.to;
      if (target == 0) {
        target = static_cast<std::uint32_t>(tree.edges.size());
        tree.edges.emplace_back();
        tree.final.push_back(false);
        auto &list = tree.edges[state];
        auto at = list.begin();
        while (at != list.end() && at->label < label) ++at;
        list.insert(at, {state, label, target});
      }
      state = target;
    }
    tree.final[state] = true;
  }
  return tree;
}

// Builds the tree as a transducer state by state through one work space.
// With WordLoop, every word end also leads back to the start over LoopLabel.
inline void BuildLexiconMachine(const aLexiconTree &Tree, aStandardFSM &Machine, bool WordLoop = false,
                                anFSMLabel LoopLabel = wordBoundary) {
  const std::uint32_t states = static_cast<std::uint32_t>(Tree.edges.size());
  std::uint32_t arcs = 0;
  for (const auto &list : Tree.edges) arcs += static_cast<std::uint32_t>(list.size()) + (WordLoop ? 1 : 0);
  Machine.reserve(states, arcs);
  Machine.addEmptyStates(states);
  anArcsWorkSpace space(Machine.arcView(), 0);
  for (std::uint32_t s = 0; s < states; ++s) {
    space.count = 0;
    for (const auto &e : Tree.edges[s]) {
      const std::uint32_t i = space.newArc();
      space.setArc(i, static_cast<anFSMAnnotation>(s), e.to, e.label);
    }
    if (WordLoop && Tree.final[s]) space.setArc(space.newArc(), FSMNoAnnotation, 0, LoopLabel);
    Machine.assignState(s, space, FSMNoAnnotation, Tree.final[s] ? 0.0F : FSMWorstCost);
  }
  Machine.assignStartState(0);
}
