#include "vmregion.h"

#include <unistd.h>

#include <algorithm>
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

// The index runs from the highest address down: new reservations of memory
// come below the older ones and are cut upwards, so a new segment goes in
// near the end rather than before every older one.
VMSegment** firstAtOrBelow(const VMSegmentIndex& index, const void* address) {
  return std::partition_point(index.segments, index.segments + index.count,
                              [address](const VMSegment* segment) { return segment->begin > address; });
}

// Files a new segment in the index; false when the index cannot grow.
bool remember(VMSegmentIndex& index, VMSegment* segment) {
  if (index.count == index.capacity) {
    const size_t capacity = index.capacity == 0 ? 16 : index.capacity * 2;
    auto** grown = static_cast<VMSegment**>(std::realloc(index.segments, capacity * sizeof(VMSegment*)));
    if (grown == nullptr) return false;
    index.segments = grown;
    index.capacity = capacity;
  }
  VMSegment** end = index.segments + index.count;
  VMSegment** at = firstAtOrBelow(index, segment->begin);
  std::copy_backward(at, end, end + 1);
  *at = segment;
  ++index.count;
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
  if (increment % 8 != 0) increment = 8 % increment == 0 ? 8 : increment * 8;
  return increment;
}

VMSegment* grow(VMPool* pool, VMRegion* region, size_t request, size_t reserve) {
  if (request >= 0xFFFFFFB4u - reserve) return nullptr;
  const size_t size = roundUp(request + reserve + 76, region->increment);
  VMDiscipline* discipline = pool->discipline;
  void* memory = discipline->memoryf(pool, nullptr, 0, size, discipline);
  if (memory == nullptr) return nullptr;
  auto* segment = new (static_cast<char*>(memory) + reserve) VMSegment{};
  segment->region = region;
  segment->address = memory;
  segment->extent = size;
  segment->begin = static_cast<char*>(memory) + roundUp(reserve + sizeof(VMSegment), 16);
  segment->end = static_cast<char*>(memory) + size;
  segment->freeTail = nullptr;
  segment->blockStart = nullptr;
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
    VMSegment* next = segment->next;
    if (static_cast<void*>(region) >= segment->address &&
        static_cast<void*>(region) < static_cast<char*>(segment->address) + segment->extent)
      holder = segment;
    else
      discipline->memoryf(pool, segment->address, segment->extent, 0, discipline);
    segment = next;
  }
  std::free(region->index.segments);
  region->index = VMSegmentIndex{};
  if (holder != nullptr) discipline->memoryf(pool, holder->address, holder->extent, 0, discipline);
}

VMSegment* segmentOf(const VMRegion* region, const void* address) {
  const VMSegmentIndex& index = region->index;
  VMSegment** at = firstAtOrBelow(index, address);
  if (at == index.segments + index.count) return nullptr;
  return address < static_cast<const void*>((*at)->end) ? *at : nullptr;
}

void forget(VMRegion* region, const VMSegment* segment) {
  VMSegmentIndex& index = region->index;
  VMSegment** end = index.segments + index.count;
  VMSegment** at = firstAtOrBelow(index, segment->begin);
  if (at == end || *at != segment) return;
  std::copy(at + 1, end, at);
  --index.count;
}

}  // namespace vmregion

int VMSegmentCount(const VMPool* pool) {
  int count = 0;
  for (VMSegment* segment = pool->data->segments; segment != nullptr; segment = segment->next) ++count;
  return count;
}
