#pragma once
// A test's way to make memory run out at a chosen allocation: the process's
// operator new fails from the first'th allocation counted after failFrom
// on, for count allocations (every one when count is 0), on every thread
// but those exempted, until stop. Not in sanitized builds, whose allocator
// the sanitizers own: available() is false there.

#include <cstdint>

namespace failingAllocator {
bool available();
void failFrom(uint64_t first, uint64_t count);
void stop();
// How many allocations were counted, and how many failed, since failFrom.
uint64_t counted();
uint64_t failed();
// The calling thread's allocations are neither counted nor failed.
void exemptThisThread();
} // namespace failingAllocator
