#include "server/log_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>
#include <utility>

#include "cppbase/message_list.h"
#include "oslayer/process.h"
#include "server/message_stream.h"

aLogFile::~aLogFile() {
  if (startErrorsField >= 0)
    ::close(startErrorsField);
}

bool aLogFile::open(const std::string &path) {
  // Kept above the standard numbers and out of any program run later; taken
  // first, as a log whose losses could not be said is no log to run with.
  const int startErrors = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (startErrors < 0)
    return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int reason = errno;
    ::close(startErrors);
    errno = reason;
    return false;
  }
  std::fflush(stderr);
  std::cerr.flush();
  startErrorsField = startErrors;
  ::dup2(fd, 2);
  ::close(fd);
  pathField = path;
  return true;
}

bool aLogFile::close() {
  const std::string path = std::move(pathField);
  pathField.clear();
  if (path.empty())
    return true;
  std::cerr.flush();
  std::fflush(stderr);
  bool written = std::cerr && !std::ferror(stderr);
  int error = written ? 0 : MessageStreamWriteError();
  // Closing a copy makes a file system that stores at close (NFS) say what
  // it could not store; the log itself stays open for any late writer.
  const int copy = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (copy >= 0 && ::close(copy) != 0 && written) {
    error = errno;
    written = false;
  }
  if (written)
    return true;
  if (startErrorsField >= 0) {
    ::dup2(startErrorsField, 2);
    std::clearerr(stderr);
    std::cerr.clear();
    aMessageList atOnce(false);
    atOnce.addMessage(aMessage(46809, errorSeverity, "tts_main failed : Could not write log file %(1): %(2)",
                               TTS_HERE, path, error != 0 ? SystemErrorText(error) : std::string("the write failed")));
  }
  return false;
}
