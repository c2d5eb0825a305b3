#include "placed_units.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "oslayer/file_mapping.h"
#include "reslpccs/inventory.h"
#include "reslpccs/unit.h"

namespace {

constexpr size_t indexRecordSize = 24, contextRecordSize = 20, contextHeaderSize = 8;

uint32_t Word32(const std::string &Bytes, size_t At, bool Swapped) {
  uint32_t value;
  std::memcpy(&value, Bytes.data() + At, sizeof value);
  return Swapped ? __builtin_bswap32(value) : value;
}

uint16_t Word16(const std::string &Bytes, size_t At, bool Swapped) {
  uint16_t value;
  std::memcpy(&value, Bytes.data() + At, sizeof value);
  return Swapped ? __builtin_bswap16(value) : value;
}

// The file beside Inventory with Extension in place of its own; empty when
// it cannot be read.
std::string Beside(const aString &Inventory, const char *Extension, std::string &Path) {
  Path = Inventory.text();
  const size_t slash = Path.rfind('/'), dot = Path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  Path.replace(dot, std::string::npos, Extension);
  std::string bytes;
  try {
    if (!ReadDataFileIfItOpens(aString(Path.c_str()), bytes)) return {};
  } catch (const anException &) {
    return {};
  }
  return bytes;
}

[[noreturn]] void Refuse(const aString &InventoryName, const aResLPCAIEInventory &Inventory, uint32_t Offset,
                         const std::string &Placer) {
  anException(dataError,
              aMessage(10162, errorSeverity,
                       "*** Data Error:  inventory file %(1) is damaged or not this voice's: the unit at offset %(2) "
                       "that %(3) places does not lie whole in its %(4) bytes",
                       TTS_HERE, InventoryName.text(), UnsignedImage(Offset), Placer,
                       UnsignedImage(Inventory.table.size())))
      .raise();
}

// The pages the check read were read once: speech maps again those it
// needs, and an open channel holds no more of the inventory than one never
// checked.
void LetGoOfChecked(const aResLPCAIEInventory &Inventory) { LetGoOfReadPages(Inventory.table.data()); }

// Nearly every page of the inventory holds a unit's first bytes: mapped in
// order first, a fault a batch of pages, and then the units are asked for
// ahead (an ask for a page not mapped is dropped), so that their reads
// overlap. Measured on the default voice: a third of the check off where
// the file cache holds the file in 64 KiB pages, two thirds in large ones,
// a tenth in small ones.
constexpr size_t mappedTogether = size_t{64} << 10, unitsAhead = 8;

void MapInOrder(const aResLPCAIEInventory &Inventory) {
  const volatile uint8_t *bytes = Inventory.table.data();
  for (uint64_t at = 0; at < Inventory.table.size(); at += mappedTogether) (void)bytes[at];
}

void Enter(const aResLPCAIEInventory &Inventory, const aString &InventoryName, const std::vector<uint32_t> &Offsets,
           const std::string &Placer) {
  const uint8_t *bytes = Inventory.table.data();
  const uint64_t size = Inventory.table.size();
  aResLPCUnit unit;
  for (size_t i = 0; i < Offsets.size(); ++i) {
    if (i + unitsAhead < Offsets.size() && Offsets[i + unitsAhead] < size) {
      __builtin_prefetch(bytes + Offsets[i + unitsAhead]);
      __builtin_prefetch(bytes + std::min<uint64_t>(size - 1, uint64_t(Offsets[i + unitsAhead]) + 64));
    }
    if (!unit.enter(Inventory, Offsets[i])) Refuse(InventoryName, Inventory, Offsets[i], Placer);
  }
}

} // namespace

void CheckPlacedUnits(const aResLPCAIEInventory &Inventory, const aString &InventoryName) {
  std::string path;
  const std::string index = Beside(InventoryName, ".ndx", path);
  // The byte order is the first non-zero level field's (always below 255).
  bool swapped = false;
  for (size_t at = 0; at + indexRecordSize <= index.size(); at += indexRecordSize)
    if (const uint16_t levels = Word16(index, at + 4, false); levels != 0) {
      swapped = levels >= 255;
      break;
    }
  // Records of one unit follow each other: a unit is entered once for them.
  std::vector<uint32_t> offsets;
  offsets.reserve(index.size() / indexRecordSize);
  for (size_t at = 0; at + indexRecordSize <= index.size(); at += indexRecordSize) {
    const uint32_t offset = Word32(index, at + 16, swapped);
    if (offset == 0 || (!offsets.empty() && offset == offsets.back()) || Word16(index, at + 2, swapped) == 0) continue;
    offsets.push_back(offset);
  }
  MapInOrder(Inventory);
  Enter(Inventory, InventoryName, offsets, path);
  const std::string context = Beside(InventoryName, ".ctx", path);
  if (context.size() < contextHeaderSize) return LetGoOfChecked(Inventory);
  // The count decides the byte order: below 65536.
  swapped = Word32(context, 0, false) >= 0x10000;
  const uint64_t count = Word32(context, 0, swapped);
  offsets.clear();
  for (uint64_t i = 0; i < count && contextHeaderSize + (i + 1) * contextRecordSize <= context.size(); ++i) {
    const size_t at = contextHeaderSize + i * contextRecordSize;
    const uint32_t offset = Word32(context, at + 8, swapped);
    if (offset != 0 && Word16(context, at + 4, swapped) != 0) offsets.push_back(offset);
  }
  Enter(Inventory, InventoryName, offsets, path);
  LetGoOfChecked(Inventory);
}
