// One request reads the whole file; every failure names the reader's unit.

#include "file_block.h"

#include <string>

#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"

namespace {

// Reads a file of known size with a single request and returns it as a NUL-terminated block. The
// steps run in a fixed order of open, read, count check and close, and each failed check raises an
// exception with the reader's tag and its own offset from the first number: a reader starting at
// 49002 reports a short read as 49005. On failure the block is freed as the exception leaves.
[[noreturn]] void Fail(anExceptionKind kind, uint16_t number, const aFileBlockMessages& messages,
                       const char* text, std::string insert1, std::string insert2 = std::string(),
                       std::string insert3 = std::string()) {
  anException(kind, aMessage(number, fatalErrorSeverity, std::string(messages.tag) + " " + text,
                             TTS_HERE, std::move(insert1), std::move(insert2), std::move(insert3)))
      .raise();
}

}  // namespace

std::unique_ptr<char[]> ReadFileBlock(const aString& Path, uint32_t Size,
                                      const aFileBlockMessages& Messages) {
  const uint16_t first = Messages.firstNumber;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream in(Path);
  if (!in.is_open())
    Fail(pathOpenError, first, Messages,
         "Path \"%(1)\" could not be opened for binary input; the path may not designate an "
         "existing file or you may have insufficient permissions for reading it.",
         Path.text());
  // Size is widened before the addition, so that where size_t has 64 bits the largest 32-bit size
  // does not wrap to zero.
  auto block = std::make_unique<char[]>(static_cast<std::size_t>(Size) + 1);
  in.read(block.get(), static_cast<std::streamsize>(Size));
  // A short read sets the end and fail states but not the bad state, so it passes here and is
  // caught by the byte count.
  if (in.bad())
    Fail(IOError, first + 1, Messages,
         "A \"bad\" status was returned on attempting to read %(1) bytes from path \"%(2)\", which "
         "had been successfully opened for binary input.",
         UnsignedImage(Size), Path.text());
  const std::streamsize count = in.gcount();
  if (count < 0)
    Fail(IOError, first + 2, Messages,
         "A \"fail\" status was returned on attempting to determine the number of bytes read from "
         "path \"%(1)\".",
         Path.text());
  // This catches a file that has become shorter since its size was taken. The cast is sound
  // because negative counts were refused above.
  if (static_cast<uint64_t>(count) != Size)
    Fail(IOError, first + 3, Messages,
         "%(1) bytes were reported as having been read by a read request for %(2) bytes (the size "
         "of the file named by \"%(3)\").",
         UnsignedImage(static_cast<uint32_t>(count)), UnsignedImage(Size), Path.text());
  // Earlier states are wiped so that the test after the close reports on the close alone.
  in.clear();
  in.close();
  if (in.fail())
    Fail(pathCloseError, first + 4, Messages,
         "The close for the file used to successfully read %(1) bytes from Path \"%(2)\" failed.",
         UnsignedImage(Size), Path.text());
  block[Size] = '\0';
  return block;
}
