#pragma once
// A double-ended queue of packet pointers with its own lock: the server's
// input and output queues and every channel's queue. It counts the bytes
// its packets stand for (what the caller says each costs), so that a
// bounded queue can refuse a packet.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "server/locks.h"
#include "server/request_run.h"

class aClientAccount;
class aPacket;

// What pushBackWithin did. Accepted: refused is the run of packets refused
// since the last one accepted, which ends here. Refused: the run so far,
// this one included (a count of 1 for the first of a run).
struct aQueueAdmission {
  bool accepted = false;
  aRequestRun refused;
  bool accountFull = false; // refused by the account, not the queue's own limit
};

class aThreadSafeDoubleEndedContainer : public aLockable {
public:
  aThreadSafeDoubleEndedContainer() = default;
  // The queue holds its packets, so those still in it go with it.
  ~aThreadSafeDoubleEndedContainer() override;

  size_t size();
  bool isEmpty() { return size() == 0; }
  // The bytes of the packets in the queue.
  size_t byteCount();
  // The account the packets' bytes are taken from and given back to (none
  // by default); set before anything is queued.
  void setAccount(aClientAccount *account) { accountField = account; }
  // False when the queue is empty.
  bool popFront(aPacket *&packet);
  // The same, with the bytes the packet was queued with.
  bool popFront(aPacket *&packet, size_t &bytes);
  // The packet at the front, left in the queue, or null. Hold the queue's
  // lock while the answer is used.
  aPacket *frontPacket();
  // The place of the packet at the front among all the queue was given,
  // counted from 1 (0 when empty), and of the last one given (0 before any):
  // what was queued before a moment is told from what came after it.
  uint64_t frontOrdinal();
  uint64_t lastOrdinal();
  void pushBack(aPacket *packet, size_t bytes = 0);
  // Appends unless the bytes would take the queue past the limit (an empty
  // queue takes any one packet) or its account past the account's. A
  // refused packet stays the caller's.
  aQueueAdmission pushBackWithin(aPacket *packet, size_t bytes, size_t limit);
  // The refusals since the last packet accepted; a new run begins.
  aRequestRun takeRefusedRun();
  // Deletes every packet in the queue; returns how many there were.
  size_t discardAll();
  // Deletes the packets the test picks (it sees each once, in order) and
  // keeps the others in their order; returns how many went.
  size_t discardPicked(const std::function<bool(const aPacket &)> &picks);

private:
  struct anEntry {
    aPacket *packet;
    size_t bytes;
    uint64_t ordinal;
  };
  std::deque<anEntry> packetsField;
  size_t bytesField = 0;
  aClientAccount *accountField = nullptr;
  uint64_t pushedField = 0;
  aRequestRun refusedRunField;
};
