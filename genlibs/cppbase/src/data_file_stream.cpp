/*
 * Puts standard streams on top of file descriptors, for reading and for writing. A stream opens
 * its descriptor through a function that checks the file, then hands it to its buffer, which owns
 * it from then on and closes it. Reading refills the buffer when it runs dry and seeks by moving
 * the descriptor and dropping what was buffered. Writing collects bytes until the buffer is full,
 * flushed or closed. Output files are refused when they are irregular, are the engine's own
 * standard streams, or are noted as files the engine keeps.
 */
#include "cppbase/data_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cppbase/message_list.h"
#include "cppbase/module_output_file.h"
#include "cppbase/value_image.h"

aDataFileBuffer::~aDataFileBuffer() { close(); }

// Takes over Descriptor even when it throws: if the buffer cannot be allocated, the descriptor is
// closed first. A negative one leaves the buffer closed and returns false.
bool aDataFileBuffer::attach(int Descriptor, std::uint64_t Size) {
  close();
  // One byte past the size: the read that finds the end needs no second.
  const std::size_t wanted = Size >= bufferBytes ? bufferBytes : std::max(leastBufferBytes, std::size_t(Size) + 1);
  // An earlier buffer that is large enough is used again. The capacity changes only after the
  // allocation succeeded, so it still matches the old buffer if that throws.
  if (Descriptor >= 0 && capacityField < wanted) {
    try {
      bufferField = std::make_unique_for_overwrite<char[]>(wanted);
      capacityField = wanted;
    } catch (...) {
      ::close(Descriptor);
      throw;
    }
  }
  descriptorField = Descriptor;
  // An empty get area makes the first read go through underflow.
  setg(bufferField.get(), bufferField.get(), bufferField.get());
  return Descriptor >= 0;
}

// False also means that nothing was open. The memory is kept for a later attach.
bool aDataFileBuffer::close() {
  if (descriptorField < 0) return false;
  const bool closed = ::close(descriptorField) == 0;
  descriptorField = -1;
  setg(nullptr, nullptr, nullptr);
  return closed;
}

aDataFileBuffer::int_type aDataFileBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (descriptorField < 0) return traits_type::eof();
  ssize_t got;
  do {
    got = ::read(descriptorField, bufferField.get(), capacityField);
  } while (got < 0 && errno == EINTR);
  // The end of the file and a read error look the same to the stream: both give eof.
  if (got <= 0) return traits_type::eof();
  setg(bufferField.get(), bufferField.get(), bufferField.get() + got);
  return traits_type::to_int_type(*gptr());
}

aDataFileBuffer::int_type aDataFileBuffer::pbackfail(int_type Character) {
  // Before the buffer's first byte: back one byte in the file, and the
  // buffer is read again from there. Only the byte that is there goes back.
  if (descriptorField < 0 || gptr() != eback()) return traits_type::eof();
  // The stream's position is the descriptor's less the unread bytes: descriptor at 8192 with 4096
  // unread means 4096, so the byte to fetch again is at 4095.
  const off_t here = ::lseek(descriptorField, 0, SEEK_CUR) - (egptr() - gptr());
  if (here <= 0 || ::lseek(descriptorField, here - 1, SEEK_SET) < 0) return traits_type::eof();
  // Without emptying the get area, underflow would return the old byte instead of reading.
  setg(bufferField.get(), bufferField.get(), bufferField.get());
  const int_type back = underflow();
  if (traits_type::eq_int_type(back, traits_type::eof())) return back;
  if (!traits_type::eq_int_type(Character, traits_type::eof()) && !traits_type::eq_int_type(Character, back)) {
    // Refused: the stream stands where it stood.
    gbump(1);
    return traits_type::eof();
  }
  return back;
}

