#include "server/pipe.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <exception>
#include <new>
#include <stdexcept>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "chanpack/package.h"
#include "chanpack/package_layout.h"
#include "chanpack/packet_factory.h"
#include "cppbase/exception.h"
#include "oslayer/process.h"
#include "server/packet_queue.h"

namespace {

// A write that failed for another reason than a client gone (out of memory,
// say) leaves a client waiting for the rest of its speech while the engine
// waits for its input to end: the output is ended, /dev/null put in its
// place, so that the client sees the end and stops the engine.
void EndOutput(aTTSPacketFileWriter &writer) {
  const int descriptor = writer.descriptor();
  writer.close();
  if (descriptor <= 0)
    return;
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0)
    return;
  ::dup2(null, descriptor);
  ::close(null);
}

void ReportReadFailure(aPipeHost &server, const char *what) {
  server.report(aMessage(46002, fatalErrorSeverity, "An exception caught on reading from a pipe:%(1)", TTS_HERE, what));
}

} // namespace

bool aTTSPacketFileReader::read(void *buffer, size_t length, size_t &countRead) {
  countRead = 0;
  if (!readableDescriptor() || buffer == nullptr || length == 0)
    return false;
  auto *at = static_cast<char *>(buffer);
  while (countRead < length) {
    if (bufferedStartField < bufferedEndField) {
      const size_t step = std::min(length - countRead, bufferedEndField - bufferedStartField);
      std::memcpy(at + countRead, bufferedField.get() + bufferedStartField, step);
      bufferedStartField += step;
      countRead += step;
      continue;
    }
    // Large data goes straight to its place; short pieces through the buffer.
    if (length - countRead < bufferSize) {
      if (!fillBuffer())
        return false;
      continue;
    }
    const ssize_t got = InterruptibleRead(descriptorField, at + countRead, length - countRead, wakeUpField);
    if (got <= 0) {
      closedField = closedField || got == 0;
      failedField = true;
      return false;
    }
    countRead += static_cast<size_t>(got);
  }
  return true;
}

bool aTTSPacketFileReader::fillBuffer() {
  const ssize_t got = InterruptibleRead(descriptorField, bufferedField.get(), bufferSize, wakeUpField);
  if (got <= 0) {
    closedField = closedField || got == 0;
    failedField = true;
    return false;
  }
  bufferedStartField = 0;
  bufferedEndField = static_cast<size_t>(got);
  return true;
}

bool aTTSPacketFileReader::dropUntilEnd() {
  bufferedStartField = bufferedEndField = 0;
  // Bounded: a client that keeps writing has not ended its input.
  for (int reads = 0; reads < 64 && !closedField && readableDescriptor(); ++reads) {
    pollfd entry{descriptorField, POLLIN, 0};
    if (::poll(&entry, 1, 0) != 1)
      break;
    const ssize_t got = ::read(descriptorField, bufferedField.get(), bufferSize);
    closedField = got == 0;
    if (got < 0 && errno != EINTR)
      break;
  }
  return closedField;
}

bool aTTSPacketFileReader::holdsWholePackage() {
  for (bool toppedUp = false;; toppedUp = true) {
    const size_t held = bufferedEndField - bufferedStartField;
    const auto *at = reinterpret_cast<const uint8_t *>(bufferedField.get() + bufferedStartField);
    if (held >= packageHeaderSize) {
      aPackageHeader header;
      std::memcpy(&header, at, sizeof header);
      bool swapped = false;
      // Only packages in this machine's order are measured; another ends the run.
      if (!checkPackageHeader(header, swapped) || swapped)
        return false;
      const size_t body = packageBodySize(header.type);
      if (body == 0)
        return false;
      if (held >= packageHeaderSize + body &&
          held - packageHeaderSize - body >= packageDataSize(header.type, at + packageHeaderSize))
        return true;
    }
    if (toppedUp || !readableDescriptor() || held == bufferSize)
      return false;
    pollfd entry{descriptorField, POLLIN, 0};
    if (::poll(&entry, 1, 0) != 1 || (entry.revents & POLLIN) == 0)
      return false;
    std::memmove(bufferedField.get(), bufferedField.get() + bufferedStartField, held);
    bufferedStartField = 0;
    bufferedEndField = held;
    const ssize_t got = ::read(descriptorField, bufferedField.get() + held, bufferSize - held);
    // An end or a failure is met again by the next read, which tells it.
    if (got <= 0)
      return false;
    bufferedEndField += static_cast<size_t>(got);
  }
}

