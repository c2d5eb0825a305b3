// Opening and closing regions, and the per-thread heap regions from which
// the region handles are cut.
#include <new>

#include "vmregion.h"

namespace {

// One per thread: the heap region's data and handle, released at thread exit.
struct aThreadHeap {
  VMDiscipline discipline;
  VMRegion region;
  VMPool pool;

  aThreadHeap() : discipline(*VMPageDiscipline), region{}, pool{} {
    region.mode = static_cast<uint32_t>(VMTrusted) | static_cast<uint32_t>(VMBestFitKind);
    region.increment = vmregion::incrementFor(&discipline);
    pool.method = *VMBestFit;
    pool.discipline = &discipline;
    pool.data = &region;
  }
  ~aThreadHeap() { vmregion::releaseAll(&pool, &region); }
  aThreadHeap(const aThreadHeap&) = delete;
  aThreadHeap& operator=(const aThreadHeap&) = delete;
};

aThreadHeap& threadHeap() {
  thread_local aThreadHeap heap;
  return heap;
}

}  // namespace

VMPool* VMPoolOfThread() { return &threadHeap().pool; }

VMPool* VMPoolOpen(VMDiscipline* discipline, VMMethod* method, int mode) {
  if (discipline == nullptr || method == nullptr || discipline->memoryf == nullptr) return nullptr;
  VMPool* heap = VMPoolOfThread();
  auto* pool = static_cast<VMPool*>(VMAlloc(heap, sizeof(VMPool)));
  if (pool == nullptr) return nullptr;
  pool->method = *method;
  pool->discipline = discipline;
  // The region data goes at the start of the first segment; a scratch record
  // stands for it while that segment is obtained.
  VMRegion scratch{};
  scratch.increment = vmregion::incrementFor(discipline);
  pool->data = &scratch;
  VMSegment* first = vmregion::grow(pool, &scratch, 0, sizeof(VMRegion));
  if (first == nullptr) {
    VMFree(heap, pool);
    return nullptr;
  }
  auto* region = new (first->address) VMRegion(scratch);
  first->region = region;
  region->segments = first;
  region->mode = (static_cast<uint32_t>(mode) & 15u) | method->kind;
  if ((region->mode & VMTracing) != 0) region->mode &= ~VMTrusted;
  pool->data = region;
  if (method->kind == VMFixedBlocksKind) {
    first->freeTail = first->begin;
  } else {
    char* block = first->begin;
    char* sentinel = first->end - 8;
    *reinterpret_cast<uint64_t*>(block) = static_cast<uint64_t>(sentinel - block) | 1;
    *reinterpret_cast<uint64_t*>(sentinel) = 3;
    VMFree(pool, block + 8);
  }
  return pool;
}

int VMPoolClose(VMPool* pool) {
  if (pool == nullptr || pool == VMPoolOfThread()) return -1;
  VMRegion* region = pool->data;
  if ((region->mode & VMTrusted) == 0 && (region->mode & VMBusy) != 0) return -1;
  region->mode |= VMBusy;
  vmregion::releaseAll(pool, region);
  VMFree(VMPoolOfThread(), pool);
  return 0;
}
