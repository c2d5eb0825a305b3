/*
 * Keeps the server's channels in a vector whose index is the channel id, with slot 0 standing for
 * the server itself. Opening charges the client's account, makes and opens a channel, then stores
 * it; closing takes it out of its slot, closes it and gives the charge back. The table is its own
 * lock, held for slot lookups and changes but not while a channel opens, closes or takes a packet.
 * Callers work on shared pointers, so a channel removed meanwhile stays alive until they finish.
 */
#include "server/channel_table.h"

#include <algorithm>
#include <new>
#include <string>

#include "chanpack/packet.h"
#include "cppbase/message.h"
#include "server/channel.h"
#include "server/queue_bounds.h"
#include "server/server.h"

namespace {
constexpr size_t slotLimit = 65536; // ids are 16-bit; slot 0 is the server's
}

aChannelSequence::aChannelSequence(aServer &server) : serverField(server) {}

aChannelSequence::~aChannelSequence() = default;

// A null channel starts the search at slot 0 and sets up that slot. This has to happen before the
// first real channel: its search starts at 1, and push_back matches the index only if slot 0
// already exists. Returns 0 when no id is left.
uint16_t aChannelSequence::addChannel(std::shared_ptr<aChannel> channel) {
  aLockGuard guard(*this);
  // No free slot lies below the hint: a full table is not searched again
  // from its start for every open.
  size_t index = channel ? std::max<size_t>(1, firstFreeHintField) : 0;
  while (index < slotsField.size() && slotsField[index])
    ++index;
  // Moved on even when the limit check below fails, so the next open on a full table fails at
  // once. Only emptying a slot in replaceChannel lowers it again.
  if (channel)
    firstFreeHintField = index + 1;
  if (index >= slotLimit)
    return 0;
  if (index < slotsField.size())
    slotsField[index] = channel;
  else
    slotsField.push_back(channel);
  if (index != 0) {
    channel->setChannelId(static_cast<uint16_t>(index));
    ++openCountField;
  }
  return static_cast<uint16_t>(index);
}

// On failure id stays 0, which is no channel's id.
bool aChannelSequence::openChannel(aChannelOpenPacket &request, uint16_t &id) {
  id = 0;
  if (openCount() >= maximumOpenChannels) {
    serverField.report(aMessage(46213, errorSeverity,
                                "aChannelSequence :: openChannel failed.  %(1) channels are open, the most the engine "
                                "holds at once; close one first",
                                TTS_HERE, std::to_string(maximumOpenChannels)));
    return false;
  }
  // The channel's own cost, taken before anything is made; given back by
  // closeChannel, or here when it does not open.
  aClientAccount &account = *serverField.clientAccount();
  if (!account.take(channelAccountCost)) {
    serverField.report(aMessage(46214, errorSeverity,
                                "aChannelSequence :: openChannel failed.  A channel's own %(1) bytes would take what "
                                "the client holds in the engine past %(2) bytes",
                                TTS_HERE, std::to_string(channelAccountCost), std::to_string(account.limit())));
    return false;
  }
  // Gives the charge back on every exit, exceptions included, until kept is set. Declared before
  // the channel pointer, it is destroyed after it.
  struct aCharge {
    aClientAccount &account;
    bool kept = false;
    ~aCharge() {
      if (!kept)
        account.give(channelAccountCost);
    }
  } charge{account};
  std::shared_ptr<aChannel> channel;
  try {
    channel = std::make_shared<aChannel>(serverField);
  } catch (const std::bad_alloc &) {
    serverField.report(aMessage(46201, errorSeverity, "aChannelSequence :: openChannel failed", TTS_HERE));
    return false;
  }
  if (!channel->open(request))
    return false;
  // Stored only once open, so a lookup by id cannot find a half-opened channel.
  id = addChannel(channel);
  if (id == 0) {
    serverField.report(aMessage(46202, errorSeverity,
                                "aChannelSequence :: openChannel failed.  All %(1) channel ids are in use", TTS_HERE,
                                std::to_string(slotLimit - 1)));
    channel->close();
    return false;
  }
  charge.kept = true;
  if (channel->runsInLine() && channel->isOpen())
    serverField.setCurrentChannel(id);
  return true;
}

