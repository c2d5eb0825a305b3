#pragma once
// Read-only file images: open a file for shared reading, hold a read-only
// copy of the whole file, free it and close the file. A thin layer over
// open(2), pread(2) and mmap(2); every call reports failure through its
// result.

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

// Size bytes of the file from its start, read into memory of the process's
// own and made read-only: a file cut, rewritten or replaced on disk
// afterwards changes nothing in it. Null on failure (a file cut below Size
// while it is read fails with ESTALE) and for a size of 0, which has
// nothing to hold.
const void *MapReadOnlyView(aFileHandle file, std::size_t size);

// Frees a view made by MapReadOnlyView; null does nothing.
void UnmapView(const void *view, std::size_t size);

// Closes a file; noFileHandle does nothing.
void CloseFileHandle(aFileHandle file);
