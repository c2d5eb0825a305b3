#include "oslayer/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

const void *MapReadOnlyView(aFileHandle file, std::size_t size, bool populated) {
  if (file == noFileHandle || size == 0) return nullptr;
  void *view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | (populated ? MAP_POPULATE : 0), file, 0);
  return view == MAP_FAILED ? nullptr : view;
}

void UnmapView(const void *view, std::size_t size) {
  if (view != nullptr && size != 0) ::munmap(const_cast<void *>(view), size);
}

void CloseFileHandle(aFileHandle file) {
  if (file != noFileHandle) ::close(file);
}
