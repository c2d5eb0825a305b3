// Builds a residual-LPC inventory from arbitrary inventory and code-book
// bytes: the first two input bytes give the inventory's length, the rest
// after it is the code book.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "reslpccs/inventory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  size_t inventorySize = size_t(Data[0]) | size_t(Data[1]) << 8;
  Data += 2;
  Size -= 2;
  if (inventorySize > Size) inventorySize = Size;
  const aFuzzFile inventory(".inv", nullptr, 0, Data, inventorySize);
  const aFuzzFile codeBook(".cb", nullptr, 0, Data + inventorySize, Size - inventorySize);
  auto built = buildResLPCInventory(
      anInventoryFileNames(aString(inventory.path.c_str()), aString(codeBook.path.c_str())));
  if (built) {
    volatile float sink = built->floatParameter() + float(built->headerWord()) + built->headerParameter();
    (void)sink;
  }
  return 0;
}
