#include "server/server.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <new>
#include <optional>

#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_open_packet.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/packet_id.h"
#include "cppbase/shared_resource.h"
#include "cppbase/value_image.h"
#include "server/channel.h"
#if __has_include("server/internal_module_registry.h")
#include "server/internal_module_registry.h"
#define TTS_HAVE_MODULE_REGISTRY 1
#endif
#include "oslayer/os_thread.h"
#include "server/message_stream.h"
#include "server/pipe.h"
#include "server/queue_bounds.h"
#include "server/race_windows.h"
#include "server/server_commands.h"

namespace {
constexpr uint16_t americanEnglishCode = 4;
constexpr uint8_t inLineThreadModel = 1;
constexpr uint8_t defaultEmailSupport = 2;
constexpr uint32_t defaultBookmarkRules = 1;

// A packet the loop only hands on to its channel: no command, no open.
bool isForwarded(const aPacket &packet) {
  return packet.getType() != 9 && packet.getType() != 10 && packet.getChannelId() != 0;
}

// A numeric or text EXIT: it always gets into a full queue.
bool isExitRequest(const aPacket &packet) {
  if (packet.getType() == 10)
    return static_cast<const aChannelCommandPacket &>(packet).commandId() == exitCommand;
  aServerCommand command;
  return packet.getType() == 9 &&
         parseTextCommand(static_cast<const aChannelCommandStringPacket &>(packet).commandString(), command,
                          packet.getChannelId()) &&
         command.commandId == exitCommand;
}
} // namespace

aServer::aServer()
    : channelsField(*this), outputWaitLimitField(anAsynchronousIOPipe::drainMilliseconds),
      outOfMemoryBannerField(MessageBannerImage(
          aMessage(46013, fatalErrorSeverity,
                   "aServer :: out of memory: a reply could not be made; the output ends here, so that the client "
                   "does not wait for it",
                   TTS_HERE))),
      stepGateField(UsableProcessorCount()) {
  inputQueueField.setAccount(&clientAccountField);
  // Replies are taken by force: the requests behind them are what is refused.
  outputQueueField.setAccount(&clientAccountField);
  channelsField.addChannel(nullptr);
#ifdef TTS_HAVE_MODULE_REGISTRY
  registerInternalModules();
#endif
}

aServer::~aServer() {
  // Nothing may leave a destructor: memory run out here would end the
  // engine by SIGABRT.
  try {
    shutDown();
    channelsField.discardChannelPackets(0);
    flushMessages();
  } catch (const std::bad_alloc &) {
    outOfMemory();
  } catch (...) {
  }
}

void aServer::shutDown() {
  // Nothing more comes in; what still waits is dropped, and said so.
  if (pipeField)
    pipeField->stopReading();
  discardQueuedRequests();
  reportUnfinishedTexts();
  // Channel threads may still queue output: they end before the pipe and
  // the queues go. The data they let go of is not asked for again.
  {
    const anEndingOfSharing ending;
    channelsField.closeAllChannels();
  }
  deletePipe();
}

std::unique_ptr<aChannelOpenPacket> aServer::makeOpenRequest(uint8_t threadingModel, const std::string &fileName) {
  return std::make_unique<aChannelOpenPacket>(0, 0, 0, americanEnglishCode, defaultAudioFormat, threadingModel,
                                              defaultEmailSupport, defaultBookmarkRules, aSpeakerParameterBlock(),
                                              fileName.c_str());
}

