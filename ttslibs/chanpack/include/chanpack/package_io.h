#ifndef CHANPACK_PACKAGE_IO_H
#define CHANPACK_PACKAGE_IO_H

// Byte sources and sinks that packages are read from and written to. Each
// carries the lock under which one whole package is read or written, so the
// packages of several threads never interleave on one stream. The pipe's
// reader and writer derive from these; the descriptor forms serve it as they
// are, the stream and memory forms serve files, tests and tools.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <mutex>

class aPackageReader {
 public:
  virtual ~aPackageReader() = default;
  // Reads up to length bytes; true only when all length bytes arrived.
  // countRead receives the number of bytes actually read.
  virtual bool read(void* buffer, std::size_t length, std::size_t& countRead) = 0;
  std::mutex& lock() { return lockField; }

 private:
  std::mutex lockField;
};

class aPackageWriter {
 public:
  virtual ~aPackageWriter() = default;
  // Writes all length bytes; false on any failure.
  virtual bool write(const void* buffer, std::size_t length) = 0;
  std::mutex& lock() { return lockField; }

 private:
  std::mutex lockField;
};

// Over a file descriptor; retries interrupted and partial transfers.
class aDescriptorPackageReader : public aPackageReader {
 public:
  explicit aDescriptorPackageReader(int descriptor) : descriptorField(descriptor) {}
  bool read(void* buffer, std::size_t length, std::size_t& countRead) override;
  int descriptor() const { return descriptorField; }

 private:
  int descriptorField;
};

class aDescriptorPackageWriter : public aPackageWriter {
 public:
  explicit aDescriptorPackageWriter(int descriptor) : descriptorField(descriptor) {}
  bool write(const void* buffer, std::size_t length) override;
  int descriptor() const { return descriptorField; }

 private:
  int descriptorField;
};

// Over a standard stream opened in binary mode.
class aStreamPackageReader : public aPackageReader {
 public:
  explicit aStreamPackageReader(std::istream& stream) : streamField(stream) {}
  bool read(void* buffer, std::size_t length, std::size_t& countRead) override;

 private:
  std::istream& streamField;
};

class aStreamPackageWriter : public aPackageWriter {
 public:
  explicit aStreamPackageWriter(std::ostream& stream) : streamField(stream) {}
  bool write(const void* buffer, std::size_t length) override;

 private:
  std::ostream& streamField;
};

// Over bytes in memory (not copied; they must outlive the reader).
class aMemoryPackageReader : public aPackageReader {
 public:
  aMemoryPackageReader(const void* bytes, std::size_t size)
      : bytesField(static_cast<const uint8_t*>(bytes)), sizeField(size) {}
  bool read(void* buffer, std::size_t length, std::size_t& countRead) override;
  std::size_t position() const { return positionField; }

 private:
  const uint8_t* bytesField;
  std::size_t sizeField;
  std::size_t positionField = 0;
};

#endif
