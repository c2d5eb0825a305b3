#pragma once
// A regular file held read-only for as long as the object lives: a copy of
// its bytes of the process's own, which nothing done to the file on disk
// afterwards (a cut, a rewrite, a replacement) reaches.

#include <cstddef>
#include <cstdint>
#include <string>

class aReadOnlyMapping {
 public:
  aReadOnlyMapping() = default;
  ~aReadOnlyMapping();
  aReadOnlyMapping(const aReadOnlyMapping&) = delete;
  aReadOnlyMapping& operator=(const aReadOnlyMapping&) = delete;

  // False when the file cannot be opened or read (an empty file holds
  // nothing); a pipe, a folder or a device is refused (15106) without
  // waiting on it.
  bool open(const std::string& fileName);
  const uint8_t* data() const { return static_cast<const uint8_t*>(viewField); }
  std::size_t size() const { return sizeField; }
  // The file's last change when it was read (nanoseconds since the epoch).
  int64_t modified() const { return modifiedField; }
  // Why the last open failed: the system error code, 0 for an empty file.
  int error() const { return errorField; }

 private:
  const void* viewField = nullptr;
  std::size_t sizeField = 0;
  int64_t modifiedField = 0;
  int errorField = 0;
};