bool aTTSPacketFileReader::awaitInput() {
  if (bufferedStartField < bufferedEndField)
    return true;
  return readableDescriptor() && fillBuffer();
}

bool aTTSPacketFileWriter::write(const void *buffer, size_t length) {
  if (descriptorField <= 0 || buffer == nullptr || length == 0)
    return false;
  const auto *at = static_cast<const char *>(buffer);
  size_t written = 0;
  bool whole = true;
  while (written < length) {
    // The clock of the client's pace starts again with every byte it took.
    waitingSinceField.store(std::chrono::steady_clock::now().time_since_epoch().count());
    ssize_t put = pipeWriterField >= 0
                      ? InterruptibleNonBlockingWrite(pipeWriterField, at + written, length - written, wakeUpField)
                      : InterruptibleWrite(descriptorField, at + written, length - written, wakeUpField);
    if (put <= 0) {
      whole = false;
      break;
    }
    written += static_cast<size_t>(put);
  }
  waitingSinceField.store(0);
  return whole;
}

std::chrono::milliseconds aTTSPacketFileWriter::waitingFor() const {
  const int64_t since = waitingSinceField.load();
  if (since == 0)
    return std::chrono::milliseconds(0);
  const std::chrono::steady_clock::duration waited =
      std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(since);
  return std::chrono::duration_cast<std::chrono::milliseconds>(waited);
}

void aTTSPacketFileWriter::close() {
  descriptorField = -1;
  if (pipeWriterField >= 0)
    ::close(pipeWriterField);
  pipeWriterField = -1;
}

anAsynchronousIOPipe::anAsynchronousIOPipe(aPipeHost &host, FILE *input, FILE *output)
    : hostField(host), inputField(input != nullptr ? input : stdin),
      outputField(output != nullptr ? output : stdout) {
  IgnoreBrokenPipeSignal();
}

anAsynchronousIOPipe::~anAsynchronousIOPipe() {
  stoppingField = true;
  stopReading();
  inputReadyField.set();
  stopWritingThread();
  // What was queued after the writing thread's last pass.
  if (writerField)
    writeQueuedPackets();
  closeStreams();
  readerField.reset();
  writerField.reset();
}

void anAsynchronousIOPipe::stopReading() {
  readingStoppedField = true;
  readWakeUpField.signal();
  readingThreadField.reset();
}

void anAsynchronousIOPipe::stopWritingThread() {
  if (!writingThreadField)
    return;
  outputReadyField.set();
  // A client that reads slowly is waited for; one that takes nothing is not.
  const std::chrono::milliseconds limit = hostField.outputWaitLimit();
  for (;;) {
    const std::chrono::milliseconds waiting = outputWaitingFor();
    if (waiting >= limit) {
      giveUpOutput();
      break;
    }
    if (writingThreadField->waitForThreadEnd(limit - waiting))
      break;
  }
  writingThreadField.reset();
}

std::chrono::milliseconds anAsynchronousIOPipe::outputWaitingFor() const {
  return writerField ? writerField->waitingFor() : std::chrono::milliseconds(0);
}

void anAsynchronousIOPipe::giveUpOutput() {
  if (outputGivenUpField.exchange(true))
    return;
  hostField.report(aMessage(46004, warningSeverity,
                              "anAsynchronousIOPipe: the client took no output for %(1) ms; output still "
                              "queued is dropped.",
                              TTS_HERE, std::to_string(hostField.outputWaitLimit().count())));
  // Reported first: the write this wake-up fails adds no message.
  writeWakeUpField.signal();
}

void anAsynchronousIOPipe::closeStreams() {
  if (readerField)
    readerField->close();
  if (writerField)
    writerField->close();
  if (inputField != nullptr && inputField != stdin)
    std::fclose(inputField);
  if (outputField != nullptr && outputField != stdout && outputField != stderr)
    std::fclose(outputField);
  inputField = nullptr;
  outputField = nullptr;
}

