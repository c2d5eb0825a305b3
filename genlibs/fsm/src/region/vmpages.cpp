#include "vmpages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vmregion.h"

namespace {

constexpr size_t cachedPages = 16;                // pieces of up to this many pages are kept
constexpr size_t reservationBytes = size_t{1} << 20;  // small pieces are cut from reservations of this size
constexpr size_t cacheLimit = size_t{32} << 20;   // bytes kept per thread at most
constexpr size_t batchLimit = size_t{4} << 20;    // bytes beyond the limit unmapped together

struct aFreePiece {
  aFreePiece* next;
  size_t size;  // pieces waiting to be unmapped only
};

// Trivially destructible, so that it can still be asked after the thread's
// release of it (a thread's own heap region is released later at exit).
struct aPageCache {
  aFreePiece* pieces[cachedPages + 1];  // by number of pages
  size_t cached;
  char* reservation;  // the unused rest of the current reservation
  size_t left;
  aFreePiece* excess;  // given back beyond the limit, unmapped in one batch
  size_t excessBytes;
  bool closed;
};

thread_local aPageCache cache{};

void* mapped(size_t size) {
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

// Sorts a list of pieces by address (a merge sort of the list itself: the
// batch is unmapped without asking for memory).
aFreePiece* sortedByAddress(aFreePiece* list) {
  if (list == nullptr || list->next == nullptr) return list;
  aFreePiece* slow = list;
  for (aFreePiece* fast = list->next; fast != nullptr && fast->next != nullptr; fast = fast->next->next)
    slow = slow->next;
  aFreePiece* second = slow->next;
  slow->next = nullptr;
  aFreePiece* a = sortedByAddress(list);
  aFreePiece* b = sortedByAddress(second);
  aFreePiece head{nullptr, 0};
  aFreePiece* tail = &head;
  while (a != nullptr && b != nullptr) {
    aFreePiece*& lower = a < b ? a : b;
    tail->next = lower;
    tail = lower;
    lower = lower->next;
  }
  tail->next = a != nullptr ? a : b;
  return head.next;
}

void waitToUnmap(void* address, size_t size) {
  auto* piece = static_cast<aFreePiece*>(address);
  piece->next = cache.excess;
  piece->size = size;
  cache.excess = piece;
  cache.excessBytes += size;
}

// Joins neighbouring pieces of an address-ordered list into runs.
aFreePiece* joined(aFreePiece* list) {
  for (aFreePiece* run = list; run != nullptr; run = run->next)
    while (run->next != nullptr && reinterpret_cast<char*>(run) + run->size == reinterpret_cast<char*>(run->next)) {
      run->size += run->next->size;
      run->next = run->next->next;
    }
  return list;
}

// Gives the system back what the thread holds beyond Keep bytes, the longest
// runs of neighbouring pages first. Every unmapping costs a flush of the
// processors' address caches, so one call per run rather than per piece;
// what is kept goes back to the lists in pieces the lists take.
bool releaseBeyond(size_t keep) {
  const size_t page = vmregion::pageSize();
  for (size_t pages = 1; pages <= cachedPages; ++pages) {
    for (aFreePiece* piece = cache.pieces[pages]; piece != nullptr;) {
      aFreePiece* next = piece->next;
      waitToUnmap(piece, pages * page);
      piece = next;
    }
    cache.pieces[pages] = nullptr;
  }
  size_t total = cache.excessBytes;
  aFreePiece* runs = joined(sortedByAddress(cache.excess));
  cache.excess = nullptr;
  cache.excessBytes = 0;
  cache.cached = 0;
  bool unmapped = true;
  for (size_t least = reservationBytes; total > keep && least >= page; least /= 2)
    for (aFreePiece** link = &runs; *link != nullptr && total > keep;) {
      aFreePiece* run = *link;
      if (run->size < least) {
        link = &run->next;
        continue;
      }
      *link = run->next;
      total -= run->size;
      unmapped = munmap(run, run->size) == 0 && unmapped;
    }
  while (runs != nullptr) {
    aFreePiece* next = runs->next;
    char* at = reinterpret_cast<char*>(runs);
    for (size_t left = runs->size; left > 0;) {
      const size_t size = std::min(left, cachedPages * page);
      auto* piece = reinterpret_cast<aFreePiece*>(at);
      piece->next = cache.pieces[size / page];
      cache.pieces[size / page] = piece;
      cache.cached += size;
      at += size;
      left -= size;
    }
    runs = next;
  }
  return unmapped;
}

// Unmaps what the thread keeps when it ends.
struct aPageCacheRelease {
  aPageCacheRelease() = default;
  aPageCacheRelease(const aPageCacheRelease&) = delete;
  aPageCacheRelease& operator=(const aPageCacheRelease&) = delete;
  ~aPageCacheRelease() {
    if (cache.left != 0) waitToUnmap(cache.reservation, cache.left);
    releaseBeyond(0);
    cache = aPageCache{};
    cache.closed = true;
  }
};

void openCache() {
  thread_local aPageCacheRelease release;
  (void)release;
}

size_t pagesOf(size_t size) { return size / vmregion::pageSize(); }

// A block of takeBlock: its mapping's size, then the caller's bytes.
struct alignas(16) aBlockHeader {
  size_t mapped;
};

constexpr int keptBlocks = 8;

// Trivially destructible, as the page cache.
struct aBlockCache {
  aBlockHeader* kept[keptBlocks];
  int count;
  size_t bytes;
  bool closed;
};

thread_local aBlockCache blocks{};

void unmapBlock(aBlockHeader* header) {
  if (header->mapped >= vmpages::largeBytes)
    vmpages::giveLarge(header, header->mapped);
  else
    munmap(header, header->mapped);
}

struct aBlockCacheRelease {
  aBlockCacheRelease() = default;
  aBlockCacheRelease(const aBlockCacheRelease&) = delete;
  aBlockCacheRelease& operator=(const aBlockCacheRelease&) = delete;
  ~aBlockCacheRelease() {
    while (blocks.count > 0) unmapBlock(blocks.kept[--blocks.count]);
    blocks = aBlockCache{};
    blocks.closed = true;
  }
};

void openBlockCache() {
  thread_local aBlockCacheRelease release;
  (void)release;
}

// The smallest kept block of Wanted bytes or more, taken out of the cache;
// null when there is none. A new array takes one of at most four times
// Wanted (a small array does not hold a large block's pages); a growing one
// takes any, as it is likely to grow as it did the last time.
aBlockHeader* keptBlockFor(size_t Wanted, bool Growing) {
  openBlockCache();
  int chosen = -1;
  for (int k = 0; k < blocks.count; ++k) {
    const size_t size = blocks.kept[k]->mapped;
    if (size >= Wanted && (Growing || size / 4 <= Wanted) && (chosen < 0 || size < blocks.kept[chosen]->mapped))
      chosen = k;
  }
  if (chosen < 0) return nullptr;
  aBlockHeader* header = blocks.kept[chosen];
  blocks.kept[chosen] = blocks.kept[--blocks.count];
  blocks.bytes -= header->mapped;
  return header;
}

}  // namespace

namespace vmpages {

void* take(size_t size) {
  const size_t pages = pagesOf(size);
  if (cache.closed || pages == 0 || pages > cachedPages || size % vmregion::pageSize() != 0) return mapped(size);
  openCache();
  if (aFreePiece* piece = cache.pieces[pages]) {
    cache.pieces[pages] = piece->next;
    cache.cached -= size;
    std::memset(piece, 0, size);
    return piece;
  }
  if (cache.left < size) {
    if (cache.left != 0) munmap(cache.reservation, cache.left);
    cache.left = 0;
    void* reservation = mapped(reservationBytes);
    if (reservation == nullptr) return mapped(size);
    cache.reservation = static_cast<char*>(reservation);
    cache.left = reservationBytes;
  }
  void* piece = cache.reservation;
  cache.reservation += size;
  cache.left -= size;
  return piece;
}

void* takeLarge(size_t size) {
  const size_t bytes = vmregion::roundUp(size, largeBytes);
  // Mapped with a large page's worth to spare, then trimmed to a boundary.
  auto* memory = static_cast<char*>(mapped(bytes + largeBytes));
  if (memory == nullptr) return nullptr;
  const auto at = reinterpret_cast<uintptr_t>(memory);
  char* aligned = memory + (vmregion::roundUp(at, largeBytes) - at);
  if (aligned > memory) munmap(memory, static_cast<size_t>(aligned - memory));
  const size_t after = static_cast<size_t>(memory + bytes + largeBytes - (aligned + bytes));
  if (after > 0) munmap(aligned + bytes, after);
  madvise(aligned, bytes, MADV_HUGEPAGE);
  return aligned;
}

void giveLarge(void* address, size_t size) {
  if (address != nullptr) munmap(address, vmregion::roundUp(size, largeBytes));
}

void* takeBlock(size_t& Bytes) {
  const size_t wanted = Bytes + sizeof(aBlockHeader);
  aBlockHeader* header = keptBlockFor(wanted, false);
  if (header == nullptr) {
    const size_t size = vmregion::roundUp(wanted, wanted >= largeBytes ? largeBytes : vmregion::pageSize());
    void* memory = size >= largeBytes ? takeLarge(size) : mapped(size);
    if (memory == nullptr) return nullptr;
    header = static_cast<aBlockHeader*>(memory);
    header->mapped = size;
  }
  Bytes = header->mapped - sizeof(aBlockHeader);
  return header + 1;
}

void* growBlock(void* Block, size_t& Bytes) {
  auto* old = static_cast<aBlockHeader*>(Block) - 1;
  const size_t wanted = Bytes + sizeof(aBlockHeader);
  if (aBlockHeader* kept = keptBlockFor(wanted, true)) {
    std::memcpy(kept + 1, Block, old->mapped - sizeof(aBlockHeader));
    unmapBlock(old);
    Bytes = kept->mapped - sizeof(aBlockHeader);
    return kept + 1;
  }
  const size_t size = vmregion::roundUp(wanted, wanted >= largeBytes ? largeBytes : vmregion::pageSize());
  void* moved = mremap(old, old->mapped, size, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) return nullptr;
  auto* header = static_cast<aBlockHeader*>(moved);
  header->mapped = size;
  if (size >= largeBytes) madvise(moved, size, MADV_HUGEPAGE);
  Bytes = size - sizeof(aBlockHeader);
  return header + 1;
}

void giveBlock(void* block) {
  if (block == nullptr) return;
  aBlockHeader* header = static_cast<aBlockHeader*>(block) - 1;
  if (blocks.closed || header->mapped > blockCacheBytes) {
    unmapBlock(header);
    return;
  }
  openBlockCache();
  // Room is made by giving up the smallest kept blocks.
  while (blocks.count > 0 && (blocks.count == keptBlocks || blocks.bytes + header->mapped > blockCacheBytes)) {
    int smallest = 0;
    for (int k = 1; k < blocks.count; ++k)
      if (blocks.kept[k]->mapped < blocks.kept[smallest]->mapped) smallest = k;
    aBlockHeader* dropped = blocks.kept[smallest];
    blocks.kept[smallest] = blocks.kept[--blocks.count];
    blocks.bytes -= dropped->mapped;
    unmapBlock(dropped);
  }
  blocks.kept[blocks.count++] = header;
  blocks.bytes += header->mapped;
}

bool give(void* address, size_t size) {
  const size_t pages = pagesOf(size);
  if (cache.closed || pages == 0 || size % vmregion::pageSize() != 0) return munmap(address, size) == 0;
  if (pages > cachedPages || cache.cached + size > cacheLimit) {
    openCache();
    waitToUnmap(address, size);
    return cache.excessBytes < batchLimit || releaseBeyond(cacheLimit);
  }
  auto* piece = static_cast<aFreePiece*>(address);
  piece->next = cache.pieces[pages];
  cache.pieces[pages] = piece;
  cache.cached += size;
  return true;
}

}  // namespace vmpages
