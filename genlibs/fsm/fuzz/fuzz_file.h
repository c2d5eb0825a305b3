// The fuzz targets hand their bytes to the loaders as a file of their own.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// The path of a file holding exactly the bytes, or empty when it cannot be written.
inline std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
  static const std::string folder = "/tmp/";
  const std::string path = folder + name + "_" + std::to_string(getpid()) + ".fsm";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return std::string();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  return path;
}
