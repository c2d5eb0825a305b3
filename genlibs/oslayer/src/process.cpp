/*
 * Wraps process-wide services: the program's path, the current folder, error codes with their
 * texts, and the broken pipe signal.
 */
#include "oslayer/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

std::string ProgramPath() {
  char buffer[PATH_MAX + 1];
  ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (length <= 0)
    return std::string();
  // readlink writes no terminating zero, so the length it returns bounds the string.
  return std::string(buffer, static_cast<size_t>(length));
}

int SetCurrentFolder(const std::string &folder) {
  if (chdir(folder.c_str()) == 0)
    return 0;
  return errno != 0 ? errno : EINVAL;
}

int LastErrorCode() { return errno; }

std::string SystemErrorText(int code) {
  char buffer[256];
  // The GNU form returns the text, which may not be the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return std::string(strerror_r(code, buffer, sizeof buffer));
#else
  if (strerror_r(code, buffer, sizeof buffer) != 0)
    return "Unknown error " + std::to_string(code);
  return std::string(buffer);
#endif
}

bool IsResourceShortage(int code) { return code == EMFILE || code == ENFILE || code == ENOMEM; }

// With the signal ignored, a write to a pipe without readers fails with EPIPE instead of ending
// the process.
void IgnoreBrokenPipeSignal() { std::signal(SIGPIPE, SIG_IGN); }
