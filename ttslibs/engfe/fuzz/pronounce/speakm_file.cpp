// speak.m files: decoding and checking arbitrary bytes, then looking up
// every key of a table that was accepted.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cppbase/exception.h"
#include "engfe/pronounce/speakm_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const aSpeakMFileInformation table =
        DecodeSpeakMFile(std::string(reinterpret_cast<const char*>(data), size), "fuzz.speak.m");
    for (uint32_t i = 0; i < table.dgTableEntryCount; ++i)
      if (table.find(table.key(i)) != table.value(i)) __builtin_trap();
  } catch (const anException&) {
  }
  return 0;
}
