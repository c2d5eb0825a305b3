/*
 * Keeps packets in arrival order together with a running byte total, which pushes raise and pops
 * and discards lower. An attached account is told of the same changes, and the destructor gives
 * back what is still held. The queue owns a packet from a successful push until popFront hands it
 * over or a discard deletes it. The lock must be one its holder can take again, since
 * pushBackWithin calls takeRefusedRun under it.
 */
#include "server/packet_queue.h"

#include "chanpack/packet.h"
#include "server/client_account.h"

aThreadSafeDoubleEndedContainer::~aThreadSafeDoubleEndedContainer() {
  // Not through discardPicked, whose lists take memory: nothing may leave a
  // destructor, even when memory has run out.
  for (const auto &entry : packetsField)
    delete entry.packet;
  if (accountField != nullptr)
    accountField->give(bytesField);
}

size_t aThreadSafeDoubleEndedContainer::size() {
  aLockGuard guard(*this);
  return packetsField.size();
}

size_t aThreadSafeDoubleEndedContainer::byteCount() {
  aLockGuard guard(*this);
  return bytesField;
}

bool aThreadSafeDoubleEndedContainer::popFront(aPacket *&packet) {
  size_t bytes = 0;
  return popFront(packet, bytes);
}

bool aThreadSafeDoubleEndedContainer::popFront(aPacket *&packet, size_t &bytes) {
  aLockGuard guard(*this);
  if (packetsField.empty()) {
    packet = nullptr;
    bytes = 0;
    return false;
  }
  packet = packetsField.front().packet;
  bytes = packetsField.front().bytes;
  bytesField -= bytes;
  if (accountField != nullptr)
    accountField->give(bytes);
  packetsField.pop_front();
  return true;
}

aPacket *aThreadSafeDoubleEndedContainer::frontPacket() {
  aLockGuard guard(*this);
  return packetsField.empty() ? nullptr : packetsField.front().packet;
}

uint64_t aThreadSafeDoubleEndedContainer::frontOrdinal() {
  aLockGuard guard(*this);
  return packetsField.empty() ? 0 : packetsField.front().ordinal;
}

uint64_t aThreadSafeDoubleEndedContainer::lastOrdinal() {
  aLockGuard guard(*this);
  return pushedField;
}

// Checks no limit, and looks at no answer from the account: the packet is queued whatever its
// size.
void aThreadSafeDoubleEndedContainer::pushBack(aPacket *packet, size_t bytes) {
  aLockGuard guard(*this);
  packetsField.push_back({packet, bytes, ++pushedField});
  bytesField += bytes;
  if (accountField != nullptr)
    accountField->force(bytes);
}

aQueueAdmission aThreadSafeDoubleEndedContainer::pushBackWithin(aPacket *packet, size_t bytes, size_t limit) {
  aLockGuard guard(*this);
  // An empty queue passes a packet of any size here, or one above the limit could never go
  // through. Testing bytes > limit first keeps limit - bytes from wrapping round. With a limit of
  // 100 and 80 held, 20 bytes fit and 21 do not.
  const bool queueFull = !packetsField.empty() && (bytes > limit || bytesField > limit - bytes);
  // The account is asked only once the queue has room, so a packet refused for a full queue is
  // never charged.
  if (queueFull || (accountField != nullptr && !accountField->take(bytes))) {
    // The caller still owns a refused packet; only its id is noted, until the next accepted push
    // or takeRefusedRun collects the run.
    refusedRunField.add(packet->getPacketId());
    return {false, refusedRunField, !queueFull};
  }
  packetsField.push_back({packet, bytes, ++pushedField});
  bytesField += bytes;
  return {true, takeRefusedRun()};
}

aRequestRun aThreadSafeDoubleEndedContainer::takeRefusedRun() {
  aLockGuard guard(*this);
  return refusedRunField.take();
}

size_t aThreadSafeDoubleEndedContainer::discardAll() {
  return discardPicked([](const aPacket &) { return true; });
}

size_t aThreadSafeDoubleEndedContainer::discardPicked(const std::function<bool(const aPacket &)> &picks) {
  std::deque<anEntry> kept, discarded;
  {
    // The picks run under the lock, and the queue is swapped only after both lists are built, so
    // running out of memory while sorting leaves it as it was. The deletes wait until the lock is
    // released.
    aLockGuard guard(*this);
    for (const auto &entry : packetsField)
      (picks(*entry.packet) ? discarded : kept).push_back(entry);
    packetsField.swap(kept);
    for (const auto &entry : discarded) {
      bytesField -= entry.bytes;
      if (accountField != nullptr)
        accountField->give(entry.bytes);
    }
  }
  for (const auto &entry : discarded)
    delete entry.packet;
  return discarded.size();
}
