/*
 * Stores the nodes of one kind in pooled memory blocks and keeps their order in a doubly linked
 * list. Creation takes two steps: reserveSlot finds memory, and once a node has been constructed
 * there commitNode links and numbers it, while releaseSlot takes back a reservation that is not
 * committed. Deleted nodes leave their slots on a free list for reuse. One flag records that
 * identifiers may no longer follow list order, another that they cannot be turned into slot
 * positions, and the lookups depend on both.
 */
#include "common/tree/tree_level.h"

#include <cassert>
#include <cstring>

#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// Identifiers are 16 bits wide and start at 1, as 0 stands for no node.
constexpr uint16_t largestIdentifier = 65535;

// A size of 20 becomes 24, and 24 stays as it is.
uint32_t RoundUpTo8(uint32_t size) { return (size + 7u) & ~7u; }

// A free slot holds the pointer to the next one in its first bytes. Copying the bytes avoids
// reading node memory as a pointer object.
char* NextFree(char* slot) {
  char* next;
  std::memcpy(&next, slot, sizeof next);
  return next;
}

void SetNextFree(char* slot, char* next) { std::memcpy(slot, &next, sizeof next); }

}  // namespace

aTTSTreeLevel::aTTSTreeLevel(aTreeNodeKind kind, uint32_t poolSize, uint32_t nodeSize)
    : kindField(kind), poolSizeField(poolSize), elementSizeField(RoundUpTo8(nodeSize)) {
  // A slot has to be large enough to hold the free-list pointer once its node is gone.
  if (elementSizeField < sizeof(char*)) elementSizeField = sizeof(char*);
  poolListField.reserve(5);
}

// Nodes are destroyed before their blocks are freed, because their destructors run in that memory.
aTTSTreeLevel::~aTTSTreeLevel() {
  clear();
  freeBlocks(0);
}

// Finds memory for one node and links nothing yet. The checks come first, so a failure leaves the
// level unchanged. A null position means the node will be appended.
void* aTTSTreeLevel::reserveSlot(aTreeNode* before) {
  if (before != nullptr) {
    if (before->nodeKindField != kindField)
      RaiseTreeFailure(29408, valueError,
                       "Node points to a node of kind %(1) rather than to a node of the expected "
                       "kind %(2).",
                       TTS_HERE, TreeNodeKindImage(before->nodeKindField),
                       TreeNodeKindImage(kindField));
    if (!contains(before))
      RaiseTreeFailure(29409, listError, "Node was not found in the %(1) TTS tree level.",
                       TTS_HERE, TreeLevelName(before->nodeKindField, false, false));
  }
  // Deletion does not lower this counter, so the limit applies to creations since the last reset.
  // It also keeps the increment in commitNode from wrapping to 0.
  if (idGeneratorField == largestIdentifier)
    RaiseTreeFailure(29410, overflowError,
                     "An attempt has been made to create a new %(1) TTS tree node when %(2) such "
                     "nodes already exist.",
                     TTS_HERE, TreeNodeKindImage(kindField), UnsignedImage(largestIdentifier));

  // Freed slots are used before fresh ones, and the flag tells releaseSlot where to return the
  // slot.
  if (freeListField != nullptr) {
    char* slot = freeListField;
    freeListField = NextFree(slot);
    reservedFromFreeListField = true;
    return slot;
  }
  // The current block is used up. Blocks kept by clear are taken again before a new one is
  // allocated; with three slots a block, the fourth creation moves to the second block.
  if (poolElementsField == 0) {
    char* block;
    if (nextPoolField < poolListField.size()) {
      block = poolListField[nextPoolField];
    } else {
      // A pool size of zero would give an empty block and a division by zero in slotAt.
      if (poolSizeField == 0) poolSizeField = 3;
      block = allocateBlock();
    }
    ++nextPoolField;
    poolElementsField = poolSizeField;
    nextPoolElementField = block;
  }
  char* slot = nextPoolElementField;
  nextPoolElementField += elementSizeField;
  --poolElementsField;
  reservedFromFreeListField = false;
  return slot;
}

// Undoes the latest reserveSlot only: one flag and one step back of the pool pointer cannot
// describe an earlier reservation.
void aTTSTreeLevel::releaseSlot(void* slot) {
  char* raw = static_cast<char*>(slot);
  if (reservedFromFreeListField) {
    SetNextFree(raw, freeListField);
    freeListField = raw;
  } else {
    nextPoolElementField -= elementSizeField;
    ++poolElementsField;
  }
}