bool anAsynchronousIOPipe::initialize() {
  int inputDescriptor = fileno(inputField);
  if (inputDescriptor < 0 || !readWakeUpField.isValid()) {
    reportError();
    return false;
  }
  readerField = std::make_unique<aTTSPacketFileReader>(inputDescriptor, &readWakeUpField);
  readingThreadField = std::make_unique<aPipeReadingThread>(*this);
  if (!readingThreadField->start(true))
    return reportThreadFailure();
  int outputDescriptor = fileno(outputField);
  if (outputDescriptor < 0 || !writeWakeUpField.isValid()) {
    reportError();
    return false;
  }
  writerField = std::make_unique<aTTSPacketFileWriter>(outputDescriptor, &writeWakeUpField);
  writingThreadField = std::make_unique<aPipeWritingThread>(*this);
  return writingThreadField->start(true) || reportThreadFailure();
}

// A thread's stack is mapped memory: under an address-space limit the
// engine runs out of it here first.
bool anAsynchronousIOPipe::reportThreadFailure() {
  const int reason = errno;
  hostField.report(aMessage(46015, fatalErrorSeverity,
                            "anAsynchronousIOPipe: a thread could not be started, out of memory or of threads: %(1)",
                            TTS_HERE, SystemErrorText(reason)));
  return false;
}

void anAsynchronousIOPipe::waitForInput() { inputReadyField.wait(true); }

bool anAsynchronousIOPipe::waitForInput(std::chrono::milliseconds limit) { return inputReadyField.waitFor(true, limit); }

void anAsynchronousIOPipe::appendSystemErrorText(std::string &text) { text += SystemErrorText(LastErrorCode()); }

void anAsynchronousIOPipe::reportError() {
  std::string text;
  appendSystemErrorText(text);
  hostField.report(aMessage(46001, errorSeverity, "anAsynchronousIOPipe: %(1). ", TTS_HERE, text));
}

bool anAsynchronousIOPipe::readPackage(aTTSPackage &package, bool &skipped) {
  skipped = false;
  readFailureField.reset();
  try {
    // A clean end of input is no failure to unwind from; its report stays
    // that of a header that could not be read.
    if (!readerField->awaitInput()) {
      readFailureField = aPackageHeaderReadError().what();
      return false;
    }
    return package.readFrom(*readerField);
  } catch (const std::bad_alloc &) {
    throw; // not a stream out of step: the reading thread ends the output
  } catch (const anOversizePackageError &failure) {
    // Its length came with it: the next package is read as usual.
    skipped = true;
    hostField.report(aMessage(46010, errorSeverity,
                                "anAsynchronousIOPipe :: readFromPipe: %(1)refused: its data of %(2) bytes is over "
                                "the limit of %(3) bytes; skipped",
                                TTS_HERE, describePackage(package.header()), std::to_string(failure.length()),
                                std::to_string(failure.limit())));
  } catch (const std::exception &failure) {
    // A body or data the reader gave whole, but with no room to hold it, is
    // memory run out, not a stream out of step.
    const auto *packageFailure = dynamic_cast<const aPackageError *>(&failure);
    if (packageFailure != nullptr && (packageFailure->code() == 57104 || packageFailure->code() == 57105) &&
        !readerField->readFailed())
      throw std::bad_alloc();
    readFailureField = failure.what();
  } catch (...) {
    readFailureField = std::string(); // no text: 46003
  }
  return false;
}

void anAsynchronousIOPipe::tellEndOfInput() {
  // Told once, whole: the failed read and the end.
  if (endOfInputToldField)
    return;
  endOfInputToldField = true;
  if (!readerField->inputClosed())
    hostField.recordFault(); // a stream out of step or a failed read
  if (readFailureField && !readFailureField->empty())
    ReportReadFailure(hostField, readFailureField->c_str());
  else if (readFailureField)
    hostField.report(aMessage(46003, fatalErrorSeverity, "An exception caught on reading from a pipe", TTS_HERE));
  hostField.report(
      aMessage(46002, fatalErrorSeverity, "anAsynchronousIOPipe :: readFromPipe failed. Exiting...", TTS_HERE));
}

void anAsynchronousIOPipe::lookForEndOfInput() {
  // A client gone from its output may have closed its input as well; the
  // engine no longer reads, but that end is told as any other. What the
  // client sent before it is not served.
  if (endOfInputToldField || !hostField.isOutputLost() || !readerField->dropUntilEnd())
    return;
  readFailureField = aPackageHeaderReadError().what();
  hostField.endInput();
  tellEndOfInput();
}

