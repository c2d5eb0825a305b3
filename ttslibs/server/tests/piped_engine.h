#pragma once
// The server loop on a thread of its own over two pipes whose other ends the
// test holds, as a client process would hold them: it writes requests,
// reads its replies or leaves them, and closes either end when it likes.
// Modules registered by the test are the engine's, which a separate process
// would not have.

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <cstdint>
#include <future>
#include <optional>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include "server/server.h"
#include "tts_test_client.h"

class aPipedEngine {
public:
  // Starts the loop at once; open requests name set-up files in the folder.
  // A test that leaves its output unread sets a short output wait limit.
  explicit aPipedEngine(const std::string &folder,
                        std::optional<std::chrono::milliseconds> outputWaitLimit = std::nullopt) {
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    inputField = input[1];
    outputField = output[0];
    // Room made first, so that a test that leaves the engine no memory
    // still gets the messages it writes.
    std::string room;
    room.reserve(64 * 1024);
    messagesField.str(std::move(room));
    engineField.setMessageStream(&messagesField);
    if (outputWaitLimit)
      engineField.setOutputWaitLimit(*outputWaitLimit);
    FILE *engineInput = fdopen(input[0], "rb");
    FILE *engineOutput = fdopen(output[1], "wb");
    loopField = std::async(std::launch::async, [this, engineInput, engineOutput, folder] {
      engineField.start(engineInput, engineOutput, folder, "");
    });
  }
  ~aPipedEngine() { finish(); }
  aPipedEngine(const aPipedEngine &) = delete;
  aPipedEngine &operator=(const aPipedEngine &) = delete;

  // False once the engine no longer reads.
  bool send(const aPackageBytes &bytes) { return WriteAll(inputField, bytes); }
  void closeInput() { closeEnd(inputField); }
  void closeOutput() { closeEnd(outputField); }

  // Reads replies until the bytes read reach the count, the output ends or
  // the time is up.
  void read(size_t count, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<uint8_t> buffer(64 * 1024);
    while (outputField >= 0 && !outputEndedField && repliesField.size() < count) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd entry{outputField, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) == 0)
        return;
      const ssize_t n = ::read(outputField, buffer.data(), std::min(buffer.size(), count - repliesField.size()));
      outputEndedField = n == 0;
      if (n > 0)
        repliesField.insert(repliesField.end(), buffer.data(), buffer.data() + n);
    }
  }
  const std::vector<uint8_t> &replies() const { return repliesField; }
  // A read met the end of the output.
  bool outputEnded() const { return outputEndedField; }

  // True when the loop has returned by itself within the limit.
  bool loopEnds(std::chrono::seconds limit) { return loopField.wait_for(limit) == std::future_status::ready; }

  // Closes the input, shuts the engine down once its loop has ended and
  // gives its messages, those of the shut-down included. Reading to the
  // end, the client takes every reply meanwhile; else an engine still
  // waiting for it after 30 s is ended by closing the output too.
  std::string finish(bool readingToEnd = false) {
    if (!loopField.valid())
      return messagesField.str();
    // A loop that ended by itself is shut down before the input ends: the
    // end of an input still open is no part of what the test looks at.
    if (!loopEnds(std::chrono::seconds(0)))
      closeInput();
    std::future<void> ending = std::async(std::launch::async, [this] {
      loopField.get();
      engineField.shutDown();
    });
    if (readingToEnd)
      read(SIZE_MAX, std::chrono::seconds(60));
    else if (ending.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
      closeOutput();
    ending.get();
    closeInput();
    closeOutput();
    engineField.flushMessages();
    return messagesField.str();
  }
  aServer &engine() { return engineField; }

private:
  static void closeEnd(int &descriptor) {
    if (descriptor >= 0)
      ::close(descriptor);
    descriptor = -1;
  }

  std::ostringstream messagesField; // outlives the engine, which writes to it last
  aServer engineField;
  std::future<void> loopField;
  int inputField = -1;
  int outputField = -1;
  bool outputEndedField = false;
  std::vector<uint8_t> repliesField;
};
