/*
 * Opens data files for reading after checking what was really opened: a regular file, within the
 * caller's size limit. The size query, the stdio open and the whole read all pass through
 * OpenDataFileDescriptor, which also records the file in a lock-guarded table, so that code about
 * to write can ask whether the engine uses that file. A second group appends a file's figures and
 * path to a cache key and later tests whether they still match. The last functions raise failures
 * that name the file. A file that cannot be opened gives -1 or null with errno, or message 15105;
 * an irregular or oversized one raises.
 */
#include "cppbase/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <map>
#include <compare>
#include <optional>
#include <utility>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "oslayer/process.h"

namespace {

// The files read so far, a few hundred at most: by device, inode and
// birth (else change) time, so that a new file given a deleted one's inode
// is not taken for it.
struct aFileIdentity {
  std::uint64_t device = 0, inode = 0;
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  // Supplies the ordering that std::map needs for its key; the members are compared in the order
  // they are declared.
  auto operator<=>(const aFileIdentity &) const = default;
};
// Held for each lookup and insertion in readFiles, but not during statx, so a slow file system
// does not hold up other threads here.
std::mutex readFilesLock;
// Each with what it is to the engine.
std::map<aFileIdentity, const char *> readFiles;

// The identity of the file, or none when it cannot be looked at.
std::optional<aFileIdentity> IdentityOf(int Folder, const char *Path, int Flags) {
  // The mask asks for both times because not every file system records a birth time; stx_mask
  // tells below whether one came back.
  struct statx status{};
  if (::statx(Folder, Path, Flags, STATX_INO | STATX_BTIME | STATX_CTIME, &status) != 0) return std::nullopt;
  const statx_timestamp &time = (status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : status.stx_ctime;
  // Major and minor share one 64-bit number: major 8, minor 1 gives 8 * 2^32 + 1 = 34359738369.
  return aFileIdentity{(std::uint64_t{status.stx_dev_major} << 32) | status.stx_dev_minor, status.stx_ino,
                       time.tv_sec, time.tv_nsec};
}

// A file that cannot be looked at is silently left out. What is stored as a bare pointer, so it
// must outlive the table; the callers pass string literals.
void Note(int Folder, const char *Path, int Flags, const char *What) {
  if (const std::optional<aFileIdentity> identity = IdentityOf(Folder, Path, Flags)) {
    const std::lock_guard<std::mutex> hold(readFilesLock);
    // insert leaves an existing entry alone, so the first note about a file stands: one noted as
    // read and later as written is still reported as read.
    readFiles.insert({*identity, What});
  }
}

// Returns null both for a file that was not noted and for one that cannot be looked at; callers
// cannot tell these apart.
const char *Noted(int Folder, const char *Path, int Flags) {
  const std::optional<aFileIdentity> identity = IdentityOf(Folder, Path, Flags);
  if (!identity) return nullptr;
  const std::lock_guard<std::mutex> hold(readFilesLock);
  const auto found = readFiles.find(*identity);
  return found == readFiles.end() ? nullptr : found->second;
}

const char *const readFile = "a file the engine reads";

[[noreturn]] void RaiseNotARegularFile(const aString &Path, const char *Kind) {
  anException(pathOpenError, aMessage(15106, errorSeverity,
                                      "[filesize.DataFile] The data file \"%(1)\" is %(2), not a regular file.",
                                      TTS_HERE, Path.text(), Kind))
      .raise();
}

// Length and limit are passed as 64-bit values, so the message shows the true size even when it
// would not fit the 32-bit sizes used elsewhere.
[[noreturn]] void RaiseTooLarge(const aString &Path, std::uint64_t Length, std::uint64_t MaximumSize) {
  anException(IOError,
              aMessage(15107, errorSeverity,
                       "[filesize.DataFile] The data file \"%(1)\" holds %(2) bytes, more than the %(3) its format allows.",
                       TTS_HERE, Path.text(), std::to_string(Length), std::to_string(MaximumSize)))
      .raise();
}

// An open descriptor of a regular file that closes itself.
class aDataFileHandle {
public:
  // Raises instead of leaving a handle without a file, so a constructed handle holds an open
  // descriptor. When it raises, the destructor does not run, and OpenDataFileDescriptor has by
  // then closed whatever it opened.
  aDataFileHandle(const aString &Path, std::uint64_t MaximumSize) {
    if (Path.isEmpty())
      anException(emptyStringError, aMessage(15101, errorSeverity, "Path is the empty string.", TTS_HERE)).raise();
    std::uint64_t length = 0;
    descriptor = OpenDataFileDescriptor(Path, length, std::min(MaximumSize, anyDataFileSize));
    if (descriptor < 0)
      anException(pathOpenError,
                  aMessage(15105, errorSeverity,
                           "[filesize.DataFile] The data file \"%(1)\" could not be opened for binary input; errno is %(2).",
                           TTS_HERE, Path.text(), ErrorNumberImage(errno)))
          .raise();
    // The length passed the anyDataFileSize cap above; the narrowing relies on that constant
    // fitting in 32 bits.
    size = static_cast<std::uint32_t>(length);
  }
  ~aDataFileHandle() { ::close(descriptor); }
  // A copy would close the same descriptor twice, the second time perhaps hitting an unrelated
  // file that had been given the number.
  aDataFileHandle(const aDataFileHandle &) = delete;
  aDataFileHandle &operator=(const aDataFileHandle &) = delete;

  int descriptor = -1;
  std::uint32_t size = 0;
};

} // namespace

const char *IrregularFileKind(unsigned Mode) {
  if (S_ISDIR(Mode)) return "a folder";
  if (S_ISFIFO(Mode)) return "a pipe";
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "a device";
  if (S_ISSOCK(Mode)) return "a socket";
  return "not a regular file";
}

// With AT_EMPTY_PATH and an empty name, statx looks at the descriptor itself, so a rename in
// between cannot make it note another file.
void NoteFileTheEngineReads(int Descriptor) { Note(Descriptor, "", AT_EMPTY_PATH, readFile); }

// Flags of 0 let statx follow symbolic links, so a link notes the file it leads to.
void NoteFileTheEngineReads(const aString &Path) {
  if (!Path.isEmpty()) Note(AT_FDCWD, Path.text(), 0, readFile);
}

void NoteFileTheEngineWrites(int Descriptor) { Note(Descriptor, "", AT_EMPTY_PATH, "a file the engine writes itself"); }

const char *FileTheEngineKeeps(int Descriptor) { return Noted(Descriptor, "", AT_EMPTY_PATH); }

const char *FileTheEngineKeeps(const aString &Path) { return Path.isEmpty() ? nullptr : Noted(AT_FDCWD, Path.text(), 0); }

std::uint32_t DataFileSize(const aString &Path, std::uint64_t MaximumSize) {
  // The temporary handle closes the file at the end of this statement. Asking for the size also
  // records the file as one the engine reads.
  return aDataFileHandle(Path, MaximumSize).size;
}

// On success the caller owns the descriptor and must close it. Size is set to 0 first and gets the
// length only on success, so it reads 0 after a return of -1.
int OpenDataFileDescriptor(const aString &Path, std::uint64_t &Size, std::uint64_t MaximumSize) {
  Size = 0;
  if (Path.isEmpty()) {
    errno = ENOENT;
    return -1;
  }
  int descriptor;
  // Non-blocking, so that a pipe without a writer answers at once; fstat
  // then refuses it.
  do {
    // O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY stops a
    // terminal from becoming the controlling one before it is refused.
    descriptor = ::open(Path.text(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  struct stat status{};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    const char *kind = IrregularFileKind(status.st_mode);
    ::close(descriptor);
    RaiseNotARegularFile(Path, kind);
  }
  const std::uint64_t length = static_cast<std::uint64_t>(status.st_size);
  // Compared in 64 bits, before any caller narrows the length; a file of exactly MaximumSize bytes
  // passes.
  if (length > MaximumSize) {
    ::close(descriptor);
    RaiseTooLarge(Path, length, MaximumSize);
  }
  // Noted only after both checks, so a refused file does not enter the table.
  NoteFileTheEngineReads(descriptor);
  // A regular file never blocks, but readers that poll their descriptor
  // expect the ordinary kind.
  // Of the flags F_SETFL sets, it was opened with O_NONBLOCK alone.
  ::fcntl(descriptor, F_SETFL, 0);
  Size = length;
  return descriptor;
}

// Raises for a folder, pipe, device or socket but returns quietly when the file cannot be opened,
// leaving that failure to whoever opens it next.
void RefuseIrregularDataFile(const aString &Path) {
  std::uint64_t size = 0;
  const int descriptor = OpenDataFileDescriptor(Path, size, unboundedDataFileSize);
  if (descriptor >= 0) ::close(descriptor);
}

std::FILE *OpenDataFile(const aString &Path, std::uint32_t *Size, std::uint64_t MaximumSize) {
  std::uint64_t size = 0;
  const int descriptor = OpenDataFileDescriptor(Path, size, std::min(MaximumSize, anyDataFileSize));
  if (descriptor < 0) return nullptr;
  std::FILE *file = ::fdopen(descriptor, "rb");
  if (file == nullptr) {
    // close may overwrite errno, and the caller needs the reason fdopen failed.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return nullptr;
  }
  if (Size != nullptr) *Size = static_cast<std::uint32_t>(size);
  return file;
}

// The length found at opening decides how much is read: bytes added later are ignored, and a file
// that shrinks meanwhile raises. With 100 bytes expected and the end met after 60, the message
// says 60 of 100 and errno 0. An empty file gives an empty string.
std::string ReadDataFile(const aString &Path, std::uint64_t MaximumSize) {
  aDataFileHandle file(Path, MaximumSize);
  std::string bytes(file.size, '\0');
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    // read may deliver less than asked, so each round continues after the bytes already in place.
    ssize_t got = ::read(file.descriptor, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  if (done != bytes.size())
    anException(IOError, aMessage(15108, errorSeverity,
                                  "[filesize.DataFile] The data file \"%(1)\" could not be read whole: %(2) of %(3) "
                                  "bytes read; errno is %(4).",
                                  TTS_HERE, Path.text(), std::to_string(done), std::to_string(bytes.size()),
                                  ErrorNumberImage(error)))
        .raise();
  return bytes;
}

bool ReadDataFileIfItOpens(const aString &Path, std::string &Bytes, std::uint64_t MaximumSize) {
  try {
    // Bytes is assigned only after the whole read succeeded, so a failure leaves its old contents.
    Bytes = ReadDataFile(Path, MaximumSize);
    return true;
  } catch (const anException &failure) {
    // Only "could not be opened" becomes false. An empty path (15101), an irregular file (15106),
    // an oversized one (15107) or a partial read (15108) goes on to the caller.
    if (failure.message().messageNumber() != 15105) throw;
    return false;
  }
}

namespace {
// An identity is "|" + its figures + pathMark + the path + pathEnd.
constexpr char pathMark = '\x1f', pathEnd = '\x1e';

// The figures are device, inode, size and change time, so replacing or rewriting the file normally
// changes the text. "-" stands for no path or a file that cannot be looked at.
std::string IdentityOf(const char *Path) {
  struct stat status;
  if (Path == nullptr || *Path == '\0' || ::stat(Path, &status) != 0) return "-";
  return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino) + ':' + std::to_string(status.st_size) +
         ':' + std::to_string(status.st_ctim.tv_sec) + '.' + std::to_string(status.st_ctim.tv_nsec);
}
} // namespace

aString WithDataFileIdentity(const aString &Key, const aString &Path) {
  std::string key = Key.isEmpty() ? std::string() : std::string(Key.text());
  const std::string identity = IdentityOf(Path.isEmpty() ? nullptr : Path.text());
  key += '|' + identity;
  // The path in one spelling: two names of one file give one key.
  aString full;
  // An identity of "-" gets no path, so DataFileIdentitiesHold finds no mark for it and does not
  // check it. If the full path cannot be formed, the path is used as given.
  if (identity != "-") key += pathMark + std::string((FullPathName(full, Path) ? full : Path).text()) + pathEnd;
  return aString(key.c_str());
}

bool DataFileIdentitiesHold(const aString &Key) {
  const std::string key = Key.isEmpty() ? std::string() : std::string(Key.text());
  for (size_t mark = key.find(pathMark); mark != std::string::npos; mark = key.find(pathMark, mark + 1)) {
    // The figures hold no '|', so the nearest bar before the mark starts them. In K|1:2:3:4.5,
    // mark, /a, end, the text between bar and mark is 1:2:3:4.5 and is compared with a fresh look
    // at /a.
    const size_t bar = key.rfind('|', mark), end = key.find(pathEnd, mark);
    if (bar == std::string::npos || end == std::string::npos) continue;
    if (IdentityOf(key.substr(mark + 1, end - mark - 1).c_str()) != key.substr(bar + 1, mark - bar - 1)) return false;
  }
  return true;
}

std::string KeyBeforeLastDataFileIdentity(const std::string &Key) {
  // An identity that could be looked at ends with its path, which may hold
  // a '|'.
  const size_t mark = !Key.empty() && Key.back() == pathEnd ? Key.rfind(pathMark) : std::string::npos;
  // Searching back from the mark skips bars inside the path: K|1:2:3:4.5 followed by the marked
  // path /a|b gives K. K|- has no mark and is searched from its end, again giving K. A key without
  // a bar comes back whole.
  return Key.substr(0, Key.rfind('|', mark));
}

// Meant to be called before a count read from the file is relied on. Equal values pass: 8 with 8
// remaining returns, 12 with 8 remaining raises. Both must be in the same unit.
void CheckDataFileCount(const aString &Path, const char *What, std::uint64_t Value, std::uint64_t Available) {
  if (Value <= Available) return;
  anException(formatError, aMessage(15109, errorSeverity,
                                    "[filesize.DataFile] The data file \"%(1)\" is damaged: it gives %(2) as %(3), but "
                                    "only %(4) remain.",
                                    TTS_HERE, Path.text(), What, std::to_string(Value), std::to_string(Available)))
      .raise();
}

// Raises in every case. A message that already names the path is passed on unchanged; otherwise it
// goes to List, if given, and a new one naming the file replaces it with the same kind and
// severity.
void RaiseNamingDataFile(const aString &Path, aMessageList *List, const anException &Failure) {
  // Out of descriptors or memory the file is not at fault: the reader's
  // own message (with the system's reason where it has a place) is passed
  // on, never a file called damaged.
  const int error = errno;
  const anExceptionKind kind = Failure.kind();
  if (kind == allocationError ||
      (IsResourceShortage(error) && (kind == pathOpenError || kind == IOError || kind == pathInformationError)))
    Failure.raise();
  const aMessage &message = Failure.message();
  const std::string path = Path.isEmpty() ? std::string() : std::string(Path.text());
  // With no path there is nothing to add, so the failure counts as named already.
  bool named = path.empty();
  for (unsigned i = 1; i <= 5 && !named; ++i) named = message.insertImage(i).find(path) != std::string::npos;
  if (named) Failure.raise();
  if (List != nullptr) Failure.report(*List);
  anException(Failure.kind(),
              aMessage(15110, Failure.message().severity(),
                       "[filesize.DataFile] The data file \"%(1)\" could not be used: it is damaged or not a file "
                       "of its kind (message %(2)).",
                       TTS_HERE, path, UnsignedImage(message.messageNumber())))
      .raise();
}
