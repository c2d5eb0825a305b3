#pragma once
// A file's bytes shared from the file cache under a read lease: the kernel
// holds back whoever opens the file for writing or cuts it until the lease
// is let go, and the lease is let go only once the view has been copied
// into memory of the process's own, at the same address. Readers of the
// view see the bytes it had when it was made, whatever happens on disk,
// without a copy while nothing does.

#include <cstddef>

// A large page: a copy this size or more is made in large pages.
constexpr std::size_t largePageBytes = std::size_t{2} << 20;

// The view, or null when no lease can be had (another file system, a file
// of another owner without CAP_LEASE, a file open for writing, the lease
// signal taken by someone else, no slot left): the caller copies instead.
// Writable, the view is the process's own to write into (a private
// mapping): its writes are kept through a break too.
void *LeasedView(int File, std::size_t Size, bool Writable);

// Frees View when it is a leased one (copied or not) and says so.
bool ReleaseLeasedView(const void *View);

// Drops the page-table entries of a read-only View still shared from the
// file cache; a copied or writable one (memory of the process's own) and
// any other address are left as they are.
void TrimLeasedView(const void *View);
