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

// A message in the banner form, as WriteMessageBanner writes it, made ahead
// of the moment it is written.
std::string MessageBannerImage(const aMessage &message);

// A banner made by MessageBannerImage, written with no allocation (for a
// message about memory that has run out). False when the stream has failed.
bool WriteMessageImage(std::ostream &stream, const std::string &image);

// The system error code of the first write to the message stream that
// failed (EIO when the stream gave none); 0 while none has.
int MessageStreamWriteError();
