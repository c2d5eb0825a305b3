// The fixed-block method: every block has the size of the region's first
// allocation; allocation and freeing are a pop and a push.
#include <cstring>

#include "vmregion.h"

namespace {

constexpr uint32_t freeMark = 0x55555555;

// A free block: the next free block, then the mark. Blocks are at least 16
// bytes so that a 64-bit link and the mark both fit.
struct FreeBlock {
  FreeBlock* next;
  uint32_t mark;
};

size_t blockBytes(size_t size) {
  const size_t rounded = vmregion::roundUp(size, 8);
  return rounded < sizeof(FreeBlock) ? sizeof(FreeBlock) : rounded;
}
// The region's block size is the size first asked for; blocks take it
// rounded up.
size_t stride(const VMRegion* region) { return blockBytes(region->blockSize); }

void push(VMRegion* region, void* block) {
  auto* free = static_cast<FreeBlock*>(block);
  free->next = static_cast<FreeBlock*>(region->freeList);
  free->mark = freeMark;
  region->freeList = free;
}

// Cuts what is left of a segment into blocks and pushes them, highest
// first, so that blocks come off the list in address order.
void cutTail(VMRegion* region, VMSegment* segment) {
  if (segment->freeTail == nullptr) return;
  const size_t bytes = stride(region);
  char* first = segment->freeTail;
  const size_t count = static_cast<size_t>(segment->end - first) / bytes;
  segment->blockStart = first;
  for (size_t i = count; i > 0; --i) push(region, first + (i - 1) * bytes);
  segment->freeTail = nullptr;
}

bool isBlockStart(const VMRegion* region, const void* address) {
  const VMSegment* segment = vmregion::segmentOf(region, address);
  if (segment == nullptr || segment->blockStart == nullptr) return false;
  const char* at = static_cast<const char*>(address);
  if (at < segment->blockStart) return false;
  const size_t offset = static_cast<size_t>(at - segment->blockStart);
  return offset % stride(region) == 0 && at + stride(region) <= segment->end;
}

bool onFreeList(const VMRegion* region, const void* block) {
  if (static_cast<const FreeBlock*>(block)->mark != freeMark) return false;
  for (auto* free = static_cast<const FreeBlock*>(region->freeList); free != nullptr; free = free->next)
    if (free == block) return true;
  return false;
}

void* fixedAlloc(VMPool* pool, size_t size) {
  VMRegion* region = pool->data;
  if (size == 0) return nullptr;
  const bool trusted = (region->mode & VMTrusted) != 0;
  if (!trusted) {
    if ((region->mode & VMBusy) != 0) return nullptr;
    if (region->blockSize != 0 && size != region->blockSize) return nullptr;
    region->mode |= VMBusy;
  }
  if (region->blockSize == 0) {
    region->blockSize = size;
    for (VMSegment* segment = region->segments; segment != nullptr; segment = segment->next) cutTail(region, segment);
  }
  if (region->freeList == nullptr) {
    VMSegment* segment = vmregion::grow(pool, region, vmregion::roundUp(stride(region), region->increment));
    if (segment != nullptr) {
      segment->freeTail = segment->begin;
      cutTail(region, segment);
    }
  }
  void* block = nullptr;
  if (auto* free = static_cast<FreeBlock*>(region->freeList)) {
    region->freeList = free->next;
    free->mark = 0;
    block = free;
  }
  if (!trusted) region->mode &= ~VMBusy;
  return block;
}

int fixedFree(VMPool* pool, void* address) {
  VMRegion* region = pool->data;
  if (address == nullptr) return 0;
  if ((region->mode & VMTrusted) == 0) {
    if ((region->mode & VMBusy) != 0 || region->blockSize == 0) return -1;
    if (!isBlockStart(region, address) || onFreeList(region, address)) return -1;
  }
  push(region, address);
  return 0;
}

long fixedAddr(VMPool* pool, void* address) {
  VMRegion* region = pool->data;
  const VMSegment* segment = vmregion::segmentOf(region, address);
  if (segment == nullptr || segment->blockStart == nullptr || region->blockSize == 0) return -1;
  const char* at = static_cast<const char*>(address);
  if (at < segment->blockStart) return -1;
  const size_t offset = static_cast<size_t>(at - segment->blockStart) % stride(region);
  const char* block = at - offset;
  if (block + stride(region) > segment->end || onFreeList(region, block)) return -1;
  return static_cast<long>(offset);
}

long fixedSize(VMPool* pool, void* address) {
  VMRegion* region = pool->data;
  if (!isBlockStart(region, address) || onFreeList(region, address)) return -1;
  return static_cast<long>(region->blockSize);
}

void* fixedResize(VMPool* pool, void* address, size_t size, int flags) {
  if (address == nullptr) {
    void* block = fixedAlloc(pool, size);
    if (block != nullptr && (flags & VMResizeZero) != 0) std::memset(block, 0, stride(pool->data));
    return block;
  }
  if (size == 0) {
    fixedFree(pool, address);
    return nullptr;
  }
  if ((pool->data->mode & VMTrusted) != 0) return address;
  if (fixedSize(pool, address) >= 0 && size == pool->data->blockSize) return address;
  return nullptr;
}

int fixedCompact(VMPool* pool) {
  // Segments never shrink in place with whole-page memory, and a segment is
  // given back only when it is wholly free: never before the region closes.
  (void)pool;
  return 0;
}

void* fixedAlign(VMPool*, size_t, size_t) { return nullptr; }

VMMethod fixedBlocks = {fixedAlloc, fixedResize, fixedFree, fixedAddr, fixedSize, fixedCompact, fixedAlign,
                        VMFixedBlocksKind};

}  // namespace

VMMethod* const VMFixedBlocks = &fixedBlocks;
