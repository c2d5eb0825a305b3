#include "engfe/module/read_map.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"

namespace {

[[noreturn]] void Raise(anExceptionKind Kind, uint16_t Number, const char *Text, std::string Insert1 = {},
                        std::string Insert2 = {}, std::string Insert3 = {}, std::string Insert4 = {}) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE, std::move(Insert1), std::move(Insert2),
                             std::move(Insert3), std::move(Insert4)))
      .raise();
}

} // namespace

bool read_map::MapFile(const aString &PathName, char *&Address, int32_t &Size) {
  Address = nullptr;
  Size = -1;
  if (PathName.isEmpty()) Raise(emptyStringError, 38001, "[read_map.MapFile]  PathName is the empty string.");
  errno = 0;
  // Opened once, never waiting on a pipe (15106); the size is the opened
  // file's. The name is looked at again only to tell why an open failed.
  uint32_t opened = 0;
  std::FILE *file = OpenDataFile(PathName, &opened);
  if (file == nullptr) {
    struct stat status {};
    if (stat(PathName.text(), &status) != 0)
      Raise(pathInformationError, 38002, "[read_map.MapFile]  Failed to obtain information about file \"%(1)\"; errno is %(2).",
            PathName.text(), SignedImage(errno));
    Raise(pathOpenError, 38003, "[read_map.MapFile]  Failed to open file \"%(1)\" for binary input.", PathName.text());
  }
  const int64_t size = opened;
  // Read into the heap, not mapped: a file cut under a mapping kills its
  // reader at the next page it touches, and pages not yet written follow a
  // rewrite of the file in place.
  // The size is kept in 32 signed bits: a larger file cannot be held.
  char *block = size <= std::numeric_limits<int32_t>::max()
                    ? new (std::nothrow) char[static_cast<size_t>(size) == 0 ? 1 : static_cast<size_t>(size)]
                    : nullptr;
  if (block == nullptr) {
    std::fclose(file);
    Raise(allocationError, 38004, "[read_map.MapFile]  A request for %(1) byte(s) of heap space for mapaddr failed.",
          std::to_string(size));
  }
  const size_t read = std::fread(block, 1, static_cast<size_t>(size), file);
  if (read != static_cast<size_t>(size)) {
    const int error = errno;
    std::fclose(file);
    delete[] block;
    Raise(IOError, 38005,
          "[read_map.MapFile]  A request to read %(1) byte(s) from file \"%(2)\" failed:  only  %(3) byte(s) were read; errno is %(4).",
          std::to_string(size), PathName.text(), std::to_string(read), SignedImage(error));
  }
  std::fclose(file);
  Address = block;
  Size = static_cast<int32_t>(size);
  return true;
}

bool read_map::UnmapFile(char *Address, int32_t Size) {
  if (Size >= 0) delete[] Address;
  return true;
}
