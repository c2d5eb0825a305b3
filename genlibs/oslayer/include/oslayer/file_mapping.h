#pragma once
// Read-only file mapping: open a file for shared reading, map a read-only
// view of the whole file, unmap it and close the file. A thin layer over
// open(2) and mmap(2); every call reports failure through its result.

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

// Maps Size bytes of the file from its start, read-only; null on failure
// and for a size of 0, which has nothing to map. Populated, all its pages
// are mapped at once, for a reader of every byte: one call instead of a
// fault per few pages.
const void *MapReadOnlyView(aFileHandle file, std::size_t size, bool populated = false);

// Unmaps a view made by MapReadOnlyView; null does nothing.
void UnmapView(const void *view, std::size_t size);

// Closes a file; noFileHandle does nothing.
void CloseFileHandle(aFileHandle file);
