#pragma once
// The pipe between the engine and its client: the packet input and output
// streams, a byte reader and writer on their descriptors, and two threads.
// The reading thread reads package after package, makes each a packet and
// routes it (commands and open requests to the server, everything else to
// its channel, through the server loop while that channel is not open yet or
// earlier packets for channels still wait there), waking the server loop; the writing thread writes the
// server's output queue whenever output is queued.
//
// Stopping is cooperative. Destruction wakes the reading thread out of its
// read, lets the writing thread write everything queued before the exit
// (while the client takes output; one that takes none for the server's
// output wait limit, 20000 ms, is given up and the blocked write with it),
// and only then closes the streams.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chanpack/package_io.h"
#include "oslayer/wake_up_signal.h"
#include "server/events.h"
#include "server/pipe_host.h"
#include "server/threads.h"

class aPacket;
class aTTSPackage;
class anAsynchronousIOPipe;

// Reads bytes from a descriptor it borrows (the pipe's stream owns it); a
// wake-up signal ends a blocked read.
class aTTSPacketFileReader : public aPackageReader {
public:
  aTTSPacketFileReader(int descriptor, const aWakeUpSignal *wakeUp) : descriptorField(descriptor), wakeUpField(wakeUp) {}
  // Refuses a negative descriptor, 1 or 2, a null buffer and a length of 0;
  // false when the input ends, fails or is woken before the length is complete.
  bool read(void *buffer, size_t length, size_t &countRead) override;
  // Waits until a byte can be read; false when the input ends, fails or is
  // woken first. An end between packages is then told apart from a broken
  // package without a read failing halfway.
  bool awaitInput();
  // True when the next package lies whole in what was read, topped up
  // without waiting when input is ready: it came with the one before.
  bool holdsWholePackage();
  // True once a read met the end of the input: the client closed its end.
  bool inputClosed() const { return closedField; }
  // True once a read of the descriptor met its end, a failure or a wake-up.
  bool readFailed() const { return failedField; }
  // Drops what the input holds now, without waiting, and says whether its
  // end came with it.
  bool dropUntilEnd();
  // Forgets the descriptor; its stream closes it, once.
  void close() { descriptorField = -1; }
  int descriptor() const { return descriptorField; }

private:
  // One read into the emptied buffer; false as read gives it.
  bool fillBuffer();
  // Not standard output or error, nor none.
  bool readableDescriptor() const { return descriptorField >= 0 && descriptorField != 1 && descriptorField != 2; }

  int descriptorField;
  const aWakeUpSignal *wakeUpField;
  bool closedField = false;
  bool failedField = false;
  // What one system call brought beyond the bytes asked for: a package's
  // header, body and short data usually come in one read, not three. Not
  // cleared: only what a read brought is used, so pages are touched only as
  // input fills them.
  static constexpr size_t bufferSize = 16 * 1024;
  std::unique_ptr<char[]> bufferedField = std::make_unique_for_overwrite<char[]>(bufferSize);
  size_t bufferedStartField = 0;
  size_t bufferedEndField = 0;
};

// Writes bytes to a descriptor it borrows; a wake-up signal ends a blocked write.
class aTTSPacketFileWriter : public aPackageWriter {
public:
  // A pipe is written through a non-blocking description of its own, so
  // that large data goes in few writes (each a wake-up of the client), not
  // in pieces of PIPE_BUF bytes.
  // Its buffer is widened to outputPipeBytes where the kernel allows: with
  // many channels busy the writing thread may wait for a core each time the
  // client has emptied the pipe.
  aTTSPacketFileWriter(int descriptor, const aWakeUpSignal *wakeUp)
      : descriptorField(descriptor), pipeWriterField(OpenNonBlockingPipeWriter(descriptor)), wakeUpField(wakeUp) {
    if (pipeWriterField >= 0)
      EnlargePipeBuffer(pipeWriterField, outputPipeBytes);
  }
  static constexpr size_t outputPipeBytes = 1024 * 1024;
  ~aTTSPacketFileWriter() override { close(); }
  aTTSPacketFileWriter(const aTTSPacketFileWriter &) = delete;
  aTTSPacketFileWriter &operator=(const aTTSPacketFileWriter &) = delete;
  // Refuses a descriptor of 0 or below, a null buffer and a length of 0.
  bool write(const void *buffer, size_t length) override;
  // Forgets the descriptor (its stream closes it) and closes its own.
  void close();
  int descriptor() const { return descriptorField; }
  // How long the write in progress has waited for the client to take a
  // byte; 0 between writes. Read from any thread.
  std::chrono::milliseconds waitingFor() const;

private:
  int descriptorField;
  int pipeWriterField; // owned; -1 when the output is no pipe
  const aWakeUpSignal *wakeUpField;
  std::atomic<int64_t> waitingSinceField{0}; // steady-clock ticks; 0: no write in progress
};

// Thread results of the pipe's threads when they see the exit flag.
constexpr uint32_t pipeThreadExited = 0x10000CE;

