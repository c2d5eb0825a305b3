#pragma once
// The context table: per unit, chains of left- and right-neighbour symbol
// sets, each entry giving the place of a context-specific unit variant.

#include <cstdint>
#include <istream>
#include <memory>

#include "cataie/table_status.h"
#include "common/tree/aie_datum.h"
#include "getaie/record_datum.h"

// One context record; links already resolved to items (null = none).
struct CITEM : anAbstractAIEDatum {
  const char* symbolSet = nullptr;  // NUL-terminated symbols in the pool; null matches anything
  uint16_t lengthField = 0;
  uint16_t inventoryLevelsField = 0;
  uint32_t offsetField = 0;
  CITEM* nextLeft = nullptr;
  CITEM* right = nullptr;  // first right entry of a left entry, next right entry of a right entry
};

class aCtxTableItem : public aRecordDatum<CITEM> {
 public:
  // A missing set contains every neighbour; a missing neighbour (0) is
  // contained in every set.
  bool containsSymbol(char Symbol) const;
};

class aCtxTable : public aTableStatus {
 public:
  static constexpr uint32_t recordSize = 20;

  void reset(aTableStatusKind Member, bool KeepName) override;
  bool checkHeader(uint32_t& FirstWord) override { return checkCountWord(FirstWord, nativeByteOrder()); }

  // Reads the whole file; the status tells the result. Links and set
  // offsets outside the file make the table not loadable.
  std::istream& read(std::istream& Stream);

  aCtxTableItem* items() const { return itemsField.get(); }
  uint16_t itemCount() const { return itemCountField; }
  uint16_t poolSize() const { return poolSizeField; }

 private:
  bool allocate(uint32_t Count, uint32_t PoolSize);
  bool resolve(const uint8_t* Records);

  std::unique_ptr<aCtxTableItem[]> itemsField;
  std::unique_ptr<char[]> poolField;
  uint16_t itemCountField = 0;
  uint16_t poolSizeField = 0;
};
