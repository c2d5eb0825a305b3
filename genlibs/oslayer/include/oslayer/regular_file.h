#pragma once
// Reading files whose names come from outside: only regular files. Opening
// a FIFO waits for a writer, a device may never end (the zero device), and
// the process's own standard input is a pipe: none of them is a file.

#include <cstddef>
#include <cstdint>
#include <string>

// A descriptor open for reading (close-on-exec), or -1 when the path cannot
// be opened or is not a regular file. Never blocks on the open.
int OpenRegularFileForReading(const std::string &path);

// True when the path names a regular file that can be opened for reading.
bool IsReadableRegularFile(const std::string &path);

// How reading a whole regular file went.
enum aFileReadOutcome : int { fileRead = 0, fileNotReadable = 1, fileTooLarge = 2 };

// Reads the whole file into content, refusing (fileTooLarge, content
// emptied) a file of more than limit bytes, however much it grows meanwhile.
aFileReadOutcome ReadRegularFile(const std::string &path, size_t limit, std::string &content);

// True when the path is missing or names a regular file: what a file opened
// for writing may be without blocking on a FIFO or writing into a device.
bool IsMissingOrRegularFile(const std::string &path);

// The size and last change (nanoseconds since the epoch) of a regular file:
// what tells a file from its edited self without reading it. False when the
// path names no regular file.
bool RegularFileStamp(const std::string &path, uint64_t &size, int64_t &modified);
// Sets a regular file's last change (nanoseconds since the epoch); false
// when it cannot be set.
bool SetRegularFileModified(const std::string &path, int64_t modified);
