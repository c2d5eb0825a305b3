/*
 * Loads an inventory table and its code book, from files or from a memory image and a stream, and
 * holds the two as one object. Both build functions construct that object and pass it through
 * finish, which decides whether the tables are usable together and copies a few header values into
 * fields. bind gets such an object through the shared-resource call and keeps it only when it is
 * uncoded and its coefficient count is acceptable. A bind that fails leaves the earlier handle,
 * inventory, key and names as they were.
 */
#include "cppbase/data_file_stream.h"
#include "reslpccs/inventory.h"

#include <cstring>

#include "mldurcom/resource_holder.h"

namespace {
// Byte offsets into the table's data, each read through fileWord as one 32-bit word.
constexpr uint32_t headerWordOffset = 4;
constexpr uint32_t floatParameterOffset = 8;
constexpr uint32_t headerParameterOffset = 12;
constexpr float defaultFloatParameter = 100.0f;
}  // namespace

aResLPCCodeTable::aResLPCCodeTable(const aString& FileName) : aCodeTable(aString()) {
  if (FileName.isEmpty()) return;
  reset(emptyTableStatus, false);
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream stream(FileName);
  if (!stream) return;
  read(stream);
  // The name is recorded only once the table has loaded, so a failed read leaves no file name set
  // here.
  if (hasStatus(loadedTableStatus)) setFileName(FileName);
}

aResLPCCodeTable::aResLPCCodeTable(std::istream* Stream) : aCodeTable(aString()) {
  if (Stream == nullptr) return;
  reset(emptyTableStatus, false);
  read(*Stream);
}

// Reads from the stream's current position to its end, so the table may begin part way into a
// stream. The length comes from seeking, which means a stream that cannot seek ends as not
// loadable.
void aResLPCCodeTable::read(std::istream& Stream) {
  const std::streamoff start = Stream.tellg();
  Stream.seekg(0, std::ios::end);
  const std::streamoff end = Stream.tellg();
  Stream.seekg(start, std::ios::beg);
  if (start < 0 || end < start || !Stream) {
    reset(notLoadableTableStatus, false);
    return;
  }
  // A book without stages (counts are 16 bits) holds nothing, whatever its
  // other counts say: loaded and empty, without sizing any table.
  uint32_t words[3];
  // Only a peek at the first 12 bytes: a shorter stream skips it and goes straight to the base
  // class's read.
  if (end - start >= std::streamoff(sizeof words) && Stream.read(reinterpret_cast<char*>(words), sizeof words)) {
    Stream.seekg(start, std::ios::beg);
    uint32_t stages = words[2];
    if (!nativeByteOrder()) swapBytes32(stages);
    uint32_t first = words[0];
    if (!nativeByteOrder()) swapBytes32(first);
    // The first word tells the byte order, as it must be below 0x10000. Read as 0x01000000 it is
    // too large, so both words are swapped and it becomes 1. If neither order fits, the shortcut
    // is not taken.
    bool valid = first < 0x10000;
    if (!valid) {
      swapBytes32(first);
      swapBytes32(stages);
      valid = first < 0x10000;
    }
    if (valid && static_cast<uint16_t>(stages) == 0) {
      reset(loadedTableStatus, false);
      setStatus(aTableStatusSet(loadedTableStatus));
      return;
    }
  }
  // The peek has moved the position and may have set the fail bit, which would make the seek fail,
  // so the state is cleared first.
  Stream.clear();
  Stream.seekg(start, std::ios::beg);
  aCodeTable::read(Stream, static_cast<uint64_t>(end - start));
}

aResLPCAIEInventory::aResLPCAIEInventory(const anInventoryFileNames& Names)
    : table(Names.inventory()), codes(Names.codeBook()) {}

aResLPCAIEInventory::aResLPCAIEInventory(const uint8_t* Image, uint32_t Size, std::istream* CodeBook)
    : table(Image, Size), codes(CodeBook) {}

bool aResLPCAIEInventory::isCodedInventory() const {
  return table.hasStatus(loadedTableStatus) && table.hasCodeBookVersion();
}

