/*
 * Loads a tree of symbol records that fills the rest of a stream, and finds the root under a
 * wildcard. read passes over the bytes twice: first to learn the byte order, then to let resolve
 * convert them slice by slice. Child and sibling links become distances between items, while
 * context links become pointers into the context table, which must therefore outlive this one.
 */
#include "getaie/index_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "table_words.h"

void aNdxTable::reset(aTableStatusKind Member, bool KeepName) {
  itemsField.reset();
  itemCountField = 0;
  // The context and root pointers are dropped with the items, since a root kept from an earlier
  // load would point into freed memory.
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
  // The division drops a partial record at the end; anIndexTablePair::create tests the file size
  // for one.
  const uint64_t count = static_cast<uint64_t>(end - start) / recordSize;
  // Links are steps of 32 bits between items.
  if (count > INT32_MAX || !allocate(static_cast<uint32_t>(count), Contexts)) return false;
  // Read a slice at a time into the items: no copy of the whole file.
  uint8_t slice[170 * recordSize];
  constexpr uint32_t sliceRecords = sizeof slice / recordSize;
  // The first non-zero inventory-levels field tells the byte order.
  uint32_t levels = 0;
  for (uint32_t i = 0; Stream && i < itemCountField && levels == 0; i += sliceRecords) {
    const uint32_t n = std::min(sliceRecords, itemCountField - i);
    Stream.read(reinterpret_cast<char*>(slice), std::streamsize{n} * recordSize);
    for (uint32_t k = 0; Stream && k < n && levels == 0; ++k) {
      uint16_t raw;
      std::memcpy(&raw, &slice[size_t{k} * recordSize + 4], sizeof raw);
      levels = raw;
    }
  }
  // checkHeader has to come before the second pass, because resolve asks for the byte order.
  bool sound = Stream && checkHeader(levels);
  if (sound) Stream.seekg(start);
  // With 400 records the slices hold 170, 170 and 60.
  for (uint32_t i = 0; sound && i < itemCountField; i += sliceRecords) {
    const uint32_t n = std::min(sliceRecords, itemCountField - i);
    sound = Stream.read(reinterpret_cast<char*>(slice), std::streamsize{n} * recordSize) && resolve(slice, i, n);
  }
  if (!sound) {
    reset(notLoadableTableStatus, false);
    return false;
  }
  setStatus(aTableStatusSet(loadedTableStatus));
  setNativeByteOrder(true);
  return true;
}

bool aNdxTable::resolve(const uint8_t* Records, uint32_t First, uint32_t Count) {
  const bool native = nativeByteOrder();
  const bool haveContexts = contextsField != nullptr && contextsField->items() != nullptr;
  const uint32_t contextCount = haveContexts ? contextsField->itemCount() : 0;
  for (uint32_t i = First; i < First + Count; ++i) {
    const uint8_t* r = Records + size_t{i - First} * recordSize;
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
    // A stored 0 means no link. The 64-bit subtraction allows links backwards: record 10 with
    // child 12 gets step 2, with sibling 3 step -7.
    item.childStep = child != 0 ? static_cast<int32_t>(int64_t{child} - i) : LITEM::noLink;
    item.siblingStep = sibling != 0 ? static_cast<int32_t>(int64_t{sibling} - i) : LITEM::noLink;
    item.firstContext = nullptr;
    // Without a context table the stored number is ignored, not checked, so the index still loads
    // alone.
    if (haveContexts && context != 0) {
      if (context >= contextCount) return false;
      item.firstContext = &contextsField->items()[context];
    }
  }
  return true;
}

// Looks along the top level for the wildcard, goes down to its children and looks for the wildcard
// again; that second node is the root. The walk doesn't return to the top level if the children
// hold none. A root once found is kept for later calls, so a later call with another wildcard gets
// the same node.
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
