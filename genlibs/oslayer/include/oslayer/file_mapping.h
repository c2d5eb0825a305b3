#pragma once
// Read-only file images: open a file for shared reading, hold a read-only
// image of the whole file that no change on disk reaches, free it and close
// the file. A thin layer over open(2), pread(2), mmap(2) and fcntl(2)
// leases; every call reports failure through its result.

#include <cstddef>
#include <cstdint>

// A file opened for reading; -1 when none.
using aFileHandle = int;
constexpr aFileHandle noFileHandle = -1;

// Opens an existing regular file for reading; noFileHandle on failure
// (errno tells why).
aFileHandle OpenFileForSharedReading(const char *path);

// The size in bytes of an open file; false when it cannot be learned.
bool FileHandleSize(aFileHandle file, std::uint64_t &size);
// Its size and last change (nanoseconds since the epoch).
bool FileHandleStamp(aFileHandle file, std::uint64_t &size, std::int64_t &modified);

// Size bytes of the file from its start, read-only, that stay as they were
// whatever is done to the file on disk afterwards: a file cut, rewritten or
// replaced changes nothing in them. A large file is shared from the file
// cache under a read lease and copied into memory of the process's own
// only when the lease breaks (someone opens it for writing or cuts it);
// any other file, or one no lease can be had on, is copied at once. Null
// on failure (a file cut below Size while it is read fails with ESTALE)
// and for a size of 0, which has nothing to hold.
const void *MapReadOnlyView(aFileHandle file, std::size_t size);

// The same, but writable: the writes are the process's own, never the
// file's.
void *MapPrivateView(aFileHandle file, std::size_t size);

// Frees a view made by MapReadOnlyView or MapPrivateView; null does
// nothing.
void UnmapView(const void *view, std::size_t size);

// Lets the pages of a read-only view that is shared from the file cache go
// from the process's page table, once they were read through (to check
// them): the file cache keeps them, and a reader maps them again as it
// goes. Any other view (copied, writable, null) keeps its pages.
void LetGoOfReadPages(const void *view);

// Closes a file; noFileHandle does nothing.
void CloseFileHandle(aFileHandle file);
