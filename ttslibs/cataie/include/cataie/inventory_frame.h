#pragma once
// Inventory frames: a frame keeps only the address of its record in the
// mapped inventory and a few words; coefficients and residual samples are
// decoded on access. Frames live in a pool of nodes carved 113 at a time
// out of 4096-byte blocks and recycled through a free list.

#include <cstdint>
#include <deque>

#include "cataie/inventory.h"

class anIAIEFrame {
 public:
  // Frames whose coefficients come from the interpolator, not the record.
  static constexpr uint32_t interpolatedFlag = 4;

  virtual ~anIAIEFrame() = default;
  // Throws: a frame's coefficients are the inventory's.
  virtual void lpcCoef(unsigned Index, int16_t Value) = 0;
  virtual int16_t lpcCoef(unsigned Index) const = 0;
  virtual void residual(unsigned Index, int16_t Value) = 0;
  // Word Index after the coefficients: 0 the gain word, then the samples.
  virtual int16_t residual(unsigned Index) const = 0;
  virtual void setResidualCount(uint16_t Count) = 0;
  virtual uint16_t residualCount() const = 0;
  virtual void setPosition(uint16_t Position) = 0;
  virtual uint16_t position() const = 0;
  virtual void setLength(uint16_t Length) = 0;
  virtual uint16_t length() const = 0;
  virtual void setType(uint32_t Type) = 0;
  virtual uint32_t type() const = 0;
  virtual void setGain(uint16_t Gain) = 0;
  virtual uint16_t gain() const = 0;
  virtual void setFlags(const uint32_t& Flags) = 0;
  virtual uint32_t& flags() = 0;
};

class anAIEFrame {
 public:
  class anIAIEFrameImpl final : public anIAIEFrame {
   public:
    void lpcCoef(unsigned Index, int16_t Value) override;
    int16_t lpcCoef(unsigned Index) const override;
    void residual(unsigned Index, int16_t Value) override;
    int16_t residual(unsigned Index) const override;
    void setResidualCount(uint16_t Count) override { residualCountField = Count; }
    uint16_t residualCount() const override { return residualCountField; }
    void setPosition(uint16_t Position) override { positionField = Position; }
    uint16_t position() const override { return positionField; }
    void setLength(uint16_t Length) override { lengthField = Length; }
    uint16_t length() const override { return lengthField; }
    void setType(uint32_t Type) override { typeField = Type; }
    uint32_t type() const override { return typeField; }
    void setGain(uint16_t Gain) override { gainField = Gain; }
    uint16_t gain() const override { return gainField; }
    void setFlags(const uint32_t& Flags) override { flagsField = Flags; }
    uint32_t& flags() override { return flagsField; }

    // Every field zero; the frame belongs to Inventory.
    void initialise(const aCatAIEInventory* Inventory);
    void setRecord(const uint8_t* Record) { recordField = Record; }
    const uint8_t* record() const { return recordField; }
    const aCatAIEInventory* inventory() const { return inventoryField; }

   private:
    uint16_t positionField = 0;
    uint16_t lengthField = 0;
    uint16_t residualCountField = 0;
    uint16_t gainField = 0;
    uint32_t flagsField = 0;
    uint32_t typeField = 0;
    const uint8_t* recordField = nullptr;
    const aCatAIEInventory* inventoryField = nullptr;
  };
};

template <class T>
class aMemPool;

// Two circular lists with embedded heads: the used frames and the free
// ones. Positions are nodes; a list's head is its end.
template <>
class aMemPool<anAIEFrame> {
 public:
  static constexpr unsigned nodesPerBlock = 113;
  static constexpr int usedList = 1;
  static constexpr int freeList = 0;

  struct aNode {
    aNode* next;
    aNode* previous;
    anAIEFrame::anIAIEFrameImpl frame;
  };

  aMemPool();
  virtual ~aMemPool();
  aMemPool(const aMemPool&) = delete;
  aMemPool& operator=(const aMemPool&) = delete;

  virtual void initialise(anAIEFrame::anIAIEFrameImpl& Frame) { Frame.initialise(nullptr); }

  // Makes N frames free (ceil(N / 113) blocks when fewer are), initialises
  // the last N of the free list and returns the first of them. Throws
  // std::runtime_error("memory allocation failure").
  aNode* allocate(uint32_t N);
  // Takes N nodes from Start on out of a list; returns the last one taken.
  aNode* detachNodes(aNode* Start, uint32_t N, int List);
  // Links First..Last in front of Before; returns the node now before it.
  aNode* attachNodes(aNode* First, aNode* Last, aNode* Before, uint32_t N, int List);

  // N fresh frames appended to the used list; returns the first.
  aNode* appendFrames(uint32_t N);
  // The last used frame goes back to the free list (none: nothing).
  void releaseLastUsed();
  // A used frame goes back to the free list.
  void releaseNode(aNode* Node);
  // A fresh frame linked into the used list in front of Before.
  aNode* insertBefore(aNode* Before);
  // Every used frame goes back to the free list.
  void releaseAllUsed();

  aNode* usedBegin() const { return usedHeadField.next; }
  aNode* usedEnd() { return &usedHeadField; }
  const aNode* usedEnd() const { return &usedHeadField; }
  aNode* lastUsed() const { return usedHeadField.previous; }
  uint32_t freeCount() const { return freeCountField; }
  uint32_t usedCount() const { return usedCountField; }
  bool usedIsEmpty() const { return usedCountField == 0; }

 private:
  aNode& head(int List) { return List == usedList ? usedHeadField : freeHeadField; }
  uint32_t& count(int List) { return List == usedList ? usedCountField : freeCountField; }

  uint32_t freeCountField = 0;
  uint32_t usedCountField = 0;
  aNode freeHeadField;
  aNode usedHeadField;
  std::deque<aNode*> blocksField;
};

// The pool of a processor or synthesizer: its frames belong to one inventory.
class aFramePool : public aMemPool<anAIEFrame> {
 public:
  explicit aFramePool(const aCatAIEInventory* Inventory = nullptr) : inventoryField(Inventory) {}
  void initialise(anAIEFrame::anIAIEFrameImpl& Frame) override { Frame.initialise(inventoryField); }
  const aCatAIEInventory* inventory() const { return inventoryField; }
  void setInventory(const aCatAIEInventory* Inventory) { inventoryField = Inventory; }

 private:
  const aCatAIEInventory* inventoryField;
};
