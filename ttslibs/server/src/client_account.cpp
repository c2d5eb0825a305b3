/*
 * Owns one reply packet and, given an account, keeps its byte count charged there until release or
 * deletion.
 */
#include "server/client_account.h"

#include <utility>

#include "chanpack/packet.h"
#include "server/queue_bounds.h"

aHeldReply::~aHeldReply() { reset(); }

void aHeldReply::reset(aPacket *packet) {
  // Comes first, as release gives back the old count still in bytesField.
  delete release();
  if (packet == nullptr)
    return;
  bytesField = replyByteCount(*packet);
  packetField = packet;
  if (accountField != nullptr)
    accountField->force(bytesField);
}

aPacket *aHeldReply::release() {
  if (accountField != nullptr && packetField != nullptr)
    accountField->give(bytesField);
  bytesField = 0;
  return std::exchange(packetField, nullptr);
}
