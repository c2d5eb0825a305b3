#pragma once
// A table record seen as a datum: Record holds lengthField,
// inventoryLevelsField and offsetField.

#include <cstdint>

template <typename Record>
class aRecordDatum : public Record {
 public:
  void assignInventoryLevels(uint16_t Value) override { this->inventoryLevelsField = Value; }
  void assignLength(uint16_t Value) override { this->lengthField = Value; }
  void assignOffset(uint32_t Value) override { this->offsetField = Value; }
  uint16_t inventoryLevels() const override { return this->inventoryLevelsField; }
  uint16_t length() const override { return this->lengthField; }
  uint32_t offset() const override { return this->offsetField; }
};
