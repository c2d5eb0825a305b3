// Memory regions: the many small records of one algorithm run are cut from
// a region and given back at once when the run ends. A region is opened
// with a discipline (where its memory comes from: whole pages here) and a
// method (fixed blocks, or best fit for each thread's own heap region, from
// which the region handles themselves come). Failures are a null result or
// -1; nothing throws.
#pragma once
#include <cstddef>
#include <cstdint>

struct VMPool;
struct VMDiscipline;
struct VMRegion;

// (region, current address, current size, new size): a new segment when the
// current size is 0, a release when the new size is 0; null refuses.
using VMMemoryFunction = void* (*)(VMPool* pool, void* address, size_t size, size_t newSize, VMDiscipline* discipline);

struct VMDiscipline {
  VMMemoryFunction memoryf;
  void* exceptf;  // never set in this system
  size_t round;   // 0: the page size
};

struct VMMethod {
  void* (*allocf)(VMPool* pool, size_t size);
  void* (*resizef)(VMPool* pool, void* address, size_t size, int flags);
  int (*freef)(VMPool* pool, void* address);
  long (*addrf)(VMPool* pool, void* address);
  long (*sizef)(VMPool* pool, void* address);
  int (*compactf)(VMPool* pool);
  void* (*alignf)(VMPool* pool, size_t size, size_t alignment);
  uint32_t kind;
};

enum : uint32_t { VMBestFitKind = 0x40, VMFixedBlocksKind = 0x80 };
enum : int { VMResizeMove = 1, VMResizeNoCopy = 2, VMResizeZero = 4 };

struct VMPool {
  VMMethod method;
  VMDiscipline* discipline;
  VMRegion* data;
};

extern VMDiscipline* const VMPageDiscipline;
extern VMMethod* const VMFixedBlocks;
extern VMMethod* const VMBestFit;

VMPool* VMPoolOpen(VMDiscipline* discipline, VMMethod* method, int mode);
int VMPoolClose(VMPool* pool);
// The calling thread's heap region, made on first use; it cannot be closed.
VMPool* VMPoolOfThread();

inline void* VMAlloc(VMPool* pool, size_t size) { return pool->method.allocf(pool, size); }
inline void* VMResize(VMPool* pool, void* address, size_t size, int flags) {
  return pool->method.resizef(pool, address, size, flags);
}
inline int VMFree(VMPool* pool, void* address) { return pool->method.freef(pool, address); }
inline long VMAddr(VMPool* pool, void* address) { return pool->method.addrf(pool, address); }
inline long VMSize(VMPool* pool, void* address) { return pool->method.sizef(pool, address); }
inline int VMCompact(VMPool* pool) { return pool->method.compactf(pool); }
inline void* VMAlign(VMPool* pool, size_t size, size_t alignment) { return pool->method.alignf(pool, size, alignment); }

// Number of segments a region holds now (for tests and statistics).
int VMSegmentCount(const VMPool* pool);
