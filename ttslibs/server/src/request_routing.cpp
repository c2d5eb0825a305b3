// Where the reading thread's packets go: commands and open requests to the
// server loop, everything else straight to its channel, through the loop
// while that channel is not open yet or a request for it waits there. What
// a command asks of a channel's step before it reaches the loop is undone
// when the loop's queue refuses it.
#include "chanpack/channel_command_packets.h"
#include "server/channel.h"
#include "server/server.h"
#include "server/server_commands.h"

namespace {

// A long step in progress would hold these commands up for as long as it
// runs (an in-line channel's step keeps the loop from even seeing them), so
// it is asked to end early, and the channel to take no further step, before
// the command is queued: a DISCARDSPEECH or a CLOSE for its channel, an
// EXIT for every channel; a PAUSE holds the step's audio instead. The loop
// carries them out in order.
class aStopAhead {
public:
  aStopAhead(aChannelSequence &channels, aCommandID command, uint16_t channelId) : commandField(command) {
    if (command == discardSpeechCommand || command == closeCommand || command == pauseCommand) {
      channelField = channels.channelAt(channelId);
      if (!channelField)
        return;
      if (command == discardSpeechCommand)
        channelField->announceDiscard();
      else if (command == pauseCommand)
        channelField->announcePause();
      else
        channelField->announceClose();
    } else if (command == exitCommand) {
      for (uint32_t id = 1, count = channels.channelCount(); id < count; ++id)
        if (std::shared_ptr<aChannel> channel = channels.channelAt(static_cast<uint16_t>(id)))
          channel->requestStop();
    }
  }
  // The loop's queue refused the command: the channel goes on as before.
  void withdraw() {
    if (!channelField)
      return;
    if (commandField == discardSpeechCommand)
      channelField->settleDiscard();
    else if (commandField == pauseCommand)
      channelField->settlePause();
    else
      channelField->settleClose();
  }

private:
  aCommandID commandField;
  std::shared_ptr<aChannel> channelField;
};

} // namespace

bool aServer::routeRequest(aPacket *packet, bool &exitRead, bool moreRead) {
  const uint16_t channelId = packet->getChannelId();
  // A text and the requests sent right behind it in one write reach the
  // channel together: it takes nothing of them until the last is queued,
  // so that a SETVALUE behind a text meets it after its first sentence
  // however the threads are scheduled.
  struct aRunEnd {
    aServer &server;
    bool goesOn = false;
    ~aRunEnd() {
      if (!goesOn)
        server.endReadRun();
    }
  } runEnd{*this};
  aServerCommand command;
  bool parsed = false;
  if (packet->getType() == 10) {
    command = {channelId, static_cast<aChannelCommandPacket *>(packet)->commandId(), std::string(), true};
    parsed = true;
  } else if (packet->getType() == 9) {
    parsed =
        parseTextCommand(static_cast<aChannelCommandStringPacket *>(packet)->commandString(), command, channelId);
  } else {
    // A channel that an open request still waiting for the loop will make,
    // or one with a request still waiting in the loop (a PAUSE behind
    // another channel's step, say), gets this packet through the loop too,
    // behind that request. Either queue is held from the run's first packet
    // until its last is queued: the channel takes, or the loop forwards, a
    // text only with every packet read behind it.
    std::shared_ptr<aChannel> channel = channelId != 0 ? channels().channelAt(channelId) : nullptr;
    const bool throughTheLoop = !channel || requestsWaiting(channelId);
    if (throughTheLoop)
      holdReadRun(inputQueueField, nullptr);
    else
      holdReadRun(channel->packetQueue(), channel);
    runEnd.goesOn = moreRead;
    return throughTheLoop ? enqueueInputPacket(packet) : channel->enqueuePacket(packet);
  }
  endReadRun();
  if (!parsed)
    return enqueueInputPacket(packet);
  aStopAhead stop(channels(), command.commandId, command.channelId);
  if (!enqueueInputPacket(packet, owedMessageBytes(command))) {
    stop.withdraw();
    return false;
  }
  exitRead = command.commandId == exitCommand;
  return true;
}

void aServer::holdReadRun(aLockable &queue, std::shared_ptr<aChannel> channel) {
  if (readRunQueueField == &queue)
    return;
  endReadRun();
  queue.lock();
  readRunQueueField = &queue;
  readRunChannelField = std::move(channel);
}

void aServer::endReadRun() {
  if (readRunQueueField == nullptr)
    return;
  readRunQueueField->unlock();
  readRunQueueField = nullptr;
  readRunChannelField.reset();
}

size_t aServer::owedMessageBytes(const aServerCommand &command) {
  // A channel's GETINFO text: its file name and a line for each module.
  constexpr size_t channelText = 2048;
  switch (command.commandId) {
  case channelsCommand:
  case setChannelCommand: {
    // What the last one wrote for each place in the channel table, for the
    // places there are now.
    const size_t each = informationBytesField.load();
    return 256 + (each != 0 ? each : channelText) * channels().channelCount();
  }
  case getInfoCommand:
    return channelText;
  default:
    return 0;
  }
}
