#pragma once
// The one engine server of the process: its loop runs on the main thread,
// takes the client's channel-0 packets that the pipe's reading thread
// queued, opens channels, runs server commands, hands everything else to
// channels, runs the in-line channels one step at a time and writes the
// messages of each turn to the message stream.
//
// The message list is reached by several threads (the loop, the pipe's
// threads, threaded channels): report through report() or messageHandler(),
// or hold messageLock() around any direct use of messageList().

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>
#include <string>

#include "cppbase/message_list.h"
#include "server/channel_host.h"
#include "server/client_account.h"
#include "server/channel_table.h"
#include "server/locks.h"
#include "server/message_handler.h"
#include "server/packet_queue.h"
#include "server/pipe_host.h"
#include "server/queue_bounds.h"
#include "server/request_order.h"
#include "server/step_gate.h"

class aPacket;
class aChannel;
class aChannelOpenPacket;
class anAsynchronousIOPipe;
struct aServerCommand;

// What the loop does next (pollWork).
enum aServerWork : int { noServerWork = 0, channelServerWork = 1, packetServerWork = 3 };

class aServer : public aChannelHost, public aPipeHost {
public:
  aServer();
  ~aServer() override;
  aServer(const aServer &) = delete;
  aServer &operator=(const aServer &) = delete;

  // Runs the server until the exit flag is set. Null streams stand for the
  // standard input and output.
  void start(FILE *input, FILE *output, const std::string &setupDirectory, const std::string &setupFile);
  bool createPipe(FILE *input, FILE *output);
  // Stops the pipe's threads, writing the queued output first, and closes
  // its streams.
  void deletePipe();
  // After the loop: stops reading, drops the requests still queued (one
  // message says how many), names the text each paused channel leaves
  // unfinished, closes every channel, then writes the queued output and
  // deletes the pipe.
  void shutDown();

  aServerWork pollWork();
  void runChannelStep();
  void processPacket(aPacket *packet);
  // Hands on the packets for the channel at the front of the loop's queue.
  void forwardFollowing(aChannel &channel);

  // Server commands (server_commands.cpp).
  bool executeCommand(const aServerCommand &command);
  bool setChannel(const std::string &argument);
  bool openChannel(const std::string &argument);
  void writeServerInformation();