void aServer::start(FILE *input, FILE *output, const std::string &setupDirectory, const std::string &setupFile) {
  setupDirectoryField = setupDirectory;
  if (!setupFile.empty()) {
    std::unique_ptr<aChannelOpenPacket> request = makeOpenRequest(inLineThreadModel, setupFile);
    if (!channelsField.enqueueChannelPacket(0, request.get()))
      return;
    request.release();
  }
  if (!createPipe(input, output)) {
    recordFault();
    report(aMessage(46703, fatalErrorSeverity,
                    "aServer :: start failed . Pipe initialization failed Not recoverable... exiting", TTS_HERE));
    return;
  }
  for (;;) {
    bool finished = false;
    try {
      pipeField->pollInput();
      // Read before looking for work: the reader queues its last packet
      // before it marks the input ended, so that packet is seen below.
      const bool ended = inputEnded();
      switch (pollWork()) {
      case noServerWork: {
        // Without input to come, the engine ends once the speech already
        // asked for is made and queued for the writer, in-line or threaded,
        // or once the client is given up. That is looked at first: a
        // channel's step may hold its lock while it waits for the client.
        std::optional<std::chrono::milliseconds> left;
        if (!ended)
          pipeField->waitForInput();
        else if (giveUpSilentClient(left) || !channelsHaveWork())
          finished = true;
        else
          pipeField->waitForInput(left.value_or(outputWaitLimitField));
        break;
      }
      case channelServerWork:
        runChannelStep();
        break;
      case packetServerWork: {
        aPacket *packet = nullptr;
        size_t bytes = 0;
        if (inputQueueField.popFront(packet, bytes)) {
          settleOwedMessages(*packet, bytes);
          processPacket(packet);
        }
        break;
      }
      }
      pipeField->flushOutput();
    } catch (const std::bad_alloc &) {
      // The turn may have lost an OPEN's reply the client waits for.
      outOfMemory();
    } catch (...) {
      // A failed turn is dropped; the loop goes on with the next one.
    }
    try {
      flushMessages();
    } catch (const std::bad_alloc &) {
      outOfMemory();
    }
    if (exitRequested() || finished)
      return;
  }
}

void aServer::discardQueuedRequests() {
  reportRefusedRun(inputQueueField.takeRefusedRun(), 0);
  size_t discarded = 0;
  aPacket *packet = nullptr;
  while (inputQueueField.popFront(packet)) {
    std::unique_ptr<aPacket> held(packet);
    // An EXIT is no lost request.
    if (!isExitRequest(*packet))
      ++discarded;
  }
  // A request read before the end that wants only a reply still gets it,
  // unless no reply can reach the client any more. Nothing more is read:
  // from here the client's silence is bounded as after the end of input.
  if (pipeField)
    endInput();
  const bool answer = repliesReachClient();
  // One quarter of a second for the transcriptions owed on every channel.
  const auto deadline = std::chrono::steady_clock::now() + aChannel::timeForRepliesAtEnd;
  const uint32_t count = channelsField.channelCount();
  for (uint32_t id = 1; id < count; ++id)
    if (std::shared_ptr<aChannel> channel = channelsField.channelAt(static_cast<uint16_t>(id))) {
      reportRefusedRun(channel->packetQueue().takeRefusedRun(), channel->channelId());
      if (answer && channel->isOpen()) {
        discarded += channel->answerQueuedRequests(deadline);
        continue;
      }
      // Not under a threaded channel's step in progress, which took the
      // front packet as its work.
      aLockGuard guard(channel->lock());
      discarded += channel->packetQueue().discardAll();
    }
  if (discarded != 0)
    report(aMessage(46705, warningSeverity,
                    "aServer :: the engine ends with %(1) requests still queued; they are discarded", TTS_HERE,
                    std::to_string(discarded)));
}

void aServer::reportUnfinishedTexts() {
  // A paused channel makes no progress now, and an EXIT stopped every
  // step: what a channel holds is what is cut.
  findOpenChannel([this](aChannel &channel) {
    if (!channel.inTheMiddleOfText())
      return false;
    if (!channel.isRunning())
      report(aMessage(46708, warningSeverity,
                      "aServer :: the engine ends while channel %(1) is paused in the middle of text %(2); the "
                      "rest of its speech is discarded",
                      TTS_HERE, std::to_string(channel.channelId()), std::to_string(channel.referenceId())));
    else if (exitCommandRead())
      report(aMessage(46710, warningSeverity,
                      "aServer :: the engine ends at EXIT while channel %(1) is in the middle of text %(2); the "
                      "rest of its speech is discarded",
                      TTS_HERE, std::to_string(channel.channelId()), std::to_string(channel.referenceId())));
    else if (exitRequested())
      report(aMessage(46711, warningSeverity,
                      "aServer :: the engine ends as its client went away while channel %(1) is in the middle of "
                      "text %(2); the rest of its speech is discarded",
                      TTS_HERE, std::to_string(channel.channelId()), std::to_string(channel.referenceId())));
    return false;
  });
}

