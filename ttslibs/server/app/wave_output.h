// The client's WAV output. A file is written beside its target in a
// temporary file that has no name until it is whole (where the file system
// makes none, under a temporary name), then linked and renamed into place,
// so that a failed, interrupted or killed run leaves no partial file and
// two writers of one path each leave a whole one (the last one wins). A
// symbolic link is followed to the file it names (made there when it does
// not exist yet): the temporary file goes beside that file and is renamed
// onto it, the link kept. A target that
// is not a regular file (a terminal, a pipe, /dev/null, a descriptor's link
// such as /dev/stdout) is written directly, as the samples come, so that a
// player starts at once and nothing is held; a regular file reached so, or a
// file in a folder that takes no renames, is written in place once the
// audio is whole (in_place_output.h; the samples wait in an unnamed file in
// TMPDIR meanwhile), and a new file in such a folder is made
// unnamed and linked in when whole; so is a file that is a mount point,
// which takes no rename. A file replaced must be one the user may write,
// as the shell's "> file" asks; its replacement gets its permission bits
// (set-id ones too), its access ACL (where the file system keeps ACLs;
// elsewhere the bits narrowed to the access the ACL gave the owner, the
// owning group and others) and, as far as the user may set them, its owner
// and group, all as they are when it is replaced: read again once the new
// file is linked, just before the rename, and once more after it (a change
// made in between is kept, never wider), so that what its owner sets at any
// moment of the run is what the new file ends with. The temporary file is
// made in its folder through a descriptor of that folder opened once, at
// the start, so that its name is never longer than a path the system takes;
// every later step (the link, the rename, the removal) goes through that
// descriptor, so that a folder moved, removed or replaced meanwhile leaves
// whatever its name now means as it was. Just before the file takes its
// name the folder's path must still lead to the folder opened, else the
// run fails; a move in the instant after that check leaves the file in the
// folder opened, wherever that now is.
//
// Run ends: Fail ends the client with one line and status 1; a signal that
// would end it ends it by that signal. Both remove the temporary file and
// stop the engine, waiting for it, first.
#pragma once

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include "in_place_output.h"

namespace wave_output {

inline void Put16(std::string& Out, uint16_t V) { Out.append({char(V & 0xFF), char(V >> 8)}); }
inline void Put32(std::string& Out, uint32_t V) {
  for (int i = 0; i < 4; ++i) Out += char((V >> (8 * i)) & 0xFF);
}

// What an ending run must undo, kept where a signal handler can reach it.
struct aRunState {
  volatile sig_atomic_t folderFd = -1;  // the WAV file's folder, opened at the start; -1: none
  char temporary[NAME_MAX + 1] = "";   // its name there; empty: none
  volatile sig_atomic_t engine = 0;    // the engine's process id; 0: none
  std::string unspoken;                // the line that names the texts a failure leaves unspoken
  FILE* failures = stderr;             // the standard stream a failure's lines go to; nullptr: none
};
inline aRunState runState;

// For tests alone: with TTS_SPEAK_STOP_AT naming Stage ("opened": the
// WAV file opened, before the text is sent; "spoken": the speech ended,
// before the file is finished; "linked": the replacement linked under its
// temporary name; "renaming": its protections read again, just before the
// rename), the client stops itself (SIGSTOP) there, so that a test can move
// a folder or change a file's protections at that moment.
inline void StopAt(const char* Stage) {
  const char* at = std::getenv("TTS_SPEAK_STOP_AT");
  if (at != nullptr && std::strcmp(at, Stage) == 0) ::raise(SIGSTOP);
}

// The temporary file goes through the folder it was made in, wherever that
// has been moved (unlink and close are safe in a signal handler).
inline void RemoveTemporary() {
  if (runState.temporary[0] != '\0' && runState.folderFd >= 0) ::unlinkat(runState.folderFd, runState.temporary, 0);
  runState.temporary[0] = '\0';
  if (runState.folderFd >= 0) ::close(runState.folderFd);
  runState.folderFd = -1;
}

// The engine stopped and waited for, so that none of it outlives the
// client (a caller that waits for the client may unmount its folder or
// count its processes next): SIGTERM, then SIGKILL when it has not ended
// within two seconds (it may ignore SIGTERM, or be stopped). Safe in a
// signal handler.
inline void StopEngine() {
  const pid_t engine = pid_t(runState.engine);
  if (engine <= 0) return;
  ::kill(engine, SIGTERM);
  const struct timespec pause = {0, 1000000};
  for (int waited = 0;; ++waited) {
    const pid_t ended = ::waitpid(engine, nullptr, waited < 2000 ? WNOHANG : 0);
    if (ended == engine || (ended < 0 && errno != EINTR)) break;
    if (waited == 1999) ::kill(engine, SIGKILL);
    if (waited < 2000) ::nanosleep(&pause, nullptr);
  }
  runState.engine = 0;
}

inline void Undo() {
  StopEngine();
  RemoveTemporary();
}

// Out of memory: no string is made for the line.
[[noreturn]] inline void FailForMemory() {
  Undo();
  if (FILE* out = runState.failures) {
    std::fputs("out of memory: ", out);
    std::fputs(std::strerror(ENOMEM), out);
    std::fputs("\n", out);
  }
  std::exit(1);
}

// Text for one line whatever names it holds: a control character (a
// newline in a file's name) is shown as its escape, "\n" or "\x1b".
inline std::string OneLine(const std::string& Text) {
  std::string out;
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    static const char hex[] = "0123456789abcdef";
    out += byte == '\n' ? std::string("\\n") : byte == '\t' ? std::string("\\t") : byte == '\r' ? std::string("\\r")
           : std::string{'\\', 'x', hex[byte >> 4], hex[byte & 15]};
  }
  return out;
}

