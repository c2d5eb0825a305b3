#pragma once
// One synthesis channel, as the server, its channel table and its commands
// use it.
//
// Channels are not built yet: this stand-in never opens, so the table never
// holds one and every open request is answered with result 1. The real
// channel replaces this header and src/channel_placeholder.cpp and keeps
// these operations.

#include <cstdint>
#include <ostream>
#include <string>

#include "server/packet_queue.h"

class aChannelOpenPacket;
class aPacket;
class aServer;

class aChannel {
public:
  explicit aChannel(aServer &server);
  virtual ~aChannel();
  aChannel(const aChannel &) = delete;
  aChannel &operator=(const aChannel &) = delete;

  bool open(aChannelOpenPacket &request);
  bool close();
  bool pause();
  bool resume();
  // The first half of DISCARDSPEECH: pause, drop the queued packets, send
  // the end-of-speech marker.
  bool reset();
  // The channel now holds the packet.
  bool enqueuePacket(aPacket *packet);
  bool addModule(const std::string &argument);
  bool siphon(const std::string &argument);

  uint16_t channelId() const { return channelIdField; }
  void setChannelId(uint16_t id) { channelIdField = id; }
  bool isOpen() const { return openField; }
  // True when the channel runs inside the server loop, not on a thread.
  bool runsInLine() const;
  // 0 when the channel has nothing to do.
  int determineNextAction();
  int processStep();
  aThreadSafeDoubleEndedContainer &packetQueue() { return queueField; }
  aServer &server() { return serverField; }

private:
  aServer &serverField;
  uint16_t channelIdField = 0;
  bool openField = false;
  aThreadSafeDoubleEndedContainer queueField;
};

// The GETINFO text of one channel.
std::ostream &printChannel(std::ostream &stream, aChannel &channel);