void aServer::endInput() {
  int64_t none = 0;
  inputEndField.compare_exchange_strong(none, std::chrono::steady_clock::now().time_since_epoch().count());
  inputEndedField.store(true);
  // Waits for room in the output queue are bounded from now on.
  wakeOutputWaiters();
}

bool aServer::giveUpSilentClient(std::optional<std::chrono::milliseconds> &left) {
  left.reset();
  const int64_t end = inputEndField.load();
  if (end == 0 || pipeField == nullptr)
    return false;
  // Counted from the end of input at the earliest: a client may read its
  // output only once it has sent everything.
  const auto sinceEnd = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(end));
  const std::chrono::milliseconds waiting = std::min(pipeField->outputWaitingFor(), sinceEnd);
  if (waiting < outputWaitLimitField) {
    left = outputWaitLimitField - waiting;
    return false;
  }
  // As when the pipe is deleted: what waits for the client is dropped, and
  // the channels' steps stop.
  pipeField->giveUpOutput();
  requestExit();
  return true;
}

bool aServer::repliesReachClient() const {
  return pipeField != nullptr && !pipeField->outputGivenUp() && !isOutputLost();
}

bool aServer::createPipe(FILE *input, FILE *output) {
  pipeField = std::make_unique<anAsynchronousIOPipe>(*this, input, output);
  return pipeField->initialize();
}

void aServer::deletePipe() { pipeField.reset(); }

aServerWork aServer::pollWork() {
  outputBlockedField = false;
  if (!inputQueueField.isEmpty())
    return packetServerWork;
  // A client that does not read its output holds back the in-line channels;
  // the writing thread wakes the loop as it drains the queue. The flag is
  // raised before the queue is looked at, so that a writer that empties it
  // meanwhile sees the flag.
  outputBlockedField = true;
  if (outputQueueFull())
    return noServerWork;
  outputBlockedField = false;
  uint32_t count = channelsField.channelCount();
  uint32_t current = currentChannel();
  for (uint32_t i = 1; i <= count; ++i) {
    uint16_t id = static_cast<uint16_t>((current + i) % count);
    std::shared_ptr<aChannel> channel = channelsField.channelAt(id);
    if (channel && channel->isOpen() && channel->runsInLine() && channel->determineNextAction() != 0) {
      setCurrentChannel(id);
      return channelServerWork;
    }
  }
  return noServerWork;
}

void aServer::runChannelStep() {
  if (std::shared_ptr<aChannel> channel = channelsField.channelAt(currentChannel()))
    channel->processStep();
}

bool aServer::namesNoFile(const aChannelOpenPacket &request) {
  if (!request.fileNameHeldNul())
    return false;
  // The bytes before the NUL may name a file; what was asked for is not it.
  report(aMessage(46816, errorSeverity,
                  "aServer :: openChannel failed : the set-up file's name %(1) holds a NUL, which no file name holds",
                  TTS_HERE, FileNameImage(request.fileName().text() != nullptr ? request.fileName().text() : "")));
  return true;
}

bool aServer::readsWrittenFile(const aChannelOpenPacket &request) {
  struct stat setup, written;
  const std::string name = request.fileName().text();
  if (name.empty() || ::stat(name.c_str(), &setup) != 0 || !S_ISREG(setup.st_mode))
    return false;
  for (const std::string &path : writtenFilesField)
    if (::stat(path.c_str(), &written) == 0 && written.st_dev == setup.st_dev && written.st_ino == setup.st_ino) {
      report(aMessage(46811, errorSeverity,
                      "aServer :: openChannel failed : the set-up file %(1) is %(2), written by this run", TTS_HERE,
                      name, path));
      return true;
    }
  return false;
}

