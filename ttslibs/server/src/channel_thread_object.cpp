#include "server/channel_thread_object.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "server/channel.h"
#include "server/message_stream.h"
#include "server/server.h"

namespace {
constexpr std::chrono::milliseconds outputWaitSlice{2};
} // namespace

uint32_t runChannelSteps(aChannel &channel, const aThreadMessage &message) {
  if (message.id != channelWorkMessage)
    return threadKeepRunning;
  for (;;) {
    // A client that does not read its output holds the channel back before
    // its next step, outside the lock, so that close still gets in.
    aServer &server = channel.server();
    while (!channel.runsInLine() && server.outputQueueFull() && channel.isOpen() && !server.exitRequested())
      std::this_thread::sleep_for(outputWaitSlice);
    // The lock is held for one step at a time, so that the server loop can
    // pause, resume or close the channel in between.
    aLockGuard guard(channel.lock());
    if (!channel.isOpen())
      return threadKeepRunning;
    int action = noChannelAction;
    try {
      action = channel.processStep();
    } catch (...) {
      std::ostream *stream = channel.server().messageStream();
      WriteMessageStreamLine(stream != nullptr ? *stream : std::cerr, "Exception!!!");
      return threadKeepRunning;
    }
    if (action == noChannelAction)
      return threadKeepRunning;
  }
}
