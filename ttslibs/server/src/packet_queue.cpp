#include "server/packet_queue.h"

#include "chanpack/packet.h"

aThreadSafeDoubleEndedContainer::~aThreadSafeDoubleEndedContainer() { discardAll(); }

size_t aThreadSafeDoubleEndedContainer::size() {
  aLockGuard guard(*this);
  return packetsField.size();
}

bool aThreadSafeDoubleEndedContainer::popFront(aPacket *&packet) {
  aLockGuard guard(*this);
  if (packetsField.empty()) {
    packet = nullptr;
    return false;
  }
  packet = packetsField.front();
  packetsField.pop_front();
  return true;
}

aPacket *aThreadSafeDoubleEndedContainer::frontPacket() {
  aLockGuard guard(*this);
  return packetsField.empty() ? nullptr : packetsField.front();
}

void aThreadSafeDoubleEndedContainer::pushBack(aPacket *packet) {
  aLockGuard guard(*this);
  packetsField.push_back(packet);
}

size_t aThreadSafeDoubleEndedContainer::discardAll() {
  std::deque<aPacket *> discarded;
  {
    aLockGuard guard(*this);
    discarded.swap(packetsField);
  }
  for (aPacket *packet : discarded)
    delete packet;
  return discarded.size();
}
