// Helpers for the tests of paths, options, mapped files and shared resources.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "cppbase/message_handler.h"
#include "cppbase/message_list.h"

// A message sink that keeps a copy of each message, formatted as the
// engine would print it.
class aCollectingSink : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return highest; }
  void handleMessage(const aMessage &message) override {
    messages.push_back(message);
    // Unwrapped, and without the alignment mark that printing removes.
    std::string text = formatter.formatMessage(message, false);
    std::erase(text, '\x1F');
    texts.push_back(text);
    if (message.severity() > highest) highest = message.severity();
  }
  // The message numbers in order, blank-separated.
  std::string numbers() const {
    std::string text;
    for (const aMessage &m : messages) {
      if (!text.empty()) text += ' ';
      text += m.messageNumberImage();
    }
    return text;
  }
  void clear() {
    messages.clear();
    texts.clear();
    highest = informationSeverity;
  }

  std::vector<aMessage> messages;
  std::vector<std::string> texts; // final texts, unwrapped
  aMessageSeverity highest = informationSeverity;

private:
  aMessageList formatter{true};
};

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class aScratchFolder {
public:
  aScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "foundation-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    path = ::mkdtemp(name.data());
  }
  ~aScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  // Writes a file (folders made as needed) and gives its path.
  std::string write(const std::string &relative, const std::string &bytes) const {
    std::filesystem::path file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

  std::filesystem::path path;
};

// Every free descriptor taken (under a soft limit lowered to a few above
// those open), so that an open fails with EMFILE as in a process out of
// descriptors; given back, with the limit, when the object goes.
class aDescriptorShortage {
public:
  aDescriptorShortage() {
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 4096);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  }
  ~aDescriptorShortage() {
    for (int fd : taken) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
  }
  aDescriptorShortage(const aDescriptorShortage &) = delete;
  aDescriptorShortage &operator=(const aDescriptorShortage &) = delete;

private:
  rlimit saved{};
  std::vector<int> taken;
};

// Runs Run in a thread of its own, waited on for a bounded time: a call that
// waits on the pipe (or file) at Path fails here, by name, and a reader and
// a writer opened on it then let the call go on. Nothing when it waited.
template <class aRun>
std::optional<std::invoke_result_t<aRun>> WithinBoundedTime(const std::string &Path, const std::string &What, aRun Run) {
  auto done = std::async(std::launch::async, Run);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return done.get();
  ADD_FAILURE() << What << ": waits on " << Path;
  const int reader = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int writer = ::open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  done.wait();
  if (writer >= 0) ::close(writer);
  if (reader >= 0) ::close(reader);
  return std::nullopt;
}
