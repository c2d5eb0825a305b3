#pragma once
// What a channel and its thread object need of the engine around them: the
// message list and stream, packet ids, the client's output and its bound,
// the admission of requests to a bounded queue, the exit flag and the end
// of input. The server is the one host; the channel's files see only this
// face of it, so that the server may know channels without their knowing
// the server.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>

class aMessage;
class aMessageList;
class aPacket;
class aStepGate;
class aClientAccount;
class aThreadSafeDoubleEndedContainer;

class aChannelHost {
public:
  virtual ~aChannelHost() = default;

  virtual void report(const aMessage &message) = 0;
  // The host's own list; only under its lock (see aServer).
  virtual aMessageList &messageList() = 0;
  // Writes the kept messages of the list in banner form and clears it.
  virtual void flushMessages(std::ostream *stream, aMessageList &list) = 0;
  virtual std::ostream *messageStream() const = 0;
  virtual uint16_t nextPacketId() = 0;
  virtual bool productionFlag() const = 0;

  // The client's output: a reply queued for the writer; waits while the
  // output queue is full (until stop() turns true); wakes such waiters.
  virtual bool enqueueOutputPacket(aPacket *packet) = 0;
  virtual void waitForOutputRoom(const std::function<bool()> &stop) = 0;
  virtual void wakeOutputWaiters() = 0;
  // Neither lost nor given up: a reply queued now may still be written.
  virtual bool repliesReachClient() const = 0;
  // Queues a client's request within the limit of its queue; a refusal is
  // reported. False: refused, the packet stays the caller's.
  virtual bool admitRequest(aThreadSafeDoubleEndedContainer &queue, aPacket *packet, size_t limit,
                            uint16_t channelId) = 0;
  // The account every channel's queue takes its packets' bytes from; none
  // (no bound on the sum) unless the host keeps one.
  virtual aClientAccount *clientAccount() { return nullptr; }

  virtual bool exitRequested() const = 0;
  virtual bool inputEnded() const = 0;
  // An allocation failed where a reply, an end of speech or a message would
  // be lost: see aServer::outOfMemory.
  virtual void outOfMemory() = 0;
  // The server loop waits for input or for work to end; this wakes it.
  virtual void wakeLoop() = 0;
  // Threaded channels take a place here for each step.
  virtual aStepGate &stepGate() = 0;
};
