// Helpers shared by the finite-state class library's tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/message_handler.h"

// Keeps every message handed to it.
class aKeepingHandler : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return highest; }
  void handleMessage(const aMessage &message) override {
    messages.push_back(message);
    if (message.severity() > highest) highest = message.severity();
  }
  // The message numbers in order, blank-separated.
  std::string numbers() const {
    std::string text;
    for (const aMessage &m : messages) text += (text.empty() ? "" : " ") + m.messageNumberImage();
    return text;
  }
  std::vector<aMessage> messages;
  aMessageSeverity highest = informationSeverity;
};

// The number of the anException that Action throws, 0 when it throws none.
inline unsigned ThrownNumber(const std::function<void()> &Action, aMessage *Message = nullptr) {
  try {
    Action();
  } catch (const anException &e) {
    if (Message) *Message = e.message();
    return e.message().messageNumber();
  }
  return 0;
}

// A folder of its own under the temporary folder, removed with its files.
class aScratchFolder {
public:
  aScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovfsl-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    path = ::mkdtemp(name.data());
  }
  ~aScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  // Writes Bytes to a file of the folder and returns its path.
  std::string write(const std::string &Name, const std::string &Bytes) const {
    const std::string file = path + "/" + Name;
    std::ofstream(file, std::ios::binary) << Bytes;
    return file;
  }
  std::string path;
};

// What Action writes to the standard error stream.
inline std::string CapturedErrorOutput(const std::function<void()> &Action) {
  std::ostringstream captured;
  std::streambuf *saved = std::cerr.rdbuf(captured.rdbuf());
  try {
    Action();
  } catch (...) {
    std::cerr.rdbuf(saved);
    throw;
  }
  std::cerr.rdbuf(saved);
  return captured.str();
}
