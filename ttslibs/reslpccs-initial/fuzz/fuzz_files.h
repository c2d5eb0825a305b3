// Inventory files for the fuzz targets. Mapped images are shared by name
// and live until the process ends, so every input gets a file name of its
// own; the name is unlinked once the image is made.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

class aFuzzFile {
 public:
  aFuzzFile(const char* Kind, const void* Head, size_t HeadSize, const uint8_t* Data, size_t Size) {
    static unsigned counter = 0;
    path = "/tmp/reslpccs-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + Kind;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(Head), static_cast<std::streamsize>(HeadSize));
    out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  }
  ~aFuzzFile() { unlink(path.c_str()); }
  aFuzzFile(const aFuzzFile&) = delete;
  aFuzzFile& operator=(const aFuzzFile&) = delete;

  std::string path;
};
