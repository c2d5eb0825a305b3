#pragma once
// The server's table of open channels, indexed by the 16-bit channel id that
// every packet carries. Slot 0 stands for the server: packets for channel 0
// go to the server's input queue.
//
// Slots hold shared pointers: a channel taken out of the table by close
// lives on until the last thread that looked it up (the reading thread
// routing a packet, say) lets it go.

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "server/locks.h"

class aChannel;
class aChannelOpenPacket;
class aPacket;
class aServer;
class aThreadSafeDoubleEndedContainer;

class aChannelSequence : public aLockable {
public:
  explicit aChannelSequence(aServer &server);
  ~aChannelSequence() override;

  // Puts the channel in the lowest free slot from 1 (a null channel in slot
  // 0) and gives it that id; 0 when all 65535 ids are taken.
  uint16_t addChannel(std::shared_ptr<aChannel> channel);
  // Makes, opens and adds a channel for the request; false when it did not
  // open. Refused before anything is made when maximumOpenChannels are open.
  bool openChannel(aChannelOpenPacket &request, uint16_t &id);
  std::shared_ptr<aChannel> channelAt(uint16_t id);
  // Puts the channel into the slot; returns what was there (null out of range).
  std::shared_ptr<aChannel> replaceChannel(uint16_t id, std::shared_ptr<aChannel> channel);
  // byClient: the client's CLOSE, which names the text it cuts.
  bool closeChannel(uint16_t id, bool byClient = false);
  // Closes every channel, so that no channel thread outlives the server.
  void closeAllChannels();
  // The number of channels in the table.
  size_t openCount();
  // The number of slots, slot 0 included.
  uint32_t channelCount();
  // Routes the packet: id 0 to the server's input queue, else to the
  // channel's queue. False when no channel took it (it stays the caller's).
  bool enqueueChannelPacket(uint16_t id, aPacket *packet);
  // Says that the packet is dropped because no channel of that id is open.
  void reportNotOpen(uint16_t id, const aPacket &packet);
  // Deletes every packet waiting for the channel (id 0: the server).
  bool discardChannelPackets(uint16_t id);

private:
  aServer &serverField;
  std::vector<std::shared_ptr<aChannel>> slotsField;
  size_t firstFreeHintField = 1; // no free slot from 1 lies below it
  size_t openCountField = 0;      // slots from 1 that hold a channel
};

// A line break, each open channel's information in id order, a line break.
std::ostream &printChannelSequence(std::ostream &stream, aChannelSequence &table);
