/*
 * Opens, reads, checks and stamps files, turning away whatever is not a regular file, such as
 * folders, pipes and devices. Reading and the readability check both go through
 * OpenRegularFileForReading, while the other functions work on the path alone.
 */
#include "oslayer/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFileForReading(const std::string &path) {
  if (path.empty())
    return -1;
  // Without O_NONBLOCK the open of a FIFO waits for a writer.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0)
    return -1;
  struct stat status {};
  // The open descriptor is examined, not the path, so the file checked is the file that will be
  // read even if the path is replaced meanwhile.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return -1;
  }
  // The flag was needed only for the open; the caller gets a descriptor in blocking mode.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0)
    fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return descriptor;
}

bool IsReadableRegularFile(const std::string &path) {
  const int descriptor = OpenRegularFileForReading(path);
  if (descriptor < 0)
    return false;
  close(descriptor);
  return true;
}

aFileReadOutcome ReadRegularFile(const std::string &path, size_t limit, std::string &content) {
  content.clear();
  const int descriptor = OpenRegularFileForReading(path);
  if (descriptor < 0)
    return fileNotReadable;
  aFileReadOutcome outcome = fileRead;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      outcome = fileNotReadable;
      break;
    }
    if (got == 0)
      break;
    // Checked before appending, so content never grows past limit: with a limit of 10, a file of
    // 10 bytes is read and one of 11 is fileTooLarge. Content comes back empty on either failure.
    if (content.size() + static_cast<size_t>(got) > limit) {
      outcome = fileTooLarge;
      break;
    }
    content.append(buffer, static_cast<size_t>(got));
  }
  close(descriptor);
  if (outcome != fileRead)
    content.clear();
  return outcome;
}

bool IsMissingOrRegularFile(const std::string &path) {
  if (path.empty())
    return false;
  struct stat status {};
  // Only ENOENT counts as missing; another error, such as a denied folder, gives false.
  if (stat(path.c_str(), &status) != 0)
    return errno == ENOENT;
  return S_ISREG(status.st_mode);
}

// The time is in nanoseconds since the epoch: 1500000000 becomes 1 s and 500000000 ns. UTIME_OMIT
// leaves the access time as it was.
bool SetRegularFileModified(const std::string &path, int64_t modified) {
  if (path.empty() || modified < 0) return false;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(modified / 1000000000);
  times[1].tv_nsec = static_cast<long>(modified % 1000000000);
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool RegularFileStamp(const std::string &path, uint64_t &size, int64_t &modified) {
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return false;
  // Both outputs are set only on success; the time is in the unit SetRegularFileModified takes.
  size = static_cast<uint64_t>(status.st_size);
  modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return true;
}
