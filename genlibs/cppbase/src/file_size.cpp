#include <cerrno>
#include <cstdio>
#include <string>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/paths.h"

static const char sourceFile[] = "filesize";

static std::string ErrorImage(int error) { return ErrorNumberImage(error); }

std::uint32_t FileSize(const aString &Path) {
  if (Path.isEmpty())
    anException(emptyStringError, aMessage(15101, fatalErrorSeverity, "Path is the empty string.", sourceFile, __LINE__))
        .raise();
  // A pipe, a folder or a device has no size to give, and opening a pipe
  // for reading would wait for a writer: refused before the open.
  RefuseIrregularDataFile(Path);
  errno = 0;
  std::FILE *file = std::fopen(Path.text(), "rb");
  if (file == nullptr)
    anException(pathOpenError,
                aMessage(15102, fatalErrorSeverity,
                         "[filesize.FileSize] The file \"%(1)\" could not be successfully opened for binary input; "
                         "errno is %(2).",
                         sourceFile, __LINE__, Path.text(), ErrorImage(errno)))
        .raise();
  if (std::fseek(file, 0, SEEK_END) != 0) {
    int error = errno;
    std::fclose(file);
    anException(IOError, aMessage(15103, fatalErrorSeverity, "FileSize could not seek to the end of \"%(1)\"; errno is %(2).",
                                  sourceFile, __LINE__, Path.text(), ErrorImage(error)))
        .raise();
  }
  long position = std::ftell(file);
  int error = errno;
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // Sizes are 32-bit throughout; a larger file has no size we could give.
  if (failed || position < 0 || static_cast<unsigned long>(position) > 0xFFFFFFFFul)
    anException(IOError,
                aMessage(15104, fatalErrorSeverity,
                         "FileSize could not obtain the size of file \"%(1)\" from ftell; result is %(2); errno is %(3).",
                         sourceFile, __LINE__, Path.text(), std::to_string(position), ErrorImage(error)))
        .raise();
  return static_cast<std::uint32_t>(position);
}
