#pragma once
// An input stream over a data file opened the one way data files are
// opened (OpenDataFileDescriptor): for readers that parse with the stream
// operations. A pipe, a folder or a device is refused on construction
// (15106, naming the file) and never waited on; a file that cannot be
// opened leaves the stream failed, with errno kept for the reader's own
// message. And an output stream for the files a module writes when its
// set-up line names one, which never waits on what is there either.

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

#include "cppbase/astring.h"
#include "cppbase/data_file.h"

class aModuleOutputFile;

// Reads a descriptor through a buffer of its own, seeking with lseek.
class aDataFileBuffer : public std::streambuf {
public:
  aDataFileBuffer() = default;
  ~aDataFileBuffer() override;
  aDataFileBuffer(const aDataFileBuffer &) = delete;
  aDataFileBuffer &operator=(const aDataFileBuffer &) = delete;

  // Takes Descriptor (closed with the buffer); false for a negative one.
  // Size, the file's size when known, keeps the buffer no larger than the
  // file: fresh memory for each small file would cost more than reading it.
  bool attach(int Descriptor, std::uint64_t Size = bufferBytes);
  // Closes the descriptor; false when there was none or the close failed.
  bool close();
  bool isOpen() const { return descriptorField >= 0; }

protected:
  int_type underflow() override;
  int_type pbackfail(int_type Character) override;
  pos_type seekoff(off_type Offset, std::ios_base::seekdir Direction, std::ios_base::openmode Which) override;
  pos_type seekpos(pos_type Position, std::ios_base::openmode Which) override;

private:
  static constexpr std::size_t bufferBytes = 65536, leastBufferBytes = 4096;
  int descriptorField = -1;
  std::size_t capacityField = 0;
  // On the heap: a reader's stack that cannot grow under an address-space
  // limit kills it, where a failed allocation is a message.
  std::unique_ptr<char[]> bufferField;
};

class aDataFileStream : public std::istream {
public:
  aDataFileStream() : std::istream(&bufferField) {}
  explicit aDataFileStream(const aString &Path, std::uint64_t MaximumSize = unboundedDataFileSize);
  aDataFileStream(const aDataFileStream &) = delete;
  aDataFileStream &operator=(const aDataFileStream &) = delete;

  // Opens Path as the constructor does; the stream's state is cleared first.
  void open(const aString &Path, std::uint64_t MaximumSize = unboundedDataFileSize);
  bool is_open() const { return bufferField.isOpen(); }
  // Sets failbit when the close fails or nothing was open.
  void close();
  // The file's size when it was opened.
  std::uint64_t fileSize() const { return sizeField; }

private:
  aDataFileBuffer bufferField;
  std::uint64_t sizeField = 0;
};

// Writes a descriptor through a buffer of its own; a write that would wait
// fails instead.
class aDataOutputBuffer : public std::streambuf {
public:
  aDataOutputBuffer() = default;
  ~aDataOutputBuffer() override;
  aDataOutputBuffer(const aDataOutputBuffer &) = delete;
  aDataOutputBuffer &operator=(const aDataOutputBuffer &) = delete;

  bool attach(int Descriptor);
  // Writes what is buffered and closes; false when either failed.
  bool close();
  bool isOpen() const { return descriptorField >= 0; }

protected:
  int_type overflow(int_type Character) override;
  int sync() override;

private:
  bool writeBuffered();

  int descriptorField = -1;
  std::array<char, 16384> bufferField{};
};

// The output file a module's option names, created when missing, emptied
// or appended to. Opened without waiting and never waiting on a write; only
// a regular file that is none of the engine's own standard streams and no
// file the engine keeps (FileTheEngineKeeps) is written: anything else is
// refused before it is emptied, with 15111 saying why into Refusals (when
// given) and errno ESPIPE for a pipe, ENODEV for a device, EISDIR for a
// folder, EPERM for the rest. errno tells why, for the module's own message.
class aDataOutputStream : public std::ostream {
public:
  enum aMode { truncate, append };
  aDataOutputStream(const aString &Path, aMode Mode, aMessageList *Refusals = nullptr);
  // On the file a module's set-up kept (aModuleOutputFile::writeDescriptor).
  aDataOutputStream(aModuleOutputFile &File, aMode Mode, aMessageList *Refusals = nullptr);
  aDataOutputStream(const aDataOutputStream &) = delete;
  aDataOutputStream &operator=(const aDataOutputStream &) = delete;
  ~aDataOutputStream() override;

  bool is_open() const { return bufferField.isOpen(); }
  // Sets failbit when the last writes or the close fail, or nothing was open.
  void close();

private:
  aDataOutputBuffer bufferField;
};

// Opens Path for writing as aDataOutputStream does, for a writer that keeps
// the descriptor itself: the descriptor, or -1 with errno kept (ENOENT for
// an empty Path).
int OpenDataOutputDescriptor(const aString &Path, aDataOutputStream::aMode Mode, aMessageList *Refusals = nullptr);

// The output file at Descriptor emptied for Mode truncate (left as it is
// for append): Descriptor, or -1 with errno kept once it is closed.
int EmptiedForMode(int Descriptor, aDataOutputStream::aMode Mode);
