// One node level of the utterance tree: a pool of fixed-size node slots and
// the doubly linked list of the level's nodes in utterance order. Nodes are
// numbered 1, 2, 3 ... in creation order; 0 means no node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/tree/tree_node.h"

class aTTSTree;

class aTTSTreeLevel {
 public:
  // nodeSize is the size of the level's node class; slots are rounded up to 8.
  aTTSTreeLevel(aTreeNodeKind kind, uint32_t poolSize, uint32_t nodeSize);
  ~aTTSTreeLevel();
  aTTSTreeLevel(const aTTSTreeLevel&) = delete;
  aTTSTreeLevel& operator=(const aTTSTreeLevel&) = delete;

  // Takes a slot, constructs T(args...) in it and links the node into the
  // level: appended, or inserted in front of `before`. All or nothing: when
  // the constructor throws, the slot goes back and the level is unchanged.
  template <class T, class... Args>
  T* createNode(aTTSTree& tree, aTreeNode* before, Args&&... args) {
    void* slot = reserveSlot(before);
    T* node;
    try {
      node = ::new (slot) T(std::forward<Args>(args)...);
    } catch (...) {
      releaseSlot(slot);
      throw;
    }
    commitNode(tree, slot, static_cast<aTreeNode*>(node), before);
    return node;
  }

  // Unlinks the node, runs its destructor and frees its slot; none is allowed.
  void deleteNode(aTTSTree& tree, aTreeNode* node);

  // The node with this identifier, while identifiers follow creation order.
  aTreeNode* locate(uint16_t identifier) const;
  // The same lookup whatever deletions or insertions did to the order: the
  // word builders name nodes they have just made, which sit at the level's
  // end, so the walk starts there.
  aTreeNode* find(uint16_t identifier) const;
  // Slot (identifier - 1) of the first block, for the tree-file reader.
  aTreeNode* resolve(uint16_t identifier) const;
  // The node's identifier for the tree-file writer; 0 for none.
  uint16_t nodeIdentifier(const aTreeNode* node) const;

  void renumber();
  // Destroys every node; keeps the pool blocks for reuse.
  void clear();
  void prepareForRead(uint32_t nodeCount, bool keepOneBlock);

  // Debug summary of the level and dump of its nodes (built with the tree
  // print). Phoneme nodes print with their tree's printAddresses flag, every
  // other node without addresses.
  void print(std::ostream& stream, const std::string& indentation, bool printAddresses) const;
  void printNodes(std::ostream& stream, const std::string& indentation) const;

  aTreeNodeKind kind() const { return kindField; }
  bool endMarker() const { return endMarkerField; }
  void setEndMarker(bool ended) { endMarkerField = ended; }
  bool renumberNodes() const { return renumberNodesField; }
  aTreeNode* first() const { return firstElementField; }
  aTreeNode* last() const { return lastElementField; }
  uint16_t activeElements() const { return activeElementsField; }
  uint16_t idGenerator() const { return idGeneratorField; }
  uint32_t poolSize() const { return poolSizeField; }
  uint32_t elementSize() const { return elementSizeField; }
  uint32_t poolElements() const { return poolElementsField; }
  uint32_t nextPool() const { return nextPoolField; }
  std::size_t blockCount() const { return poolListField.size(); }
  bool hasFreeSlots() const { return freeListField != nullptr; }

 private:
  void* reserveSlot(aTreeNode* before);
  void releaseSlot(void* slot);
  void commitNode(aTTSTree& tree, void* slot, aTreeNode* node, aTreeNode* before);
  bool contains(const aTreeNode* node) const;
  void resetList();
  void destroyNodes();
  aTreeNode* findByIdentifier(uint16_t identifier) const;
  void freeBlocks(std::size_t keep);
  char* allocateBlock();
  char* slotAt(uint32_t index) const;

  aTreeNodeKind kindField;
  bool endMarkerField = true;
  bool renumberNodesField = false;
  aTreeNode* firstElementField = nullptr;
  aTreeNode* lastElementField = nullptr;
  uint16_t activeElementsField = 0;
  uint16_t idGeneratorField = 0;
  uint32_t poolSizeField;
  uint32_t elementSizeField;
  uint32_t poolElementsField = 0;
  char* nextPoolElementField = nullptr;
  uint32_t nextPoolField = 0;
  std::vector<char*> poolListField;
  // Freed slots, chained through their first word, most recent first.
  char* freeListField = nullptr;
  // Where the slot handed out by reserveSlot came from, for releaseSlot.
  bool reservedFromFreeListField = false;
  // A node was deleted or inserted in front of another since the last reset:
  // identifier k no longer lies in slot k, even after renumbering.
  bool slotOrderBrokenField = false;
};