bool anAsynchronousIOPipe::writePackage(const aTTSPackage &package) {
  if (hostField.isOutputLost())
    return false;
  // Once the writer was woken for a client that takes nothing (46004), every
  // write fails at once; one message says so, not one per package. Looked at
  // after the failure: the wake-up may have ended this very write.
  try {
    return package.writeTo(*writerField);
  } catch (const std::bad_alloc &) {
    endOutputForLackOfMemory();
    return false;
  } catch (const std::exception &failure) {
    if (!outputGivenUpField.load()) {
      hostField.report(aMessage(46002, fatalErrorSeverity, "An exception caught on writing to a pipe:%(1)",
                                  TTS_HERE, failure.what()));
      EndOutput(*writerField);
    }
  } catch (...) {
    if (!outputGivenUpField.load()) {
      hostField.report(aMessage(46003, fatalErrorSeverity, "An exception caught on writing to a pipe", TTS_HERE));
      EndOutput(*writerField);
    }
  }
  endOutputAfterFailure();
  return false;
}

void anAsynchronousIOPipe::endOutputForLackOfMemory() {
  // Said before the end, which the client may meet at once.
  hostField.outOfMemory();
  // The writing thread's own: the writer is closed on the thread that uses it.
  if (writerField)
    EndOutput(*writerField);
}

void anAsynchronousIOPipe::endOutputAfterFailure() {
  // A package cut short leaves the stream out of step, and a closed pipe
  // takes nothing more: the client is gone. Nothing more is read either;
  // the reading thread then only looks whether the input has ended too
  // (lookForEndOfInput), so the output is lost before reading stops.
  hostField.outputLost();
  readingStoppedField = true;
  readWakeUpField.signal();
  inputReadyField.set();
}

bool anAsynchronousIOPipe::readFromPipe() {
  aTTSPackage package;
  bool skipped = false;
  if (!readPackage(package, skipped)) {
    hostField.endReadRun();
    if (skipped)
      return false;
    hostField.endInput();
    // Woken on purpose: nothing to report, unless the input had ended
    // first (a lost output may stop the reading just after).
    if (!readingStopped() || readerField->inputClosed())
      tellEndOfInput();
    return false;
  }
  std::unique_ptr<aPacket> packet = createPacketFromPackage(package);
  if (!packet) {
    hostField.endReadRun();
    // No packet for a request the client may send: memory has run out, and
    // the request is not to be called a stranger and lost.
    if (IsClientRequestType(package.header().type))
      throw std::bad_alloc();
    hostField.report(aMessage(46005, errorSeverity,
                                "anAsynchronousIOPipe :: readFromPipe: %(1)is not a request a client sends; dropped",
                                TTS_HERE, describePackage(package.header())));
    return false;
  }
  bool exitRead = false;
  if (!hostField.routeRequest(packet.get(), exitRead, readerField->holdsWholePackage()))
    return false;
  packet.release();
  // Nothing after an EXIT is read.
  if (exitRead)
    exitReadField = true;
  return true;
}

bool anAsynchronousIOPipe::writeQueuedPackets() {
  aThreadSafeDoubleEndedContainer &queue = hostField.outputQueue();
  for (size_t n = queue.size(); n > 0; --n) {
    aPacket *packet = nullptr;
    if (!queue.popFront(packet))
      break;
    std::unique_ptr<aPacket> held(packet);
    writePacket(packet);
    held.reset();
    hostField.outputTaken();
  }
  return true;
}

bool anAsynchronousIOPipe::writePacket(aPacket *packet) {
  if (hostField.isOutputLost())
    return false; // dropped unpackaged: nobody takes it
  std::vector<aTTSPackage> packages;
  try {
    packages = packet->package();
  } catch (const std::bad_alloc &) {
    // Not a packet that cannot be packaged but memory that has run out: the
    // client may wait for exactly this packet (an OPEN's reply).
    endOutputForLackOfMemory();
    return false;
  } catch (const anException &failure) {
    hostField.report(failure.message());
    return false;
  } catch (const std::exception &failure) {
    // Not left to end the writing thread: all later output would wait forever.
    hostField.report(aMessage(46002, fatalErrorSeverity, "An exception caught on writing to a pipe:%(1)", TTS_HERE,
                                failure.what()));
    return false;
  }
  if (packages.empty())
    return false;
  for (const aTTSPackage &package : packages)
    writePackage(package);
  return true;
}
