/*
 * Loads context records and their string pool from a stream, and tests whether a symbol belongs to
 * a record's set. read takes the record count, the pool size, the records and the pool in that
 * order; resolve then turns record numbers and pool offsets into pointers. These lead into the
 * table's own two arrays, so they end with reset, which frees both.
 */
#include "getaie/context_table.h"

#include <cstring>
#include <new>
#include <vector>

#include "table_words.h"

// A record without a set accepts every symbol, and symbol 0, which the search passes for a missing
// neighbour, is accepted by every record.
bool aCtxTableItem::containsSymbol(char Symbol) const {
  return symbolSet == nullptr || Symbol == 0 || std::strchr(symbolSet, Symbol) != nullptr;
}

void aCtxTable::reset(aTableStatusKind Member, bool KeepName) {
  itemsField.reset();
  poolField.reset();
  itemCountField = 0;
  poolSizeField = 0;
  aTableStatus::reset(Member, KeepName);
}

bool aCtxTable::allocate(uint32_t Count, uint32_t PoolSize) {
  itemsField.reset(new (std::nothrow) aCtxTableItem[Count]);
  if (itemsField == nullptr) {
    addStatus(allocationFailedTableStatus);
    return false;
  }
  if (PoolSize != 0) {
    poolField.reset(new (std::nothrow) char[PoolSize]);
    if (poolField == nullptr) {
      reset(allocationFailedTableStatus, false);
      return false;
    }
  }
  itemCountField = static_cast<uint16_t>(Count);
  poolSizeField = static_cast<uint16_t>(PoolSize);
  return true;
}

std::istream& aCtxTable::read(std::istream& Stream) {
  uint8_t word[4];
  if (!Stream.read(reinterpret_cast<char*>(word), 4)) return Stream;
  uint32_t count = TableLong(word, nativeByteOrder());
  if (!checkHeader(count)) return Stream;
  if (!Stream.read(reinterpret_cast<char*>(word), 4)) {
    reset(notLoadableTableStatus, false);
    return Stream;
  }
  const uint32_t poolSize = TableLong(word, nativeByteOrder()) & 0xFFFF;
  if (!allocate(count, poolSize)) return Stream;
  std::vector<uint8_t> records(size_t{count} * recordSize);
  Stream.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size()));
  // The pool must be in place before resolve runs, which looks in it for the end of each set.
  if (Stream && poolSize != 0) Stream.read(poolField.get(), poolSize);
  if (!Stream || !resolve(records.data())) {
    reset(notLoadableTableStatus, false);
    return Stream;
  }
  setStatus(aTableStatusSet(loadedTableStatus));
  setNativeByteOrder(true);
  return Stream;
}

bool aCtxTable::resolve(const uint8_t* Records) {
  const bool native = nativeByteOrder();
  for (uint32_t i = 0; i < itemCountField; ++i) {
    const uint8_t* r = Records + size_t{i} * recordSize;
    aCtxTableItem& item = itemsField[i];
    const uint32_t set = TableLong(r, native);
    item.lengthField = TableShort(r + 4, native);
    item.inventoryLevelsField = TableShort(r + 6, native);
    item.offsetField = TableLong(r + 8, native);
    const uint32_t nextLeft = TableLong(r + 12, native);
    const uint32_t right = TableLong(r + 16, native);
    // A false return leaves the items half linked; read then resets the table.
    if (nextLeft >= itemCountField || right >= itemCountField) return false;
    item.nextLeft = nextLeft != 0 ? &itemsField[nextLeft] : nullptr;
    item.right = right != 0 ? &itemsField[right] : nullptr;
    item.symbolSet = nullptr;
    // Testing the offset first keeps the subtraction from wrapping: with a pool of 10 bytes and a
    // set at 7, the terminator is looked for in bytes 7 to 9.
    if (poolField != nullptr && set != 0) {
      // The set must end inside the pool.
      if (set >= poolSizeField || std::memchr(&poolField[set], 0, poolSizeField - set) == nullptr) return false;
      item.symbolSet = &poolField[set];
    }
  }
  return true;
}
