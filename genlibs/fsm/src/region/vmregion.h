// What the two region methods share: the region data, segments and growth.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fsm/vmalloc.h"

enum : uint32_t {
  VMTrusted = 0x1,
  VMTracing = 0x2,
  VMBusy = 0x2000,
};

struct VMSegment {
  VMRegion* region;
  VMSegment* next;
  void* address;     // what the memory function returned
  size_t extent;     // bytes obtained
  char* begin;       // first usable byte after the records
  char* end;         // end of usable memory
  char* freeTail;    // fixed blocks: memory not yet cut into blocks (null: none)
  char* blockStart;  // fixed blocks: where the block grid of this segment begins
};

struct VMFreeBlock;

// The region's segments by address, so that the address check of every free
// is a search of a balanced tree rather than a walk of the segment list; a
// region growing page by page with pieces from anywhere in the address space
// would move half of a sorted array at every growth.
struct VMSegmentIndex {
  void* tree;  // a std::map from a segment's first usable byte to the segment
};

struct VMRegion {
  uint32_t mode;
  size_t increment;
  size_t blockSize;  // fixed blocks: 0 until the first allocation
  VMSegment* segments;
  void* freeList;           // fixed blocks: singly linked free blocks
  VMFreeBlock* freeBlocks;  // best fit: doubly linked free blocks
  VMSegmentIndex index;
};

namespace vmregion {

size_t pageSize();
inline size_t roundUp(size_t value, size_t to) { return (value + to - 1) / to * to; }
size_t incrementFor(const VMDiscipline* discipline);

// A new segment holding at least request usable bytes, linked first; null
// when the request is too large or the memory function refuses. reserve
// bytes at the start of the segment's memory are left for the caller's
// records (the region data in a region's first segment).
VMSegment* grow(VMPool* pool, VMRegion* region, size_t request, size_t reserve = 0);
// Releases every segment, the one holding the region data last.
void releaseAll(VMPool* pool, VMRegion* region);
// The segment whose usable memory holds the address, or null.
VMSegment* segmentOf(const VMRegion* region, const void* address);
// Takes a segment out of the address index before it is released on its own.
void forget(VMRegion* region, const VMSegment* segment);

}  // namespace vmregion
