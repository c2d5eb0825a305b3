#include "server/channel_thread_object.h"

#include <iostream>

#include "server/channel.h"
#include "server/message_stream.h"
#include "server/server.h"

uint32_t runChannelSteps(aChannel &channel, const aThreadMessage &message) {
  if (message.id != channelWorkMessage)
    return threadKeepRunning;
  for (;;) {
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
