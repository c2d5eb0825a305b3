/*
 * Gives package reading and writing a common form over file descriptors, C++ streams and a block
 * of memory. Each read or write succeeds only when the full length went through, and readers also
 * report how many bytes came, so a caller can keep a partial result.
 */
#include "chanpack/package_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <unistd.h>

bool aDescriptorPackageReader::read(void* buffer, std::size_t length, std::size_t& countRead) {
  countRead = 0;
  auto* at = static_cast<char*>(buffer);
  while (countRead < length) {
    const ssize_t got = ::read(descriptorField, at + countRead, length - countRead);
    // A signal that interrupts the call before any byte has come is no failure, so the read is
    // repeated.
    if (got < 0 && errno == EINTR) continue;
    // Zero means the end of the input; countRead still holds what came earlier.
    if (got <= 0) return false;
    countRead += static_cast<std::size_t>(got);
  }
  return true;
}

bool aDescriptorPackageWriter::write(const void* buffer, std::size_t length) {
  std::size_t written = 0;
  const auto* at = static_cast<const char*>(buffer);
  while (written < length) {
    const ssize_t put = ::write(descriptorField, at + written, length - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    written += static_cast<std::size_t>(put);
  }
  return true;
}

bool aStreamPackageReader::read(void* buffer, std::size_t length, std::size_t& countRead) {
  streamField.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
  countRead = static_cast<std::size_t>(streamField.gcount());
  return countRead == length;
}

bool aStreamPackageWriter::write(const void* buffer, std::size_t length) {
  streamField.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(length));
  return static_cast<bool>(streamField);
}

bool aMemoryPackageReader::read(void* buffer, std::size_t length, std::size_t& countRead) {
  // The position advances by no more than what remains, so once it starts within the block this
  // subtraction cannot wrap.
  countRead = std::min(length, sizeField - positionField);
  if (countRead > 0) std::memcpy(buffer, bytesField + positionField, countRead);
  positionField += countRead;
  return countRead == length;
}
