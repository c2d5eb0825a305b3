#pragma once
// A double-ended queue of packet pointers with its own lock: the server's
// input and output queues and every channel's queue.

#include <cstddef>
#include <deque>

#include "server/locks.h"

class aPacket;

class aThreadSafeDoubleEndedContainer : public aLockable {
public:
  aThreadSafeDoubleEndedContainer() = default;
  // The queue holds its packets, so those still in it go with it.
  ~aThreadSafeDoubleEndedContainer() override;

  size_t size();
  bool isEmpty() { return size() == 0; }
  // False when the queue is empty.
  bool popFront(aPacket *&packet);
  // The packet at the front, left in the queue, or null. Hold the queue's
  // lock while the answer is used.
  aPacket *frontPacket();
  void pushBack(aPacket *packet);
  // Deletes every packet in the queue; returns how many there were.
  size_t discardAll();

private:
  std::deque<aPacket *> packetsField;
};
