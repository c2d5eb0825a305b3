/*
 * Maps a whole file for reading and owns the view until the next open or the destructor; the file
 * itself is closed as soon as the view exists.
 */
#include "engfe/module/read_only_mapping.h"

#include <cerrno>

#include "cppbase/data_file.h"
#include "oslayer/file_mapping.h"

aReadOnlyMapping::~aReadOnlyMapping() { UnmapView(viewField, sizeField); }

bool aReadOnlyMapping::open(const std::string& fileName) {
  UnmapView(viewField, sizeField);
  viewField = nullptr;
  sizeField = 0;
  errorField = 0;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  uint64_t opened = 0;
  const aFileHandle file = OpenDataFileDescriptor(aString(fileName.c_str()), opened, unboundedDataFileSize);
  uint64_t size = 0;
  if (file == noFileHandle) {
    errorField = errno;
    return false;
  }
  // Size and time come from the opened handle, not from the name. An empty file gives false with
  // errorField still 0.
  if (!FileHandleStamp(file, size, modifiedField))
    errorField = errno;
  else if (size > 0 && size <= SIZE_MAX) {
    viewField = MapReadOnlyView(file, static_cast<std::size_t>(size));
    if (viewField != nullptr)
      sizeField = static_cast<std::size_t>(size);
    else
      errorField = errno;
  }
  CloseFileHandle(file);
  return viewField != nullptr;
}
