#include "oslayer/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "leased_view.h"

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

namespace {

// Below this a copy costs less than the lease's system calls and the
// descriptor it holds.
constexpr std::size_t leasedBytes = std::size_t{64} << 10;

// Fresh memory for Size bytes; a large block starts on a large page, so
// that all of it is in large pages (a fault per 4 KiB costs more than the
// copy into it).
void *FreshBlock(std::size_t Size) {
  if (Size < largePageBytes) {
    void *block = ::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
  }
  const std::size_t reserved = Size + largePageBytes;
  void *region = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(region);
  const std::uintptr_t aligned = (start + largePageBytes - 1) & ~(std::uintptr_t{largePageBytes} - 1);
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t end = (aligned + Size + page - 1) & ~(std::uintptr_t{page} - 1);
  if (aligned > start) ::munmap(region, aligned - start);
  if (start + reserved > end) ::munmap(reinterpret_cast<void *>(end), start + reserved - end);
  void *block = reinterpret_cast<void *>(aligned);
  ::madvise(block, Size, MADV_HUGEPAGE);
  return block;
}

// The bytes read straight into the block that keeps them.
void *CopiedView(aFileHandle file, std::size_t size, bool writable) {
  void *view = FreshBlock(size);
  if (view == nullptr) return nullptr;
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
  if (!writable) ::mprotect(view, size, PROT_READ);
  return view;
}

void *HeldView(aFileHandle file, std::size_t size, bool writable) {
  if (file == noFileHandle || size == 0) return nullptr;
  // A large file is shared from the file cache under a read lease, copied
  // only when someone is about to change it; else, or where no lease can
  // be had, copied now. Never mapped bare: a file cut under a mapping kills
  // its reader at the next page it touches, and one rewritten in place
  // changes what was checked.
  if (size >= leasedBytes)
    if (void *view = LeasedView(file, size, writable)) return view;
  return CopiedView(file, size, writable);
}

}  // namespace

const void *MapReadOnlyView(aFileHandle file, std::size_t size) { return HeldView(file, size, false); }

void *MapPrivateView(aFileHandle file, std::size_t size) { return HeldView(file, size, true); }

void UnmapView(const void *view, std::size_t size) {
  if (view != nullptr && size != 0 && !ReleaseLeasedView(view)) ::munmap(const_cast<void *>(view), size);
}

void LetGoOfReadPages(const void *view) { TrimLeasedView(view); }

void CloseFileHandle(aFileHandle file) {
  if (file != noFileHandle) ::close(file);
}
