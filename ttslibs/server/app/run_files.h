// The files one run of the client reads and replaces, checked before the
// first is touched: a WAV file must not replace a text of the same run or
// the engine's program, and one file must not be the WAV file of two texts (the second would replace
// the first). Files are told apart by device and inode, so that every
// spelling and every link (symbolic or hard) of one file is the same file;
// a file not made yet is told by its folder and its name there. What can be
// known of each WAV file before the speech (may it be written, is it a file
// the engine reads, is it the client's own standard output) is known here.
#pragma once

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "wave_output.h"

namespace run_files {

struct aFileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // a file not made yet: its name in the folder of device and inode
  bool operator==(const aFileIdentity& Other) const {
    return known && Other.known && device == Other.device && inode == Other.inode && name == Other.name;
  }
};

// Regular files only: a terminal, a pipe or /dev/null may take several.
inline aFileIdentity IdentityOf(const struct stat& Status) {
  if (!S_ISREG(Status.st_mode)) return {};
  return {true, Status.st_dev, Status.st_ino, {}};
}

inline aFileIdentity IdentityOfPath(const std::string& Path) {
  struct stat status;
  return ::stat(Path.c_str(), &status) == 0 ? IdentityOf(status) : aFileIdentity();
}

// The file a WAV file named Path replaces or makes.
inline aFileIdentity IdentityOfOutput(const std::string& Path) {
  std::string target;
  if (!wave_output::FileBehind(Path, target)) return {};
  // Written directly: the file the name stands for when it is one
  // (/dev/stdout sent to a file).
  if (target.empty()) return IdentityOfPath(Path);
  struct stat status;
  if (::stat(target.c_str(), &status) == 0) return IdentityOf(status);
  const std::string folder = wave_output::FolderOf(target), name = target.substr(folder.size());
  if (name.empty() || name == "." || name == ".." || ::stat(folder.empty() ? "." : folder.c_str(), &status) != 0 ||
      !S_ISDIR(status.st_mode))
    return {};
  return {true, status.st_dev, status.st_ino, name};
}

// The file a TEXT argument is read from: "@FILE", or the standard input
// ("-") when that is a file.
inline aFileIdentity IdentityOfText(const char* Argument) {
  if (std::strcmp(Argument, "-") == 0) {
    struct stat status;
    return ::fstat(0, &status) == 0 ? IdentityOf(status) : aFileIdentity();
  }
  return Argument[0] == '@' ? IdentityOfPath(Argument + 1) : aFileIdentity();
}

// The program the engine is run from: Name, or the first program of that
// name on PATH when it has no '/' (as posix_spawnp finds it).
inline aFileIdentity IdentityOfProgram(const char* Name) {
  if (std::strchr(Name, '/') != nullptr) return IdentityOfPath(Name);
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
  for (size_t at = 0; at <= folders.size();) {
    const size_t end = std::min(folders.find(':', at), folders.size());
    const std::string program = (end == at ? "." : folders.substr(at, end - at)) + "/" + Name;
    const aFileIdentity found = IdentityOfPath(program);
    if (found.known && ::access(program.c_str(), X_OK) == 0) return found;
    at = end + 1;
  }
  return {};
}

// The line that refuses the run when one of its WAV files (the odd
// arguments from First on, each followed by its TEXT) is the program Engine
// (the engine's), a text of the run or the WAV file of an earlier text;
// empty when none is. Refused: the index in Words of the WAV file it names.
inline std::string SameFileRefusal(const char* Engine, int Count, char** Words, int First, int& Refused) {
  std::vector<aFileIdentity> texts, outputs;
  for (int i = First; i + 1 < Count; i += 2) {
    outputs.push_back(IdentityOfOutput(Words[i]));
    texts.push_back(IdentityOfText(Words[i + 1]));
  }
  const aFileIdentity engine = IdentityOfProgram(Engine);
  for (size_t out = 0; out < outputs.size(); ++out) {
    const std::string name = Words[First + 2 * int(out)];
    Refused = First + 2 * int(out);
    if (outputs[out] == engine) return "cannot write " + name + ": the engine " + Engine + " is run from the same file";
    for (size_t text = 0; text < texts.size(); ++text)
      if (outputs[out] == texts[text]) {
        const std::string argument = Words[First + 2 * int(text) + 1];
        return "cannot write " + name + ": the text " + argument +
               (argument == "-" ? " (the standard input)" : "") + " is read from the same file";
      }
    for (size_t earlier = 0; earlier < out; ++earlier)
      if (outputs[out] == outputs[earlier])
        return "cannot write " + name + ": the same file as " + Words[First + 2 * int(earlier)] +
               ", the WAV file of an earlier text";
  }
  return {};
}

