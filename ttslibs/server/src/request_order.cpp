/*
 * Counts, for each channel, the requests queued but not yet carried out, so that a later packet
 * for that channel can be kept behind them. Each queued call is to be matched by one carriedOut
 * for the same channel.
 */
#include "server/request_order.h"

#include "chanpack/channel_command_packets.h"
#include "chanpack/packet.h"
#include "server/server_commands.h"

void aRequestOrder::queued(uint16_t channelId) {
  std::lock_guard<std::mutex> guard(mutexField);
  ++countsField[channelId];
  totalField.fetch_add(1);
}

void aRequestOrder::carriedOut(uint16_t channelId) {
  std::lock_guard<std::mutex> guard(mutexField);
  const auto found = countsField.find(channelId);
  // A packet nobody counted (one a test hands the loop) counts for nothing.
  if (found == countsField.end())
    return;
  // waiting() only asks whether an entry exists, so a count must go when it reaches 0. After two
  // queued and one carriedOut the channel still waits.
  if (--found->second == 0)
    countsField.erase(found);
  totalField.fetch_sub(1);
}

bool aRequestOrder::waiting(uint16_t channelId) const {
  // Spares the lock when no channel has a request waiting.
  if (totalField.load() == 0)
    return false;
  std::lock_guard<std::mutex> guard(mutexField);
  return countsField.count(channelId) != 0;
}

uint16_t requestOrderChannel(const aPacket &packet) {
  aServerCommand command;
  // A text command may name another channel than its packet does, and is counted under the one it
  // acts on; text that does not parse falls back to the packet's channel.
  if (packet.getType() == 9 &&
      parseTextCommand(static_cast<const aChannelCommandStringPacket &>(packet).commandString(), command,
                       packet.getChannelId()))
    return command.channelId;
  return packet.getChannelId();
}
