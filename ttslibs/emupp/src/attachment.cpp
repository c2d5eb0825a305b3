// Unpacking audio attachments in-process: the MIME library decodes the part
// from memory. Files go only into the process's own attachment folder, each
// written to a fresh temporary there and then linked to its name, which
// fails rather than replace a file that exists.

#include "emupp/attachment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "mime_library.h"

namespace {

// The part's content with its transfer encoding undone.
bool DecodePart(const std::string& part, std::string& bytes) {
  if (EnsureMimeLibrary() == nullptr) return false;
  GMimeStream* input = MimeLibrary().streamMemNewWithBuffer(part.data(), part.size());
  if (input == nullptr) return false;
  GMimeParser* parser = MimeLibrary().parserNewWithStream(input);
  MimeLibrary().objectUnref(input);
  if (parser == nullptr) return false;
  GMimeObject* object = MimeLibrary().parserConstructPart(parser, nullptr);
  MimeLibrary().objectUnref(parser);
  if (object == nullptr) return false;
  bool decoded = false;
  GMimeDataWrapper* content = MimeLibrary().isPart(object) ? MimeLibrary().partGetContent(MimeCast<GMimePart>(object)) : nullptr;
  if (content != nullptr) {
    GMimeStream* output = MimeLibrary().streamMemNew();
    if (output != nullptr) {
      if (MimeLibrary().dataWrapperWriteToStream(content, output) >= 0) {
        const GByteArray* array = MimeLibrary().streamMemGetByteArray(MimeCast<GMimeStreamMem>(output));
        bytes.assign(reinterpret_cast<const char*>(array->data), array->len);
        decoded = true;
      }
      MimeLibrary().objectUnref(output);
    }
  }
  MimeLibrary().objectUnref(object);
  return decoded;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A whole temporary file in folder holding bytes; its path, or "".
std::string WriteTemporary(const std::string& folder, const std::string& bytes) {
  std::string temporary = folder + "/.part.XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return {};
  const bool written = WriteAll(fd, bytes);
  if (::close(fd) == 0 && written) return temporary;
  const int reason = errno;
  ::unlink(temporary.c_str());
  errno = reason;
  return {};
}

// The n-th name tried for an attachment: the name, then "stem-n.ext".
std::string Candidate(const std::string& name, unsigned n) {
  if (n == 0) return name;
  const size_t dot = name.find('.', 1);
  const size_t stem = dot == std::string::npos ? name.size() : dot;
  return name.substr(0, stem) + "-" + std::to_string(n) + name.substr(stem);
}

// bytes under name in folder, or under the first numbered name not taken;
// the name used, or "" when nothing could be written.
std::string WriteNew(const std::string& folder, const std::string& name, const std::string& bytes) {
  const std::string temporary = WriteTemporary(folder, bytes);
  if (temporary.empty()) return {};
  std::string used;
  for (unsigned n = 0; n < 1000 && used.empty(); ++n) {
    const std::string candidate = Candidate(name, n);
    // The command file's own name is taken whatever the folder holds.
    if (candidate == audioCommandFileName) continue;
    if (::link(temporary.c_str(), (folder + "/" + candidate).c_str()) == 0) used = candidate;
    else if (errno != EEXIST) break;
  }
  const int reason = used.empty() ? errno : 0;
  ::unlink(temporary.c_str());
  errno = reason;
  return used;
}

// The command file is the folder's own and is replaced whole.
bool ReplaceCommandFile(const std::string& folder, const std::string& bytes) {
  const std::string temporary = WriteTemporary(folder, bytes);
  if (temporary.empty()) return false;
  if (std::rename(temporary.c_str(), (folder + "/" + audioCommandFileName).c_str()) == 0) return true;
  const int reason = errno;
  ::unlink(temporary.c_str());
  errno = reason;
  return false;
}

bool IsPlainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// Our folder still stands: a real folder (no link), ours, closed to others.
bool IsOwnFolder(const std::string& folder) {
  struct stat status {};
  return !folder.empty() && ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// Where the attachment folder is made: TMPDIR when it names a folder, else /tmp.
std::filesystem::path TemporaryFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : base;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (!IsPlainCharacter(c)) return false;
  return true;
}

std::string AttachmentFolder() {
  // Never destroyed: handlers run at exit may still ask for it.
  static std::mutex& guard = *new std::mutex;
  static std::string& folder = *new std::string;
  const std::lock_guard<std::mutex> lock(guard);
  if (IsOwnFolder(folder)) return folder;
  std::string pattern = TemporaryFolder() / "emupp-attachments-XXXXXX";
  folder = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  return folder;
}

anUnpackResult UnpackAudioAttachment(const std::string& part, const std::string& name, std::string& reason) {
  if (!IsPlainFileName(name)) return anUnpackResult::refused;
  std::string bytes;
  if (!DecodePart(part, bytes)) {
    reason = "the part could not be decoded";
    return anUnpackResult::failed;
  }
  const auto failed = [&reason](const std::string& Why) {
    reason = Why + ": " + std::strerror(errno);
    return anUnpackResult::failed;
  };
  const std::string folder = AttachmentFolder();
  if (folder.empty()) return failed("cannot make a folder in " + TemporaryFolder().string());
  const std::string used = WriteNew(folder, name, bytes);
  if (used.empty()) return failed(folder);
  // "./" keeps a name that starts with '-' from being read as an option.
  const std::string shown = used[0] == '-' ? "./" + used : used;
  if (ReplaceCommandFile(folder, "playaiff " + shown + "\n")) return anUnpackResult::unpacked;
  const int lost = errno;
  ::unlink((folder + "/" + used).c_str());
  errno = lost;
  return failed(folder + "/" + audioCommandFileName);
}