void aServer::openRequestedChannel(aChannelOpenPacket &request) {
  request.resolveInitFileName(setupDirectoryField);
  uint16_t id = 0;
  bool opened = !namesNoFile(request) && !readsWrittenFile(request) && channelsField.openChannel(request, id);
  enqueueOutputPacket(new aChannelOpenNotifyPacket(request.getChannelId(), request.getModuleId(), nextPacketId(),
                                                   request.getPacketId(), opened ? 0 : 1, opened ? id : 0));
}

void aServer::processPacket(aPacket *packet) {
  // Once carried out, the channel's packets read later may go straight to it.
  struct aCarriedOut {
    aRequestOrder &order;
    uint16_t channelId;
    ~aCarriedOut() { order.carriedOut(channelId); }
  } carriedOut{requestOrderField, requestOrderChannel(*packet)};
  std::unique_ptr<aPacket> held(packet);
  if (isForwarded(*packet)) {
    // Forwarded by the reading thread; the channel table names it when no
    // channel takes it.
    std::shared_ptr<aChannel> channel = channelsField.channelAt(packet->getChannelId());
    if (!channel) {
      channelsField.reportNotOpen(packet->getChannelId(), *packet);
      return;
    }
    // The packets for the same channel queued right behind it go with it,
    // before the channel can take any of them: a SETVALUE behind a text
    // meets it after its first sentence on this road too.
    aLockGuard together(channel->packetQueue());
    if (channel->enqueuePacket(packet))
      held.release();
    forwardFollowing(*channel);
    return;
  }
  switch (packet->getType()) {
  case 1:
    openRequestedChannel(static_cast<aChannelOpenPacket &>(*packet));
    return;
  case 9: {
    aServerCommand command;
    auto &text = static_cast<aChannelCommandStringPacket &>(*packet);
    if (parseTextCommand(text.commandString(), command, packet->getChannelId()))
      runCommand(command);
    return;
  }
  case 10: {
    auto &numeric = static_cast<aChannelCommandPacket &>(*packet);
    const aServerCommand command{packet->getChannelId(), numeric.commandId(), std::string(), true};
    // Named as any packet for a channel that is not open.
    if (command.commandId == discardSpeechCommand && command.channelId != 0 &&
        !channelsField.channelAt(command.channelId))
      channelsField.reportNotOpen(command.channelId, *packet);
    runCommand(command);
    return;
  }
  default:
    WriteMessageStreamLine(messageStream() != nullptr ? *messageStream() : std::cerr,
                           "SHOULD NEVER BE ABLE TO REACH THIS POINT!");
  }
}

void aServer::forwardFollowing(aChannel &channel) {
  for (;;) {
    aPacket *next = nullptr;
    {
      aLockGuard guard(inputQueueField);
      const aPacket *front = inputQueueField.frontPacket();
      if (front == nullptr || !isForwarded(*front) || front->getChannelId() != channel.channelId())
        return;
      inputQueueField.popFront(next);
    }
    std::unique_ptr<aPacket> held(next);
    if (channel.enqueuePacket(next))
      held.release();
    requestOrderField.carriedOut(channel.channelId());
  }
}

void aServer::runCommand(const aServerCommand &command) { executeCommand(command); }