void aResLPCAIEInventory::resetTables() {
  table.reset(emptyTableStatus, false);
  codes.reset(emptyTableStatus, false);
  headerWordField = 0;
  headerParameterField = 0;
  codedField = false;
}

// A table too short to hold the word gives 0. The bytes are copied out because Offset need not be
// aligned for a 32-bit read.
uint32_t aResLPCAIEInventory::fileWord(uint32_t Offset) const {
  if (table.size() < Offset + sizeof(uint32_t)) return 0;
  aByteOrderedLong word(table.nativeByteOrder());
  std::memcpy(&word.raw(), table.data() + Offset, sizeof(uint32_t));
  return word.toHostOrder();
}

std::unique_ptr<aResLPCAIEInventory> buildResLPCInventory(const anInventoryFileNames& Names) {
  return aResLPCAIEInventory::finish(std::make_unique<aResLPCAIEInventory>(Names), !Names.codeBook().isEmpty());
}

std::unique_ptr<aResLPCAIEInventory> buildResLPCInventoryFromImage(const uint8_t* Image, uint32_t Size,
                                                                   std::istream* CodeBook) {
  return aResLPCAIEInventory::finish(std::make_unique<aResLPCAIEInventory>(Image, Size, CodeBook), CodeBook != nullptr);
}

// Takes ownership and gives the object back only if it is usable; a null return destroys it. An
// uncoded inventory survives a code book that failed to load, with just the status bit set,
// whereas a coded one is refused without a loaded book.
std::unique_ptr<aResLPCAIEInventory> aResLPCAIEInventory::finish(std::unique_ptr<aResLPCAIEInventory> Inventory,
                                                                 bool HasCodeBook) {
  aResLPCAIEInventory& it = *Inventory;
  // No code book counts as a loaded code book without stages.
  if (HasCodeBook && !it.codes.hasStatus(loadedTableStatus))
    it.statusField |= aResLPCAIEInventory::codeBookNotLoadedStatus;
  if (!it.table.hasStatus(loadedTableStatus)) return nullptr;
  if (it.isCodedInventory()) {
    if ((it.statusField & aResLPCAIEInventory::codeBookNotLoadedStatus) != 0 || !HasCodeBook) return nullptr;
    it.codedField = true;
  }
  it.headerWordField = it.fileWord(headerWordOffset);
  const uint32_t bits = it.fileWord(floatParameterOffset);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  // A stored 0 selects the default of 100, and so does a table too short to hold the word, since
  // fileWord then gives 0.
  it.floatParameterField = value == 0.0f ? defaultFloatParameter : value;
  it.headerParameterField = static_cast<uint16_t>(it.fileWord(headerParameterOffset));
  it.statusField |= aResLPCAIEInventory::builtStatus;
  return Inventory;
}

aString resLPCResourceKey(const anInventoryFileNames& Names) { return Names.resourceKey(); }

const aString& ResLPCInventoryResourceType() {
  static const aString type("ResLPCCS.ResLPCInventoryResource");
  return type;
}

bool aResLPCInventoryBinding::bind(const anInventoryFileNames& Names) {
  refusedCodedField = false;
  const aString key = resLPCResourceKey(Names);
  if (key.isEmpty()) return false;
  // The handle stays local until every check has passed, so an early return drops it without
  // touching the current binding.
  auto handle = std::make_unique<aReadOnlySharedResource>();
  aResourceHolder* holder = nullptr;
  const aResLPCAIEInventory* inventory = BindSharedObject<aResLPCAIEInventory>(
      *handle, ResLPCInventoryResourceType(), Names.sharedName(key), [&Names] { return buildResLPCInventory(Names); },
      holder);
  // Kept apart from other failures so that a caller can tell a coded inventory from one that could
  // not be built.
  refusedCodedField = inventory != nullptr && inventory->coded();
  if (inventory == nullptr || refusedCodedField) return false;
  const uint16_t n = inventory->headerParameter();
  // The count must be even because the conversion to filter coefficients splits the codes into two
  // equal halves.
  if (n % 2 != 0 || n < fewestCoefficients || n > mostCoefficients) return false;
  handleField = std::move(handle);
  inventoryField = inventory;
  keyField = key;
  namesField = Names;
  return true;
}
