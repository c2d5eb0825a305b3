#include "getaie/index_table.h"

#include <new>
#include <vector>

#include "table_words.h"

void aNdxTable::reset(aTableStatusKind Member, bool KeepName) {
  itemsField.reset();
  itemCountField = 0;
  contextsField = nullptr;
  rootField = nullptr;
  aTableStatus::reset(Member, KeepName);
}

bool aNdxTable::allocate(uint32_t Count, const aCtxTable* Contexts) {
  reset(loadedTableStatus, false);
  if (Count == 0) return false;
  itemsField.reset(new (std::nothrow) aNdxTableItem[Count]);
  if (itemsField == nullptr) {
    reset(allocationFailedTableStatus, false);
    return false;
  }
  itemCountField = Count;
  contextsField = Contexts;
  aTableStatusSet status = this->status();
  status.remove(emptyTableStatus);
  setStatus(status);
  return true;
}

bool aNdxTable::read(std::istream& Stream, const aCtxTable* Contexts) {
  const std::istream::pos_type start = Stream.tellg();
  Stream.seekg(0, std::ios::end);
  const std::istream::pos_type end = Stream.tellg();
  Stream.seekg(start);
  if (start < 0 || end < start) {
    reset(notLoadableTableStatus, false);
    return false;
  }
  const uint64_t count = static_cast<uint64_t>(end - start) / recordSize;
  if (count > UINT32_MAX || !allocate(static_cast<uint32_t>(count), Contexts)) return false;
  std::vector<uint8_t> records(size_t{itemCountField} * recordSize);
  Stream.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size()));
  // The first non-zero inventory-levels field tells the byte order.
  uint32_t levels = 0;
  for (uint32_t i = 0; Stream && i < itemCountField && levels == 0; ++i) {
    uint16_t raw;
    std::memcpy(&raw, &records[size_t{i} * recordSize + 4], sizeof raw);
    levels = raw;
  }
  if (!Stream || !checkHeader(levels) || !resolve(records.data())) {
    reset(notLoadableTableStatus, false);
    return false;
  }
  setStatus(aTableStatusSet(loadedTableStatus));
  setNativeByteOrder(true);
  return true;
}

bool aNdxTable::resolve(const uint8_t* Records) {
  const bool native = nativeByteOrder();
  const bool haveContexts = contextsField != nullptr && contextsField->items() != nullptr;
  const uint32_t contextCount = haveContexts ? contextsField->itemCount() : 0;
  for (uint32_t i = 0; i < itemCountField; ++i) {
    const uint8_t* r = Records + size_t{i} * recordSize;
    aNdxTableItem& item = itemsField[i];
    item.symbol = static_cast<char>(r[0]);
    item.unused1 = r[1];
    item.lengthField = TableShort(r + 2, native);
    item.inventoryLevelsField = TableShort(r + 4, native);
    item.unused6 = TableShort(r + 6, native);
    const uint32_t child = TableLong(r + 8, native);
    const uint32_t sibling = TableLong(r + 12, native);
    item.offsetField = TableLong(r + 16, native);
    const uint32_t context = TableLong(r + 20, native);
    if (child >= itemCountField || sibling >= itemCountField) return false;
    item.child = child != 0 ? &itemsField[child] : nullptr;
    item.sibling = sibling != 0 ? &itemsField[sibling] : nullptr;
    item.firstContext = nullptr;
    if (haveContexts && context != 0) {
      if (context >= contextCount) return false;
      item.firstContext = &contextsField->items()[context];
    }
  }
  return true;
}

aNdxTableItem* aNdxTable::root(char Wildcard) {
  if (!hasStatus(loadedTableStatus)) return nullptr;
  if (rootField != nullptr) return rootField;
  unsigned depth = 0;
  // At most one visit per record: a cyclic file ends the walk.
  aNdxTableItem* node = top();
  for (uint32_t steps = 0; node != nullptr && steps < itemCountField; ++steps) {
    if (node->symbol == Wildcard) {
      if (depth == 1) return rootField = node;
      depth = 1;
      node = node->firstChild();
    } else {
      node = node->nextSibling();
    }
  }
  return nullptr;
}
