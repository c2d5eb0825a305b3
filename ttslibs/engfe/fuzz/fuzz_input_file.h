// The tagger's readers take a path: each fuzz input is written to a file
// of this process, in memory when the system has a memory file system, and
// removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"

struct aFuzzInputFile {
  explicit aFuzzInputFile(const char *Label) {
    std::error_code error;
    std::filesystem::path folder = "/dev/shm";
    if (!std::filesystem::is_directory(folder, error)) folder = std::filesystem::temp_directory_path();
    path = (folder / (std::string(Label) + "-fuzz-" + std::to_string(getpid()))).string();
  }
  ~aFuzzInputFile() {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  void write(const uint8_t *Data, size_t Size) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(Data),
                                                                  static_cast<std::streamsize>(Size));
  }
  std::string path;
};

// Every message the reader issued or threw must format.
inline void FormatAll(aMessageList &Messages) {
  Messages.forEachMessage(true, [](const aMessage &, const std::string &) { return true; });
}

// Runs Read on the input's file; a numbered exception is a sound answer.
template <typename aRead> int RunReader(const char *Label, const uint8_t *Data, size_t Size, aRead &&Read) {
  static aFuzzInputFile file(Label);
  file.write(Data, Size);
  aMessageList messages(true);
  try {
    Read(file.path, messages);
  } catch (const anException &e) {
    messages.formatMessage(e.message(), true);
  }
  FormatAll(messages);
  return 0;
}
