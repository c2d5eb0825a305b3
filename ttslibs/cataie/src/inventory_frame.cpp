/*
 * Reads speech frames straight out of inventory records and keeps the frame objects in a pool. A
 * frame holds a pointer to its record, and coefficients and residual values are decoded on demand,
 * so the writing calls throw. The pool moves nodes between a free and a used list, both circular
 * with a head node, and allocates whole blocks when the free list runs short. Counts must follow
 * the links, because they decide when to allocate and when a list is empty.
 */
#include "cataie/inventory_frame.h"

#include <new>
#include <stdexcept>

namespace {
const aCatAIEInventory& requireInventory(const aCatAIEInventory* Inventory) {
  if (Inventory == nullptr) throw std::runtime_error("inventory was not set");
  return *Inventory;
}
}  // namespace

void anAIEFrame::anIAIEFrameImpl::lpcCoef(unsigned, int16_t) {
  throw std::runtime_error("anAIEFrame :: anIAIEFrameImpl :: lpcCoef (anIndex, aLPCType) MUST NOT BE CALLED");
}

void anAIEFrame::anIAIEFrameImpl::residual(unsigned, int16_t) {
  throw std::runtime_error("anAIEFrame :: anIAIEFrameImpl :: residual (anIndex, aResidual) MUST NOT BE CALLED");
}

int16_t anAIEFrame::anIAIEFrameImpl::lpcCoef(unsigned Index) const {
  const aCatAIEInventory& inventory = requireInventory(inventoryField);
  if (recordField == nullptr) return 0;
  // With a code book, the words at byte 4 are codes to be decoded; otherwise they are the
  // coefficients, so index 3 lies at byte 10.
  if (inventory.codeBookFlag()) return inventory.codes.coefficient(recordField + 4, Index);
  if (Index >= 16) return 0;
  return static_cast<int16_t>(ReadOrderedShort(recordField + 4 + 2 * Index, inventory.table.nativeByteOrder()));
}

int16_t anAIEFrame::anIAIEFrameImpl::residual(unsigned Index) const {
  const aCatAIEInventory& inventory = requireInventory(inventoryField);
  // The record was checked to hold its n words after the coefficients.
  if (recordField == nullptr || Index >= residualCountField) return 0;
  const unsigned k = inventory.coefficientWords();
  // Residual words follow the coefficients: with 16 coefficient words, index 5 lies at byte 4 + 2
  // * 21 = 46.
  return static_cast<int16_t>(ReadOrderedShort(recordField + 4 + 2 * (k + Index), inventory.table.nativeByteOrder()));
}

void anAIEFrame::anIAIEFrameImpl::initialise(const aCatAIEInventory* Inventory) {
  *this = anIAIEFrameImpl();
  inventoryField = Inventory;
}

aMemPool<anAIEFrame>::aMemPool() {
  // An empty list is a head linked to itself, so linking and unlinking need no end cases.
  freeHeadField.next = freeHeadField.previous = &freeHeadField;
  usedHeadField.next = usedHeadField.previous = &usedHeadField;
}

aMemPool<anAIEFrame>::~aMemPool() {
  releaseAllUsed();
  for (aNode* block : blocksField) ::operator delete(block);
}

// Picks the last N free nodes and resets their frames but leaves them on the free list; callers
// must detach them before the next call. With N of 0 it returns the head.
aMemPool<anAIEFrame>::aNode* aMemPool<anAIEFrame>::allocate(uint32_t N) {
  if (freeCountField < N) {
    const uint32_t blocks = (N + nodesPerBlock - 1) / nodesPerBlock;
    for (uint32_t b = 0; b < blocks; ++b) {
      aNode* block = static_cast<aNode*>(::operator new(sizeof(aNode) * nodesPerBlock, std::nothrow));
      if (block == nullptr) throw std::runtime_error("memory allocation failure");
      blocksField.push_back(block);
      for (unsigned i = 0; i < nodesPerBlock; ++i) {
        aNode* node = new (block + i) aNode{nullptr, nullptr, {}};
        attachNodes(node, node, &freeHeadField, 1, freeList);
      }
    }
  }
  aNode* first = &freeHeadField;
  for (uint32_t i = 0; i < N; ++i) {
    first = first->previous;
    initialise(first->frame);
  }
  return first;
}

// N must be at least 1 and the run must not reach the head. The run keeps its inner links, while
// its outer ones stay stale until attachNodes sets them.
aMemPool<anAIEFrame>::aNode* aMemPool<anAIEFrame>::detachNodes(aNode* Start, uint32_t N, int List) {
  aNode* last = Start;
  for (uint32_t i = 1; i < N; ++i) last = last->next;
  Start->previous->next = last->next;
  last->next->previous = Start->previous;
  count(List) -= N;
  return last;
}

aMemPool<anAIEFrame>::aNode* aMemPool<anAIEFrame>::attachNodes(aNode* First, aNode* Last, aNode* Before, uint32_t N,
                                                               int List) {
  aNode* previous = Before->previous;
  previous->next = First;
  First->previous = previous;
  Last->next = Before;
  Before->previous = Last;
  count(List) += N;
  return Last;
}

aMemPool<anAIEFrame>::aNode* aMemPool<anAIEFrame>::appendFrames(uint32_t N) {
  if (N == 0) return &usedHeadField;
  aNode* first = allocate(N);
  aNode* last = detachNodes(first, N, freeList);
  attachNodes(first, last, &usedHeadField, N, usedList);
  return first;
}

void aMemPool<anAIEFrame>::releaseLastUsed() {
  if (usedCountField != 0) releaseNode(usedHeadField.previous);
}

void aMemPool<anAIEFrame>::releaseNode(aNode* Node) {
  detachNodes(Node, 1, usedList);
  attachNodes(Node, Node, &freeHeadField, 1, freeList);
}

aMemPool<anAIEFrame>::aNode* aMemPool<anAIEFrame>::insertBefore(aNode* Before) {
  aNode* node = allocate(1);
  detachNodes(node, 1, freeList);
  attachNodes(node, node, Before, 1, usedList);
  return node;
}

void aMemPool<anAIEFrame>::releaseAllUsed() {
  // Without this test the head itself would be unlinked as a node.
  if (usedCountField == 0) return;
  aNode* first = usedHeadField.next;
  const uint32_t n = usedCountField;
  aNode* last = detachNodes(first, n, usedList);
  attachNodes(first, last, &freeHeadField, n, freeList);
}
