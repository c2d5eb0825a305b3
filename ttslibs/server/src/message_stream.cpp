/*
 * Writes message lines, banners and prepared images under one shared lock, so that output from
 * several threads does not interleave. Each write is flushed or checked through Written, which
 * keeps the first failure's errno for aLogFile::close to report.
 */
#include "server/message_stream.h"

#include <atomic>
#include <cerrno>
#include <sstream>

#include "cppbase/message_list.h"

namespace {
std::atomic<int> firstWriteError{0};

bool Written(std::ostream &stream) {
  if (stream)
    return true;
  // The reason of the first failure, for whoever reports the lost messages.
  int none = 0;
  const int error = errno;
  // Succeeds only while the stored value is 0, so later failures cannot replace the first; EIO
  // stands in for an errno of 0, which would read as no failure.
  firstWriteError.compare_exchange_strong(none, error != 0 ? error : EIO);
  return false;
}
} // namespace

aLockableInterface &MessageStreamLock() {
  static aLockable lock;
  return lock;
}

bool WriteMessageStreamLine(std::ostream &stream, const std::string &line) {
  aLockGuard guard(MessageStreamLock());
  stream << line << '\n' << std::flush;
  return Written(stream);
}

bool WriteMessageBanner(std::ostream &stream, const aMessage &message, const std::string &text) {
  aLockGuard guard(MessageStreamLock());
  PrintMessageBanner(stream, message, text);
  return Written(stream);
}

// Takes no stream lock, as it prints to a local string; WriteMessageImage can then write the
// result in one piece.
std::string MessageBannerImage(const aMessage &message) {
  aMessageList formatter(true);
  std::ostringstream image;
  PrintMessageBanner(image, message, formatter.formatMessage(message, true));
  return image.str();
}

bool WriteMessageImage(std::ostream &stream, const std::string &image) {
  aLockGuard guard(MessageStreamLock());
  stream.write(image.data(), static_cast<std::streamsize>(image.size()));
  stream.flush();
  return Written(stream);
}

int MessageStreamWriteError() { return firstWriteError.load(); }
