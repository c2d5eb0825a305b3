#include "cppbase/data_file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

aDataFileBuffer::~aDataFileBuffer() { close(); }

bool aDataFileBuffer::attach(int Descriptor) {
  close();
  descriptorField = Descriptor;
  setg(bufferField.data(), bufferField.data(), bufferField.data());
  return Descriptor >= 0;
}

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
    got = ::read(descriptorField, bufferField.data(), bufferField.size());
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return traits_type::eof();
  setg(bufferField.data(), bufferField.data(), bufferField.data() + got);
  return traits_type::to_int_type(*gptr());
}

aDataFileBuffer::int_type aDataFileBuffer::pbackfail(int_type Character) {
  // Before the buffer's first byte: back one byte in the file, and the
  // buffer is read again from there. Only the byte that is there goes back.
  if (descriptorField < 0 || gptr() != eback()) return traits_type::eof();
  const off_t here = ::lseek(descriptorField, 0, SEEK_CUR) - (egptr() - gptr());
  if (here <= 0 || ::lseek(descriptorField, here - 1, SEEK_SET) < 0) return traits_type::eof();
  setg(bufferField.data(), bufferField.data(), bufferField.data());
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
    if (Offset == 0) {
      const off_t here = ::lseek(descriptorField, 0, SEEK_CUR);
      return here < 0 ? pos_type(off_type(-1)) : pos_type(off_type(here) - buffered);
    }
    Offset -= buffered;
  }
  const int whence = Direction == std::ios_base::beg ? SEEK_SET : Direction == std::ios_base::cur ? SEEK_CUR : SEEK_END;
  const off_t there = ::lseek(descriptorField, static_cast<off_t>(Offset), whence);
  if (there < 0) return pos_type(off_type(-1));
  setg(bufferField.data(), bufferField.data(), bufferField.data());
  return pos_type(off_type(there));
}

aDataFileBuffer::pos_type aDataFileBuffer::seekpos(pos_type Position, std::ios_base::openmode Which) {
  return seekoff(off_type(Position), std::ios_base::beg, Which);
}

aDataFileStream::aDataFileStream(const aString &Path, std::uint64_t MaximumSize) : std::istream(&bufferField) {
  open(Path, MaximumSize);
}

void aDataFileStream::open(const aString &Path, std::uint64_t MaximumSize) {
  clear();
  sizeField = 0;
  if (!bufferField.attach(OpenDataFileDescriptor(Path, sizeField, MaximumSize))) setstate(std::ios_base::failbit);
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
  const bool closed = ::close(descriptorField) == 0;
  descriptorField = -1;
  setp(nullptr, nullptr);
  return written && closed;
}

aDataOutputBuffer::int_type aDataOutputBuffer::overflow(int_type Character) {
  if (descriptorField < 0 || !writeBuffered()) return traits_type::eof();
  if (traits_type::eq_int_type(Character, traits_type::eof())) return traits_type::not_eof(Character);
  *pptr() = traits_type::to_char_type(Character);
  pbump(1);
  return Character;
}

int aDataOutputBuffer::sync() { return descriptorField >= 0 && writeBuffered() ? 0 : -1; }

int OpenDataOutputDescriptor(const aString &Path, aDataOutputStream::aMode Mode) {
  if (Path.isEmpty()) {
    errno = ENOENT;
    return -1;
  }
  const int flags =
      O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (Mode == aDataOutputStream::append ? O_APPEND : O_TRUNC);
  int descriptor = -1;
  do {
    descriptor = ::open(Path.text(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

aDataOutputStream::aDataOutputStream(const aString &Path, aMode Mode) : std::ostream(&bufferField) {
  if (!bufferField.attach(OpenDataOutputDescriptor(Path, Mode))) setstate(std::ios_base::failbit);
}

aDataOutputStream::~aDataOutputStream() { bufferField.close(); }

void aDataOutputStream::close() {
  if (!bufferField.close()) setstate(std::ios_base::failbit);
}
