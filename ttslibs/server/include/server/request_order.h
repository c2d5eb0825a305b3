#pragma once
// The client's order per channel. Commands (PAUSE, RESUME, DISCARDSPEECH,
// CLOSE ...) go through the server loop, texts and other channel requests
// straight to their channel's queue: a text read after a PAUSE could reach
// a threaded channel while the PAUSE still waits behind another channel's
// step. So the loop's queue counts, per channel, what it holds for each
// channel until it is carried out, and a channel packet read meanwhile goes
// through the loop too, behind it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

class aPacket;

class aRequestOrder {
public:
  // Before the packet enters the loop's queue (the reading thread).
  void queued(uint16_t channelId);
  // Once the loop has carried it out, or it was refused.
  void carriedOut(uint16_t channelId);
  // Whether a request for the channel waits in the loop or is being carried out.
  bool waiting(uint16_t channelId) const;

private:
  mutable std::mutex mutexField;
  std::unordered_map<uint16_t, uint32_t> countsField;
  std::atomic<uint32_t> totalField{0}; // so that the usual case takes no lock
};

// The channel a request in the loop's queue acts on: a text command's own
// channel (its "channel N" words), else the packet's.
uint16_t requestOrderChannel(const aPacket &packet);
