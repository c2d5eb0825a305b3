// Builds a residual-LPC inventory from arbitrary inventory and code-book
// bytes: the first two input bytes give the inventory's length, the rest
// after it is the code book.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "reslpccs/inventory.h"

namespace {
std::string TempPath(const char* name) {
  return "/tmp/reslpccs-fuzz-" + std::to_string(getpid()) + "-" + name;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  size_t inventorySize = size_t(Data[0]) | size_t(Data[1]) << 8;
  Data += 2;
  Size -= 2;
  if (inventorySize > Size) inventorySize = Size;
  static const std::string inventory = TempPath("voice.inv");
  static const std::string codeBook = TempPath("book.cb");
  Write(inventory, Data, inventorySize);
  Write(codeBook, Data + inventorySize, Size - inventorySize);
  auto built = buildResLPCInventory(anInventoryFileNames(aString(inventory.c_str()), aString(codeBook.c_str())));
  if (built) {
    volatile float sink = built->floatParameter() + float(built->headerWord()) + built->headerParameter();
    (void)sink;
  }
  return 0;
}