class aPipeReadingThread : public aWinMessageThread {
public:
  explicit aPipeReadingThread(anAsynchronousIOPipe &pipe) : pipeField(pipe) {}
  ~aPipeReadingThread() override { stop(); }
  bool start(bool runNow) override;
  uint32_t threadMessageProc(const aThreadMessage &message) override;

private:
  anAsynchronousIOPipe &pipeField;
};

class aPipeWritingThread : public aWinMessageThread {
public:
  explicit aPipeWritingThread(anAsynchronousIOPipe &pipe) : pipeField(pipe) {}
  ~aPipeWritingThread() override { stop(); }
  bool start(bool runNow) override;
  uint32_t threadMessageProc(const aThreadMessage &message) override;

private:
  anAsynchronousIOPipe &pipeField;
};

class anAsynchronousIOPipe {
public:
  // Null streams stand for the standard input and output.
  anAsynchronousIOPipe(aPipeHost &host, FILE *input, FILE *output);
  virtual ~anAsynchronousIOPipe();
  anAsynchronousIOPipe(const anAsynchronousIOPipe &) = delete;
  anAsynchronousIOPipe &operator=(const anAsynchronousIOPipe &) = delete;

  // With the threaded reader and writer these do nothing.
  virtual void pollInput() {}
  virtual void flushOutput() {}
  // Makes the reader, the writer and both threads and starts the threads.
  virtual bool initialize();
  // Waits for the input-ready event and, as its last waiter, resets it.
  virtual void waitForInput();
  // The same for at most the limit; false on time-out.
  bool waitForInput(std::chrono::milliseconds limit);
  virtual void appendSystemErrorText(std::string &text);
  // The package operations; a failure is reported (46002, 46003) and gives
  // false. A package whose data is over its limit is skipped and refused
  // (46010): the read gives false with skipped set. The first failed write
  // ends the output for good (the client is gone or out of step): nothing
  // more is written or read, and the server stops (aServer::outputLost).
  virtual bool readPackage(aTTSPackage &package, bool &skipped);
  virtual bool writePackage(const aTTSPackage &package);

  // Reads, makes and routes one packet; true when a packet was routed.
  // A failed read ends the input and reports the failure and the end (46002
  // twice, once each); unless the client closed its end, the engine ends as
  // failed.
  bool readFromPipe();
  // The reading thread's last look, once the output is lost: an input that
  // has ended meanwhile is told as readFromPipe tells it.
  void lookForEndOfInput();
  bool writeQueuedPackets();
  bool writePacket(aPacket *packet);
  // After a failed write: the output is lost and nothing more is read.
  void endOutputAfterFailure();
  // On the writing thread, after an allocation failed: the output is ended
  // after the host has said so (aPipeHost::outOfMemory).
  void endOutputForLackOfMemory();
  void reportError();
  bool reportThreadFailure();

  anEvent &inputReadyEvent() { return inputReadyField; }
  anEvent &outputReadyEvent() { return outputReadyField; }
  aPipeHost &host() { return hostField; }
  // True once destruction has begun: reads are then woken on purpose.
  bool isStopping() const { return stoppingField.load(); }
  // Wakes the reading thread out of its read and ends it; nothing more is
  // read. Destruction does it too.
  void stopReading();
  bool readingStopped() const { return readingStoppedField.load(); }
  // An EXIT was read: the reading thread reads no further. What came
  // before it is carried out by the server loop, EXIT last.
  bool exitRead() const { return exitReadField.load(); }

  // How long the client has not taken output that waits for it; 0 while
  // nothing waits.
  std::chrono::milliseconds outputWaitingFor() const;
  // Gives up a client that takes no output: one message (46004), and the
  // write in progress and every later one fail at once, without messages.
  void giveUpOutput();
  bool outputGivenUp() const { return outputGivenUpField.load(); }

  // The output wait limit unless a server says otherwise: how long the
  // client may take no output before it is given up.
  static constexpr int drainMilliseconds = 20000;

private:
  void stopWritingThread();
  void closeStreams();
  // The failed read (if any) and the end of input, told once.
  void tellEndOfInput();

  aPipeHost &hostField;
  std::atomic<bool> stoppingField{false};
  std::atomic<bool> readingStoppedField{false};
  std::atomic<bool> exitReadField{false};
  std::atomic<bool> outputGivenUpField{false};
  // The reading thread's own: the text of the last failed read (empty: not
  // a standard exception), and whether the end of input was told.
  std::optional<std::string> readFailureField;
  bool endOfInputToldField = false;
  anEvent inputReadyField;
  anEvent outputReadyField;
  aWakeUpSignal readWakeUpField;
  aWakeUpSignal writeWakeUpField;
  std::unique_ptr<aTTSPacketFileReader> readerField;
  std::unique_ptr<aTTSPacketFileWriter> writerField;
  std::unique_ptr<aPipeReadingThread> readingThreadField;
  std::unique_ptr<aPipeWritingThread> writingThreadField;
  FILE *inputField;
  FILE *outputField;
};
