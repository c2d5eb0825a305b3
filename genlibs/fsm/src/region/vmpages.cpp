#include "vmpages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "vmregion.h"

namespace {

constexpr size_t cachedPages = 16;                // pieces of up to this many pages are kept
constexpr size_t reservationBytes = size_t{1} << 20;  // small pieces are cut from reservations of this size
constexpr size_t cacheLimit = size_t{32} << 20;   // bytes kept per thread at most

struct aFreePiece {
  aFreePiece* next;
};

// Trivially destructible, so that it can still be asked after the thread's
// release of it (a thread's own heap region is released later at exit).
struct aPageCache {
  aFreePiece* pieces[cachedPages + 1];  // by number of pages
  size_t cached;
  char* reservation;  // the unused rest of the current reservation
  size_t left;
  bool closed;
};

thread_local aPageCache cache{};

void* mapped(size_t size) {
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

// Unmaps what the thread keeps when it ends.
struct aPageCacheRelease {
  aPageCacheRelease() = default;
  aPageCacheRelease(const aPageCacheRelease&) = delete;
  aPageCacheRelease& operator=(const aPageCacheRelease&) = delete;
  ~aPageCacheRelease() {
    const size_t page = vmregion::pageSize();
    for (size_t pages = 1; pages <= cachedPages; ++pages)
      for (aFreePiece* piece = cache.pieces[pages]; piece != nullptr;) {
        aFreePiece* next = piece->next;
        munmap(piece, pages * page);
        piece = next;
      }
    if (cache.left != 0) munmap(cache.reservation, cache.left);
    cache = aPageCache{};
    cache.closed = true;
  }
};

void openCache() {
  thread_local aPageCacheRelease release;
  (void)release;
}

size_t pagesOf(size_t size) { return size / vmregion::pageSize(); }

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

bool give(void* address, size_t size) {
  const size_t pages = pagesOf(size);
  if (cache.closed || pages == 0 || pages > cachedPages || size % vmregion::pageSize() != 0 ||
      cache.cached + size > cacheLimit)
    return munmap(address, size) == 0;
  auto* piece = static_cast<aFreePiece*>(address);
  piece->next = cache.pieces[pages];
  cache.pieces[pages] = piece;
  cache.cached += size;
  return true;
}

}  // namespace vmpages
