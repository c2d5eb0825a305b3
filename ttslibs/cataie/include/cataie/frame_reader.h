#pragma once
// Turning a phoneme's selection items into inventory frames, and reading a
// major phrase's per-frame contours.

#include <cstdint>
#include <vector>

#include "cataie/inventory_frame.h"
#include "common/tree/aie_datum.h"

class anAbstractPhoneme;
class anAIESelectionItem;

// The word readers over one unit: the frame records and the level words.
class anAIEUnitCursor {
 public:
  void setByteOrder(const aCatAIEInventory& Inventory) { nativeField = Inventory.table.nativeByteOrder(); }

  const uint8_t* recordPointer = nullptr;
  const uint8_t* levelPointer = nullptr;
  uint16_t frameCount = 0;
  // The unit's start and the mapping's end, for the bounds of every read.
  const uint8_t* unitStart = nullptr;
  const uint8_t* mappingEnd = nullptr;
  const aCatAIEInventory* inventory = nullptr;
  uint32_t unitOffset = 0;

  bool native() const { return nativeField; }
  uint16_t levelWord() const { return ReadOrderedShort(levelPointer, nativeField); }
  // Whether N bytes from Address lie in the mapping.
  bool fits(const uint8_t* Address, uint64_t N) const {
    return Address >= unitStart && uint64_t(mappingEnd - Address) >= N;
  }
  // Raises 31104 for the current unit.
  [[noreturn]] void raiseUnitDoesNotFit() const;

 private:
  bool nativeField = true;
};

// Read actions acted on.
enum : uint32_t {
  boundaryReadAction = 2,
  markReadAction = 4,
  dropClosingReadAction = 8,
  remainderReadAction = 0x10,
  restartReadAction = 0x20,
  skipReadAction = 0x40
};

class anInventoryFrameReader {
 public:
  using aNode = aFramePool::aNode;

  explicit anInventoryFrameReader(aFramePool& Pool) : poolField(Pool) {}
  virtual ~anInventoryFrameReader() = default;

  // Places Cursor on the item's unit; 31104 when its header or level words
  // lie outside the inventory.
  void locateUnit(const aCatAIEInventory& Inventory, const anAIESelectionItem& Item, anAIEUnitCursor& Cursor) const;
  void locateUnit(const aCatAIEInventory& Inventory, const anAIEDatum& Datum, uint16_t StateLevels,
                  anAIEUnitCursor& Cursor) const;
  // Reads the level word and skips as many records as its high byte says.
  uint16_t skipToLevel(anAIEUnitCursor& Cursor);
  // The frames of one read, appended to the used list with a closing frame.
  // Raises 31104, reading nothing, when a record lies outside the inventory.
  uint16_t readFrames(uint16_t Count, anAIEUnitCursor& Cursor, uint16_t AlreadyRead, uint32_t Actions);
  // Frame class 1, 2 or 3 of the phoneme, its frames read.
  int readPhonemeFrames(const anAbstractPhoneme& Phoneme);

  aNode* firstFrame() const { return firstField; }
  aNode* boundaryFrame() const { return boundaryField; }
  void setBoundaryFrame(aNode* Frame) { boundaryField = Frame; }
  aNode* markFrame() const { return markField; }
  anAIEUnitCursor& cursor() { return cursorField; }
  uint16_t numberRead() const { return numberReadField; }

 private:
  // The bytes of the record at Record, or 0 when it does not fit.
  static uint64_t recordBytes(const anAIEUnitCursor& Cursor, const uint8_t* Record);
  void readRecord(anAIEUnitCursor& Cursor, anAIEFrame::anIAIEFrameImpl& Frame);
  void skipRecords(anAIEUnitCursor& Cursor, uint32_t N);
  aNode* placesAfter(aNode* Node, int32_t Places);
  void renumber();

  aFramePool& poolField;
  aNode* firstField = nullptr;
  aNode* boundaryField = nullptr;
  aNode* markField = nullptr;
  anAIEUnitCursor cursorField;
  uint16_t numberReadField = 0;
};

// Frame class 3 when the phoneme has an insertion string or is a stop; 1
// for nasals, vowels, laterals and silences over 800 ms; else 2.
int PhonemeFrameClass(const anAbstractPhoneme& Phoneme);

// One contour of a major phrase, one value per 5-millisecond frame.
class aFrameContourCursor {
 public:
  aFrameContourCursor(const std::vector<int32_t>* Contour, const aFramePool& Pool)
      : contourField(Contour), poolField(Pool) {}

  uint32_t frameCount() const { return contourField == nullptr ? 0 : uint32_t(contourField->size()); }
  int32_t valueAt(uint32_t Index) const {
    return Index < frameCount() ? (*contourField)[Index] : 0;
  }
  // The frame that holds the sample; 0 without a sampling rate.
  uint32_t frameIndexOf(uint32_t SamplePosition) const;

  void setContour(const std::vector<int32_t>* Contour) { contourField = Contour; }
  uint32_t index = 0;

 private:
  const std::vector<int32_t>* contourField;
  const aFramePool& poolField;
};
