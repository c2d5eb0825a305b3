#include <new>

#include "cppbase/exception.h"
#include "server/pipe.h"

namespace {
constexpr uint32_t readingStartMessage = 99;
constexpr uint32_t writingStartMessage = 199;

// One packet read and routed. Memory run out, or a message about a failure
// that could not be made, is left to the caller.
void ReadOnePacket(anAsynchronousIOPipe &pipe) {
  aPipeHost &server = pipe.host();
  try {
    if (pipe.readFromPipe())
      pipe.inputReadyEvent().set();
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const anException &failure) {
    server.endReadRun();
    server.report(failure.message());
  } catch (...) {
    server.endReadRun();
    server.report(aMessage(46901, errorSeverity,
                           "An unexpected exception was caught by the aPipeReadingThread::threadMessageProc.",
                           TTS_HERE));
  }
}
} // namespace

bool aPipeReadingThread::start(bool runNow) {
  if (!aWinMessageThread::start(runNow))
    return false;
  postMessage(aThreadMessage{readingStartMessage, 0});
  return true;
}

uint32_t aPipeReadingThread::threadMessageProc(const aThreadMessage &) {
  aPipeHost &server = pipeField.host();
  while (!server.exitRequested() && !server.inputEnded() && !pipeField.exitRead()) {
    try {
      ReadOnePacket(pipeField);
    } catch (...) {
      // A request dropped here, or the message about it, would never be
      // answered: the client would wait for its reply.
      server.endReadRun();
      server.outOfMemory();
    }
  }
  // A run read together never outlasts the reading.
  server.endReadRun();
  pipeField.lookForEndOfInput();
  // A server loop waiting for input sees the end.
  pipeField.inputReadyEvent().set();
  return pipeThreadExited;
}

bool aPipeWritingThread::start(bool runNow) {
  if (!aWinMessageThread::start(runNow))
    return false;
  postMessage(aThreadMessage{writingStartMessage, 0});
  return true;
}

uint32_t aPipeWritingThread::threadMessageProc(const aThreadMessage &) {
  for (;;) {
    pipeField.outputReadyEvent().wait(true);
    try {
      pipeField.writeQueuedPackets();
    } catch (...) {
      // A writing thread that ended here would leave all later output
      // waiting for ever; what escapes is a message that could not be made.
      pipeField.endOutputForLackOfMemory();
    }
    // In-line channels held back by a full output queue may go on.
    if (pipeField.host().outputBlocked())
      pipeField.inputReadyEvent().set();
    if (pipeField.isStopping())
      return pipeThreadExited;
  }
}