aDataFileBuffer::pos_type aDataFileBuffer::seekoff(off_type Offset, std::ios_base::seekdir Direction,
                                                   std::ios_base::openmode Which) {
  if (descriptorField < 0 || (Which & std::ios_base::in) == 0) return pos_type(off_type(-1));
  // The descriptor stands past the bytes still buffered.
  const off_type buffered = egptr() - gptr();
  if (Direction == std::ios_base::cur) {
    // Asking for the position must not cost the buffer: with the descriptor at 8192 and 1000 bytes
    // unread, the answer is 7192 and nothing is dropped.
    if (Offset == 0) {
      const off_t here = ::lseek(descriptorField, 0, SEEK_CUR);
      return here < 0 ? pos_type(off_type(-1)) : pos_type(off_type(here) - buffered);
    }
    // Makes the offset relative to the descriptor: 10 forward with 1000 unread becomes -990, so
    // from 8192 it lands on 7202, which is 7192 + 10.
    Offset -= buffered;
  }
  const int whence = Direction == std::ios_base::beg ? SEEK_SET : Direction == std::ios_base::cur ? SEEK_CUR : SEEK_END;
  const off_t there = ::lseek(descriptorField, static_cast<off_t>(Offset), whence);
  // A failed seek returns before the buffer is dropped, so reading can go on where it was.
  if (there < 0) return pos_type(off_type(-1));
  setg(bufferField.get(), bufferField.get(), bufferField.get());
  return pos_type(off_type(there));
}

aDataFileBuffer::pos_type aDataFileBuffer::seekpos(pos_type Position, std::ios_base::openmode Which) {
  return seekoff(off_type(Position), std::ios_base::beg, Which);
}

aDataFileStream::aDataFileStream(const aString &Path, std::uint64_t MaximumSize) : std::istream(&bufferField) {
  open(Path, MaximumSize);
}

void aDataFileStream::open(const aString &Path, std::uint64_t MaximumSize) {
  // Clears an earlier failure or end of file, so that one stream object can open file after file.
  clear();
  sizeField = 0;
  // A file that cannot be opened only sets failbit below, but an irregular or oversized one raises
  // from here.
  const int descriptor = OpenDataFileDescriptor(Path, sizeField, MaximumSize);
  if (!bufferField.attach(descriptor, sizeField)) setstate(std::ios_base::failbit);
}

void aDataFileStream::close() {
  if (!bufferField.close()) setstate(std::ios_base::failbit);
}

aDataOutputBuffer::~aDataOutputBuffer() { close(); }

bool aDataOutputBuffer::attach(int Descriptor) {
  close();
  descriptorField = Descriptor;
  setp(bufferField.data(), bufferField.data() + bufferField.size());
  return Descriptor >= 0;
}

// write may take only part of the bytes, so the loop goes on from where it stopped.
bool aDataOutputBuffer::writeBuffered() {
  const char *next = pbase();
  while (next < pptr()) {
    const ssize_t put = ::write(descriptorField, next, static_cast<std::size_t>(pptr() - next));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    next += put;
  }
  setp(bufferField.data(), bufferField.data() + bufferField.size());
  return true;
}

bool aDataOutputBuffer::close() {
  if (descriptorField < 0) return false;
  const bool written = writeBuffered();
  // The descriptor is closed even when the last bytes could not be written, and either failure
  // makes the result false.
  const bool closed = ::close(descriptorField) == 0;
  descriptorField = -1;
  // With no put area the next character goes to overflow, which refuses it because no descriptor
  // is left.
  setp(nullptr, nullptr);
  return written && closed;
}

// Empties the full buffer, then stores the character that did not fit. An eof character asks only
// for the emptying, and not_eof turns it into a value that means success.
aDataOutputBuffer::int_type aDataOutputBuffer::overflow(int_type Character) {
  if (descriptorField < 0 || !writeBuffered()) return traits_type::eof();
  if (traits_type::eq_int_type(Character, traits_type::eof())) return traits_type::not_eof(Character);
  *pptr() = traits_type::to_char_type(Character);
  pbump(1);
  return Character;
}

// Hands the bytes to the system; it does not force them to the disk.
int aDataOutputBuffer::sync() { return descriptorField >= 0 && writeBuffered() ? 0 : -1; }

