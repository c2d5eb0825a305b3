#include "engfe/module/read_map.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <mutex>
#include <new>
#include <set>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "oslayer/file_mapping.h"

namespace {

[[noreturn]] void Raise(anExceptionKind Kind, uint16_t Number, const char *Text, std::string Insert1 = {},
                        std::string Insert2 = {}, std::string Insert3 = {}, std::string Insert4 = {}) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE, std::move(Insert1), std::move(Insert2),
                             std::move(Insert3), std::move(Insert4)))
      .raise();
}

// The blocks that are views, not heap blocks (an empty file's, or one a
// caller made itself): UnmapFile must tell them apart.
std::mutex viewsLock;
std::set<const char *> views;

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
  // The size is kept in 32 signed bits: a larger file cannot be held.
  if (size > std::numeric_limits<int32_t>::max()) {
    std::fclose(file);
    Raise(allocationError, 38004, "[read_map.MapFile]  A request for %(1) byte(s) of heap space for mapaddr failed.",
          std::to_string(size));
  }
  // Never a bare mapping: a file cut under one kills its reader at the next
  // page it touches, and pages not yet written follow a rewrite of the file
  // in place. A private view keeps the bytes as they were whatever the file
  // becomes, and a user that writes into it changes only its own.
  char *block = size == 0 ? new (std::nothrow) char[1]
                          : static_cast<char *>(MapPrivateView(fileno(file), static_cast<size_t>(size)));
  if (block == nullptr) {
    const int error = errno;
    std::fclose(file);
    if (size == 0 || error == ENOMEM)
      Raise(allocationError, 38004, "[read_map.MapFile]  A request for %(1) byte(s) of heap space for mapaddr failed.",
            std::to_string(size));
    Raise(IOError, 38005,
          "[read_map.MapFile]  A request to read %(1) byte(s) from file \"%(2)\" failed:  only  %(3) byte(s) were read; errno is %(4).",
          std::to_string(size), PathName.text(), "0", SignedImage(error));
  }
  std::fclose(file);
  if (size > 0) {
    const std::lock_guard<std::mutex> guard(viewsLock);
    views.insert(block);
  }
  Address = block;
  Size = static_cast<int32_t>(size);
  return true;
}

bool read_map::UnmapFile(char *Address, int32_t Size) {
  if (Size < 0) return true;
  {
    const std::lock_guard<std::mutex> guard(viewsLock);
    if (views.erase(Address) == 1) {
      UnmapView(Address, static_cast<size_t>(Size));
      return true;
    }
  }
  delete[] Address;
  return true;
}
