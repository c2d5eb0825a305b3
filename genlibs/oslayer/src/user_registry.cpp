/*
 * Keeps registry-style keys as folders below the user's configuration folder, each with a default
 * value held in a file. Opening or creating a key turns its path into a folder with keyFolder and
 * remembers that folder only on success; reading or setting the value before then gives EBADF. The
 * key operations return 0 or an errno code.
 */
#include "oslayer/user_registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Splits at either slash. Empty parts in the middle are kept, so that keyFolder can refuse them,
// and an empty path gives one empty part.
std::vector<std::string> splitKeyPath(const std::string &keyPath) {
  std::vector<std::string> parts(1);
  for (char c : keyPath) {
    if (c == '\\' || c == '/')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  if (parts.size() > 1 && parts.back().empty())
    parts.pop_back(); // a trailing separator names the same key
  return parts;
}

bool equalsIgnoringCase(const std::string &a, const char *b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
    if (x != y)
      return false;
  }
  return i == a.size() && b[i] == '\0';
}

int keyFolder(const std::string &keyPath, std::string &folder) {
  std::string base = UserConfigurationFolder();
  if (base.empty())
    return ENOENT;
  std::vector<std::string> parts = splitKeyPath(keyPath);
  // A leading "Software" in any letter case is dropped: "Software\A\B" becomes base/A/B, and
  // "Software" alone is EINVAL because nothing is left to name a key.
  size_t first = !parts.empty() && equalsIgnoringCase(parts[0], "software") ? 1 : 0;
  if (first >= parts.size())
    return EINVAL;
  folder = base;
  for (size_t i = first; i < parts.size(); ++i) {
    // Refusing dot parts keeps the key from climbing out of the base folder. By then folder may be
    // half built, so callers use it only when 0 is returned.
    if (parts[i].empty() || parts[i] == "." || parts[i] == "..")
      return EINVAL;
    folder += '/';
    folder += parts[i];
  }
  return 0;
}

int makeFolders(const std::string &folder) {
  // For "/a/b/c" this makes "/a", "/a/b" and, once no slash is found, the whole path. The search
  // starts at 1 to pass over the root slash.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
      return errno;
    if (slash == std::string::npos)
      break;
  }
  // EEXIST is also what mkdir gives when a plain file has the name, so the end result must be
  // checked to be a folder.
  struct stat status;
  if (stat(folder.c_str(), &status) != 0)
    return errno;
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

} // namespace

std::string UserConfigurationFolder() {
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  // Relative values are ignored, here and for HOME, which falls back to the password database. An
  // empty result means no absolute folder was found.
  if (xdg != nullptr && xdg[0] == '/')
    return xdg;
  const char *home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd *entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/')
    return std::string();
  return std::string(home) + "/.config";
}

int aUserRegistryKey::open(const std::string &keyPath) {
  std::string folder;
  if (int code = keyFolder(keyPath, folder))
    return code;
  struct stat status;
  if (stat(folder.c_str(), &status) != 0)
    return errno;
  if (!S_ISDIR(status.st_mode))
    return ENOTDIR;
  folderField = folder;
  return 0;
}

int aUserRegistryKey::create(const std::string &keyPath) {
  std::string folder;
  if (int code = keyFolder(keyPath, folder))
    return code;
  if (int code = makeFolders(folder))
    return code;
  folderField = folder;
  return 0;
}

int aUserRegistryKey::setDefaultValue(const std::string &value) const {
  if (folderField.empty())
    return EBADF;
  // Written beside and renamed over, so a reader never sees half a value.
  std::string temporary = defaultValuePath() + ".new." + std::to_string(getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return errno;
  size_t written = 0;
  // write may take fewer bytes than asked, so it goes on from where it stopped; a result of 0 is
  // turned into EIO rather than retried without end.
  while (written < value.size()) {
    ssize_t n = ::write(fd, value.data() + written, value.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // Saved first, as close and unlink may change errno.
      int code = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temporary.c_str());
      return code;
    }
    written += static_cast<size_t>(n);
  }
  // close can report a write error that came late, so the old value is replaced only after it
  // succeeds.
  if (::close(fd) != 0) {
    int code = errno;
    ::unlink(temporary.c_str());
    return code;
  }
  if (std::rename(temporary.c_str(), defaultValuePath().c_str()) != 0) {
    int code = errno;
    ::unlink(temporary.c_str());
    return code;
  }
  return 0;
}

int aUserRegistryKey::readDefaultValue(std::string &value) const {
  if (folderField.empty())
    return EBADF;
  int fd = ::open(defaultValuePath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  // Cleared only once the file is open: a failed open leaves the caller's value alone, but a
  // failed read may leave part of the new one.
  value.clear();
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      int code = errno;
      ::close(fd);
      return code;
    }
    if (n == 0)
      break;
    value.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return 0;
}