void aTTSTreeLevel::commitNode(aTTSTree& tree, void* slot, aTreeNode* node, aTreeNode* before) {
  // The pool hands out slots as nodes: the node base must start the slot.
  assert(static_cast<void*>(node) == slot);
  (void)slot;
  tree.adjustNodeCount(1);
  ++idGeneratorField;
  node->nodeKindField = kindField;
  node->nodeIdField = idGeneratorField;
  if (before == nullptr) {
    node->previousNodeField = lastElementField;
    node->nextNodeField = nullptr;
    if (lastElementField != nullptr)
      lastElementField->nextNodeField = node;
    else
      firstElementField = node;
    lastElementField = node;
  } else {
    node->previousNodeField = before->previousNodeField;
    node->nextNodeField = before;
    if (before->previousNodeField != nullptr)
      before->previousNodeField->nextNodeField = node;
    else
      firstElementField = node;
    before->previousNodeField = node;
    // Inserting before node 2 of 1, 2, 3 gives the order 1, 4, 2, 3. Renumbering repairs the
    // identifiers but moves no memory, so the slot order stays broken.
    renumberNodesField = true;
    slotOrderBrokenField = true;
  }
  ++activeElementsField;
}

// Null is ignored. Kind and membership are checked before anything changes, at the cost of a walk
// along the list.
void aTTSTreeLevel::deleteNode(aTTSTree& tree, aTreeNode* node) {
  if (node == nullptr) return;
  if (node->nodeKindField != kindField)
    RaiseTreeFailure(29401, valueError,
                     "Node points to a node of kind %(1) rather than to a node of the expected "
                     "kind %(2).",
                     TTS_HERE, TreeNodeKindImage(node->nodeKindField), TreeNodeKindImage(kindField));
  if (!contains(node))
    RaiseTreeFailure(29402, listError, "Node was not found in the %(1) TTS tree level.", TTS_HERE,
                     TreeLevelName(node->nodeKindField, false, false));

  // The neighbours are joined while the node's links are still readable; the destructor and the
  // clearing come afterwards.
  if (node->previousNodeField != nullptr)
    node->previousNodeField->nextNodeField = node->nextNodeField;
  else
    firstElementField = node->nextNodeField;
  if (node->nextNodeField != nullptr)
    node->nextNodeField->previousNodeField = node->previousNodeField;
  else
    lastElementField = node->previousNodeField;
  --activeElementsField;
  tree.adjustNodeCount(-1);
  renumberNodesField = true;
  slotOrderBrokenField = true;

  // The node's own storage (texts, vectors) goes with it; the slot stays in
  // its block for the next creation.
  node->~aTreeNode();
  char* slot = reinterpret_cast<char*>(node);
  // Clearing has to come before the free-list pointer is stored, or it would erase it.
  std::memset(slot, 0, elementSizeField);
  SetNextFree(slot, freeListField);
  freeListField = slot;
}

// Stricter than find: it refuses after an insertion or deletion until renumber has run.
aTreeNode* aTTSTreeLevel::locate(uint16_t identifier) const {
  if (renumberNodesField)
    RaiseTreeFailure(29405, valueError,
                     "The locate operation cannot be used to locate a node given its node "
                     "identifier when changes have been made to their ordering following their "
                     "creation.",
                     TTS_HERE);
  return find(identifier);
}

// Identifier 0 gives null, while an unknown one raises. Unlike locate, it accepts a level that has
// not been renumbered.
aTreeNode* aTTSTreeLevel::find(uint16_t identifier) const {
  if (identifier == 0) return nullptr;
  if (nextPoolField == 0)
    RaiseTreeFailure(29406, valueError, "There are no existing %(1) TTS tree nodes.", TTS_HERE,
                     TreeNodeKindImage(kindField));
  // After deletions or insertions a renumbered level no longer keeps node k in
  // slot k; the list is then the only truth.
  aTreeNode* node = nullptr;
  if (slotOrderBrokenField)
    node = findByIdentifier(identifier);
  else if (identifier <= activeElementsField)
    node = reinterpret_cast<aTreeNode*>(slotAt(identifier - 1u));
  if (node == nullptr)
    RaiseTreeFailure(29407, valueError,
                     "Node identifier %(1) is not in the range 1 .. %(2), the number of active "
                     "%(3) TTS tree nodes.",
                     TTS_HERE, UnsignedImage(identifier), UnsignedImage(activeElementsField),
                     TreeNodeKindImage(kindField));
  return node;
}

// Computes an address in the first block without asking whether a node has been constructed there,
// so the caller must not use it as a node before that. It fits the single block laid out by
// prepareForRead.
aTreeNode* aTTSTreeLevel::resolve(uint16_t identifier) const {
  if (identifier == 0) return nullptr;
  if (nextPoolField == 0)
    RaiseTreeFailure(29411, valueError,
                     "There are no %(1) TTS tree nodes to which to resolve the node identifier "
                     "%(2).",
                     TTS_HERE, TreeNodeKindImage(kindField), UnsignedImage(identifier));
  if (identifier > poolSizeField)
    RaiseTreeFailure(29412, valueError,
                     "Node identifier %(1) is not in the range 1 .. %(2), the number of %(3) TTS "
                     "tree nodes.",
                     TTS_HERE, UnsignedImage(identifier), UnsignedImage(poolSizeField),
                     TreeNodeKindImage(kindField));
  return reinterpret_cast<aTreeNode*>(poolListField.front() +
                                      static_cast<std::size_t>(identifier - 1u) * elementSizeField);
}

