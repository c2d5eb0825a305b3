#pragma once
// What the pipe and its two threads need of the engine around them: the
// routing of what the client sent, the end of its input, the output queue
// and the client's pace, the messages and the exit flag. The server is the
// one host; the pipe's files see only this face of it.

#include <chrono>
#include <cstdint>

class aMessage;
class aPacket;
class aThreadSafeDoubleEndedContainer;

class aPipeHost {
public:
  virtual ~aPipeHost() = default;

  virtual void report(const aMessage &message) = 0;
  // A packet read: false when it was refused (it stays the caller's);
  // exitRead: it was an EXIT, after which nothing is read. moreRead: the
  // next package was read with it (the same write, as a rule), so that a
  // channel takes nothing of the run before all of it is queued.
  virtual bool routeRequest(aPacket *packet, bool &exitRead, bool moreRead) = 0;
  // The run of packages read together ends without a further packet.
  virtual void endReadRun() = 0;
  // The client's input has ended or failed.
  virtual void endInput() = 0;
  virtual bool inputEnded() const = 0;
  // The engine ends for a fault: status 1.
  virtual void recordFault() = 0;
  // The output can no longer be written.
  virtual void outputLost() = 0;
  virtual bool isOutputLost() const = 0;
  virtual bool exitRequested() const = 0;
  // An allocation failed where a reply, an end of speech or a message would
  // be lost: see aServer::outOfMemory.
  virtual void outOfMemory() = 0;

  // The replies waiting for the writer, and the writer's report that it
  // took some; in-line channel work held back by a full queue.
  virtual aThreadSafeDoubleEndedContainer &outputQueue() = 0;
  virtual void outputTaken() = 0;
  virtual bool outputBlocked() const = 0;
  // How long the client may take no output before it is given up.
  virtual std::chrono::milliseconds outputWaitLimit() const = 0;
};
