// Builds a residual-LPC inventory from arbitrary inventory and code-book
// bytes: the first two input bytes give the inventory's length, the rest
// after it is the code book. The image is built in memory: images shared by
// file name live as long as the process, and one per input would pile up.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "reslpccs/inventory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  size_t inventorySize = size_t(Data[0]) | size_t(Data[1]) << 8;
  Data += 2;
  Size -= 2;
  if (inventorySize > Size) inventorySize = Size;
  std::istringstream codeBook(std::string(reinterpret_cast<const char*>(Data) + inventorySize, Size - inventorySize));
  auto built = buildResLPCInventoryFromImage(Data, static_cast<uint32_t>(inventorySize), &codeBook);
  if (built) {
    volatile float sink = built->floatParameter() + float(built->headerWord()) + built->headerParameter();
    (void)sink;
  }
  return 0;
}