std::shared_ptr<aChannel> aChannelSequence::channelAt(uint16_t id) {
  aLockGuard guard(*this);
  if (id >= slotsField.size())
    return nullptr;
  return slotsField[id];
}

// Returns what the slot held before, or null for an empty slot or an id past the end.
std::shared_ptr<aChannel> aChannelSequence::replaceChannel(uint16_t id, std::shared_ptr<aChannel> channel) {
  aLockGuard guard(*this);
  if (id >= slotsField.size())
    return nullptr;
  slotsField[id].swap(channel);
  if (id != 0) {
    // After the swap, channel is the old occupant: replacing one channel by another takes one off
    // the count and adds one, leaving it unchanged.
    if (channel)
      --openCountField;
    if (slotsField[id])
      ++openCountField;
    if (!slotsField[id])
      firstFreeHintField = std::min<size_t>(firstFreeHintField, id);
  }
  return channel;
}

size_t aChannelSequence::openCount() {
  aLockGuard guard(*this);
  return openCountField;
}

bool aChannelSequence::closeChannel(uint16_t id, bool byClient) {
  if (id == 0)
    return false;
  // Taking the channel out first means that of two closes for one id only one gets the pointer, so
  // the charge is given back once.
  std::shared_ptr<aChannel> channel = replaceChannel(id, nullptr);
  if (!channel)
    return false;
  // Out of the table, its queue refuses no more: the refusals it counted
  // are said now, or never.
  serverField.reportRefusedRun(channel->packetQueue().takeRefusedRun(), id);
  // Closed without the table's lock: the channel's thread may need to finish a step.
  const bool closed = channel->close(byClient);
  serverField.clientAccount()->give(channelAccountCost);
  return closed;
}

void aChannelSequence::closeAllChannels() {
  // With 4 slots this closes 3, 2, 1 and stops before slot 0; with no slots the body never runs.
  for (uint32_t id = channelCount(); id-- > 1;)
    closeChannel(static_cast<uint16_t>(id));
}

// Counts slots, including slot 0 and emptied ones, so it bounds a loop over ids; openCount tells
// how many are open. It is 32-bit because a full table has 65536 slots, one more than 16 bits can
// hold.
uint32_t aChannelSequence::channelCount() {
  aLockGuard guard(*this);
  return static_cast<uint32_t>(slotsField.size());
}

bool aChannelSequence::enqueueChannelPacket(uint16_t id, aPacket *packet) {
  if (packet == nullptr) {
    serverField.report(aMessage(46204, errorSeverity,
                                "aChannelSequence :: enqueueChannelPacket failed :trying to enqueue NULL packet",
                                TTS_HERE));
    return false;
  }
  if (id == 0)
    return serverField.enqueueInputPacket(packet);
  std::shared_ptr<aChannel> channel = channelAt(id);
  if (!channel) {
    reportNotOpen(id, *packet);
    return false;
  }
  return channel->enqueuePacket(packet);
}

void aChannelSequence::reportNotOpen(uint16_t id, const aPacket &packet) {
  // Named, so that a client waiting for its answer learns why none comes.
  serverField.report(aMessage(46203, errorSeverity,
                              "aChannelSequence :: enqueueChannelPacket failed.  Channel %(1) is not open; %(2)dropped",
                              TTS_HERE, std::to_string(id), packet.describeHeader()));
}

// True means the queue exists, not that it held anything.
bool aChannelSequence::discardChannelPackets(uint16_t id) {
  if (id == 0) {
    serverField.inputQueue().discardAll();
    return true;
  }
  std::shared_ptr<aChannel> channel = channelAt(id);
  if (!channel)
    return false;
  channel->packetQueue().discardAll();
  return true;
}

std::ostream &printChannelSequence(std::ostream &stream, aChannelSequence &table) {
  stream << '\n';
  uint32_t count = table.channelCount();
  for (uint32_t id = 1; id < count; ++id) {
    if (std::shared_ptr<aChannel> channel = table.channelAt(static_cast<uint16_t>(id)))
      printChannel(stream, *channel);
  }
  stream << '\n';
  return stream;
}
