/*
 * Replaces operator new with one over malloc that first asks Refuses, which numbers the allocation
 * and throws it out if it falls in the window failFrom set. The state is atomic because every
 * thread allocates through it.
 */
#include "failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace failingAllocatorState {
std::atomic<bool> armed{false};
std::atomic<uint64_t> seen{0};
std::atomic<uint64_t> refused{0};
std::atomic<uint64_t> firstFailure{0};
std::atomic<uint64_t> lastFailure{0}; // one past
thread_local bool exempt = false;

bool Refuses() {
  if (!armed.load(std::memory_order_relaxed) || exempt)
    return false;
  // Numbers start at 0: after failFrom(3, 2), allocations 0 to 2 pass, 3 and 4 fail, and 5 onwards
  // pass again.
  const uint64_t n = seen.fetch_add(1, std::memory_order_relaxed);
  if (n < firstFailure.load(std::memory_order_relaxed) || n >= lastFailure.load(std::memory_order_relaxed))
    return false;
  refused.fetch_add(1, std::memory_order_relaxed);
  return true;
}
} // namespace failingAllocatorState

using namespace failingAllocatorState;

namespace failingAllocator {
#ifdef TTS_SANITIZED
bool available() { return false; }
#else
bool available() { return true; }
#endif

void failFrom(uint64_t first, uint64_t count) {
  armed = false;
  seen = 0;
  refused = 0;
  firstFailure = first;
  // A sum past the maximum would wrap to a small end and refuse nothing, so it is held at the
  // maximum, as for count 0.
  lastFailure = count == 0 || first > std::numeric_limits<uint64_t>::max() - count
                    ? std::numeric_limits<uint64_t>::max()
                    : first + count;
  armed = true;
}

void stop() { armed = false; }
uint64_t counted() { return seen.load(); }
uint64_t failed() { return refused.load(); }
void exemptThisThread() { exempt = true; }
} // namespace failingAllocator

#ifndef TTS_SANITIZED
// The other forms (arrays, nothrow) come to this one.
void *operator new(std::size_t size) {
  if (Refuses())
    throw std::bad_alloc();
  // malloc(0) may return null, which would pass for exhausted memory.
  if (void *block = std::malloc(size == 0 ? 1 : size))
    return block;
  throw std::bad_alloc();
}
#endif