namespace {

// Indexed by descriptor number: 0, 1, 2.
const char *const standardStreamNames[] = {"the engine's own standard input", "the engine's own standard output",
                                           "the engine's own standard error"};

// Why the file of Status may not be written; nullptr when it may. Kept:
// what it is to the engine, when it keeps it (FileTheEngineKeeps).
const char *OutputRefusal(const struct stat &Status, const char *Kept) {
  // The engine's own streams first: its packet stream is often a pipe.
  for (int standard = 0; standard <= 2; ++standard) {
    struct stat stream{};
    // Device and inode are compared, not names, so a path is refused when standard output was
    // redirected to that same file.
    if (::fstat(standard, &stream) == 0 && stream.st_dev == Status.st_dev && stream.st_ino == Status.st_ino)
      return standardStreamNames[standard];
  }
  if (!S_ISREG(Status.st_mode)) return IrregularFileKind(Status.st_mode);
  return Kept;
}

// The file's type decides, not the reason for refusal; a regular file the engine keeps gives
// EPERM.
int RefusedErrorNumber(const struct stat &Status) {
  if (S_ISDIR(Status.st_mode)) return EISDIR;
  if (S_ISFIFO(Status.st_mode) || S_ISSOCK(Status.st_mode)) return ESPIPE;
  if (S_ISCHR(Status.st_mode) || S_ISBLK(Status.st_mode)) return ENODEV;
  return EPERM;
}

int Refuse(const aString &Path, const struct stat &Status, const char *Why, aMessageList *Refusals) {
  if (Refusals != nullptr)
    Refusals->addMessage(aMessage(15111, errorSeverity,
                                  "[filesize.DataOutput] The output file \"%(1)\" is %(2); nothing is written to it.",
                                  TTS_HERE, FileNameImage(Path.text()), Why));
  // Set last, because building and adding the message may change errno.
  errno = RefusedErrorNumber(Status);
  return -1;
}

// Closes Descriptor keeping the errno of what failed; -1.
int ClosedKeepingError(int Descriptor) {
  const int error = errno;
  ::close(Descriptor);
  errno = error;
  return -1;
}

} // namespace

// Owns Descriptor on failure: if it cannot be emptied, it is closed and -1 returned. Modes other
// than truncate leave the contents alone.
int EmptiedForMode(int Descriptor, aDataOutputStream::aMode Mode) {
  if (Mode == aDataOutputStream::truncate && ::ftruncate(Descriptor, 0) != 0) return ClosedKeepingError(Descriptor);
  return Descriptor;
}

// Returns a descriptor the caller owns, or -1 with errno set. A name that does not exist yet fails
// the first look and is created by open.
int OpenDataOutputDescriptor(const aString &Path, aDataOutputStream::aMode Mode, aMessageList *Refusals) {
  if (Path.isEmpty()) {
    errno = ENOENT;
    return -1;
  }
  // What the name shows now is looked at first, so that a device is never
  // opened; what was opened is looked at again, since the name may have
  // changed in between. Emptied only once it passed.
  struct stat status{};
  if (::stat(Path.text(), &status) == 0)
    if (const char *why = OutputRefusal(status, S_ISREG(status.st_mode) ? FileTheEngineKeeps(Path) : nullptr))
      return Refuse(Path, status, why, Refusals);
  // O_TRUNC is absent because it would empty the file before the second check. O_NONBLOCK makes a
  // pipe without a reader fail with ENXIO instead of waiting.
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (Mode == aDataOutputStream::append ? O_APPEND : 0);
  int descriptor = -1;
  do {
    descriptor = ::open(Path.text(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    // A pipe with no reader: refused at once, by name.
    const int error = errno;
    if (error == ENXIO && ::stat(Path.text(), &status) == 0 && S_ISFIFO(status.st_mode))
      return Refuse(Path, status, "a pipe", Refusals);
    errno = error;
    return -1;
  }
  if (::fstat(descriptor, &status) != 0) return ClosedKeepingError(descriptor);
  if (const char *why = OutputRefusal(status, FileTheEngineKeeps(descriptor))) {
    ::close(descriptor);
    return Refuse(Path, status, why, Refusals);
  }
  return EmptiedForMode(descriptor, Mode);
}

aDataOutputStream::aDataOutputStream(const aString &Path, aMode Mode, aMessageList *Refusals)
    : std::ostream(&bufferField) {
  if (!bufferField.attach(OpenDataOutputDescriptor(Path, Mode, Refusals))) setstate(std::ios_base::failbit);
}

aDataOutputStream::aDataOutputStream(aModuleOutputFile &File, aMode Mode, aMessageList *Refusals)
    : std::ostream(&bufferField) {
  // The buffer closes the descriptor it gets here, as it does one opened by path.
  if (!bufferField.attach(File.writeDescriptor(Mode, Refusals))) setstate(std::ios_base::failbit);
}

// A failure to write the last bytes goes unseen here; call close() and test the stream to learn of
// it.
aDataOutputStream::~aDataOutputStream() { bufferField.close(); }

void aDataOutputStream::close() {
  if (!bufferField.close()) setstate(std::ios_base::failbit);
}
