// The readers under fuzzing take a path: each input is written to a file of
// this process, in memory when the system has a memory file system. The
// file is removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct anInputFile {
  explicit anInputFile(const char* stem) {
    std::error_code error;
    std::filesystem::path folder = "/dev/shm";
    if (!std::filesystem::is_directory(folder, error)) folder = std::filesystem::temp_directory_path();
    path = (folder / (stem + std::to_string(getpid()))).string();
  }
  ~anInputFile() {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  std::string path;
};

// Writes the input to the process's file named by `stem` and returns its path.
inline const std::string& WriteInput(const char* stem, const uint8_t* data, std::size_t size) {
  static const anInputFile file(stem);
  std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file.path;
}

}  // namespace