// A line of a failure, on the stream failures go to.
inline void SayFailure(const std::string& Line) {
  if (runState.failures != nullptr) std::fprintf(runState.failures, "%s\n", OneLine(Line).c_str());
}

[[noreturn]] inline void Fail(const std::string& Why) {
  Undo();
  SayFailure(Why);
  if (!runState.unspoken.empty()) SayFailure(runState.unspoken);
  std::exit(1);
}

// A FIFO opened for writing waits for a reader, as the shell's "> fifo"
// does (a player may start later); the wait is said on standard error
// (unless that is an OUT), as a client that hangs in silence looks broken.
inline int OpenFifo(const char* Path) {
  const int fd = ::open(Path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return -1;
  }
  if (errno != ENXIO) return -1;
  if (runState.failures == stderr) {
    std::fprintf(stderr, "%s\n", OneLine("waiting for a reader of " + std::string(Path)).c_str());
    std::fflush(stderr);
  }
  return ::open(Path, O_WRONLY | O_CLOEXEC);
}

// The signals that end a process unless caught, bar the faults of an
// instruction (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS: the state
// is not to be trusted; left to their core dump and to a debugger) and
// SIGPIPE, ignored: an ended engine or a closed output is seen as a failed
// write, which Fail ends.
inline const sigset_t& EndingSignals() {
  static const sigset_t set = [] {
    sigset_t out;
    sigemptyset(&out);
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                  SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR})
      sigaddset(&out, s);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&out, s);
    return out;
  }();
  return set;
}

inline void Interrupted(int Signal) {
  Undo();
  ::signal(Signal, SIG_DFL);
  ::raise(Signal);  // delivered once the handler returns
}