bool aServer::enqueueInputPacket(aPacket *packet, size_t owed) {
  // Counted before the loop can see it, so that it is never carried out
  // before it is counted.
  const uint16_t channelId = requestOrderChannel(*packet);
  requestOrderField.queued(channelId);
  if (isExitRequest(*packet)) {
    reportOwedRefusals();
    inputQueueField.pushBack(packet, requestByteCount(*packet));
    return true;
  }
  if (owed != 0) {
    // Only the reading thread adds to what is owed, so the look and the
    // addition cannot race with another addition.
    const size_t before = owedMessageBytesField.load();
    if (before != 0 && (owed > maximumOwedMessageBytes || before > maximumOwedMessageBytes - owed)) {
      // The first of a run is named, the rest counted once it ends.
      if (owedRefusalsField++ == 0)
        report(aMessage(46716, errorSeverity,
                        "aServer :: %(1)refused: with the messages the commands before it owe the client, its "
                        "messages (some %(2) bytes) would pass %(3) bytes",
                        TTS_HERE, packet->describeHeader(), std::to_string(owed),
                        std::to_string(maximumOwedMessageBytes)));
      requestOrderField.carriedOut(channelId);
      return false;
    }
    reportOwedRefusals();
    owedMessageBytesField.fetch_add(owed);
  }
  WidenRaceWindow(aRaceWindow::loopQueue);
  if (admitRequestBytes(inputQueueField, packet, requestByteCount(*packet) + owed, maximumServerQueueBytes, 0))
    return true;
  owedMessageBytesField.fetch_sub(owed);
  requestOrderField.carriedOut(channelId); // refused: it waits nowhere
  return false;
}

void aServer::reportOwedRefusals() {
  if (owedRefusalsField > 1)
    report(aMessage(46717, errorSeverity,
                    "aServer :: %(1) more commands that write messages were refused while the messages owed to the "
                    "client were at their bound",
                    TTS_HERE, std::to_string(owedRefusalsField - 1)));
  owedRefusalsField = 0;
}

void aServer::settleOwedMessages(const aPacket &packet, size_t bytes) {
  const size_t request = requestByteCount(packet);
  if (bytes > request)
    owedMessageBytesField.fetch_sub(bytes - request);
}

bool aServer::admitRequest(aThreadSafeDoubleEndedContainer &queue, aPacket *packet, size_t limit,
                           uint16_t channelId) {
  return admitRequestBytes(queue, packet, requestByteCount(*packet), limit, channelId);
}

bool aServer::admitRequestBytes(aThreadSafeDoubleEndedContainer &queue, aPacket *packet, size_t bytes,
                                size_t limit, uint16_t channelId) {
  const aQueueAdmission admission = queue.pushBackWithin(packet, bytes, limit);
  if (!admission.accepted) {
    // The first refusal of a run is named; the rest are counted when the
    // run ends, so that a flood does not fill the message list instead.
    if (admission.refused.count() == 1 && admission.accountFull)
      report(aMessage(46715, errorSeverity,
                      "aServer :: %(1)refused for channel %(2): what the client holds in the engine (its "
                      "requests in every channel's queue, the replies waiting for it, its variables, "
                      "transcriptions and channels) would pass %(3) bytes",
                      TTS_HERE, packet->describeHeader(), std::to_string(channelId),
                      std::to_string(clientAccountField.limit())));
    else if (admission.refused.count() == 1)
      report(aMessage(46706, errorSeverity, "aServer :: %(1)refused: the queue of channel %(2) is full (%(3) bytes)",
                      TTS_HERE, packet->describeHeader(), std::to_string(channelId), std::to_string(limit)));
    // The loop writes the messages; it may be waiting for a client that
    // reads nothing.
    if (admission.refused.count() == 1)
      wakeLoop();
    return false;
  }
  reportRefusedRun(admission.refused, channelId);
  return true;
}

void aServer::reportRefusedRun(const aRequestRun &refused, uint16_t channelId) {
  if (refused.rest() == 1)
    report(aMessage(46707, errorSeverity,
                    "aServer :: 1 more request for channel %(1) was refused while its queue was full, id %(2)", TTS_HERE,
                    std::to_string(channelId), std::to_string(refused.firstOfRest())));
  else if (refused.rest() != 0)
    report(aMessage(46707, errorSeverity,
                    "aServer :: %(1) more requests for channel %(2) were refused while its queue was full, ids %(3) "
                    "to %(4)",
                    TTS_HERE, std::to_string(refused.rest()), std::to_string(channelId),
                    std::to_string(refused.firstOfRest()), std::to_string(refused.lastOfRest())));
}

bool aServer::outputQueueFull() { return outputQueueField.byteCount() >= maximumOutputQueueBytes; }

