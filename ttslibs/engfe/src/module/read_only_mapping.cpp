#include "engfe/module/read_only_mapping.h"

#include "oslayer/file_mapping.h"

aReadOnlyMapping::~aReadOnlyMapping() { UnmapView(viewField, sizeField); }

bool aReadOnlyMapping::open(const std::string& fileName, bool readWhole) {
  UnmapView(viewField, sizeField);
  viewField = nullptr;
  sizeField = 0;
  const aFileHandle file = OpenFileForSharedReading(fileName.c_str());
  uint64_t size = 0;
  if (file == noFileHandle) return false;
  if (FileHandleStamp(file, size, modifiedField) && size > 0 && size <= SIZE_MAX) {
    viewField = MapReadOnlyView(file, static_cast<std::size_t>(size), readWhole);
    if (viewField != nullptr) sizeField = static_cast<std::size_t>(size);
  }
  CloseFileHandle(file);
  return viewField != nullptr;
}
