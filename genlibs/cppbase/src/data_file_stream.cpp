#include "cppbase/data_file_stream.h"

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
