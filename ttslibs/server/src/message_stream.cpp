#include "server/message_stream.h"

#include "cppbase/message_list.h"

aLockableInterface &MessageStreamLock() {
  static aLockable lock;
  return lock;
}

bool WriteMessageStreamLine(std::ostream &stream, const std::string &line) {
  aLockGuard guard(MessageStreamLock());
  stream << line << '\n' << std::flush;
  return static_cast<bool>(stream);
}

bool WriteMessageBanner(std::ostream &stream, const aMessage &message, const std::string &text) {
  aLockGuard guard(MessageStreamLock());
  return PrintMessageBanner(stream, message, text);
}
