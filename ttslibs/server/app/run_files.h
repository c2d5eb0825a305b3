// The files one run of the client reads and replaces, checked before the
// first is touched: a WAV file must not replace a text of the same run or
// the engine's program, and one file must not be the WAV file of two texts (the second would replace
// the first). Files are told apart by device and inode, so that every
// spelling and every link (symbolic or hard) of one file is the same file;
// a file not made yet is told by its folder and its name there.
#pragma once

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
// empty when none is.
inline std::string SameFileRefusal(const char* Engine, int Count, char** Words, int First) {
  std::vector<aFileIdentity> texts, outputs;
  for (int i = First; i + 1 < Count; i += 2) {
    outputs.push_back(IdentityOfOutput(Words[i]));
    texts.push_back(IdentityOfText(Words[i + 1]));
  }
  const aFileIdentity engine = IdentityOfProgram(Engine);
  for (size_t out = 0; out < outputs.size(); ++out) {
    const std::string name = Words[First + 2 * int(out)];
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

}  // namespace run_files
