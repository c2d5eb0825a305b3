#pragma once
// The index table: a symbol tree whose paths from the top spell unit names;
// the node at the end of a path gives the unit's place in the inventory.

#include <climits>
#include <cstdint>
#include <istream>
#include <memory>

#include "cataie/table_status.h"
#include "common/tree/aie_datum.h"
#include "getaie/context_table.h"

// One index record; the context link resolved to its item (null = none),
// the child and sibling links to steps from this item within the table's
// items (smaller than pointers: the items of a voice are many).
struct LITEM : anAbstractAIEDatum {
  static constexpr int32_t noLink = INT32_MIN;

  char symbol = 0;
  uint8_t unused1 = 0;
  uint16_t lengthField = 0;
  uint16_t inventoryLevelsField = 0;
  uint16_t unused6 = 0;
  int32_t childStep = noLink;
  int32_t siblingStep = noLink;
  uint32_t offsetField = 0;
  aCtxTableItem* firstContext = nullptr;
};

class aNdxTableItem : public aRecordDatum<LITEM> {
 public:
  aNdxTableItem* firstChild() const { return linked(childStep); }
  aNdxTableItem* nextSibling() const { return linked(siblingStep); }
  // True when the node holds a unit of its own.
  bool hasUnit() const { return offsetField != 0 && lengthField != 0; }

 private:
  aNdxTableItem* linked(int32_t Step) const {
    return Step == noLink ? nullptr : const_cast<aNdxTableItem*>(this) + Step;
  }
};

class aNdxTable : public aTableStatus {
 public:
  static constexpr uint32_t recordSize = 24;

  void reset(aTableStatusKind Member, bool KeepName) override;
  bool checkHeader(uint32_t& FirstWord) override { return checkLevelWord(FirstWord); }

  // Reads size / 24 records; Contexts (may be null) are the items of the
  // context table read before. True when loaded. Links outside the file
  // make the table not loadable.
  bool read(std::istream& Stream, const aCtxTable* Contexts);

  // The node reached by Wildcard at the top and Wildcard among its
  // children; kept once found. Null on a table that is not loaded.
  aNdxTableItem* root(char Wildcard);

  aNdxTableItem* items() const { return itemsField.get(); }
  aNdxTableItem* top() const { return itemCountField > 0 ? itemsField.get() : nullptr; }
  uint32_t itemCount() const { return itemCountField; }

 private:
  bool allocate(uint32_t Count, const aCtxTable* Contexts);
  // Items First .. First + Count - 1 from their records.
  bool resolve(const uint8_t* Records, uint32_t First, uint32_t Count);

  std::unique_ptr<aNdxTableItem[]> itemsField;
  uint32_t itemCountField = 0;
  const aCtxTable* contextsField = nullptr;
  aNdxTableItem* rootField = nullptr;
};
