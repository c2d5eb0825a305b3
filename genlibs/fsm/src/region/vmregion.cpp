/*
 * Segments are obtained from and returned to the pool's discipline, and a region knows each one
 * twice: on a linked list and in a tree ordered by first usable byte. grow enters a segment in
 * both, segmentOf answers address queries from the tree, and releaseAll walks the list and then
 * deletes the tree. A segment released on its own must leave the tree through forget first, or a
 * later lookup could reach a record in released memory.
 */
#include "vmregion.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <cstdlib>
#include <new>

#include "vmpages.h"

namespace {

void* pageMemory(VMPool*, void* address, size_t size, size_t newSize, VMDiscipline*) {
  if (size == 0) return vmpages::take(newSize);
  if (newSize == 0) return vmpages::give(address, size) ? address : nullptr;
  return nullptr;  // segments never change size
}

VMDiscipline pageDiscipline = {pageMemory, nullptr, 0};

using aSegmentTree = std::map<const char*, VMSegment*, std::greater<const char*>>;

aSegmentTree* treeOf(const VMSegmentIndex& index) { return static_cast<aSegmentTree*>(index.tree); }

// Files a new segment in the index; false when the index cannot grow.
bool remember(VMSegmentIndex& index, VMSegment* segment) {
  try {
    // The tree is made with the first segment, so segmentOf and forget must allow for a null one.
    if (index.tree == nullptr) index.tree = new aSegmentTree;
    treeOf(index)->emplace(segment->begin, segment);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

VMDiscipline* const VMPageDiscipline = &pageDiscipline;

namespace vmregion {

size_t pageSize() {
  static const size_t size = [] {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : size_t{65536};
  }();
  return size;
}

size_t incrementFor(const VMDiscipline* discipline) {
  size_t increment = discipline->round != 0 ? discipline->round : pageSize();
  // Keeps segment sizes multiples of 8: a round of 4 gives 8, a round of 12 gives 96.
  if (increment % 8 != 0) increment = 8 % increment == 0 ? 8 : increment * 8;
  return increment;
}

VMSegment* grow(VMPool* pool, VMRegion* region, size_t request, size_t reserve) {
  // Keeps request + reserve + 76 below 2^32 before rounding.
  if (request >= 0xFFFFFFB4u - reserve) return nullptr;
  const size_t size = roundUp(request + reserve + 76, region->increment);
  VMDiscipline* discipline = pool->discipline;
  void* memory = discipline->memoryf(pool, nullptr, 0, size, discipline);
  if (memory == nullptr) return nullptr;
  auto* segment = new (static_cast<char*>(memory) + reserve) VMSegment{};
  segment->region = region;
  segment->address = memory;
  segment->extent = size;
  // With 8-byte pointers the record takes 64 bytes, so a reserve of 56 puts begin at offset 128,
  // on a 16-byte step.
  segment->begin = static_cast<char*>(memory) + roundUp(reserve + sizeof(VMSegment), 16);
  segment->end = static_cast<char*>(memory) + size;
  segment->freeTail = nullptr;
  segment->blockStart = nullptr;
  // Filed before it is linked, so a failure here leaves the list untouched and only the memory to
  // return.
  if (!remember(region->index, segment)) {
    discipline->memoryf(pool, memory, size, 0, discipline);
    return nullptr;
  }
  segment->next = region->segments;
  region->segments = segment;
  return segment;
}

void releaseAll(VMPool* pool, VMRegion* region) {
  VMDiscipline* discipline = pool->discipline;
  VMSegment* holder = nullptr;  // the segment holding the region data
  for (VMSegment* segment = region->segments; segment != nullptr;) {
    // Read before the release, because the record lies inside the memory being given back.
    VMSegment* next = segment->next;
    // Releasing this segment now would take region->index away before the tree is deleted below.
    if (static_cast<void*>(region) >= segment->address &&
        static_cast<void*>(region) < static_cast<char*>(segment->address) + segment->extent)
      holder = segment;
    else
      discipline->memoryf(pool, segment->address, segment->extent, 0, discipline);
    segment = next;
  }
  delete treeOf(region->index);
  region->index = VMSegmentIndex{};
  if (holder != nullptr) discipline->memoryf(pool, holder->address, holder->extent, 0, discipline);
}

VMSegment* segmentOf(const VMRegion* region, const void* address) {
  const aSegmentTree* tree = treeOf(region->index);
  if (tree == nullptr) return nullptr;
  // The segment beginning at or below the address (the tree runs downwards).
  const auto at = tree->lower_bound(static_cast<const char*>(address));
  if (at == tree->end()) return nullptr;
  // The address may lie in a gap past this segment's end, which belongs to no segment.
  return address < static_cast<const void*>(at->second->end) ? at->second : nullptr;
}

void forget(VMRegion* region, const VMSegment* segment) {
  // Only the tree entry goes; region->segments still links the segment.
  if (aSegmentTree* tree = treeOf(region->index)) tree->erase(segment->begin);
}

}  // namespace vmregion

int VMSegmentCount(const VMPool* pool) {
  int count = 0;
  for (VMSegment* segment = pool->data->segments; segment != nullptr; segment = segment->next) ++count;
  return count;
}