// Every ending signal is caught, also when ignored from the start (a shell
// starts a background job with SIGINT and SIGQUIT ignored): a client told
// to stop must not leave a partial file. A SIGHUP ignored from the start
// (nohup) stays ignored.
inline void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = Interrupted;
  action.sa_mask = EndingSignals();
  action.sa_flags = SA_RESTART;
  for (int s = 1; s <= SIGRTMAX; ++s) {
    struct sigaction before {};
    if (sigismember(&EndingSignals(), s) != 1 || ::sigaction(s, nullptr, &before) != 0) continue;
    if (s == SIGHUP && before.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

// The ending signals held back while the run state changes.
class anInterruptsHeld {
 public:
  anInterruptsHeld() { ::sigprocmask(SIG_BLOCK, &EndingSignals(), &before); }
  ~anInterruptsHeld() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
  anInterruptsHeld(const anInterruptsHeld&) = delete;
  anInterruptsHeld& operator=(const anInterruptsHeld&) = delete;
  // The signals held before: a process started meanwhile is given them.
  const sigset_t& held() const { return before; }

 private:
  sigset_t before;
};

// The folder part of a path: "" or ending in '/'.
inline std::string FolderOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

// A link kept by the process file system stands for an open file, not for
// the path its text shows (/dev/stdout, /proc/self/fd/1).
inline bool OnProcessFileSystem(const std::string& Link) {
  struct stat folder, process;
  const std::string name = FolderOf(Link);
  return ::stat(name.empty() ? "." : name.c_str(), &folder) == 0 && ::stat("/proc", &process) == 0 &&
         folder.st_dev == process.st_dev;
}

// The file a WAV file named Path replaces: Path itself, or the file a chain
// of symbolic links ends at, made there when it does not exist yet (as the
// shell's "> link" would); empty when Path is written directly. False, with
// errno, when the chain cannot be followed (a loop of links).
inline bool FileBehind(const std::string& Path, std::string& Out) {
  Out = Path;
  for (int links = 0; links < 40; ++links) {
    struct stat status;
    if (::lstat(Out.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return true;  // a new file, or a file
    if (!S_ISLNK(status.st_mode) || OnProcessFileSystem(Out)) {
      Out.clear();
      return true;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(Out.c_str(), target, sizeof target);
    if (length < 0) return false;
    if (size_t(length) == sizeof target) {
      errno = ENAMETOOLONG;
      return false;
    }
    Out = (target[0] == '/' ? std::string() : FolderOf(Out)) + std::string(target, size_t(length));
  }
  errno = ELOOP;
  return false;
}

// A temporary name (in File's folder) unique to this process and number N,
// within the folder's limit, File's name shortened to fit.
inline std::string TemporaryName(int Folder, const std::string& File, unsigned N) {
  const std::string base = File.substr(FolderOf(File).size());
  const std::string ending = "." + std::to_string(::getpid()) + "." + std::to_string(N) + ".part";
  const long limit = ::fpathconf(Folder, _PC_NAME_MAX);
  const size_t longest = std::min(size_t(limit > 0 ? limit : NAME_MAX), size_t(NAME_MAX));
  const size_t room = longest > ending.size() + 1 ? longest - ending.size() - 1 : 0;
  return "." + base.substr(0, room) + ending;
}

// The path of an open descriptor, for the calls that take a path alone.
inline std::string DescriptorPath(int Fd) { return "/proc/self/fd/" + std::to_string(Fd); }

// The access ACL of the file an open descriptor Fd (O_PATH) stands for, as
// the system keeps it (empty: none, or a file system without ACLs).
constexpr const char* AccessAcl = "system.posix_acl_access";
inline std::string AclOf(int Fd) {
  const std::string file = DescriptorPath(Fd);
  for (int tries = 0; tries < 4; ++tries) {
    const ssize_t size = ::getxattr(file.c_str(), AccessAcl, nullptr, 0);
    if (size <= 0) return {};
    std::string acl(size_t(size), '\0');
    const ssize_t read = ::getxattr(file.c_str(), AccessAcl, acl.data(), acl.size());
    if (read >= 0) return acl.substr(0, size_t(read));
    if (errno != ERANGE) return {};
  }
  return {};
}

// Mode narrowed to the access Acl gives the owner, the owning group (its
// entry under the mask) and others: what a file without the ACL may keep.
inline mode_t NarrowedToAcl(mode_t Mode, const std::string& Acl) {
  unsigned owner = 0, group = 0, mask = 7, other = 0;
  for (size_t at = 4; at + 8 <= Acl.size(); at += 8) {
    const auto byte = [&](size_t i) { return unsigned(static_cast<unsigned char>(Acl[at + i])); };
    const unsigned tag = byte(0) | byte(1) << 8, permissions = (byte(2) | byte(3) << 8) & 7;
    if (tag == 0x01) owner = permissions;
    if (tag == 0x04) group = permissions;
    if (tag == 0x10) mask = permissions;
    if (tag == 0x20) other = permissions;
  }
  return (Mode & 07000) | (Mode & (owner << 6 | (group & mask) << 3 | other));
}

// The entries of an access ACL tagged Tag (its owner 0x01, owning group
// 0x04, mask 0x10) narrowed to Limit; false when it has none.
inline bool LimitAclEntry(std::string& Acl, unsigned Tag, unsigned Limit) {
  bool found = false;
  for (size_t at = 4; at + 8 <= Acl.size(); at += 8) {
    if ((unsigned(static_cast<unsigned char>(Acl[at])) | unsigned(static_cast<unsigned char>(Acl[at + 1])) << 8) != Tag)
      continue;
    Acl[at + 2] = char(static_cast<unsigned char>(Acl[at + 2]) & Limit);
    found = true;
  }
  return found;
}

// The owner and group of Replaced (the file Source, a descriptor's path;
// empty: gone) given to the file Fd that replaces it; the permission bits its
// replacement is to get, and its ACL Acl narrowed alike. Only root may give a file away and a user may
// give it only a group of the user's own: an id that cannot be kept is left
// as the new file has it, and no one gains an access by it: the user, now
// the owner, keeps the access the user had, and the new group gets no more
// than others had; a set-id bit is kept only with the id it stands for.
// The bits are set once the data is written, as a change of owner and a
// write by a user other than root clear the set-id ones.
inline mode_t KeepOwner(int Fd, const std::string& Source, const struct stat& Replaced, std::string& Acl) {
  mode_t mode = Replaced.st_mode & 07777;
  if (::fchown(Fd, Replaced.st_uid, gid_t(-1)) != 0) {
    unsigned had = 0;
    for (const auto& [bit, test] : {std::pair{4u, R_OK}, {2u, W_OK}, {1u, X_OK}})
      if (!Source.empty() && ::faccessat(AT_FDCWD, Source.c_str(), test, AT_EACCESS) == 0) had |= bit;
    const mode_t lost = mode_t((~had & 7u) << 6);
    mode &= mode_t(~(lost | S_ISUID));
    LimitAclEntry(Acl, 0x01, had);
  }
  if (::fchown(Fd, uid_t(-1), Replaced.st_gid) != 0) {
    const unsigned others = Replaced.st_mode & 7;
    // With a mask the group bits are the mask, which named entries share.
    LimitAclEntry(Acl, 0x04, others);
    const mode_t lost = LimitAclEntry(Acl, 0x10, 7) ? 0 : mode_t((~others & 7u) << 3);
    mode &= mode_t(~(lost | S_ISGID));
  }
  return mode;
}

// A RIFF WAV file of 16-bit mono samples, written as they come; the sizes
// in its header are filled in at the end. A stream (a pipe, a FIFO, a
// terminal, a device) cannot seek: its header goes out with the first
// samples, its sizes the largest value, as streaming writers mark a length
// not known yet; a speech with no samples gets its true header.
class aWaveFile {
 public:
  static constexpr size_t MaximumData = 0xFFFFFFFFu - 36;

  // Opens the file (the temporary one beside the file it replaces, unless
  // written directly or in place); Fail when it cannot be made.
  aWaveFile(const char* Path, uint32_t Rate) : path(Path), rate(Rate) {
    if (!FileBehind(path, target)) fail();
    direct = target.empty();
    struct stat replaced;
    const bool replacing = !direct && ::stat(target.c_str(), &replaced) == 0;
    if (replacing && ::access(target.c_str(), W_OK) != 0) fail();
    int fd = -1;
    if (direct) {
      // Emptied only when the audio is whole: a failed run leaves it as it
      // was. A standard stream opened for appending is appended to.
      struct stat status;
      const bool found = ::stat(Path, &status) == 0;
      appending = found && StreamAppends(status);
      fd = found && S_ISFIFO(status.st_mode) ? OpenFifo(Path) : OpenInPlace(Path, appending);
    } else if (TakesNoRenames(FolderFlags(FolderOf(target))) || (replacing && IsMountPoint(target))) {
      // As the shell's "> file": an existing file is written in place; a new
      // one is made unnamed and linked in when whole, so that a failed run
      // leaves no file in a folder that takes none away.
      inPlace = replacing;
      fd = replacing ? ::open(target.c_str(), O_WRONLY | O_CLOEXEC) : openUnnamed();
    } else {
      fd = openTemporary(replacing);
    }
    if (fd < 0) fail();
    if (replacing && !inPlace) lastSet = replaced;
    file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      const int reason = errno;
      ::close(fd);
      errno = reason;
      fail();
    }
    // A regular file written directly (/dev/stdout sent to a file) is
    // written in place, its old content kept until the audio is whole.
    struct stat status;
    inPlace = inPlace || (direct && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode));
    seekable = !direct && !inPlace;
    streaming = direct && !inPlace;
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    if (inPlace) openSpill();
    // Room for the header, written again with its sizes at the end.
    if (seekable && !writeHeader()) fail();
  }
  ~aWaveFile() {
    if (file != nullptr) std::fclose(file);
    if (spill != nullptr) std::fclose(spill);
    anInterruptsHeld quiet;
    RemoveTemporary();
  }
  aWaveFile(const aWaveFile&) = delete;
  aWaveFile& operator=(const aWaveFile&) = delete;

  void append(const unsigned char* Samples, size_t Count) {
    // The header's sizes are 32-bit.
    if (total + Count > MaximumData)
      Fail("cannot write " + std::string(path) + ": the audio is longer than a WAV file holds");
    if (streaming && total == 0 && Count > 0 && !writeHeader(true)) fail();
    total += Count;
    if (std::fwrite(Samples, 1, Count, inPlace ? spill : file) != Count) inPlace ? failSpill() : fail();
    // A reader (a player) gets each packet as it comes.
    if (streaming && std::fflush(file) != 0) fail();
  }
  // The header's sizes, then the file in place.
  void finish() {
    StopAt("spoken");
    if (inPlace && std::fflush(spill) != 0) failSpill();
    bool written = false;
    if (inPlace) {
      // Once a byte is written over the file its old content is gone: an
      // ending signal waits until the file is whole (or the write failed),
      // then ends the client.
      anInterruptsHeld whole;
      written = WriteInPlace(::fileno(file), appending, header(), ::fileno(spill), total);
    } else {
      written = seekable ? std::fseek(file, 0, SEEK_SET) == 0 && writeHeader() : total > 0 || writeHeader();
    }
    if (!written || std::fflush(file) != 0) fail();
    // Until it has a name the new file is private; it takes the replaced
    // file's protections before it has one (read again just before the rename).
    if (lastSet) {
      aProtections first{*lastSet, {}};
      const int old = openReplaced();
      if (old >= 0) readProtections(old, first);
      applyProtections(old, first);
      if (old >= 0) ::close(old);
    }
    if (unnamed) linkIn();
    anInterruptsHeld quiet;
    // An unnamed temporary file is named while it is still open.
    bool placed = direct || inPlace || unnamed;
    if (nameless && !nameTemporary(placed)) fail();
    if (!placed) replace();
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!closed) fail();
    RemoveTemporary();
  }
  size_t bytes() const { return total; }

 private:
  // What a replaced file's owner set: its owner, group, bits and access ACL.
  struct aProtections {
    struct stat status;
    std::string acl;
    bool operator==(const aProtections& Other) const {
      return status.st_mode == Other.status.st_mode && status.st_uid == Other.status.st_uid &&
             status.st_gid == Other.status.st_gid && acl == Other.acl;
    }
  };
  std::string targetName() const { return target.substr(FolderOf(target).size()); }
  // The path the target's folder is opened by, and checked by later.
  std::string folderPath() const {
    const std::string folder = FolderOf(target);
    return folder.empty() ? "." : folder;
  }
  // The file OUT's name means now, in the folder opened at the start (O_PATH,
  // the name itself when a link); -1 when there is none.
  int openReplaced() const {
    return ::openat(runState.folderFd, targetName().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  }
  // The protections of the file Old (openReplaced) as they are now; false,
  // Out kept, when it is no regular file any more.
  static bool readProtections(int Old, aProtections& Out) {
    struct stat now;
    if (::fstat(Old, &now) != 0 || !S_ISREG(now.st_mode)) return false;
    Out = {now, AclOf(Old)};
    return true;
  }
  // Protections (of the file Old; -1: gone, what it had when the run began)
  // given to the new file: owner, group, ACL (or none: a new file may have
  // taken its folder's default one) and bits, narrowed when the ACL cannot
  // be set. Within: no bit the new file has not now is given.
  void applyProtections(int Old, const aProtections& Protections, bool Within = false) {
    const int fd = ::fileno(file);
    struct stat before;
    if (Within && ::fstat(fd, &before) != 0) fail();
    std::string acl = Protections.acl;
    mode_t mode = KeepOwner(fd, Old >= 0 ? DescriptorPath(Old) : std::string(), Protections.status, acl);
    if (!acl.empty() && ::fsetxattr(fd, AccessAcl, acl.data(), acl.size(), 0) != 0) mode = NarrowedToAcl(mode, acl);
    if (acl.empty() && ::fremovexattr(fd, AccessAcl) != 0 && errno != ENODATA && errno != EOPNOTSUPP) fail();
    if (Within) mode &= before.st_mode & 07777;
    if (::fchmod(fd, mode) != 0) fail();
  }
  // The linked temporary file renamed onto OUT's name, with the protections
  // the file there has just before the rename (a file made there meanwhile
  // included); what its owner changes on the old file during the rename is
  // given to the new one after it, never wider than it has then.
  void replace() {
    StopAt("linked");
    const int old = openReplaced();
    aProtections applied{};
    const bool read = old >= 0 && readProtections(old, applied);
    if (read) applyProtections(old, applied);
    StopAt("renaming");
    checkFolder();
    const bool renamed = ::renameat(runState.folderFd, runState.temporary, runState.folderFd, targetName().c_str()) == 0;
    const int reason = errno;
    if (renamed) runState.temporary[0] = '\0';
    aProtections now{};
    if (renamed && read && readProtections(old, now) && !(now == applied)) applyProtections(old, now, true);
    if (old >= 0) ::close(old);
    errno = reason;
    if (!renamed) fail();
  }
  // The temporary file beside the target, private when it replaces a file
  // until it has that file's protections; -1 with errno when not made. It
  // has no name until it is whole (O_TMPFILE), so that nothing is left
  // whatever ends the run, SIGKILL included; a file system that makes no
  // unnamed file gets a named one, which a SIGKILL leaves behind.
  int openTemporary(bool Replacing) {
    anInterruptsHeld quiet;
    if (!rememberFolder()) return -1;
    const mode_t mode = Replacing ? 0600 : 0666;
    int fd = ::openat(runState.folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      nameless = true;
      return fd;
    }
    // Whatever kept the unnamed file from being made (no support, a folder
    // removed), the named one says it in its own words.
    fd = openNamed(mode);
    // A file the user may write, in a folder the user may not: the reason
    // alone would point at the file.
    if (fd < 0 && Replacing && errno == EACCES)
      Fail("cannot write " + std::string(path) + ": " + std::strerror(errno) +
           " (no new file can be made in its folder)");
    return fd;
  }
  // A named temporary file (.OUT.wav.PID.N.part), made where an unnamed one cannot be.
  int openNamed(mode_t Mode) {
    int fd = -1;
    for (unsigned n = 0; fd < 0 && n < 100; ++n) {
      const std::string temporary = TemporaryName(runState.folderFd, target, n);
      fd = ::openat(runState.folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
      if (fd >= 0) std::memcpy(runState.temporary, temporary.c_str(), temporary.size() + 1);
      if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
  }
  // The whole unnamed temporary file given a temporary name in the folder
  // opened at the start, to be renamed onto the target: linked straight in
  // when the target does not exist. Signals are held: only a SIGKILL
  // between the link and the rename leaves the named file.
  bool nameTemporary(bool& Placed) {
    Placed = false;
    const int folder = runState.folderFd;
    const std::string self = DescriptorPath(::fileno(file));
    const std::string name = targetName();
    if (!lastSet) checkFolder();
    if (!lastSet && ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      Placed = true;
      return true;
    }
    if (!lastSet && errno != EEXIST) return false;
    for (unsigned n = 0; n < 100; ++n) {
      const std::string temporary = TemporaryName(folder, target, n);
      if (::linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        std::memcpy(runState.temporary, temporary.c_str(), temporary.size() + 1);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }
  // Where the samples of a file written in place wait until the audio is
  // whole: an unnamed file in TMPDIR (else /tmp), so that the client holds
  // none of them and nothing is left behind.
  void openSpill() {
    spillFolder = std::getenv("TMPDIR");
    if (spillFolder == nullptr || *spillFolder == '\0') spillFolder = "/tmp";
    int fd = ::open(spillFolder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) fd = openNamedSpill();
    spill = fd < 0 ? nullptr : ::fdopen(fd, "w+b");
    if (spill != nullptr) return;
    const int reason = errno;
    if (fd >= 0) ::close(fd);
    errno = reason;
    failSpill();
  }
  // A file system that makes no unnamed file: a named one, its name taken
  // away at once, signals held between (only a SIGKILL there leaves it).
  int openNamedSpill() {
    std::string name = std::string(spillFolder) + "/.tts-samples-XXXXXX";
    anInterruptsHeld quiet;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
  }
  // A failure of the folder the samples wait in (full, gone), named.
  [[noreturn]] void failSpill() {
    Fail("cannot write " + std::string(path) + ": " + std::strerror(errno) + " (the audio waits in " + spillFolder +
         " until it is whole)");
  }
  // The target's folder, opened once by its path for the file's life:
  // every later step goes through this descriptor.
  bool rememberFolder() {
    runState.folderFd = ::open(folderPath().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return runState.folderFd >= 0;
  }
  // A new file of no name in the target's folder: nothing to remove when
  // the run fails.
  int openUnnamed() {
    anInterruptsHeld quiet;
    if (!rememberFolder()) return -1;
    unnamed = true;
    return ::openat(runState.folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  }
  // The whole unnamed file given its name in the folder opened at the start.
  void linkIn() {
    const std::string self = DescriptorPath(::fileno(file));
    checkFolder();
    if (::linkat(AT_FDCWD, self.c_str(), runState.folderFd, targetName().c_str(), AT_SYMLINK_FOLLOW) != 0) fail();
  }
  // The folder OUT's path leads to is still the one opened at the start: a
  // folder moved, removed or replaced (by another, by a link) meanwhile
  // fails the run, every file as it was, rather than a file being put
  // where the name no longer leads.
  void checkFolder() {
    struct stat named, opened;
    if (::fstat(runState.folderFd, &opened) != 0) fail();
    if (::stat(folderPath().c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      return;
    Fail("cannot write " + std::string(path) + ": " + std::strerror(ENOENT) +
         " (its folder was moved, removed or replaced during the run)");
  }
  [[noreturn]] void fail() { Fail("cannot write " + std::string(path) + ": " + std::strerror(errno)); }
  bool writeHeader(bool Unknown = false) {
    const std::string head = header(Unknown);
    return std::fwrite(head.data(), 1, head.size(), file) == head.size();
  }
  // Unknown: the sizes of a stream whose length is not known yet.
  std::string header(bool Unknown = false) const {
    std::string head = "RIFF";
    Put32(head, Unknown ? 0xFFFFFFFFu : uint32_t(36 + total));
    head += "WAVEfmt ";
    Put32(head, 16);
    Put16(head, 1);  // PCM
    Put16(head, 1);  // mono
    Put32(head, rate);
    Put32(head, rate * 2);
    Put16(head, 2);
    Put16(head, 16);
    head += "data";
    Put32(head, Unknown ? 0xFFFFFFFFu : uint32_t(total));
    return head;
  }
  const char* path;
  std::string target;  // the file renamed into place; empty: written directly
  uint32_t rate;
  std::optional<struct stat> lastSet;  // the replaced file as the run began; none: nothing replaced
  std::FILE* file = nullptr;
  std::FILE* spill = nullptr;  // the samples of a file written in place
  const char* spillFolder = nullptr;  // the folder they wait in
  bool seekable = false, direct = false, inPlace = false, unnamed = false, streaming = false;
  bool nameless = false;  // the temporary file is unnamed until it is whole
  bool appending = false;  // written after what the file holds (a stream opened for appending)
  size_t total = 0;
};

}  // namespace wave_output