  // The reading thread's routing of a packet it read (request_routing.cpp);
  // false when it was refused (it stays the caller's). exitRead: it was an
  // EXIT, after which nothing is read.
  bool routeRequest(aPacket *packet, bool &exitRead, bool moreRead) override;
  void endReadRun() override;
  // Holds the queue the run's packet goes to, letting go the one held
  // before: the reading thread holds one queue at a time.
  void holdReadRun(aLockable &queue, std::shared_ptr<aChannel> channel);
  // Refused (the packet stays the caller's) when the queue is full, except
  // for an EXIT. What it takes counts as waiting for its channel
  // (requestsWaiting) until processPacket has carried it out.
  // owed: the bytes of the messages the request will make the loop write
  // (a CHANNELS' text), counted with it until the loop takes it.
  bool enqueueInputPacket(aPacket *packet, size_t owed = 0);
  // Queues a client's request within the limit of its queue and the
  // client's account (maximumClientBytes over everything the client holds); a refusal
  // is reported, the first of a run by name (46706 for its queue, 46715 for
  // the account), the others by number and ids (46707) once the run ends: a
  // request is taken again, the channel closes or the engine ends.
  bool admitRequest(aThreadSafeDoubleEndedContainer &queue, aPacket *packet, size_t limit,
                    uint16_t channelId) override;
  bool admitRequestBytes(aThreadSafeDoubleEndedContainer &queue, aPacket *packet, size_t bytes, size_t limit,
                         uint16_t channelId);
  aClientAccount *clientAccount() override { return &clientAccountField; }
  // What a diagnostic command (CHANNELS, SETCHANNEL, GETINFO) will write,
  // as far as the reading thread can tell: the size of the last such text,
  // or a generous guess for the channels open. 0 for any other command.
  size_t owedMessageBytes(const aServerCommand &command);
  // The loop took a request queued with these bytes: what it owed in
  // messages is no longer owed.
  void settleOwedMessages(const aPacket &packet, size_t bytes);
  // The rest of a run of commands refused for the messages owed (46717).
  void reportOwedRefusals();
  // The rest of a run of refusals (46707), when there is one.
  void reportRefusedRun(const aRequestRun &refused, uint16_t channelId);
  // True while the replies waiting for the client reach their bound.
  bool outputQueueFull();
  // Blocks while the output queue is full, until the writer takes a reply
  // or stop() turns true; whoever changes what stop() reads calls
  // wakeOutputWaiters. Channels wait here, not in a sleep loop, so that the
  // writer gets the cores it needs to drain the queue. After the end of
  // input the wait is bounded as every wait on the client is
  // (giveUpSilentClient): the client is given up and the exit flag set,
  // so stop() should look at exitRequested().
  void waitForOutputRoom(const std::function<bool()> &stop) override;
  // After the end of input, a client that has taken no output for the
  // output wait limit (counted from the later of the end of input and the
  // last byte it took) is given up, whoever notices: 46004, what waits for
  // it is dropped and the exit flag is set. True when it is given up (now
  // or before); else left is how long it may still take nothing, or no
  // value while the input has not ended.
  bool giveUpSilentClient(std::optional<std::chrono::milliseconds> &left);
  // The writer took replies off the queue.
  void outputTaken() override;
  void wakeOutputWaiters() override;
  // Threaded channels take a place here for each step: as many at a time as
  // the process has processors.
  aStepGate &stepGate() override { return stepGateField; }
  // True while an open channel still has speech or requests to work on (a
  // paused channel has none until it is resumed).
  bool channelsHaveWork();
  // The loop waits for input or for work to end; this wakes it.
  void wakeLoop() override;
  // The output can no longer be written (the client's end of the pipe is
  // closed, the disk is full): the engine stops every channel and ends with
  // status 1 (the pipe wakes the loop).
  void outputLost() override;
  bool isOutputLost() const override { return outputLostField.load(); }
  // An allocation failed where a reply, an end of speech or the message
  // about it would be lost, and the client would wait for it while the
  // engine waits for the client. One message naming memory (46013, made in
  // advance, so that it needs no memory now), then the output ends as after
  // a failed write: the client sees the end. Any thread; said once.
  void outOfMemory() override;
  // Neither lost nor given up: a reply queued now may still be written.
  bool repliesReachClient() const override;
  // The last pollWork found in-line channel work held back by the output.
  bool outputBlocked() const override { return outputBlockedField.load(); }
  // Whether a request for the channel waits in the loop's queue or is being
  // carried out: the reading thread then hands the channel's packets to the
  // loop as well, which passes them on in order.
  bool requestsWaiting(uint16_t channelId) const { return requestOrderField.waiting(channelId); }
  bool enqueueOutputPacket(aPacket *packet) override;
  uint16_t nextPacketId() override;

  // Writes the kept messages of the list in banner form and clears it.
  void flushMessages(std::ostream *stream, aMessageList &list) override;
  // The server's own list, taken out under its lock.
  void flushMessages();

  void report(const aMessage &message) override;
  aMessageHandler &messageHandler() { return messageHandlerField; }
  aMessageList &messageList() override { return messagesField; }
  aLockableInterface &messageLock() { return messageLockField; }

  // The exit flag: the loop ends after its current turn.
  bool exitRequested() const override { return exitFlagField.load(); }
  void requestExit() {
    exitFlagField.store(true);
    wakeOutputWaiters();
  }
  // The exit was the client's EXIT, not a client gone or given up.
  bool exitCommandRead() const { return exitCommandField.load(); }
  // The client's input has ended (or failed): the loop ends once the packets
  // already read and the channels' work are done, or once the client has
  // taken no output for the output wait limit (the pipe then drops it).
  bool inputEnded() const override { return inputEndedField.load(); }
  void endInput() override;
  // How long a client may take no output that waits for it, at the end of
  // input and when the pipe is deleted; 20000 ms unless set before start.
  std::chrono::milliseconds outputWaitLimit() const override { return outputWaitLimitField; }
  void setOutputWaitLimit(std::chrono::milliseconds limit) { outputWaitLimitField = limit; }
  // The engine ends for a fault, not because the client closed its input or
  // asked it to: its exit status is then 1.
  void recordFault() override { faultField.store(true); }
  int exitStatus() const { return faultField.load() ? 1 : 0; }

