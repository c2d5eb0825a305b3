#pragma once
// Writing to the message stream (standard error, or the "-log" file). Every
// writer takes one process-wide lock per line or per message, so that lines
// of the server loop and of other threads never interleave.

#include <ostream>
#include <string>

#include "cppbase/message.h"
#include "server/locks.h"

aLockableInterface &MessageStreamLock();

// The line and a line end, then a flush; false when the stream has failed.
bool WriteMessageStreamLine(std::ostream &stream, const std::string &line);

// A message in the banner form of the message list: the banner line, the
// end-user location when there is one, the formatted text and a line of 54
// equals signs. False when the stream has failed.
bool WriteMessageBanner(std::ostream &stream, const aMessage &message, const std::string &text);

// The system error code of the first write to the message stream that
// failed (EIO when the stream gave none); 0 while none has.
int MessageStreamWriteError();
