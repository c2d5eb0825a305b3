#pragma once
// A regular file mapped read-only for as long as the object lives: large
// data read in place, its pages coming from the file cache as they are used.

#include <cstddef>
#include <cstdint>
#include <string>

class aReadOnlyMapping {
 public:
  aReadOnlyMapping() = default;
  ~aReadOnlyMapping();
  aReadOnlyMapping(const aReadOnlyMapping&) = delete;
  aReadOnlyMapping& operator=(const aReadOnlyMapping&) = delete;

  // False when the file cannot be opened or mapped (an empty file cannot);
  // a pipe, a folder or a device is refused (15106) without waiting on it.
  // A reader of every byte (a check of the whole file) asks for all its
  // pages at once.
  bool open(const std::string& fileName, bool readWhole = false);
  const uint8_t* data() const { return static_cast<const uint8_t*>(viewField); }
  std::size_t size() const { return sizeField; }
  // The file's last change when it was mapped (nanoseconds since the epoch).
  int64_t modified() const { return modifiedField; }
  // Why the last open failed: the system error code, 0 for an empty file.
  int error() const { return errorField; }

 private:
  const void* viewField = nullptr;
  std::size_t sizeField = 0;
  int64_t modifiedField = 0;
  int errorField = 0;
};
