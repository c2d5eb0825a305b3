// Writing a WAV file where it stands, for the places a whole file cannot be
// renamed into: a regular file reached through a standard stream
// (/dev/stdout sent to a file), a file in a folder that takes new files but
// no renames (append-only), a file that is a mount point (a bind-mounted
// file: a rename onto it is refused as busy). The room is reserved before a byte changes, so
// that a full file system leaves the file as it was; a stream opened for
// appending gets the WAV after what it holds, as "cat a.wav >> f" would.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace wave_output {

// The flags the file system keeps for a folder (append-only, immutable); 0
// when they cannot be read.
inline unsigned FolderFlags(const std::string& Folder) {
  const int fd = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
  ::close(fd);
  return unsigned(flags);
}

// A folder no file may be renamed into or out of: a file is written there
// in place, or made unnamed and linked in when whole (append-only).
inline bool TakesNoRenames(unsigned Flags) { return (Flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0; }
inline bool TakesNewFiles(unsigned Flags) { return (Flags & FS_IMMUTABLE_FL) == 0; }

// True when the file Path is the root of a mount (a file bind-mounted over
// another): the system refuses to rename onto it. A mount's root is told by
// the system where it can, else by a device other than its folder's.
inline bool IsMountPoint(const std::string& Path) {
  struct statx file {};
  if (::statx(AT_FDCWD, Path.c_str(), 0, STATX_BASIC_STATS, &file) == 0 &&
      (file.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
    return (file.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  const size_t slash = Path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : Path.substr(0, slash + 1);
  struct stat status, parent;
  return ::stat(Path.c_str(), &status) == 0 && ::stat(folder.c_str(), &parent) == 0 && status.st_dev != parent.st_dev;
}

// True when the regular file File is the client's standard output or error
// opened for appending (">> f.wav", "2>> log.txt").
inline bool StreamAppends(const struct stat& File) {
  if (!S_ISREG(File.st_mode)) return false;
  for (int stream : {1, 2}) {
    struct stat status;
    const int flags = ::fcntl(stream, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND) != 0 && ::fstat(stream, &status) == 0 && status.st_dev == File.st_dev &&
        status.st_ino == File.st_ino)
      return true;
  }
  return false;
}

// The file Fd cut back to its old size Old, as far as it can be (a file
// marked append-only cannot).
inline void TakeBack(int Fd, off_t Old) {
  struct stat now;
  if (::fstat(Fd, &now) == 0 && now.st_size != Old && ::ftruncate(Fd, Old) != 0) {
    // what was added stays: the failure's line says so
  }
}

// Room for Count bytes at At in Fd, whose size was Old, reserved by the
// file system itself; one that reserves none (ext2, ext3) is written as it
// comes. Not posix_fallocate: where the file system reserves none it writes
// a byte into each block instead, which reads the file first (a
// write-only descriptor fails) and takes as long as the copy. False, with
// errno and the size put back, when the room is not there.
inline bool ReserveRoom(int Fd, off_t At, off_t Count, off_t Old) {
  while (::fallocate(Fd, 0, At, Count) != 0) {
    const int failed = errno;
    if (failed == EINTR) continue;
    if (failed == EOPNOTSUPP || failed == ENOSYS || failed == ENODEV) return true;
    TakeBack(Fd, Old);
    errno = failed;
    return false;
  }
  return true;
}

// Opens the regular file Path to be written in place, appended to when
// Append; a file marked append-only takes only writes at its end.
inline int OpenInPlace(const char* Path, bool Append) {
  const int fd = ::open(Path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  return fd < 0 && errno == EPERM && Append ? ::open(Path, O_WRONLY | O_APPEND | O_CLOEXEC) : fd;
}

// Room for Count bytes after the end of the file Fd, opened only for
// appending (a file marked append-only, which takes no cut and no write
// elsewhere): the system allows only a reservation that keeps the size
// there. False, with errno, when the room is not there or cannot be
// reserved (nothing could take an append back).
inline bool ReserveAppendOnly(int Fd, off_t At, off_t Count) {
  struct rlimit limit;
  const bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  if (limited && At + Count > off_t(limit.rlim_cur)) {
    // Past a file-size limit: ended by it, as a write past it would be.
    ::raise(SIGXFSZ);
    errno = EFBIG;
    return false;
  }
  while (::fallocate(Fd, FALLOC_FL_KEEP_SIZE, At, Count) != 0)
    if (errno != EINTR) return false;
  return true;
}

// Why the append-only file Fd cannot have its room reserved, as
// ReserveAppendOnly needs: 0 when it can (a block past its end is
// reserved, which leaves its content and size as they are).
inline int AppendOnlyRoomDenied(int Fd) {
  struct stat status;
  if (::fstat(Fd, &status) != 0) return errno;
  while (::fallocate(Fd, FALLOC_FL_KEEP_SIZE, status.st_size, 1) != 0)
    if (errno != EINTR) return errno == ENOSPC || errno == EDQUOT ? 0 : errno;
  return 0;
}

// Head then the BodySize bytes of the file Body written over the regular
// file Fd from its start (after its end when Append), the rest of a longer
// file cut; the room is reserved first. False, with errno, when it is not
// written; an append is taken back. A file opened only for appending
// (append-only) is reserved without its size changing.
inline bool WriteInPlace(int Fd, bool Append, const std::string& Head, int Body, size_t BodySize) {
  struct stat status;
  const int flags = ::fcntl(Fd, F_GETFL);
  if (flags < 0 || ::fstat(Fd, &status) != 0) return false;
  const bool appendOnly = (flags & O_APPEND) != 0;
  const off_t old = status.st_size, size = off_t(Head.size() + BodySize);
  off_t at = Append ? old : 0;
  if (appendOnly ? !ReserveAppendOnly(Fd, old, size) : !ReserveRoom(Fd, at, size, old)) return false;
  // A write or a read that failed: an append is taken back.
  const auto failed = [&](int Reason) {
    if (Append) TakeBack(Fd, old);
    errno = Reason;
    return false;
  };
  // Count bytes at Bytes, written at the end of what is written so far.
  const auto put = [&](const char* Bytes, size_t Count) {
    for (size_t done = 0; done < Count;) {
      const ssize_t n =
          appendOnly ? ::write(Fd, Bytes + done, Count - done) : ::pwrite(Fd, Bytes + done, Count - done, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return failed(n < 0 ? errno : ENOSPC);
      done += size_t(n);
      at += n;
    }
    return true;
  };
  if (!put(Head.data(), Head.size())) return false;
  // For tests alone: the client stops itself once the file is neither the
  // old one nor the new one, so that a test can send it a signal then.
  if (std::getenv("TTS_SPEAK_STOP_IN_COPY") != nullptr) ::raise(SIGSTOP);
  char buffer[1 << 16];
  for (size_t done = 0; done < BodySize;) {
    const ssize_t n = ::pread(Body, buffer, std::min(sizeof buffer, BodySize - done), off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failed(n < 0 ? errno : EIO);
    if (!put(buffer, size_t(n))) return false;
    done += size_t(n);
  }
  return Append || old <= size || ::ftruncate(Fd, size) == 0;
}

}  // namespace wave_output
