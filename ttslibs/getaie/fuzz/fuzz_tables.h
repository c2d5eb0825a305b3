// The selection tables of a fuzz input: the first byte splits the rest into
// a context file and an index file.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "getaie/context_table.h"
#include "getaie/index_table.h"

// Reads both tables; the index table with the context items when those
// loaded. True when the index table loaded.
inline bool ReadFuzzedTables(const uint8_t* Data, size_t Size, aCtxTable& Contexts, aNdxTable& Index) {
  if (Size == 0) return false;
  const size_t split = Size > 1 ? Data[0] % Size : 0;
  const std::string bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
  std::istringstream contextStream(bytes.substr(0, split));
  std::istringstream indexStream(bytes.substr(split < bytes.size() ? split : bytes.size()));
  Contexts.read(contextStream);
  return Index.read(indexStream, Contexts.hasStatus(loadedTableStatus) ? &Contexts : nullptr);
}
