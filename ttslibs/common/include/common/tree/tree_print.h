#pragma once
// The node kinds a tree dump (aTTSTree::print) is asked to show: kinds
// paragraphNode to speechRenderingNode select the node dumps of those
// levels, phonemeInventoryNode the phoneme inventory; the other members are
// ignored.

#include "common/tree/tree_node.h"
#include "cppbase/flag_set.h"

using aTreeNodeKindSet = aFlagSet<aTreeNodeKind, phonemeInventoryNode>;

// Every level from paragraph to speech rendering and the inventory.
constexpr aTreeNodeKindSet EveryTreeNodeKind() {
  aTreeNodeKindSet kinds(paragraphNode, speechRenderingNode);
  kinds.insert(phonemeInventoryNode);
  return kinds;
}