  uint16_t currentChannel() const { return currentChannelField.load(); }
  void setCurrentChannel(uint16_t id) { currentChannelField.store(id); }
  uint8_t mode() const { return modeField; }
  void setMode(uint8_t mode) { modeField = mode; }
  bool productionFlag() const override { return productionField; }
  void setProductionFlag(bool production) { productionField = production; }
  std::ostream *messageStream() const override { return messageStreamField; }
  void setMessageStream(std::ostream *stream) { messageStreamField = stream; }
  const std::string &setupDirectory() const { return setupDirectoryField; }
  // The files the run writes (its output and its log): an open request
  // that names one as its set-up file is refused (46811) rather than read.
  void setWrittenFiles(std::vector<std::string> paths) { writtenFilesField = std::move(paths); }

  aChannelSequence &channels() { return channelsField; }
  aThreadSafeDoubleEndedContainer &inputQueue() { return inputQueueField; }
  aThreadSafeDoubleEndedContainer &outputQueue() override { return outputQueueField; }
  anAsynchronousIOPipe *pipe() { return pipeField.get(); }

  // The open request the server makes itself: channel 0, American English,
  // the default audio format, e-mail support 2, bookmark rules 1, the
  // default starting voice.
  static std::unique_ptr<aChannelOpenPacket> makeOpenRequest(uint8_t threadingModel, const std::string &fileName);

private:
  void openRequestedChannel(aChannelOpenPacket &request);
  // A command read from a command packet (numeric or text).
  void runCommand(const aServerCommand &command);
  // At the end: drops every request still queued, with one message saying how many.
  void discardQueuedRequests();
  // At the end: one message for each paused channel in the middle of a text.
  void reportUnfinishedTexts();
  // The test on each open channel, under the channel's lock, until one
  // passes it; false when none does.
  bool findOpenChannel(const std::function<bool(aChannel &)> &test);

  bool readsWrittenFile(const aChannelOpenPacket &request);
  // A set-up name whose bytes hold a NUL is refused (46816).
  bool namesNoFile(const aChannelOpenPacket &request);

  // Before the channels and queues, whose packets give their bytes back to it.
  aClientAccount clientAccountField{maximumClientBytes};
  // The messages the queued diagnostic commands owe (maximumOwedMessageBytes).
  std::atomic<size_t> owedMessageBytesField{0};
  size_t owedRefusalsField = 0; // in the run so far; the reading thread's alone
  std::atomic<size_t> informationBytesField{0}; // the last CHANNELS' text for each table place
  std::string setupDirectoryField;
  std::vector<std::string> writtenFilesField;
  aChannelSequence channelsField;
  // The queue the reading thread holds while it queues a run of packages
  // read together: a channel's (kept alive by its channel) or the loop's,
  // for a run the loop forwards (the reading thread's alone).
  aLockable *readRunQueueField = nullptr;
  std::shared_ptr<aChannel> readRunChannelField;
  uint8_t modeField = 0;
  std::atomic<uint16_t> currentChannelField{0};
  std::unique_ptr<anAsynchronousIOPipe> pipeField;
  std::atomic<bool> exitFlagField{false};
  std::atomic<bool> exitCommandField{false};
  std::atomic<bool> inputEndedField{false};
  std::atomic<bool> faultField{false};
  std::chrono::milliseconds outputWaitLimitField;
  std::atomic<int64_t> inputEndField{0}; // steady-clock ticks of the end of input; 0 before
  aRequestOrder requestOrderField;
  aThreadSafeDoubleEndedContainer outputQueueField;
  aThreadSafeDoubleEndedContainer inputQueueField;
  bool productionField = true;
  std::atomic<bool> outputBlockedField{false};
  std::atomic<bool> outputLostField{false};
  std::atomic<bool> outOfMemoryToldField{false};
  const std::string outOfMemoryBannerField;
  std::mutex outputRoomMutexField;
  std::condition_variable outputRoomField;
  std::atomic<uint32_t> outputWaitersField{0};
  aStepGate stepGateField;
  std::ostream *messageStreamField = nullptr;
  aLockable messageLockField;
  aMessageList messagesField{true, 80, 3};
  aTTSMessageHandler messageHandlerField{messagesField, &messageLockField};
};
