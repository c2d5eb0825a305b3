#pragma once
// The readers of the front end take paths: each input becomes the whole
// content of one in-memory file of the process, named by its descriptor.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

inline std::string FuzzFile(const uint8_t* data, size_t size) {
  static const int fd = ::memfd_create("fslmlfe-fuzz", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (::ftruncate(fd, 0) == 0 && size > 0 && ::pwrite(fd, data, size, 0) < 0) return std::string();
  return path;
}
