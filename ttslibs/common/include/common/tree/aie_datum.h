#pragma once
// Where a selected acoustic inventory element lies in the inventory.

#include <cstdint>
#include <iosfwd>
#include <string>

class anAbstractAIEDatum {
 public:
  virtual ~anAbstractAIEDatum() = default;
  virtual void assignInventoryLevels(uint16_t value) = 0;
  virtual void assignLength(uint16_t value) = 0;
  virtual void assignOffset(uint32_t value) = 0;
  virtual uint16_t inventoryLevels() const = 0;
  virtual uint16_t length() const = 0;
  virtual uint32_t offset() const = 0;

 protected:
  anAbstractAIEDatum() = default;
  anAbstractAIEDatum(const anAbstractAIEDatum&) = default;
  anAbstractAIEDatum& operator=(const anAbstractAIEDatum&) = default;
};

class anAIEDatum : public anAbstractAIEDatum {
 public:
  anAIEDatum() = default;
  anAIEDatum(uint16_t inventoryLevels, uint16_t length, uint32_t offset)
      : inventoryLevelsField(inventoryLevels), lengthField(length), offsetField(offset) {}
  // A copy of any datum's three values.
  explicit anAIEDatum(const anAbstractAIEDatum& other)
      : inventoryLevelsField(other.inventoryLevels()),
        lengthField(other.length()),
        offsetField(other.offset()) {}
  anAIEDatum(const anAIEDatum&) = default;
  anAIEDatum& operator=(const anAIEDatum&) = default;

  void assignInventoryLevels(uint16_t value) override { inventoryLevelsField = value; }
  void assignLength(uint16_t value) override { lengthField = value; }
  void assignOffset(uint32_t value) override { offsetField = value; }
  uint16_t inventoryLevels() const override { return inventoryLevelsField; }
  uint16_t length() const override { return lengthField; }
  uint32_t offset() const override { return offsetField; }

  // Framed: "<indentation>Acoustic inventory element datum at <address> {",
  // the three field lines `fieldDepth` blanks deeper, and the closing line.
  // Not framed: only the three field lines. (The tree's trace uses a depth
  // of 3, the selection item's print 6.)
  void print(std::ostream& stream, const std::string& indentation, bool framed,
             unsigned fieldDepth = 3) const;
  // One empty "tts-aiedatum:anInventoryDatum" element.
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;

 private:
  uint16_t inventoryLevelsField = 0;
  uint16_t lengthField = 0;
  uint32_t offsetField = 0;
};
