// The best-fit method of the thread heaps: blocks with an 8-byte header
// (size with bit 0 busy and bit 1 previous block free), free blocks linked
// both ways and coalesced with their free neighbours when freed; the
// smallest free block that fits is taken.
#include <cstring>

#include "vmregion.h"

// Laid over a block while it is free. The links occupy the first 16 bytes of what was the caller's
// body, so freeing overwrites them.
struct VMFreeBlock {
  uint64_t header;
  VMFreeBlock* next;
  VMFreeBlock* previous;
};

namespace {

constexpr uint64_t busyBit = 1;
constexpr uint64_t previousFreeBit = 2;
// Sizes are multiples of 8, which leaves the low three bits of the header for flags.
constexpr uint64_t flagBits = 7;
constexpr size_t headerBytes = 8;
constexpr size_t minimumBlock = sizeof(VMFreeBlock) + 8;  // header, links, footer

uint64_t& headerOf(char* block) { return *reinterpret_cast<uint64_t*>(block); }
size_t sizeOf(char* block) { return static_cast<size_t>(headerOf(block) & ~flagBits); }
bool isBusy(char* block) { return (headerOf(block) & busyBit) != 0; }
char* nextBlock(char* block) { return block + sizeOf(block); }
char* blockOf(void* body) { return static_cast<char*>(body) - headerBytes; }
// A free block keeps its size in its last word, for its successor's merge.
void setFooter(char* block) { *reinterpret_cast<uint64_t*>(block + sizeOf(block) - 8) = sizeOf(block); }

// Only the list changes; callers fix headers and neighbour flags themselves. A block without a
// previous one is the list's head.
void unlink(VMRegion* region, VMFreeBlock* free) {
  if (free->previous != nullptr)
    free->previous->next = free->next;
  else
    region->freeBlocks = free->next;
  if (free->next != nullptr) free->next->previous = free->previous;
}

// Files a block as free, merging it with free neighbours in its segment.
void release(VMRegion* region, char* block) {
  size_t size = sizeOf(block);
  uint64_t flags = headerOf(block) & previousFreeBit;
  char* after = block + size;
  // The sentinel at a segment's end is busy, so merging stops there.
  if (!isBusy(after)) {
    unlink(region, reinterpret_cast<VMFreeBlock*>(after));
    size += sizeOf(after);
  }
  // The word before the block is a footer only when this flag is set; otherwise it belongs to a
  // busy neighbour.
  if ((flags & previousFreeBit) != 0) {
    const size_t before = static_cast<size_t>(*reinterpret_cast<uint64_t*>(block - 8));
    block -= before;
    unlink(region, reinterpret_cast<VMFreeBlock*>(block));
    size += before;
    flags = headerOf(block) & previousFreeBit;
  }
  // The busy bit is dropped here, and the footer must follow since it is computed from this
  // header. Freeing 40 bytes between free blocks of 32 and 64 leaves one block of 136.
  headerOf(block) = size | flags;
  setFooter(block);
  headerOf(block + size) |= previousFreeBit;
  auto* free = reinterpret_cast<VMFreeBlock*>(block);
  free->previous = nullptr;
  free->next = region->freeBlocks;
  if (free->next != nullptr) free->next->previous = free;
  region->freeBlocks = free;
}

// Marks a free block busy, splitting off what the request does not need.
void take(VMRegion* region, char* block, size_t size) {
  unlink(region, reinterpret_cast<VMFreeBlock*>(block));
  const size_t have = sizeOf(block);
  const uint64_t flags = headerOf(block) & previousFreeBit;
  // A remainder below 32 bytes can't hold header, links and footer, so it stays with the block:
  // for a size of 48, a block of 72 is given whole and one of 96 is split into 48 and 48.
  if (have - size >= minimumBlock) {
    headerOf(block) = size | flags | busyBit;
    char* rest = block + size;
    // The previous-free flag is left clear, so release can't merge the remainder back into the
    // block just taken.
    headerOf(rest) = (have - size) | busyBit;  // released just below
    release(region, rest);
  } else {
    headerOf(block) = have | flags | busyBit;
    headerOf(block + have) &= ~previousFreeBit;
  }
}

// Adds the header, rounds up to 8 and enforces the minimum: a request of 30 needs 40 bytes, a
// request of 1 needs 32.
size_t blockSizeFor(size_t request) {
  const size_t size = vmregion::roundUp(request + headerBytes, 8);
  return size < minimumBlock ? minimumBlock : size;
}

char* bestFit(VMRegion* region, size_t size) {
  VMFreeBlock* best = nullptr;
  for (VMFreeBlock* free = region->freeBlocks; free != nullptr; free = free->next) {
    const size_t have = sizeOf(reinterpret_cast<char*>(free));
    if (have >= size && (best == nullptr || have < sizeOf(reinterpret_cast<char*>(best)))) best = free;
  }
  return reinterpret_cast<char*>(best);
}

// A new segment whose usable memory is one free block before a busy sentinel.
bool addSegment(VMPool* pool, VMRegion* region, size_t size) {
  VMSegment* segment = vmregion::grow(pool, region, size + headerBytes);
  if (segment == nullptr) return false;
  char* block = segment->begin;
  char* sentinel = segment->end - headerBytes;
  headerOf(block) = static_cast<size_t>(sentinel - block) | busyBit;
  // Size 0, busy and previous free. Block walks must stop before it, as a size of 0 would never
  // advance them.
  headerOf(sentinel) = 3;
  release(region, block);
  return true;
}

void* bestAlloc(VMPool* pool, size_t request) {
  VMRegion* region = pool->data;
  if (request > 0xFFFFFF00u) return nullptr;
  const size_t size = blockSizeFor(request);
  char* block = bestFit(region, size);
  if (block == nullptr) {
    if (!addSegment(pool, region, size)) return nullptr;
    block = bestFit(region, size);
  }
  take(region, block, size);
  return block + headerBytes;
}

// The busy block whose body starts at the address, or null.
char* liveBlock(VMRegion* region, void* address) {
  // Walking from the segment's start accepts only real block starts, so an address inside a body
  // or the body of a free block gives null. The cost grows with the number of blocks in the
  // segment.
  VMSegment* segment = vmregion::segmentOf(region, address);
  if (segment == nullptr) return nullptr;
  for (char* block = segment->begin; block < segment->end - headerBytes; block = nextBlock(block))
    if (block + headerBytes == address) return isBusy(block) ? block : nullptr;
  return nullptr;
}

int bestFree(VMPool* pool, void* address) {
  if (address == nullptr) return 0;
  VMRegion* region = pool->data;
  // With VMTrusted set the header is read straight from before the address, without the walk, so
  // the caller must pass the body of a busy block.
  char* block = (region->mode & VMTrusted) != 0 ? blockOf(address) : liveBlock(region, address);
  if (block == nullptr) return -1;
  release(region, block);
  return 0;
}

// Gives the offset of the address within its busy block's body. An address in a header or a free
// block gives -1.
long bestAddr(VMPool* pool, void* address) {
  VMSegment* segment = vmregion::segmentOf(pool->data, address);
  if (segment == nullptr) return -1;
  for (char* block = segment->begin; block < segment->end - headerBytes; block = nextBlock(block)) {
    char* body = block + headerBytes;
    if (static_cast<char*>(address) >= body && static_cast<char*>(address) < nextBlock(block))
      return isBusy(block) ? static_cast<long>(static_cast<char*>(address) - body) : -1;
  }
  return -1;
}

// Reports the usable size, which may exceed the request: a block allocated for 30 bytes reports at
// least 32.
long bestSize(VMPool* pool, void* address) {
  char* block = liveBlock(pool->data, address);
  return block == nullptr ? -1 : static_cast<long>(sizeOf(block) - headerBytes);
}

// Tries the block itself, then a free successor, then a move. A null address allocates and a
// request of zero frees. When a nonzero request for a live block gives null, that block is left as
// it was.
void* bestResize(VMPool* pool, void* address, size_t request, int flags) {
  VMRegion* region = pool->data;
  if (address == nullptr) {
    void* body = bestAlloc(pool, request);
    if (body != nullptr && (flags & VMResizeZero) != 0) std::memset(body, 0, request);
    return body;
  }
  if (request == 0) {
    bestFree(pool, address);
    return nullptr;
  }
  char* block = liveBlock(region, address);
  if (block == nullptr) return nullptr;
  const size_t oldBody = sizeOf(block) - headerBytes;
  const size_t size = blockSizeFor(request);
  // Grow in place by absorbing a free successor.
  char* after = nextBlock(block);
  if (size > sizeOf(block) && !isBusy(after) && sizeOf(block) + sizeOf(after) >= size) {
    unlink(region, reinterpret_cast<VMFreeBlock*>(after));
    const size_t merged = sizeOf(block) + sizeOf(after);
    headerOf(block) = merged | (headerOf(block) & (previousFreeBit | busyBit));
    // The block that follows now has a busy one before it; a stale flag would make its release
    // read a footer that isn't there.
    headerOf(block + merged) &= ~previousFreeBit;
  }
  if (sizeOf(block) >= size) {
    if (sizeOf(block) - size >= minimumBlock) {
      const uint64_t flags = headerOf(block) & (previousFreeBit | busyBit);
      const size_t have = sizeOf(block);
      headerOf(block) = size | flags;
      headerOf(block + size) = (have - size) | busyBit;
      release(region, block + size);
    }
    if ((flags & VMResizeZero) != 0 && request > oldBody) std::memset(block + headerBytes + oldBody, 0, request - oldBody);
    return address;
  }
  if ((flags & (VMResizeMove | VMResizeNoCopy)) == 0) return nullptr;
  void* moved = bestAlloc(pool, request);
  if (moved == nullptr) return nullptr;
  if ((flags & VMResizeMove) != 0) std::memcpy(moved, address, oldBody < request ? oldBody : request);
  if ((flags & VMResizeZero) != 0 && request > oldBody)
    std::memset(static_cast<char*>(moved) + oldBody, 0, request - oldBody);
  // Released only after the copy, because release writes list links into the old body.
  release(region, block);
  return moved;
}

// Gives back every segment that is wholly free.
int bestCompact(VMPool* pool) {
  VMRegion* region = pool->data;
  VMSegment** link = &region->segments;
  while (VMSegment* segment = *link) {
    char* block = segment->begin;
    // Free neighbours are merged on release, so a wholly free segment is a single free block
    // reaching the sentinel.
    const bool wholeFree = !isBusy(block) && nextBlock(block) == segment->end - headerBytes;
    // The region's own record may lie inside one of its segments, which must then stay.
    const bool holdsRegion = static_cast<void*>(region) >= segment->address &&
                             static_cast<void*>(region) < static_cast<char*>(segment->address) + segment->extent;
    if (wholeFree && !holdsRegion) {
      unlink(region, reinterpret_cast<VMFreeBlock*>(block));
      vmregion::forget(region, segment);
      *link = segment->next;
      pool->discipline->memoryf(pool, segment->address, segment->extent, 0, pool->discipline);
    } else {
      link = &segment->next;
    }
  }
  return 0;
}

void* bestAlign(VMPool* pool, size_t request, size_t alignment) {
  // Block sizes must stay multiples of 8, so an alignment of 4 becomes 8 and one of 12 becomes 96.
  if (alignment % 8 != 0) alignment = 8 % alignment == 0 ? 8 : alignment * 8;
  char* body = static_cast<char*>(bestAlloc(pool, request + alignment + minimumBlock));
  if (body == nullptr) return nullptr;
  const auto at = reinterpret_cast<uintptr_t>(body);
  if (at % alignment == 0) return body;
  // Split off a leading piece large enough to be a free block of its own.
  uintptr_t aligned = vmregion::roundUp(at + minimumBlock, alignment);
  char* block = blockOf(body);
  // For a body at 1008 and an alignment of 64, 1040 rounds up to 1088 and the lead is 80 bytes.
  const size_t lead = static_cast<size_t>(aligned - at);
  const size_t total = sizeOf(block);
  const uint64_t flags = headerOf(block) & previousFreeBit;
  headerOf(block) = lead | flags | busyBit;
  char* rest = block + lead;
  // Written before the release, which must see a busy successor and sets the previous-free flag in
  // this header.
  headerOf(rest) = (total - lead) | busyBit;
  release(pool->data, block);
  return rest + headerBytes;
}

VMMethod bestFitMethod = {bestAlloc, bestResize, bestFree, bestAddr, bestSize, bestCompact, bestAlign,
                          VMBestFitKind};

}  // namespace

// The table itself is local to this file; other code reaches the method through this pointer.
VMMethod* const VMBestFit = &bestFitMethod;