// True when the WAV file Path is the client's own standard output or error
// (descriptor Stream, 1 or 2), by any name: /dev/stdout, /proc/self/fd/1,
// the file or pipe it is sent to. The WAV must then be all it carries.
inline bool IsStandardStream(const std::string& Path, int Stream) {
  struct stat out, standard;
  std::string target;
  if (!wave_output::FileBehind(Path, target)) return false;
  const std::string file = target.empty() ? Path : target;
  return ::stat(file.c_str(), &out) == 0 && ::fstat(Stream, &standard) == 0 && out.st_dev == standard.st_dev &&
         out.st_ino == standard.st_ino;
}

// Whether the regular file Path could be opened for writing as it will be
// (appended to when Appends), without changing it: a file marked
// append-only or immutable is refused so, as the shell's "> file" is. 0, or
// the system's reason.
inline int WriteOpenDenied(const std::string& Path, bool Appends) {
  int fd = ::open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  bool appendOnly = false;
  if (fd < 0 && errno == EPERM && Appends) {
    fd = ::open(Path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    appendOnly = true;
  }
  if (fd < 0) return errno;
  // Nothing appended to an append-only file can be taken back: its room
  // must be reserved before the first byte.
  const int denied = appendOnly ? wave_output::AppendOnlyRoomDenied(fd) : 0;
  ::close(fd);
  return denied;
}

// Why a new file cannot be made in Place, a folder with file system flags
// Flags that takes no renames: it is made unnamed there, which the folder's
// file system may not allow. 0 when it can be.
inline int UnnamedFileDenied(const std::string& Place, unsigned Flags) {
  if (!wave_output::TakesNewFiles(Flags)) return EPERM;
  const int fd = ::open(Place.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Why the WAV file Path cannot be written, as far as it is known before the
// speech: a file the user may not write (or marked append-only or
// immutable), a folder that takes no new file, another user's file in a
// sticky folder (which only its owner, the folder's or root may replace), a
// name that is too long, a folder that is not there; empty when none is
// known.
inline std::string OutputRefusal(const std::string& Path) {
  const auto refused = [&Path](int Reason, const char* Why = "") {
    return "cannot write " + Path + ": " + std::strerror(Reason) + Why;
  };
  std::string target;
  if (!wave_output::FileBehind(Path, target)) return refused(errno);
  struct stat file, folder;
  if (target.empty()) {  // written directly: a device, a pipe, a folder
    if (::stat(Path.c_str(), &file) != 0) return errno == ENOENT ? std::string() : refused(errno);
    if (S_ISDIR(file.st_mode)) return refused(EISDIR);
    if (::access(Path.c_str(), W_OK) != 0) return refused(errno);
    const int denied = S_ISREG(file.st_mode) ? WriteOpenDenied(Path, wave_output::StreamAppends(file)) : 0;
    if (denied == EOPNOTSUPP || denied == ENOSYS || denied == ENODEV)
      return refused(denied, " (an append-only file whose room cannot be reserved)");
    return denied == 0 ? std::string() : refused(denied);
  }
  const bool replacing = ::stat(target.c_str(), &file) == 0;
  if (!replacing && errno != ENOENT) return refused(errno);
  if (replacing && S_ISDIR(file.st_mode)) return refused(EISDIR);
  if (replacing && ::access(target.c_str(), W_OK) != 0) return refused(errno);
  if (const int denied = replacing && S_ISREG(file.st_mode) ? WriteOpenDenied(target, false) : 0; denied != 0)
    return refused(denied);
  const std::string name = wave_output::FolderOf(target), place = name.empty() ? "." : name;
  if (::stat(place.c_str(), &folder) != 0) return refused(errno);
  if (!S_ISDIR(folder.st_mode)) return refused(ENOTDIR);
  // A folder that takes no renames, or a file that is a mount point: the
  // file is written in place, as the shell's "> file" would, or made there
  // unnamed.
  const unsigned flags = wave_output::FolderFlags(name);
  if (replacing && (wave_output::TakesNoRenames(flags) || wave_output::IsMountPoint(target))) return {};
  if (::access(place.c_str(), W_OK | X_OK) != 0)
    return replacing && errno == EACCES ? refused(errno, " (no new file can be made in its folder)") : refused(errno);
  if (wave_output::TakesNoRenames(flags))
    if (const int denied = UnnamedFileDenied(place, flags); denied != 0)
      return refused(denied, " (a folder that takes new files but no renames)");
  const uid_t user = ::geteuid();
  if (replacing && (folder.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user && folder.st_uid != user)
    return refused(EPERM, " (another user's file in a sticky folder)");
  const long limit = ::pathconf(place.c_str(), _PC_NAME_MAX);
  if (target.size() - name.size() > size_t(limit > 0 ? limit : NAME_MAX)) return refused(ENAMETOOLONG);
  return {};
}

// The engine's root, two folders above its real program (bin/tts), when
// it has a channel folder; empty otherwise.
inline std::string EngineRoot(const char* Tts) {
  char real[PATH_MAX];
  if (std::strchr(Tts, '/') == nullptr || ::realpath(Tts, real) == nullptr) return {};
  std::string root = real;
  for (int up = 0; up < 2 && root.size() > 1; ++up) root.erase(std::max<size_t>(root.rfind('/'), 1));
  struct stat status;
  return ::stat((root + "/data/channels").c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? root : std::string();
}

// The set-up file the engine opens for the run: SetupFile in SetupDir (or
// DefaultSetup, the one it chooses, in the channel folder of its root).
inline std::string SetupPath(const char* Tts, const std::string& SetupDir, const std::string& SetupFile,
                             const std::string& DefaultSetup) {
  const std::string root = EngineRoot(Tts);
  const std::string folder = SetupDir.empty() && !root.empty() ? root + "/data/channels" : SetupDir;
  const std::string name = SetupFile.empty() ? DefaultSetup : SetupFile;
  return name.empty() || name[0] == '/' || folder.empty() ? name : folder + "/" + name;
}

// True when the file Path names (or would make) lies in the folder Folder
// (a real path) or below it.
inline bool LiesIn(const std::string& Path, const std::string& Folder) {
  std::string target;
  if (Folder.empty() || !wave_output::FileBehind(Path, target) || target.empty()) return false;
  const std::string folder = wave_output::FolderOf(target);
  char real[PATH_MAX];
  if (::realpath(folder.empty() ? "." : folder.c_str(), real) == nullptr) return false;
  const std::string in = std::string(real) + "/";
  return in.compare(0, Folder.size() + 1, Folder + "/") == 0;
}

// The line that refuses the run when one of its WAV files is a file the
// engine reads for it: the set-up file (SetupFile in SetupDir, or
// DefaultSetup, the one the engine chooses, in its channel folder), or a
// file of the data folder of the engine's root (its set-up, language and
// voice files); empty when none is. Refused: the index in Words of the WAV
// file it names.
inline std::string ReadFileRefusal(const char* Tts, const std::string& SetupDir, const std::string& SetupFile,
                                   const std::string& DefaultSetup, int Count, char** Words, int First,
                                   int& Refused) {
  const std::string root = EngineRoot(Tts), setup = SetupPath(Tts, SetupDir, SetupFile, DefaultSetup);
  const aFileIdentity read = IdentityOfPath(setup);
  char data[PATH_MAX];
  const bool hasData = !root.empty() && ::realpath((root + "/data").c_str(), data) != nullptr;
  for (int i = First; i + 1 < Count; i += 2) {
    Refused = i;
    if (IdentityOfOutput(Words[i]) == read)
      return std::string("cannot write ") + Words[i] + ": the set-up file " + setup + " is read from the same file";
    if (hasData && LiesIn(Words[i], data))
      return std::string("cannot write ") + Words[i] + ": the engine reads its data from the folder " + data;
  }
  return {};
}

}  // namespace run_files
