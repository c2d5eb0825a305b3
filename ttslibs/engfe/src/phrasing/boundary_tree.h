// The fixed decision tree that predicts minor-phrase boundaries.
#pragma once

#include <cstdint>
#include <initializer_list>

struct aBoundaryNode {
  enum aKind : uint8_t { Leaf = 0, Numeric = 1, Set = 2 };
  aKind kind;
  uint8_t feature;  // a leaf's value: 2 boundary, 1 none
  uint8_t yes, no;
  double threshold;  // a numeric test: below goes to yes
  uint32_t members;  // a set test: bit v - 1 for value v
};

constexpr int BoundaryTreeSize = 127;
extern const aBoundaryNode BoundaryTree[BoundaryTreeSize];