void aServer::waitForOutputRoom(const std::function<bool()> &stop) {
  if (!outputQueueFull() || stop())
    return;
  // Counted before the queue is looked at again: a writer that takes a
  // reply after that look sees the waiter and wakes it.
  outputWaitersField.fetch_add(1);
  for (;;) {
    // Outside the lock: giving the client up wakes the waiters under it.
    std::optional<std::chrono::milliseconds> left;
    const bool givenUp = giveUpSilentClient(left);
    std::unique_lock<std::mutex> lock(outputRoomMutexField);
    // Given up, the exit flag is set, which stop() looks at.
    if (!outputQueueFull() || stop() || givenUp)
      break;
    if (left)
      outputRoomField.wait_for(lock, *left);
    else if (!inputEnded() || pipeField == nullptr) // endInput wakes this wait under the lock
      outputRoomField.wait(lock);
  }
  outputWaitersField.fetch_sub(1);
}

void aServer::outputTaken() {
  if (outputWaitersField.load() != 0 && !outputQueueFull())
    wakeOutputWaiters();
}

void aServer::wakeOutputWaiters() {
  // Under the lock: a waiter between its look and its wait is not missed.
  std::lock_guard<std::mutex> lock(outputRoomMutexField);
  outputRoomField.notify_all();
}

bool aServer::channelsHaveWork() {
  return findOpenChannel([](aChannel &channel) { return channel.determineNextAction() != noChannelAction; });
}

bool aServer::findOpenChannel(const std::function<bool(aChannel &)> &test) {
  const uint32_t count = channelsField.channelCount();
  for (uint32_t id = 1; id < count; ++id) {
    std::shared_ptr<aChannel> channel = channelsField.channelAt(static_cast<uint16_t>(id));
    if (!channel || !channel->isOpen())
      continue;
    // A threaded channel's step in progress ends before the look.
    aLockGuard guard(channel->lock());
    if (channel->isOpen() && test(*channel))
      return true;
  }
  return false;
}

void aServer::wakeLoop() {
  if (pipeField)
    pipeField->inputReadyEvent().set();
}

void aServer::outputLost() {
  // Steps in progress end at their next look at the exit flag and channels
  // waiting for room in the queue wake; the pipe wakes the loop. Output
  // that could not be written (a full disk, a client gone) is a failed run.
  recordFault();
  if (!outputLostField.exchange(true))
    requestExit();
}

void aServer::outOfMemory() {
  if (!outOfMemoryToldField.exchange(true))
    WriteMessageImage(messageStreamField != nullptr ? *messageStreamField : std::cerr, outOfMemoryBannerField);
  if (pipeField)
    pipeField->endOutputAfterFailure();
  else
    outputLost();
}

bool aServer::enqueueOutputPacket(aPacket *packet) {
  if (packet == nullptr) {
    report(aMessage(46704, errorSeverity, "aServer :: enqueueOutputPacket failed :trying to enqueue NULL packet",
                    TTS_HERE));
    return false;
  }
  outputQueueField.pushBack(packet, replyByteCount(*packet));
  if (pipeField)
    pipeField->outputReadyEvent().set();
  return true;
}

uint16_t aServer::nextPacketId() { return ::nextPacketId(); }

void aServer::report(const aMessage &message) { messageHandlerField.handleMessage(message); }

void aServer::flushMessages(std::ostream *stream, aMessageList &list) {
  if (stream == nullptr)
    stream = &std::cerr;
  list.forEachMessage(true, [stream](const aMessage &message, const std::string &text) {
    return WriteMessageBanner(*stream, message, text);
  });
  list.clear();
}

void aServer::flushMessages() {
  // Taken out under the lock, written without it: other threads may report
  // while the stream is slow.
  aMessageList pending(true, messagesField.lineWidth(), messagesField.continuationIndent());
  {
    aLockGuard guard(messageLockField);
    if (messagesField.messageCount() == 0)
      return;
    messagesField.forEachMessage(false, [&pending](const aMessage &message, const std::string &) {
      pending.addMessage(message);
      return true;
    });
    messagesField.clear();
  }
  flushMessages(messageStreamField, pending);
}
