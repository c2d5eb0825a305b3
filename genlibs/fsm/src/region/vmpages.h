// Whole pages for the page discipline. Small pieces are cut from larger
// reservations and, once given back, kept per thread for the next region,
// so that an algorithm run that grows a region page by page neither maps
// nor unmaps memory once per page; what is given back beyond the kept
// amount is unmapped a few megabytes at a time, neighbours together.
#pragma once
#include <cstddef>

namespace vmpages {

// Size bytes (a multiple of the page size) of zeroed read-write memory, or null.
void* take(size_t size);
// Gives back what take returned; false when the system refuses.
bool give(void* address, size_t size);

// Blocks of largeBytes or more for tables searched at random: mapped on
// their own, zeroed, on 2 MB boundaries with large pages advised (a page
// fault and an address-cache entry per 2 MB instead of per page where the
// system has large pages free). Null when refused.
constexpr size_t largeBytes = size_t{2} << 20;
void* takeLarge(size_t size);
void giveLarge(void* address, size_t size);

// Blocks for an operation's large arrays (a result's arc block), not zeroed.
// Given back, a block is kept for the thread's next operation, up to
// blockCacheBytes in all, so that an operation run again finds its memory
// already mapped (a fresh page costs a fault; an operation of a million
// arcs takes thousands). takeBlock leaves the usable size in Bytes; null
// when refused. giveBlock takes null too.
constexpr size_t blockCacheBytes = size_t{64} << 20;
void* takeBlock(size_t& Bytes);
void giveBlock(void* block);
// A block of at least Bytes holding Block's bytes (a kept block, or Block's
// own pages moved to a larger mapping, never a copy left behind); Block
// is spent unless null is returned.
void* growBlock(void* Block, size_t& Bytes);

}  // namespace vmpages
