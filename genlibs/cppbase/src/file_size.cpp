#include <cerrno>
#include <cstdio>
#include <string>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/paths.h"

static const char sourceFile[] = "filesize";

static std::string ErrorImage(int error) { return ErrorNumberImage(error); }

std::FILE *OpenSizedFile(const aString &Path, std::uint32_t &Size) {
  if (Path.isEmpty())
    anException(emptyStringError, aMessage(15101, fatalErrorSeverity, "Path is the empty string.", sourceFile, __LINE__))
        .raise();
  // Opened once without waiting on a pipe's writer; what was opened is
  // checked, not the name: a pipe, a folder or a device has no size to give.
  std::FILE *file = OpenDataFile(Path, &Size);
  if (file == nullptr)
    anException(pathOpenError,
                aMessage(15102, fatalErrorSeverity,
                         "[filesize.FileSize] The file \"%(1)\" could not be successfully opened for binary input; "
                         "errno is %(2).",
                         sourceFile, __LINE__, Path.text(), ErrorImage(errno)))
        .raise();
  return file;
}

std::uint32_t FileSize(const aString &Path) {
  std::uint32_t size = 0;
  std::fclose(OpenSizedFile(Path, size));
  return size;
}
