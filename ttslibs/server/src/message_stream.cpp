#include "server/message_stream.h"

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
  stream << ">>>>>>>>>   [TTS" << message.messageNumberImage() << "]   " << message.severityImage()
         << "   <<<<<<<<<\n";
  if (!message.endUserPathName().empty()) {
    stream << "File " << message.endUserPathName();
    if (message.endUserLineNumber() != 0) {
      stream << "; Line " << message.endUserLineNumberImage();
      if (message.endUserColumnNumber() != 0)
        stream << "; Column " << message.endUserColumnNumberImage();
    }
    stream << ":\n";
  }
  stream << text << "\n======================================================\n" << std::flush;
  return static_cast<bool>(stream);
}
