#include "server/channel_thread_object.h"

#include <iostream>
#include <optional>

#include "server/channel.h"
#include "server/message_stream.h"
#include "server/step_gate.h"

uint32_t runChannelSteps(aChannel &channel, const aThreadMessage &message) {
  if (message.id != channelWorkMessage)
    return threadKeepRunning;
  aChannelHost &server = channel.host();
  for (;;) {
    // A client that does not read its output holds the channel back before
    // its next step, outside the lock, so that close still gets in.
    if (!channel.runsInLine())
      server.waitForOutputRoom([&] { return !channel.isOpen() || server.exitRequested(); });
    int action = noChannelAction;
    {
      // Past the processor count, threaded channels take turns step by step.
      std::optional<aStepGatePass> pass;
      if (!channel.runsInLine())
        pass.emplace(server.stepGate());
      // The lock is held for one step at a time, so that the server loop can
      // pause, resume or close the channel in between.
      aLockGuard guard(channel.lock());
      if (!channel.isOpen())
        return threadKeepRunning;
      try {
        action = channel.processStep();
      } catch (...) {
        std::ostream *stream = server.messageStream();
        WriteMessageStreamLine(stream != nullptr ? *stream : std::cerr, "Exception!!!");
        action = noChannelAction;
      }
    }
    if (action == noChannelAction) {
      // After the end of input the loop waits for the channels to finish.
      if (!channel.runsInLine() && server.inputEnded())
        server.wakeLoop();
      return threadKeepRunning;
    }
  }
}
