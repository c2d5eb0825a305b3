// Fuzz target: the index and context table readers over untrusted bytes;
// the root walk and every resolved link are then followed.
#include <cstdint>
#include <string>

#include "fuzz_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  aCtxTable contexts;
  aNdxTable index;
  // No early return on failure: the context items are walked below even when the index table did
  // not load.
  const bool loaded = ReadFuzzedTables(Data, Size, contexts, index);
  index.root('*');
  unsigned sum = 0;
  if (loaded) {
    // Follows one link at a time from each item instead of descending, so links that form a circle
    // cannot keep the loop running.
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
    // Building the string reads up to the terminating NUL, so the whole symbol set in the pool is
    // touched.
    if (item.symbolSet != nullptr) sum += static_cast<unsigned>(std::string(item.symbolSet).size());
    if (item.nextLeft != nullptr) sum += item.nextLeft->length();
    if (item.right != nullptr) sum += item.right->length();
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