// Null gives 0, matching find and resolve. After node 1 of 3 is deleted, the remaining identifiers
// are 2 and 3 with two active nodes, so 3 raises until renumber has run.
uint16_t aTTSTreeLevel::nodeIdentifier(const aTreeNode* node) const {
  if (node == nullptr) return 0;
  if (node->nodeKindField != kindField)
    RaiseTreeFailure(29403, valueError,
                     "Node's nodeKindField is %(1), but should be %(2) (%(3)).", TTS_HERE,
                     HexadecimalImage(node->nodeKindField, 8, true), TreeNodeKindImage(kindField),
                     HexadecimalImage(kindField, 8, true));
  if (node->nodeIdField == 0 || node->nodeIdField > activeElementsField)
    RaiseTreeFailure(29404, valueError,
                     "Node's nodeIdField is %(1), but should be in the range 1 .. %(2).",
                     TTS_HERE, UnsignedImage(node->nodeIdField), UnsignedImage(activeElementsField));
  return node->nodeIdField;
}

// Numbers the list from 1 in its present order. The slot-order flag stays set, so find goes on
// searching the list.
void aTTSTreeLevel::renumber() {
  if (firstElementField == nullptr || !renumberNodesField) return;
  uint16_t identifier = 0;
  for (aTreeNode* node = firstElementField; node != nullptr; node = node->nextNodeField)
    node->nodeIdField = ++identifier;
  renumberNodesField = false;
}

// Destroys the nodes but keeps the blocks; with the pool position back at the start, the next
// reserveSlot reuses the first block.
void aTTSTreeLevel::clear() {
  destroyNodes();
  resetList();
  poolElementsField = 0;
  nextPoolElementField = nullptr;
  nextPoolField = 0;
}

// Empties the level and makes the first block large enough for all the announced nodes, so
// identifier k belongs to slot k in it.
void aTTSTreeLevel::prepareForRead(uint32_t nodeCount, bool keepOneBlock) {
  destroyNodes();
  resetList();
  if (nodeCount == 0) {
    poolElementsField = 0;
    nextPoolElementField = nullptr;
    nextPoolField = 0;
    return;
  }
  // With blocks of 40 slots, 100 nodes free them all and get one block of 100, while 30 nodes keep
  // the existing first block.
  if (nodeCount > poolSizeField)
    freeBlocks(0);
  else if (keepOneBlock)
    freeBlocks(1);
  if (poolListField.empty()) {
    // The pool size changes only while no block exists, so all blocks hold the same number of
    // slots, as slotAt requires.
    poolSizeField = nodeCount;
    allocateBlock();
  }
  // The first block counts as taken and wholly free, so creations fill it from slot 1 on.
  poolElementsField = poolSizeField;
  nextPoolElementField = poolListField.front();
  nextPoolField = 1;
}

bool aTTSTreeLevel::contains(const aTreeNode* node) const {
  for (const aTreeNode* n = firstElementField; n != nullptr; n = n->nextNodeField)
    if (n == node) return true;
  return false;
}

aTreeNode* aTTSTreeLevel::findByIdentifier(uint16_t identifier) const {
  for (aTreeNode* n = lastElementField; n != nullptr; n = n->previousNodeField)
    if (n->nodeIdField == identifier) return n;
  return nullptr;
}

// The next link is read before the destructor ends the node. The memory stays with its block.
void aTTSTreeLevel::destroyNodes() {
  aTreeNode* node = firstElementField;
  while (node != nullptr) {
    aTreeNode* next = node->nextNodeField;
    node->~aTreeNode();
    node = next;
  }
  firstElementField = nullptr;
  lastElementField = nullptr;
}

void aTTSTreeLevel::resetList() {
  endMarkerField = true;
  renumberNodesField = false;
  slotOrderBrokenField = false;
  firstElementField = nullptr;
  lastElementField = nullptr;
  activeElementsField = 0;
  idGeneratorField = 0;
  // These slots will be handed out again by the pool; an old free list would hand them out a
  // second time.
  freeListField = nullptr;
}

// Frees from the back, so keeping one block keeps the first, which prepareForRead uses.
void aTTSTreeLevel::freeBlocks(std::size_t keep) {
  while (poolListField.size() > keep) {
    ::operator delete(poolListField.back());
    poolListField.pop_back();
  }
}

char* aTTSTreeLevel::allocateBlock() {
  std::size_t bytes = (static_cast<std::size_t>(elementSizeField) * poolSizeField) & ~std::size_t{7};
  // Room first, so a failed growth cannot lose the new block.
  if (poolListField.size() == poolListField.capacity())
    poolListField.reserve(2 * poolListField.size() + 1);
  char* block = static_cast<char*>(::operator new(bytes));
  poolListField.push_back(block);
  return block;
}

// With three slots a block, index 4 is the second slot of the second block.
char* aTTSTreeLevel::slotAt(uint32_t index) const {
  return poolListField[index / poolSizeField] +
         static_cast<std::size_t>(index % poolSizeField) * elementSizeField;
}
