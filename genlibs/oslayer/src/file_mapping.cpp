#include "oslayer/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr std::size_t hugePageBytes = std::size_t{2} << 20;
}  // namespace

aFileHandle OpenFileForSharedReading(const char *path) {
  if (path == nullptr || *path == '\0') {
    errno = ENOENT;
    return noFileHandle;
  }
  int file;
  do {
    // Non-blocking: a pipe without a writer must not hold the open; it is
    // refused below like any file that is not regular.
    file = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (file < 0 && errno == EINTR);
  if (file < 0) return noFileHandle;
  // Only regular files have a fixed size to map; a folder or a pipe does not.
  struct stat status;
  bool statusKnown = ::fstat(file, &status) == 0;
  if (!statusKnown || !S_ISREG(status.st_mode)) {
    int error = !statusKnown ? errno : S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    ::close(file);
    errno = error;
    return noFileHandle;
  }
  return file;
}

bool FileHandleStamp(aFileHandle file, std::uint64_t &size, std::int64_t &modified) {
  struct stat status;
  if (file == noFileHandle || ::fstat(file, &status) != 0 || status.st_size < 0) return false;
  size = static_cast<std::uint64_t>(status.st_size);
  modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return true;
}

bool FileHandleSize(aFileHandle file, std::uint64_t &size) {
  std::int64_t modified = 0;
  return FileHandleStamp(file, size, modified);
}

const void *MapReadOnlyView(aFileHandle file, std::size_t size) {
  if (file == noFileHandle || size == 0) return nullptr;
  // The bytes are copied into memory of the process's own, not mapped from
  // the file: a file cut under a mapping kills its reader at the next page
  // it touches, and one rewritten in place changes what was checked.
  void *view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (view == MAP_FAILED) return nullptr;
  // Large images in large pages: a fault per 4 KiB costs more than the copy
  // (measured: the first open took some 1.6 times as long without them).
  if (size >= hugePageBytes) ::madvise(view, size, MADV_HUGEPAGE);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(file, static_cast<char *>(view) + done, size - done, static_cast<off_t>(done));
    if (got > 0) {
      done += static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // Cut while it was read: what was there is no longer the file.
    const int error = got < 0 ? errno : ESTALE;
    ::munmap(view, size);
    errno = error;
    return nullptr;
  }
  ::mprotect(view, size, PROT_READ);
  return view;
}

void UnmapView(const void *view, std::size_t size) {
  if (view != nullptr && size != 0) ::munmap(const_cast<void *>(view), size);
}

void CloseFileHandle(aFileHandle file) {
  if (file != noFileHandle) ::close(file);
}
