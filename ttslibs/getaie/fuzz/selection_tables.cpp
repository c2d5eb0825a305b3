// Fuzz target: the index and context table readers over untrusted bytes.
// The first byte splits the rest into a context file and an index file;
// the root walk and every resolved link are then followed.
#include <cstdint>
#include <sstream>
#include <string>

#include "getaie/context_table.h"
#include "getaie/index_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const size_t split = Size > 1 ? Data[0] % Size : 0;
  const std::string bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
  std::istringstream contextStream(bytes.substr(0, split));
  std::istringstream indexStream(bytes.substr(split < bytes.size() ? split : bytes.size()));
  aCtxTable contexts;
  contexts.read(contextStream);
  aNdxTable index;
  const bool loaded = index.read(indexStream, contexts.hasStatus(loadedTableStatus) ? &contexts : nullptr);
  index.root('*');
  unsigned sum = 0;
  if (loaded) {
    for (uint32_t i = 0; i < index.itemCount(); ++i) {
      const aNdxTableItem& item = index.items()[i];
      if (item.firstChild() != nullptr) sum += item.firstChild()->length();
      if (item.nextSibling() != nullptr) sum += item.nextSibling()->offset();
      if (item.firstContext != nullptr) {
        sum += item.firstContext->length();
        if (item.firstContext->symbolSet != nullptr) sum += item.firstContext->containsSymbol('a');
      }
    }
  }
  for (uint16_t i = 0; i < contexts.itemCount(); ++i) {
    const aCtxTableItem& item = contexts.items()[i];
    if (item.symbolSet != nullptr) sum += static_cast<unsigned>(std::string(item.symbolSet).size());
    if (item.nextLeft != nullptr) sum += item.nextLeft->length();
    if (item.right != nullptr) sum += item.right->length();
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
